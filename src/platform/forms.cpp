#include "platform/forms.h"

#include "platform/msgbox.h"
#include "platform/numfmt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Gives the active TForm the first look at every key pressed in it.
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

} // namespace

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

bool TForm::FormKeyDown(QKeyEvent* e)
{
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    int key = e->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    auto it = keys_.find(KeyCode(key, mods));
    if (it == keys_.end()) return false;
    auto action = *it; // the action may rebind keys
    Guarded(action);
    return true;
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        closing_ = false;
        Guarded([this] { FormActivate(); });
    }
}

void TForm::reactivate()
{
    Guarded([this] { FormActivate(); });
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

void AddField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span)
{
    auto* l = new QLabel(caption);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(w);
    grid->addWidget(l, row, col * 2);
    grid->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
}

QHBoxLayout* ButtonBar(std::initializer_list<QPushButton*> buttons)
{
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    for (QPushButton* b : buttons) h->addWidget(b);
    return h;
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

CurrencyEdit::CurrencyEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    if (!name.isEmpty()) setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    static const QRegularExpression re(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*"));
    setValidator(new QRegularExpressionValidator(re, this));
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
    if (editing_) setText(value_.toString());
    else showFormatted();
    emit valueChanged(value_);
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

void CurrencyEdit::showFormatted()
{
    const QString fmt = format_.isEmpty() ? QStringLiteral("0.") + QString(decimals_, u'0') : format_;
    QSignalBlocker b(this);
    setText(decimals_ == 0 && format_.isEmpty() ? value_.rounded(0).toString() : FormatFloat(fmt, value_));
}

void CurrencyEdit::focusInEvent(QFocusEvent* e)
{
    editing_ = true;
    {
        QSignalBlocker b(this);
        setText(value_.toString());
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
