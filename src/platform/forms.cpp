#include "platform/forms.h"

#include "core/dcomm.h"
#include "core/settings.h"
#include "platform/msgbox.h"
#include "core/numfmt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QUrl>

namespace {

// Gives the active TForm the first look at every key pressed in it, and a
// window that waits for the server its retry at the first click or key.
class KeyPreview : public QObject {
public:
    static void install()
    {
        static KeyPreview* self = nullptr;
        if (!self && qApp) {
            self = new KeyPreview;
            self->setParent(qApp);
            qApp->installEventFilter(self);
        }
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            // The first click or key into a window that waits for the server
            // reads its data (once for the event, not again as it passes on
            // to the parents of the control it was sent to).
            static const QEvent* tried = nullptr;
            static QPointer<QWidget> sentTo;
            auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
            if (w && !(e == tried && sentTo && w != sentTo && w->isAncestorOf(sentTo))) {
                tried = e;
                sentTo = w;
                if (auto* form = qobject_cast<TForm*>(w->window()); form && form->waitingForServer())
                    form->retryActivation();
            }
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        // Only the first delivery: to the focused control, or the window itself.
        QWidget* focus = QApplication::focusWidget();
        if (focus && w != focus) return false;
        auto* form = qobject_cast<TForm*>(w->window());
        if (!form || !form->isVisible()) return false;
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != form) return false;
        return form->FormKeyDown(static_cast<QKeyEvent*>(e));
    }
};

int KeyCode(int key, Qt::KeyboardModifiers mods)
{
    return key | int(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// The one shown, enabled button of the window whose caption names the key
// ("查询(F2)", "退出(Esc)", "删除(Del)", "保存(Ctrl+S)"); none when no button
// or several name it. Only function keys, Esc, Del and Ctrl keys are named.
QAbstractButton* CaptionedButton(QWidget* window, int key, Qt::KeyboardModifiers mods)
{
    const bool named = (key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Escape ||
                       key == Qt::Key_Delete || (mods & Qt::ControlModifier);
    if (!named) return nullptr;
    static const QRegularExpression caption(QStringLiteral("\\((F\\d{1,2}|Esc|Del|Ctrl\\+[A-Z])\\)"));
    const int code = KeyCode(key, mods);
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->window() != window) continue;
        const auto m = caption.match(b->text());
        if (!m.hasMatch()) continue;
        // A button that opens a menu is opened by the click of its own.
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->menu()) continue;
        const QKeyCombination k = QKeySequence::fromString(m.captured(1), QKeySequence::PortableText)[0];
        if (KeyCode(k.key(), k.keyboardModifiers()) != code) continue;
        if (found) return nullptr;
        found = b;
    }
    return found;
}

} // namespace

void OpenHelpPage(const std::function<bool(const QUrl&)>& open)
{
    const QString page = QDir(ProgramDir()).filePath(QStringLiteral("readme.htm"));
    if (!QFileInfo::exists(page)) {
        ShowWarning(QStringLiteral("没有找到帮助文件：\n%1").arg(QDir::toNativeSeparators(page)));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    if (open ? open(url) : QDesktopServices::openUrl(url)) return;
    ShowInfo(QStringLiteral("没有找到可以打开帮助页面的浏览器。\n帮助文件在：\n%1\n请用浏览器打开它。")
                 .arg(QDir::toNativeSeparators(page)));
}

void BindHelpKey(QWidget* window)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(f1, &QShortcut::activated, window, [] { OpenHelpPage(); });
}

TForm::TForm(const QString& instanceName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(instanceName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    KeyPreview::install();
}

void TForm::bindKey(int key, std::function<void()> action, Qt::KeyboardModifiers mods)
{
    keys_.insert(KeyCode(key, mods), std::move(action));
}

void TForm::bindKeyWhen(int key, std::function<bool()> when, std::function<void()> action)
{
    keysWhen_.append({KeyCode(key, Qt::NoModifier), std::move(when), std::move(action)});
}

bool TForm::FormKeyDown(QKeyEvent* e)
{
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    int key = e->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    const int code = KeyCode(key, mods);
    // A panel in front (a binding while it is shown) has the key first.
    for (const KeyWhen& k : std::as_const(keysWhen_)) {
        if (k.key != code || !k.when()) continue;
        auto action = k.action;
        Guarded(action);
        return true;
    }
    // Then the key a shown button's caption names presses that button,
    // whatever else it is bound to: what the clerk reads is what it does.
    if (QAbstractButton* b = CaptionedButton(this, key, mods)) {
        b->click();
        return true;
    }
    auto it = keys_.find(code);
    if (it == keys_.end()) {
        if (code != Qt::Key_F1) return false;
        Guarded([] { OpenHelpPage(); });
        return true;
    }
    auto action = *it; // the action may rebind keys
    Guarded(action);
    return true;
}

void TForm::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Wide enough for its title beside the title bar's icon and buttons.
        // Widened, not held there: a minimum set by hand would stop the
        // layout from keeping the window as wide as its fields need.
        const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 140;
        // Never resized yet: it would open at the size its layout suggests.
        const QSize now = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
        if (now.width() < titleWidth && maximumWidth() >= titleWidth) resize(titleWidth, now.height());
        fitToScreen();
        QDialog::setVisible(visible);
        // Its texts set (FormActivate): as high as its wrapped lines need
        // at its width (a goods name as long as its column takes).
        if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
            l->activate();
            const int need = l->totalHeightForWidth(width());
            if (height() < need) resize(width(), need);
        }
        // The frame is known now: fit again where the guess was short.
        fitToScreen();
        return;
    }
    QDialog::setVisible(visible);
}

void TForm::fitToScreen()
{
    QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    // The frame the window manager adds (known once shown; a title bar before).
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty()) frame = QSize(2, 32);
    const QSize room = (area.size() - frame).expandedTo(QSize(200, 150));
    if (minimumWidth() > room.width() || minimumHeight() > room.height())
        setMinimumSize(minimumSize().boundedTo(room));
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    // Already placed (shown, or shown before): keep it inside the working
    // area (a dialog centred over its parent at the width it had then).
    if (testAttribute(Qt::WA_Moved) || isVisible()) {
        QRect g = frameGeometry();
        g.moveLeft(qBound(area.left(), g.left(), qMax(area.left(), area.right() - g.width() + 1)));
        g.moveTop(qBound(area.top(), g.top(), qMax(area.top(), area.bottom() - g.height() + 1)));
        move(g.topLeft());
    }
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        closing_ = false;
        activate(false);
    }
}

void TForm::reactivate()
{
    activate(false);
}

bool TForm::retryActivation()
{
    activate(true);
    return !waitingForServer();
}

void TForm::activate(bool quiet)
{
    QString lost;
    Guarded([&] {
        try {
            FormActivate();
        } catch (const DbError& e) {
            if (!ServerConnectionLost()) throw;
            lost = e.message();
            // Said once when the window opens; while it waits, the notice says it.
            if (!quiet) throw;
        }
    });
    if (lost.isEmpty()) {
        if (outage_) outage_->hide();
        return;
    }
    if (!outage_) {
        outage_ = new QLabel(this);
        outage_->setObjectName(QStringLiteral("outageNotice"));
        outage_->setWordWrap(true);
        outage_->setContentsMargins(8, 6, 8, 6);
        outage_->setAutoFillBackground(true);
        outage_->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #b71c1c; border: 1px solid #e0b252; }"));
    }
    outage_->setText(QStringLiteral("本窗口没有读到数据：%1\n服务器恢复后，在本窗口中点击或按任意键，即可重新读取。").arg(lost));
    outage_->setGeometry(0, 0, width(), outage_->heightForWidth(width()));
    outage_->show();
    outage_->raise();
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (outage_) outage_->setGeometry(0, 0, width(), outage_->heightForWidth(width()));
}

void TForm::closeEvent(QCloseEvent* e)
{
    if (closing_) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    reject();
}

void TForm::reject()
{
    bool ok = false;
    Guarded([&] { ok = FormCloseQuery(); });
    if (!ok) return;
    closing_ = true;
    QDialog::reject();
}

void TForm::done(int r)
{
    closing_ = true;
    QDialog::done(r);
    Guarded([this] { FormClose(); });
}

void TForm::closeWithoutAsking(int result)
{
    done(result);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (onClick) QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(onClick)] { Guarded(fn); });
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QDateEdit* MakeDateEdit(QWidget* parent, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

void AddField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span)
{
    auto* l = new QLabel(caption);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(w);
    grid->addWidget(l, row, col * 2);
    grid->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
}

QLabel* AddInfo(QGridLayout* grid, int row, int col, const QString& caption, const QString& name, int span)
{
    auto* value = new QLabel(grid->parentWidget());
    value->setObjectName(name);
    AddField(grid, row, col, caption, value, span);
    return value;
}

QTabWidget* MakePages(QWidget* window, std::initializer_list<std::pair<QWidget*, QString>> pages)
{
    auto* tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("cxPage"));
    for (const auto& [page, caption] : pages) tabs->addTab(page, caption);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs);
    return tabs;
}

QHBoxLayout* ButtonBar(std::initializer_list<QWidget*> buttons, QWidget* left)
{
    auto* h = new QHBoxLayout;
    // The left part takes the room left over; what it cannot take (a panel
    // of bounded width) stays empty before the buttons.
    if (left) h->addWidget(left, 1);
    h->addStretch(left ? 0 : 1);
    for (QWidget* b : buttons) h->addWidget(b);
    return h;
}

QWidget* LeftBar(QWidget* parent, const QString& objectName, std::initializer_list<QWidget*> widgets)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(objectName);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) row->addWidget(w);
    return bar;
}

QPushButton* KeyButton(TForm* form, const QString& name, const QString& caption, int key,
                       std::function<void()> action)
{
    return KeyButton(form, name, caption, key, {}, std::move(action));
}

QPushButton* KeyButton(TForm* form, const QString& name, const QString& caption, int key,
                       std::function<bool()> when, std::function<void()> action)
{
    auto* b = MakeButton(form, name, caption, action);
    SetButtonKey(form, b, key, std::move(action), std::move(when));
    return b;
}

void SetButtonKey(TForm* form, QAbstractButton* button, int key, std::function<void()> action,
                  std::function<bool()> when)
{
    const QString keyName = QKeySequence(key).toString(QKeySequence::PortableText);
    button->setText(button->text() + QStringLiteral("(") + keyName + QStringLiteral(")"));
    // The key presses the button the clerk sees (a greyed one does nothing,
    // as a click would not); a button not shown lends its key to the action.
    QPointer<QAbstractButton> b(button);
    auto press = [b, action = std::move(action)] {
        if (b && b->isVisible()) {
            if (b->isEnabled()) b->click();
            return;
        }
        action();
    };
    if (when) form->bindKeyWhen(key, std::move(when), std::move(press));
    else form->bindKey(key, std::move(press));
}

QPushButton* MenuButton(QWidget* parent, const QString& name, const QString& caption, QMenu* menu)
{
    auto* b = MakeButton(parent, name, caption);
    menu->setParent(b, menu->windowFlags());
    b->setMenu(menu);
    SetRole(b, QStringLiteral("menu"));
    return b;
}

QToolButton* SplitButton(QWidget* parent, const QString& name, const QString& caption, QMenu* menu,
                         std::function<void()> action)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    menu->setParent(b, menu->windowFlags());
    b->setMenu(menu);
    SetRole(b, QStringLiteral("split"));
    if (action) QObject::connect(b, &QToolButton::clicked, b, [fn = std::move(action)] { Guarded(fn); });
    return b;
}

QPushButton* PickerButton(QWidget* parent, const QString& name, std::function<void()> onClick, const QString& tip)
{
    auto* b = MakeButton(parent, name, QStringLiteral("…"), std::move(onClick));
    SetRole(b, QStringLiteral("picker"));
    b->setToolTip(tip.isEmpty() ? QStringLiteral("选择") : tip);
    b->setFixedWidth(28);
    return b;
}

void ConfirmOnEnter(TForm* form, QAbstractButton* ok)
{
    form->bindKey(Qt::Key_Return, [ok] {
        if (ok->isVisible() && ok->isEnabled()) ok->click();
    });
}

QPushButton* CloseButton(QWidget* parent, const QString& name, std::function<void()> onClick)
{
    auto* b = MakeButton(parent, name, QStringLiteral("X"), std::move(onClick));
    SetRole(b, QStringLiteral("picker"));
    b->setToolTip(QStringLiteral("关闭"));
    b->setFixedWidth(28);
    return b;
}

QWidget* FieldWithButton(QWidget* field, QWidget* button)
{
    auto* row = new QWidget(field->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(field, 1);
    h->addWidget(button);
    return row;
}

void SetRole(QWidget* w, const QString& role)
{
    if (!w) return;
    w->setProperty("role", role);
    // A widget already styled reads the property again.
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}

QString Role(const QWidget* w)
{
    return w ? w->property("role").toString() : QString();
}

bool IsRefusedPunctuation(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 33 && u <= 47 && u != 42) || u == 63 || u == 64;
}

void RefusePunctuation(QLineEdit* edit)
{
    static const QRegularExpression re(QStringLiteral("[^!-)+-/?@]*"));
    edit->setValidator(new QRegularExpressionValidator(re, edit));
}

// What a clerk types into a currency edit: a sign, digits and one point;
// no more digits before the point than the books hold, and no more
// characters than the edit's typed length. Only an edit that lengthens the
// text is held to the limits: a longer text the program put in stays whole
// and may be shortened.
class CurrencyValidator : public QValidator {
public:
    explicit CurrencyValidator(CurrencyEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override
    {
        int i = 0;
        if (i < input.size() && (input[i] == u'+' || (input[i] == u'-' && edit_->negative_))) ++i;
        int whole = 0;
        bool point = false;
        for (; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c >= u'0' && c <= u'9') whole += point ? 0 : 1;
            else if (c == u'.' && !point) point = true;
            else return Invalid;
        }
        const bool notLonger = input.size() <= edit_->shownLength_;
        if (whole > CurrencyEdit::BookDigits && !notLonger) return Invalid;
        if (edit_->typedLength_ > 0 && input.size() > edit_->typedLength_ && !notLonger) return Invalid;
        return Acceptable;
    }

private:
    CurrencyEdit* edit_;
};

CurrencyEdit::CurrencyEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    if (!name.isEmpty()) setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new CurrencyValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { shownLength_ = int(t.size()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (auto m = Money::parse(t)) value_ = m->rounded(decimals_);
        else if (t.trimmed().isEmpty()) value_ = Money();
        emit valueChanged(value_);
    });
    showFormatted();
}

Money CurrencyEdit::value() const
{
    if (editing_) {
        if (auto m = Money::parse(text())) return m->rounded(decimals_);
        return Money();
    }
    return value_;
}

bool CurrencyEdit::isValid() const
{
    return !editing_ || text().trimmed().isEmpty() || Money::parse(text()).has_value();
}

void CurrencyEdit::setValue(Money v)
{
    value_ = v.rounded(decimals_);
    if (editing_) putEditText();
    else showFormatted();
    emit valueChanged(value_);
}

QString CurrencyEdit::editText() const
{
    // An amount is edited with all its places ("104.00"), as amounts show.
    return amount_ ? value_.toFixed(decimals_) : value_.toString();
}

void CurrencyEdit::putEditText()
{
    const QString t = editText();
    shownLength_ = int(t.size());
    setText(t);
}

void CurrencyEdit::setTypedLength(int n)
{
    typedLength_ = qMax(0, n);
}

void CurrencyEdit::setNegativeAllowed(bool on)
{
    negative_ = on;
}

void CurrencyEdit::setDecimalPlaces(int n)
{
    decimals_ = qBound(0, n, 4);
    value_ = value_.rounded(decimals_);
    if (!editing_) showFormatted();
}

void CurrencyEdit::setDisplayFormat(const QString& f)
{
    format_ = f;
    if (!editing_) showFormatted();
}

void CurrencyEdit::setAmount(bool on)
{
    amount_ = on;
    if (!editing_) showFormatted();
}

void CurrencyEdit::showFormatted()
{
    QSignalBlocker b(this);
    const QString fmt = format_.isEmpty() ? QStringLiteral("0.") + QString(decimals_, u'0') : format_;
    const QString shown = format_.isEmpty() && amount_ ? FormatAmount(value_)
                          : decimals_ == 0 && format_.isEmpty() ? value_.rounded(0).toString()
                                                                : FormatFloat(fmt, value_);
    shownLength_ = int(shown.size());
    setText(shown);
}

void CurrencyEdit::focusInEvent(QFocusEvent* e)
{
    editing_ = true;
    {
        QSignalBlocker b(this);
        putEditText();
    }
    QLineEdit::focusInEvent(e);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void CurrencyEdit::focusOutEvent(QFocusEvent* e)
{
    if (auto m = Money::parse(text())) value_ = m->rounded(decimals_);
    else if (text().trimmed().isEmpty()) value_ = Money();
    editing_ = false;
    showFormatted();
    QLineEdit::focusOutEvent(e);
}

namespace {
QPointer<QWidget>& KeptParent()
{
    static QPointer<QWidget> parent;
    return parent;
}
} // namespace

void SetKeptWindowParent(QWidget* parent)
{
    KeptParent() = parent;
}

QWidget* KeptWindowParent()
{
    return KeptParent();
}
