/*
 * Shows the operation log for a period and a search text, and lets users with the right clear it.
 * Activation, the search button, its key and the period menu all end in btnSearch1Click, which
 * builds the query from the two date boxes and tname and opens it in the shared query Q_Log behind
 * the grid. The menu therefore just fills the date boxes before searching. The right to clear is
 * looked up when the window is activated and again when the button is used.
 */
#include "admin/viewlog.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/rights.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_ViewLog> F_ViewLog;

namespace {

Query* Log()
{
    return F_DataModule->query(QStringLiteral("Q_Log"));
}

} // namespace

// Both ends belong to the range. For 15 March 2024, monthStart is 1 March and lastMonth 1
// February, so entry 5 gives 1 to 15 March and entry 6 gives 1 to 29 February. Entry 7 and any
// number outside the menu fall to the default.
QPair<QDate, QDate> PeriodRange(int entry, const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Counting from the first of the month avoids short months: 31 March less one month would be
    // cut to the end of February. January goes back to December of the year before.
    const QDate lastMonth = monthStart.addMonths(-1);
    switch (entry) {
    case 0: return {today, today};
    case 1: return {today.addDays(-1), today.addDays(-1)};
    case 2: return {today.addDays(-2), today.addDays(-2)};
    case 3: return {today.addDays(-7), today};
    case 4: return {lastMonth, today};
    case 5: return {monthStart, today};
    case 6: return {lastMonth, monthStart.addDays(-1)};
    default: return {QDate(2010, 1, 1), today};
    }
}

TF_ViewLog::TF_ViewLog(QWidget* parent) : TForm(QStringLiteral("F_ViewLog"), QStringLiteral("查看日志"), parent)
{
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("清空"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    PopupMenu_Date = new QMenu(this);
    PopupMenu_Date->setObjectName(QStringLiteral("PopupMenu_Date"));
    const QStringList entries = {QStringLiteral("今天(&T)"), QStringLiteral("昨天(&U)"), QStringLiteral("前天(&V)"),
                                 QStringLiteral("最近七天(&W)"), QStringLiteral("最近一月(&X)"), QStringLiteral("本月(&Y)"),
                                 QStringLiteral("上月(&Z)"), QStringLiteral("所有时间(&A)")};
    // The position in the list is the entry number of PeriodRange, so the texts and its cases must
    // keep the same order. The index is captured by value because the loop is long over when an
    // entry is chosen.
    for (int i = 0; i < entries.size(); ++i)
        connect(PopupMenu_Date->addAction(entries[i]), &QAction::triggered, this, [this, i] {
            const auto r = PeriodRange(i, QDate::currentDate());
            tdate11->setDate(r.first);
            tdate12->setDate(r.second);
            Guarded([this] { btnSearch1Click(); });
        });
    // The button is reached through this at the time of the click, when the member is already
    // assigned. The menu opens 26 pixels below the button's top edge.
    btnMenu1 = MakeButton(this, QStringLiteral("btnMenu1"), QStringLiteral("▼"), [this] {
        PopupMenu_Date->popup(btnMenu1->mapToGlobal(QPoint(0, 26)));
    });
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"));
    SetButtonKey(this, btnSearch1, Qt::Key_F2, [this] { btnSearch1Click(); });
    connect(btnSearch1, &QPushButton::clicked, this, [this] { Guarded([this] { btnSearch1Click(); }); });
    tname = MakeEdit(this, QStringLiteral("tname"), 64);
    RefusePunctuation(tname);

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100);
    cxGrid1View->addColumn(QStringLiteral("log_note"), QStringLiteral("日志内容"), 360);
    cxGrid1View->setQuery(Log());

    auto* top = new QHBoxLayout;
    top->addWidget(btn_Dele);
    top->addWidget(btn_Exit);
    top->addStretch(1);
    auto* period = new QHBoxLayout;
    period->addWidget(MakeLabel(this, QStringLiteral("日志记录的时间段：")));
    period->addWidget(tdate11);
    period->addWidget(MakeLabel(this, QStringLiteral("至")));
    period->addWidget(tdate12);
    period->addWidget(btnMenu1);
    period->addSpacing(12);
    period->addWidget(MakeLabel(this, QStringLiteral("输入日志记录的相关内容进行查询：")));
    period->addWidget(tname, 1);
    period->addWidget(btnSearch1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(period);
    v->addWidget(cxGrid1View, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(820, 480);
}

void TF_ViewLog::FormActivate()
{
    // Looked up at each activation, since the window may be used again under other rights.
    btn_Dele->setVisible(HasRight(RightGroup::Settings, 11));
    // Entry 5 is the current month up to today.
    const auto r = PeriodRange(5, QDate::currentDate());
    tdate11->setDate(r.first);
    tdate12->setDate(r.second);
    tname->clear();
    btnSearch1Click();
}

void TF_ViewLog::FormClose()
{
    Log()->close();
}

void TF_ViewLog::btnSearch1Click()
{
    // The dates are passed as year-month-day text, 5 March 2024 as 2024-03-05.
    const SqlText s = LogQuery({tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                                tdate12->date().toString(QStringLiteral("yyyy-MM-dd")),
                                tname->text()});
    OpenQuery(Log(), s.sql, s.params);
}

void TF_ViewLog::btn_DeleClick()
{
    // Hiding the button is not relied on: the right is checked again before anything is cleared.
    if (!HasRight(RightGroup::Settings, 11)) {
        ShowInfo(QStringLiteral("您没有权限进行清除日志！"));
        return;
    }
    if (Log()->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
    if (const auto ok = ClearLog(); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // Searches with what the fields hold now, so the grid shows what is left after the clearing.
    btnSearch1Click();
}

} // namespace admin
