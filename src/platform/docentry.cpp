/*
 * Gives a document window its number, date, lines grid, buttons, barcode entry, close question and
 * printing. The number label's text is the document number itself: no() reads it, startNew, giveUp
 * and renumber change it, and openLines hands it to the lines statement. So makeNumber, or
 * makeTitle which calls it, has to run before anything that asks for the number, and makeGrid and
 * setLinesSql before openLines or refresh. After a change of lines, refresh reopens the query and
 * then tells the window through onLinesChanged.
 */
#include "platform/docentry.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/docpanels.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/decimals.h"
#include "platform/report.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

QString DateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

DueField MakeDueField(QWidget* parent, const QString& valueName)
{
    DueField f;
    // The unit after the figure, as every amount whose label carries it.
    f.flag = MakeLabel(parent, QStringLiteral("元"), QStringLiteral("lFlag"));
    f.value = MakeLabel(parent, {}, valueName);
    SetRole(f.flag, QStringLiteral("money"));
    SetRole(f.value, QStringLiteral("money"));
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    // One blank in the value label's own font, so the amount and its unit read as one text.
    box->setSpacing(f.value->fontMetrics().horizontalAdvance(u' '));
    box->addWidget(f.value);
    box->addWidget(f.flag);
    box->addStretch(1);
    f.widget = new QWidget(parent);
    // setLayout moves both labels under f.widget, though they were made on parent, so hiding or
    // placing f.widget takes the two along.
    f.widget->setLayout(box);
    return f;
}

CurrencyEdit* MakePaidEdit(QWidget* parent, const QString& name)
{
    auto* e = new CurrencyEdit(parent, name);
    e->setAmount(true);
    return e;
}

QLineEdit* MakePartnerEdit(QWidget* parent, const QString& name)
{
    QLineEdit* e = MakeEdit(parent, name, 32);
    e->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    return e;
}

bool PickedPartner::shownIn(const QLineEdit* edit) const
{
    // An empty code means no partner was picked; without that test an empty field would match an
    // empty name. Blanks at the ends are ignored on both sides, so a picked "A " still matches a
    // field showing "A".
    return !code.isEmpty() && edit->text().trimmed() == name.trimmed();
}

// Only the address of kind is kept, here and in setKind, so the DocumentKind has to live at least
// as long as this object.
DocEntry::DocEntry(TForm* window, const DocumentKind& kind) : window_(window), kind_(&kind) {}

QHBoxLayout* DocEntry::makeTitle(QWidget* parent, const QString& caption, const QString& numberName,
                                 const QString& captionName, const QString& noCaptionName)
{
    // Runs first because it sets number_, which goes into the row last.
    makeNumber(parent, numberName);
    auto* row = new QHBoxLayout;
    QLabel* title = MakeLabel(parent, caption, captionName);
    SetRole(title, QStringLiteral("caption"));
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(MakeLabel(parent, QStringLiteral("单号"), noCaptionName));
    row->addWidget(number_);
    return row;
}

DocEntry::EntryTab DocEntry::makeEntryTab(const QString& caption, const QString& numberName,
                                          const QString& captionName, const QString& noCaptionName)
{
    // Made without a parent: the caller has to put the tab into a page widget or another owner.
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(makeTitle(tab, caption, numberName, captionName, noCaptionName));
    return {tab, layout};
}

QLabel* DocEntry::makeNumber(QWidget* parent, const QString& name)
{
    number_ = MakeLabel(parent, {}, name);
    SetRole(number_, QStringLiteral("docno"));
    return number_;
}

QDateEdit* DocEntry::makeDate(QWidget* parent, const QString& name)
{
    date_ = MakeDateEdit(parent, name);
    // The connection ends with window_, its context object. The lambda holds this, so the DocEntry
    // must still exist whenever the date can change.
    QObject::connect(date_, &QDateEdit::dateChanged, window_, [this](const QDate& d) { renumber(d); });
    return date_;
}

QString DocEntry::no() const
{
    return number_->text();
}

void DocEntry::startNew(const QString& takeOver)
{
    GiveUpDocNo(no());
    // Cleared before the new reservation, so that if ReserveDocNo throws, the label does not go on
    // showing a number already given up.
    number_->clear();
    // A new number is reserved for today, whatever date the date edit shows; a number in takeOver
    // is shown as it is, with no reservation.
    number_->setText(takeOver.isEmpty() ? ReserveDocNo(*kind_, DateText(QDate::currentDate())) : takeOver);
}

void DocEntry::giveUp()
{
    GiveUpDocNo(no());
    number_->clear();
}

bool DocEntry::renumber(const QDate& date)
{
    // Setting the date edit while the window prepares its fields also fires dateChanged; this test
    // keeps that from renumbering. An empty label means there is no document to renumber.
    if (preparing_ || no().isEmpty()) return false;
    bool changed = false;
    Guarded([&] {
        // The label changes only after this call has returned, so if it throws, label and lines
        // still belong to the old number.
        const QString renumbered = RenumberDocument(*kind_, no(), DateText(date));
        if (renumbered == no()) return;
        number_->setText(renumbered);
        // Set before the lines reopen, so renumber already counts as done if openLines or
        // onRenumbered throws.
        changed = true;
        // A window that never called makeGrid has no lines query and just gets the new number.
        if (lines_) openLines();
        if (onRenumbered) onRenumbered();
    });
    return changed;
}

DataGrid* DocEntry::makeGrid(QWidget* parent, Query* lines, std::function<void()> modify, const QString& name)
{
    lines_ = lines;
    grid_ = new DataGrid(parent, name);
    QObject::connect(grid_, &DataGrid::rowDoubleClicked, window_, [modify] { Guarded(modify); });
    return grid_;
}

void DocEntry::setLinesSql(const QString& sql)
{
    // Wraps the fixed text in a function of the number, so openLines treats both forms of
    // setLinesSql alike. The number travels as a bound parameter, so the text needs exactly one
    // placeholder.
    linesSql_ = [sql](const QString& no) { return SqlText{sql, {no}}; };
}

void DocEntry::openLines()
{
    // Calling an unset linesSql_ throws std::bad_function_call, so setLinesSql has to come first.
    const SqlText s = linesSql_(no());
    OpenQuery(lines_, s.sql, s.params);
}

int DocEntry::lineCount() const
{
    // Zero before makeGrid and while the query is closed, so the menu, the close question and
    // printing treat those states as a document without lines.
    return lines_ && lines_->active() ? lines_->recordCount() : 0;
}

std::optional<qint64> DocEntry::currentLineId() const
{
    if (lineCount() == 0 || lines_->recNo() < 0) return std::nullopt;
    return lines_->field(QStringLiteral("id")).asInt64();
}

void DocEntry::refresh()
{
    // Reopened first, so onLinesChanged sees the new rows. The widgets from showWithLines are not
    // switched here; that takes a call of setLinesShown.
    openLines();
    if (onLinesChanged) onLinesChanged();
}

void DocEntry::showWithLines(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) withLines_.append(w);
}

void DocEntry::setLinesShown(bool on)
{
    for (const QPointer<QWidget>& w : withLines_)
        if (w) w->setVisible(on);
}

void DocEntry::setLinesMenu(std::function<void(QMenu*)> fill)
{
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid_, &QWidget::customContextMenuRequested, window_, [this, fill](const QPoint& pos) {
        // A fresh menu at each right click, so fill sees the line count of that moment. Calling
        // setLinesMenu twice would connect twice and open two menus in turn.
        QMenu m(window_);
        fill(&m);
        m.exec(grid_->mapToGlobal(pos));
    });
}

DocLinesMenu DocEntry::linesMenu(QChar first, std::function<void()> add, std::function<void()> modify,
                                 std::function<void()> remove, std::function<void()> print,
                                 std::function<void()> preview) const
{
    const bool lines = lineCount() > 0;
    // Counts on from first: with 'A', key(2) gives "(&C)". First should be no later than 'W', for
    // which key(3) is 'Z'.
    auto key = [first](int i) { return QStringLiteral("(&%1)").arg(QChar(first.unicode() + i)); };
    DocLinesMenu menu;
    // No enabled flag is given, so it keeps its default of true: goods can be added to an empty
    // document.
    menu.add = {QStringLiteral("增加商品") + key(0), std::move(add)};
    menu.modify = {QStringLiteral("修改商品") + key(1), std::move(modify), lines};
    menu.remove = {QStringLiteral("删除商品") + key(2), std::move(remove), lines};
    menu.printCaption = QStringLiteral("打印单据") + key(3);
    menu.printEnabled = lines;
    menu.print = {QStringLiteral("打印单据(&Y)"), std::move(print)};
    menu.preview = {QStringLiteral("预览单据(&Z)"), std::move(preview)};
    return menu;
}

std::tuple<QPushButton*, QPushButton*, QPushButton*> DocEntry::makeLineButtons(QWidget* parent,
                                                                               std::function<void()> modify,
                                                                               std::function<void()> remove,
                                                                               std::function<void()> print,
                                                                               std::function<void()> preview)
{
    QPushButton* m = makeModifyButton(parent, std::move(modify));
    QPushButton* d = makeDeleteButton(parent, std::move(remove));
    QPushButton* p = makePrintButton(parent, std::move(print), std::move(preview));
    // Only registers the three; their visibility changes at the next setLinesShown.
    showWithLines({m, d, p});
    return {m, d, p};
}

QPushButton* DocEntry::makeModifyButton(QWidget* parent, std::function<void()> modify)
{
    return MakeButton(parent, QStringLiteral("btnModi"), QStringLiteral("修改"), std::move(modify));
}

QPushButton* DocEntry::makeDeleteButton(QWidget* parent, std::function<void()> remove)
{
    return MakeButton(parent, QStringLiteral("btnDel"), QStringLiteral("删除"), std::move(remove));
}

QPushButton* DocEntry::makePrintButton(QWidget* parent, std::function<void()> print, std::function<void()> preview)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu_Prin"));
    menu->addAction(QStringLiteral("打印单据(&W)"), window_, [print] { Guarded(print); });
    menu->addAction(QStringLiteral("预览单据(&X)"), window_, [preview] { Guarded(preview); });
    return MenuButton(parent, QStringLiteral("btnPrin"), QStringLiteral("打印"), menu);
}

QPushButton* DocEntry::makeSaveButton(std::function<void()> save)
{
    return KeyButton(window_, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, std::move(save));
}

QPushButton* DocEntry::makeCloseButton()
{
    TForm* w = window_;
    return KeyButton(w, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [w] { w->close(); });
}

void DocEntry::connectBarcode(BarcodePanel* panel, std::function<Outcome<qint64>(const QString&)> add,
                              std::function<void()> modify)
{
    panel->onEnter = [this, panel, add, modify] {
        const auto added = add(panel->tSptm->text());
        // On a refusal the text stays in the box and the lines are not reopened.
        if (!added) {
            ShowInfo(added.refusal());
            return;
        }
        refresh();
        // Taken as the new line by position, not by the id add returned, so the lines statement
        // must sort the newest line last. It has to follow refresh, which reopens the query.
        lines_->last();
        panel->tSptm->clear();
        if (panel->actOpenAfterScan->isChecked()) modify();
    };
}

bool DocEntry::askOnClose(const std::function<bool()>& save, const std::function<void()>& discard) const
{
    // Without lines the window closes unasked, and neither save nor discard runs.
    if (lineCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes:
        return save();
    case MsgAnswer::No:
        discard();
        return true;
    default:
        return false;
    }
}

void DocEntry::print(const std::function<void(Report&)>& load, int copies) const
{
    if (lineCount() == 0) return;
    Report r;
    load(r);
    r.print(copies, window_);
}

void DocEntry::preview(const std::function<void(Report&)>& load) const
{
    if (lineCount() == 0) return;
    Report r;
    load(r);
    r.preview(window_);
}

void DocEntry::AutoPrint(const std::function<void(int)>& print)
{
    // Text that is not a number gives 0, which prints nothing; with the flag on, "2" leads to
    // print(2).
    const int copies = AutoPrintCopies.toInt();
    if (FlagOn(AutoPrintDocument) && copies > 0) Guarded([&] { print(copies); });
}
