// The processing window's second tab, the orders waiting for audit, the
// save-mode and audit dialogs, and the printed order.
#include "production/cpjg_pending.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "production/cpjg.h"
#include "production/cpjg_add.h"
#include "production/cpjg_sele.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/documentkinds.h"

#include <QRadioButton>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjg_Save> F_Cpjg_Save;
QPointer<TF_Cpjg_Check> F_Cpjg_Check;

// The heading values come from the caller, the totals from a query of their own that is read out
// here, and the rows from Q_GoodsPrin. p.target and p.docNo go to both statements, so totals and
// rows describe the same order.
void LoadProcessingReport(Report& r, const ProcessingPrintout& p)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("cpjgd.fr3")));
    r.setVariable(QStringLiteral("ckName"), p.warehouseName);
    r.setVariable(QStringLiteral("uName"), p.handlerName);
    r.setVariable(QStringLiteral("jhDate"), p.date);
    r.setVariable(QStringLiteral("deName"), p.deptName);
    r.setVariable(QStringLiteral("aName"), p.operatorName);
    Query totals(QStringLiteral("ProcessingPrintTotals"));
    const SqlText t = ProcessingPrintTotalsSql(p.target, p.docNo);
    totals.setSql(t.sql, t.params);
    totals.open();
    // Up to four decimals without trailing zeros: 12.5000 prints as 12.5 and 3 as 3. The cost zcb
    // does not use it and prints as Money writes itself.
    const QString qty = QStringLiteral("0.####");
    r.setVariable(QStringLiteral("zsl"), FormatFloat(qty, totals.money(QStringLiteral("zsl"))));
    r.setVariable(QStringLiteral("zcb"), totals.money(QStringLiteral("zcb")).toString());
    r.setVariable(QStringLiteral("bfsl"), FormatFloat(qty, totals.money(QStringLiteral("bfsl"))));
    const SqlText lines = ProcessingPrintSql(p.target, p.docNo);
    // The rows need a query that outlives this function, because the report is shown after the
    // return; a local one like totals would be gone by then. Q_GoodsPrin is shared through the
    // data module, so the next load replaces its rows.
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

namespace {

// Sets up both grids of the waiting tab. The first argument of each column is the field read from
// the grid's query, so PendingProcessingOrdersSql and PendingProcessingLinesSql have to return
// these names.
void ProcessingColumns(DataGrid* docs, DataGrid* lines)
{
    docs->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    docs->addColumn(QStringLiteral("jg_scrq"), QStringLiteral("开单日期"), 85);
    docs->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    docs->addColumn(QStringLiteral("de_name"), QStringLiteral("生产部门"), 90);
    docs->addColumn(QStringLiteral("zsl"), QStringLiteral("总数量"), 80).quantity().sum();
    docs->addColumn(QStringLiteral("zcb"), QStringLiteral("总成本"), 100).yuan().sum();
    docs->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    docs->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    docs->addColumn(QStringLiteral("zt"), QStringLiteral("状态"), 60).red();
    docs->addColumn(QStringLiteral("jg_note"), QStringLiteral("备注"), 160);
    docs->setKeywordFields({QStringLiteral("gl_djh"), QStringLiteral("ck_name"), QStringLiteral("jg_note")});

    lines->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    lines->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 85);
    lines->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    lines->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    lines->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    lines->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    lines->addColumn(QStringLiteral("jg_cb"), QStringLiteral("单价"), 85).money();
    lines->addColumn(QStringLiteral("jg_sl"), QStringLiteral("数量"), 75).quantity().sum();
    lines->addColumn(QStringLiteral("jg_zcb"), QStringLiteral("总成本"), 100).money().sum();
}

// The audit dialog's view of the focused waiting order: its cost is the
// dialog's due amount.
PendingAuditRequest ProcessingRequestOf(const Query* d)
{
    // Reads the query's current row, so an order must be focused when this is called.
    PendingAuditRequest r;
    r.docNo = d->str(QStringLiteral("gl_djh"));
    r.date = d->str(QStringLiteral("jg_scrq"));
    r.warehouseName = d->str(QStringLiteral("ck_name"));
    r.handlerName = d->str(QStringLiteral("u_name"));
    r.operatorName = d->str(QStringLiteral("a_name"));
    r.due = d->money(QStringLiteral("zcb"));
    r.note = d->str(QStringLiteral("jg_note"));
    r.quantity = d->money(QStringLiteral("zsl"));
    return r;
}

} // namespace

// Describes the waiting tab in a PendingTab::Spec, whose callbacks supply the statements and
// actions particular to processing orders, and lets PendingTab build the controls. The tab is a
// child of the window, and the pointer returned is the same object pendingTab_ keeps.
QWidget* TF_Cpjg::buildTab2()
{
    PendingTab::Spec spec;
    // The spec holds a pointer, so ProcessingOrderKind() has to return a reference to an object
    // that outlives the tab.
    spec.kind = &ProcessingOrderKind();
    spec.documents = Q_Scjgdwsh;
    spec.lines = Q_Scjgdwshlb;
    spec.hint = QStringLiteral("说明：“待审核”的生产单只有变成“已审核”状态后，才能使库存量发生变化。"
                               "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    spec.columns = ProcessingColumns;
    spec.documentsSql = [](const QString& keyword) { return PendingProcessingOrdersSql(keyword); };
    spec.linesSql = [](const QString& no) { return PendingProcessingLinesSql(no); };
    spec.requestOf = ProcessingRequestOf;
    spec.listReport = [this](Report& r) {
        // The columns and the footer name fields of Q_Scjgdwsh; renaming zsl or zcb in its
        // statement means changing them here, in the footer, in ProcessingColumns and in
        // ProcessingRequestOf.
        ListReport lr{.title = QStringLiteral("生产加工待审核单据清单"),
                      .columns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                  {QStringLiteral("jg_scrq"), QStringLiteral("开单日期")},
                                  {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                                  {QStringLiteral("zsl"), QStringLiteral("总数量"), QStringLiteral("qty")},
                                  {QStringLiteral("zcb"), QStringLiteral("总成本"), QStringLiteral("money")},
                                  {QStringLiteral("u_name"), QStringLiteral("经办人")},
                                  {QStringLiteral("a_name"), QStringLiteral("操作员")},
                                  {QStringLiteral("zt"), QStringLiteral("状态")},
                                  {QStringLiteral("jg_note"), QStringLiteral("备注")}},
                      .footer = QStringLiteral("合计　总数量：{{@sum zsl|qty}}　总成本：{{@sum zcb|money}}"),
                      .printDate = QStringLiteral("打印时间：{{@time}}")};
        lr.load(r, Q_Scjgdwsh);
    };
    spec.showDocument = [this] {
        Report rep;
        // The braces fill ProcessingPrintout by position: target, number, warehouse, handler,
        // date, department, operator. All but the target are strings, so a swapped pair would
        // still compile and print under the wrong heading.
        LoadProcessingReport(rep, {ProcessingTarget::Pending, Q_Scjgdwsh->str(QStringLiteral("gl_djh")),
                                   Q_Scjgdwsh->str(QStringLiteral("ck_name")), Q_Scjgdwsh->str(QStringLiteral("u_name")),
                                   Q_Scjgdwsh->str(QStringLiteral("jg_scrq")), Q_Scjgdwsh->str(QStringLiteral("de_name")),
                                   Q_Scjgdwsh->str(QStringLiteral("a_name"))});
        rep.preview(this);
    };
    spec.deleteDocument = [](const QString& no) { return DeletePendingProcessingOrder(no); };
    spec.audit = [this](const PendingAuditRequest& r) { return AuditProcessingOrder(r, this); };
    // Two numbers are at work: no is the waiting order that receives the products, while docNo()
    // is this window's own number, the key under which the picker stages lines until they are
    // copied.
    spec.addLines = [this](const QString& no) { PickProcessingProducts({ProcessingTarget::Pending, no, docNo()}, this); };
    spec.changeLine = [this] {
        // The line is identified by order number and product code, which is what the quantity
        // change works with; deleting, below, uses the line's id instead. The present quantity
        // goes along so that the dialog opens on it.
        ProcessingLineRequest r;
        r.mode = ProcessingLineRequest::Mode::ChangePending;
        r.product = Q_Scjgdwshlb->str(QStringLiteral("g_sn"));
        r.docNo = Q_Scjgdwshlb->str(QStringLiteral("gl_djh"));
        r.qty = Q_Scjgdwshlb->money(QStringLiteral("jg_sl"));
        EditProcessingLine(r, this);
    };
    spec.deleteLine = [](const QString& no, qint64 id) {
        return DeleteProcessingProduct(ProcessingTarget::Pending, no, id);
    };

    auto* t = new PendingTab(this, spec);
    pendingTab_ = t;
    // The window's members point at the tab's own controls, so code that uses the window's names
    // reaches the same widgets. They are set only here, after the tab exists.
    tchkKey = t->tchkKey;
    btnSearch2 = t->btnSearch;
    cxGrid2View = t->cxGrid2View;
    cxGrid3View = t->cxGrid3View;
    btnView = t->btnView;
    btnDelDj = t->btnDelDj;
    btnExit2 = t->btnExit2;
    btnPrint2 = t->btnPrint2;
    btnCheck = t->btnCheck;
    btnExport2 = t->btnExport2;
    btnAddSh = t->btnAddSh;
    btnModiSh = t->btnModiSh;
    btnDelSh = t->btnDelSh;
    return t;
}

// Both handlers go through pendingTab_, so buildTab2() must have run before either is called.
void TF_Cpjg::btnSearch2Click() { pendingTab_->search(); }
void TF_Cpjg::btnCheckClick() { pendingTab_->audit(); }

// --- save-mode dialog -------------------------------------------------------------------

TF_Cpjg_Save::TF_Cpjg_Save(QWidget* parent)
    : SaveModeDialog(QStringLiteral("F_Cpjg_Save"),
                     {QStringLiteral("单据保存后不能再修改，是否确认保存？"),
                      QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的生产单，可以在“待审核生产单”"
                                     "面板中，进行修改及审核操作！")},
                     QStringLiteral("rbChecked"), QStringLiteral("rbUnchecked"), parent)
{
}

void TF_Cpjg_Save::FormActivate()
{
    // Set before the base class's activation, which therefore already finds the default chosen.
    // Without this line a dialog shown again could open on the previous answer.
    rbChecked->setChecked(true);
    SaveModeDialog::FormActivate();
}

std::optional<SaveMode> AskProcessingSaveMode(QWidget*)
{
    return Kept(F_Cpjg_Save)->ask();
}

// --- audit dialog ------------------------------------------------------------------------

namespace {

// Everything that distinguishes this audit from the generic dialog: its texts, the pairs of facts
// shown on each row, and how the order is posted.
PendingAuditDialog::Spec ProcessingCheckSpec()
{
    using I = PendingAuditDialog::Info;
    PendingAuditDialog::Spec spec;
    spec.instanceName = QStringLiteral("F_Cpjg_Check");
    spec.caption = QStringLiteral("加工单审核确认");
    spec.dueCaption = QStringLiteral("总  成  本：");
    spec.dueName = QStringLiteral("lZcb");
    spec.dueUnit = QStringLiteral("元");
    spec.rows = {{I::DocNo, I::Warehouse}, {I::Date, I::Operator}, {I::Handler, I::Note}, {I::Quantity, I::Due}};
    spec.size = {520, 240};
    spec.paidFields = false;
    // Only the order number of the entered values is used. The posting yields an Outcome<int> but
    // the dialog expects an Outcome<>, so the number is dropped on success and the refusal text is
    // passed on for the user to read.
    spec.post = [](const AuditValues& a) -> Outcome<> {
        const Outcome<int> done = AuditPendingProcessingOrder(PostingContext::Current(), a.docNo);
        return done ? Outcome<>::Ok() : Outcome<>::Refused(done.refusal());
    };
    return spec;
}

} // namespace

TF_Cpjg_Check::TF_Cpjg_Check(QWidget* parent) : PendingAuditDialog(ProcessingCheckSpec(), parent) {}

bool AuditProcessingOrder(const PendingAuditRequest& request, QWidget*)
{
    // The optional is reduced to a yes or no: an empty one means the auditor left without posting.
    return RunPendingAudit(Kept(F_Cpjg_Check), request).has_value();
}

} // namespace production
