/*
 * Shows the goods the current cashier sold between two moments and prints them. FormActivate sets
 * the period and searches at once; btnSearchClick runs CashierDetailSql for the operator and the
 * period's ends. Printing hands the grid's own query to the report instead of asking the database
 * again, so that query must stay open until the preview is done.
 */
#include "pos/posxs_syymx.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "pos/engine/posxs_crk_posting.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Syymx> F_Posxs_Syymx;

namespace {

// Shows seconds too, so that the field displays everything CashierMoment puts into the period's
// text.
QTimeEdit* CashierTimeEdit(QWidget* parent, const QString& name)
{
    auto* t = new QTimeEdit(parent);
    t->setObjectName(name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

// Joins a date field and a time field into one text. Every part is padded with zeros, five past
// nine giving 09:05:00, so comparing two such texts as strings also orders them by time.
QString CashierMoment(const QDateEdit* d, const QTimeEdit* t)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           t->time().toString(QStringLiteral("HH:mm:ss"));
}

// Built afresh on each call, so it names whoever is the operator at that moment. The window title
// and the printed title share it.
QString CashierTitle()
{
    return QStringLiteral("当前收银员“") + CurrentOperatorName + QStringLiteral("”明细");
}

} // namespace

TF_Posxs_Syymx::TF_Posxs_Syymx(QWidget* parent)
    : TForm(QStringLiteral("F_Posxs_Syymx"), QStringLiteral("打印当前收银员明细"), parent)
{
    sdate = MakeDateEdit(this, QStringLiteral("sdate"));
    sTime = CashierTimeEdit(this, QStringLiteral("sTime"));
    eDate = MakeDateEdit(this, QStringLiteral("eDate"));
    eTime = CashierTimeEdit(this, QStringLiteral("eTime"));
    btnSearch = KeyButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearchClick(); });
    btnPrin = KeyButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印明细"), Qt::Key_F3, [this] { btnPrinClick(); });
    btnPrinHz = MakeButton(this, QStringLiteral("btnPrinHz"), QStringLiteral("打印汇总(F4)")); // prints nothing
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110).count(QStringLiteral("品种："));
    cxGrid1View->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 220);
    cxGrid1View->addColumn(QStringLiteral("sl"), QStringLiteral("商品数量"), 100).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("zje"), QStringLiteral("商品金额"), 120).money().sum();
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_PosxsSyy")));

    auto* period = new QGridLayout;
    AddField(period, 0, 0, QStringLiteral("开始时间："), sdate);
    period->addWidget(sTime, 0, 2);
    AddField(period, 1, 0, QStringLiteral("结束时间："), eDate);
    period->addWidget(eTime, 1, 2);
    period->addWidget(btnSearch, 0, 3, 2, 1);
    period->setColumnStretch(4, 1);
    auto* note = MakeLabel(this, QStringLiteral("说明：查询的商品总金额不包括抹零金额"), QStringLiteral("lNote"));
    SetRole(note, QStringLiteral("hint"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(period);
    v->addWidget(cxGrid1View, 1);
    v->addLayout(ButtonBar({btnPrin, btnPrinHz, btnExit}, note));
    resize(640, 480);
}

void TF_Posxs_Syymx::FormActivate()
{
    // Set here and not in the constructor, because the operator can change while the form is kept.
    setWindowTitle(QStringLiteral("打印") + CashierTitle());
    // The clock is read once, so the date and the time belong to the same moment; two readings
    // around midnight could pair the old day with the new day's time.
    const QDateTime now = QDateTime::currentDateTime();
    sdate->setDate(now.date());
    // The start is midnight of the same day, and the end is the moment of opening. Sales made
    // while the window stays open need a later end time and a new search.
    sTime->setTime(QTime(0, 0, 0));
    eDate->setDate(now.date());
    eTime->setTime(now.time());
    btnSearchClick();
}

void TF_Posxs_Syymx::FormClose()
{
    // Drops the rows with the window; the next activation searches again.
    cxGrid1View->query()->close();
}

QString TF_Posxs_Syymx::periodStart() const
{
    return CashierMoment(sdate, sTime);
}

QString TF_Posxs_Syymx::periodEnd() const
{
    return CashierMoment(eDate, eTime);
}

void TF_Posxs_Syymx::btnSearchClick()
{
    // The cashier is taken from CurrentOperatorName, not from a field, so the window offers no way
    // to list a colleague's sales.
    const SqlText s = CashierDetailSql(CurrentOperatorName, periodStart(), periodEnd());
    OpenQuery(cxGrid1View->query(), s.sql, s.params);
}

void TF_Posxs_Syymx::btnPrinClick()
{
    Report r;
    r.loadFromFileOrEmpty(Report::templatePath(QStringLiteral("syymx.fr3")));
    r.setVariable(QStringLiteral("title"), CashierTitle());
    // The variables use the same text as the search, seconds included.
    r.setVariable(QStringLiteral("date1"), periodStart());
    r.setVariable(QStringLiteral("date2"), periodEnd());
    r.setDataset(cxGrid1View->query());
    r.preview(this);
    // Has to come after the preview: closing the window runs FormClose, which closes the query the
    // report takes its rows from.
    close();
}

} // namespace pos
