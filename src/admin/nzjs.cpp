/*
 * Closes a business year from a window that also lists the years already closed. Activation opens
 * the shared query Q_Nzjs behind the grid, and closing the window closes it again. The confirm
 * button leads through a fixed sequence: question, check of the year, backup, closing under a
 * progress dialog, refresh of the list. A refusal at one step ends the sequence before the next.
 * RunWithProgress is open to other windows too and runs its work synchronously in the caller's
 * thread.
 */
#include "admin/nzjs.h"
#include "platform/filedialogs.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Nzjs> F_Nzjs;

namespace {

Query* ClosedYears()
{
    return F_DataModule->query(QStringLiteral("Q_Nzjs"));
}

} // namespace

// Returns once work has returned, so the work may hold references to the caller's locals. There is
// no cancel button, and a minimum duration of 0 brings the dialog up without the usual delay.
void RunWithProgress(QWidget* parent, const QString& caption, const std::function<void(const Progress&)>& work)
{
    QProgressDialog dialog(caption, QString(), 0, 100, parent);
    dialog.setObjectName(QStringLiteral("progressDialog"));
    dialog.setWindowTitle(QStringLiteral("系统提示"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setCancelButton(nullptr);
    dialog.setValue(0);
    work([&dialog](int done, int steps) {
        // At least one step is assumed, because a maximum of 0 would turn the bar into a busy
        // indicator. A report of 12 of 10 is cut to 10, and 0 of 0 shows as 0 of 1.
        dialog.setMaximum(qMax(1, steps));
        dialog.setValue(qBound(0, done, qMax(1, steps)));
        // The work blocks the event loop, so painting is done here; clicks and keys stay queued
        // during this call.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

TF_Nzjs::TF_Nzjs(QWidget* parent) : TForm(QStringLiteral("F_Nzjs"), QStringLiteral("年终结算"), parent)
{
    auto* warning = MakeLabel(this, QStringLiteral("年终结算前一定要备份数据库。结算年份及之前的数据将被删除。\n"
                                                   "年终结算将结算年份及之前的所有营业数据合并成一条综合数据，并删除营业数据；"
                                                   "结算后不能再查询该年及之前的营业数据。\n"
                                                   "进行年终结算可以提高系统运行速度。\n"
                                                   "所有的应收应付款（不分日期）将被删除，并结转为供货商、客户的年初应收应付款。\n"
                                                   "提示：结算时需要较长时间，请耐心等待。"));
    warning->setWordWrap(true);
    tyear = new QSpinBox(this);
    tyear->setObjectName(QStringLiteral("tyear"));
    tyear->setRange(2000, QDate::currentDate().year());
    ldate = MakeLabel(this, QString(), QStringLiteral("ldate"));
    connect(tyear, &QSpinBox::valueChanged, this, [this](int y) {
        ldate->setText(QStringLiteral("%1-01-01至%1-12-31").arg(y));
    });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExport = KeyButton(this, QStringLiteral("btnExport"), QStringLiteral("导出"), Qt::Key_F3, [this] { btnExportClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    const QList<QPair<const char*, const char*>> cols = {
        {"nj_year", "结算年份"},   {"nj_jsrq", "结算日期"},     {"nj_cgds", "采购单数"},     {"nj_cgthds", "采购退货单数"},
        {"cgsl", "总计采购数量"},  {"cgje", "总计采购金额"},    {"nj_xsds", "销售单数"},     {"nj_xsthds", "销售退货单数"},
        {"xssl", "总计销售数量"},  {"xsje", "总计销售金额"},    {"nj_dbds", "调拨单数"},     {"nj_dbsl", "调拨数量"},
        {"nj_bsds", "报损单数"},   {"nj_byds", "报溢单数"},     {"nj_bssl", "报损数量"},     {"nj_bsje", "报损金额"},
        {"nj_bysl", "报溢数量"},   {"nj_byje", "报溢金额"}};
    // The captions are Chinese and need fromUtf8; the field names are plain ASCII.
    for (const auto& c : cols) cxGrid1View->addColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second), 90);
    cxGrid1View->setQuery(ClosedYears());

    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("结算年份："), tyear);
    AddField(g, 0, 1, QStringLiteral("结算时间："), ldate);
    auto* v = new QVBoxLayout(this);
    v->addWidget(warning);
    v->addLayout(g);
    v->addLayout(ButtonBar({btnOK, btnExport, btnExit}));
    v->addWidget(cxGrid1View, 1);
    resize(900, 520);
}

void TF_Nzjs::FormActivate()
{
    const int year = QDate::currentDate().year();
    // The window may outlive the year it was built in. Without the new maximum, a window built in
    // 2023 would cut 2024 back to 2023.
    tyear->setMaximum(year);
    tyear->setValue(year);
    // Set directly, since valueChanged stays silent when tyear already holds this year.
    ldate->setText(QStringLiteral("%1-01-01至%1-12-31").arg(year));
    const SqlText s = ClosedYearsQuery();
    OpenQuery(ClosedYears(), s.sql, s.params);
}

void TF_Nzjs::FormClose()
{
    ClosedYears()->close();
}

void TF_Nzjs::btnOKClick()
{
    if (!AskYesNo(QStringLiteral("您确定要进行年终结算吗？"))) return;
    const QString year = QString::number(tyear->value());
    // Checked before the backup, so a refused year costs no copy.
    if (const auto ok = CheckCloseYear(year); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // Nothing is deleted before a safety copy exists.
    const auto copy = SafetyBackup();
    if (!copy) {
        ShowWarning(copy.refusal() + QStringLiteral("\n年终结算没有进行。"));
        return;
    }
    // The work returns nothing, so the outcome of CloseYear is carried out through this variable.
    Outcome<> r = Outcome<>::Ok();
    RunWithProgress(this, QStringLiteral("正在进行年终结算，请耐心等待……"),
                    [&](const Progress& p) { r = CloseYear(year, p); });
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    ClosedYears()->refresh();
    ShowInfo(QStringLiteral("结算完成！"));
}

void TF_Nzjs::btnExportClick()
{
    const QString file = AskSaveFile(this, QString(), QString(), QStringLiteral("Excel (*.xls)"));
    // An empty name means that no file was chosen.
    if (file.isEmpty()) return;
    cxGrid1View->exportToXls(file);
}

} // namespace admin
