// The production-in window's second tab, the documents waiting for audit,
// and the save-mode and audit dialogs.
#include "production/scrk_pending.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_posting.h"
#include "production/engine/scrk_rules.h"
#include "production/scrk.h"
#include "production/scrk_add.h"
#include "production/scrk_sele.h"

#include <QTabWidget>

#include "production/engine/namespace.h"

namespace production {

// A QPointer becomes null by itself when its dialog is destroyed, so it never dangles.
QPointer<TF_Scrk_Save> F_Scrk_Save;
QPointer<TF_Scrk_Check> F_Scrk_Check;

namespace {

// Sets up both grids of the tab: waiting documents above, the lines of the focused one below. The
// field names must match what the two pending queries return; RequestOf, the printed list and the
// change of a line read many of the same fields.
void PendingColumns(DataGrid* docs, DataGrid* lines)
{
    docs->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    docs->addColumn(QStringLiteral("sc_rq"), QStringLiteral("生产日期"), 85);
    docs->addColumn(QStringLiteral("sc_yfje"), QStringLiteral("生产成本"), 100).yuan().sum();
    docs->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    docs->addColumn(QStringLiteral("de_name"), QStringLiteral("生产部门"), 90);
    docs->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    docs->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    docs->addColumn(QStringLiteral("zt"), QStringLiteral("状态"), 60).red();
    docs->addColumn(QStringLiteral("sc_note"), QStringLiteral("备注"), 160);
    docs->setKeywordFields({QStringLiteral("gl_djh"), QStringLiteral("ck_name"), QStringLiteral("sc_note")});

    // The document number is more than display here: changing a line reads it from the line's own
    // row.
    lines->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    lines->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    lines->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    lines->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    lines->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    lines->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    // The unit price gets no sum, since adding prices of different goods gives no useful figure;
    // quantity and total cost do.
    lines->addColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80).money();
    lines->addColumn(QStringLiteral("sc_sl"), QStringLiteral("生产数量"), 80).quantity().sum();
    lines->addColumn(QStringLiteral("sc_zje"), QStringLiteral("总成本"), 90).money().sum();
}

// Copies the focused document's row into plain values for the audit dialog, so the dialog does not
// have to read the query itself. The row must be a real one when this runs.
PendingAuditRequest RequestOf(const Query* d)
{
    PendingAuditRequest r;
    r.docNo = d->str(QStringLiteral("gl_djh"));
    r.date = d->str(QStringLiteral("sc_rq"));
    r.warehouseName = d->str(QStringLiteral("ck_name"));
    r.handlerName = d->str(QStringLiteral("u_name"));
    r.operatorName = d->str(QStringLiteral("a_name"));
    // The production cost fills the request's due amount, which the audit dialog captions "总成本：".
    r.due = d->money(QStringLiteral("sc_yfje"));
    r.note = d->str(QStringLiteral("sc_note"));
    return r;
}

void LoadPendingList(Report& r, Query* docs)
{
    // The table has nine columns, and the total row must add up to the same: 4 spanned, 1 for the
    // sum, 4 spanned. That places the sum under "总成本", the fifth column, so adding or moving a
    // column means adjusting both spans.
    r.setTemplate(QStringLiteral(
        "{{page size=A4 orientation=landscape margins=10}}"
        "<p>打印时间：{{@time}}</p>"
        "<p align=\"center\" style=\"font-size:15pt; font-weight:bold\">生产入库待审核单据清单</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
        "<tr><th>序号</th><th>单据号</th><th>开单日期</th><th>仓库</th><th>总成本</th><th>经办人</th><th>操作员</th>"
        "<th>状态</th><th>备注</th></tr>"
        "{{#rows}}<tr><td>{{@line}}</td><td>{{gl_djh}}</td><td>{{sc_rq}}</td><td>{{ck_name}}</td>"
        "<td align=\"right\">{{sc_yfje|money}}</td><td>{{u_name}}</td><td>{{a_name}}</td><td>{{zt}}</td>"
        "<td>{{sc_note}}</td></tr>{{/rows}}"
        "<tr><td colspan=\"4\"><b>合计</b></td><td align=\"right\">{{@sum sc_yfje|money}}</td><td colspan=\"4\"></td></tr>"
        "</table>"));
    // Prints the rows already held by the tab's document query; nothing is read again for the
    // list.
    r.setDataset(docs);
}

// Describes the audit dialog as data: its captions, the order of its facts and what confirming
// does. The generic dialog does the rest.
PendingAuditDialog::Spec ProductionCheckSpec()
{
    using I = PendingAuditDialog::Info;
    PendingAuditDialog::Spec spec;
    spec.instanceName = QStringLiteral("F_Scrk_Check");
    spec.caption = QStringLiteral("生产入库单审核确认");
    spec.dueCaption = QStringLiteral("总成本：");
    spec.dueName = QStringLiteral("lYfje");
    spec.dueUnit = QStringLiteral("元");
    spec.rows = {{I::DocNo, I::Date}, {I::Handler, I::Note}, {I::Warehouse, I::Operator}, {I::Due}};
    spec.size = {520, 240};
    spec.paidFields = false;
    // Runs when the operator confirms, so the posting context is taken at that moment and not when
    // the dialog was built. The count from the audit is dropped because the dialog only needs
    // success or the refusal text.
    spec.post = [](const AuditValues& a) -> Outcome<> {
        const Outcome<int> done = AuditPendingProductionIn(PostingContext::Current(), a.docNo);
        return done ? Outcome<>::Ok() : Outcome<>::Refused(done.refusal());
    };
    return spec;
}

} // namespace

// Connects the generic pending tab to production in through callbacks for its SQL, printing, audit
// and line changes. All writes to lines here name the Pending target, which keeps them apart from
// the document being entered on the first tab.
QWidget* TF_Scrk::buildPendingTab()
{
    PendingTab::Spec spec;
    spec.kind = &ProductionInKind();
    // The pointers are copied into the spec now, so both queries must have been created before
    // this method is called.
    spec.documents = Q_Scrkdwsh;
    spec.lines = Q_Scrkspwsh;
    spec.hint = QStringLiteral("说明：“待审核”的入库单只有变成“已审核”状态后，才会使库存量、帐务等信息发生变化。"
                               "“已审核”状态的单据不允许再修改，“待审核”的单据允许修改");
    spec.columns = PendingColumns;
    spec.documentsSql = [](const QString& keyword) { return PendingProductionInSql(keyword); };
    spec.linesSql = [](const QString& no) { return PendingProductionLinesSql(no); };
    spec.requestOf = RequestOf;
    spec.listReport = [this](Report& r) { LoadPendingList(r, Q_Scrkdwsh); };
    spec.showDocument = [this] { showPendingDocument(); };
    spec.deleteDocument = [](const QString& no) { return DeletePendingProductionIn(no); };
    spec.audit = [this](const PendingAuditRequest& r) { return AskProductionAudit(r, this); };
    spec.addLines = [this](const QString& no) {
        // Two numbers are passed: the waiting document that receives the lines, and the entry
        // window's own number as the key the goods are staged under.
        PickProductionGoods({ProductionKind::In, ProductionTarget::Pending, no, docNo()}, this);
    };
    spec.changeLine = [this] {
        // Everything needed to find and show the line is read before the dialog opens, so the
        // write goes to the line the operator started from.
        const qint64 id = Q_Scrkspwsh->field(QStringLiteral("id")).asInt64();
        const QString no = Q_Scrkspwsh->str(QStringLiteral("gl_djh"));
        const ProductionLineRequest r{ProductionKind::In, Q_Scrkspwsh->str(QStringLiteral("g_sn")),
                                      Q_Scrkspwsh->money(QStringLiteral("sc_dj")), Q_Scrkspwsh->money(QStringLiteral("sc_sl"))};
        // No result means the dialog was left without confirming, and the line stays as it was.
        // The cost is sent along with the quantity but comes from a read-only box.
        if (const auto line = EditProductionLine(r, this)) {
            if (const auto ok = ChangeProductionLine(ProductionTarget::Pending, no, id, line->cost, line->qty); !ok)
                ShowInfo(ok.refusal());
        }
    };
    spec.deleteLine = [](const QString& no, qint64 id) { return DeleteProductionLine(ProductionTarget::Pending, no, id); };
    pendingTab = new PendingTab(this, spec);
    return pendingTab;
}

// Previews the focused waiting document on the production-in form. The header facts come from the
// document row already loaded, while the printed lines are read afresh by document number.
void TF_Scrk::showPendingDocument()
{
    // A document without lines has nothing to print, so no preview opens.
    if (Q_Scrkspwsh->isEmpty()) return;
    Report r;
    r.loadFromFileOrEmpty(Report::templatePath(QStringLiteral("scrkd.fr3")));
    r.setVariable(QStringLiteral("ckName"), Q_Scrkdwsh->str(QStringLiteral("ck_name")));
    r.setVariable(QStringLiteral("uName"), Q_Scrkdwsh->str(QStringLiteral("u_name")));
    r.setVariable(QStringLiteral("jhDate"), Q_Scrkdwsh->str(QStringLiteral("sc_rq")));
    r.setVariable(QStringLiteral("deName"), Q_Scrkdwsh->str(QStringLiteral("de_name")));
    r.setVariable(QStringLiteral("Note"), Q_Scrkdwsh->str(QStringLiteral("sc_note")));
    const SqlText s = ProductionPrintSql(ProductionTarget::Pending, Q_Scrkdwsh->str(QStringLiteral("gl_djh")));
    // Q_GoodsPrin belongs to the data module and is shared with other printing, so it is opened
    // just before use. It must stay open until the preview returns, because the report takes its
    // rows from it, and is closed afterwards.
    OpenQuery(F_DataModule->Q_GoodsPrin, s.sql, s.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

// --- save-mode dialog -------------------------------------------------------------------

TF_Scrk_Save::TF_Scrk_Save(QWidget* parent)
    : SaveModeDialog(QStringLiteral("F_Scrk_Save"),
                     {QStringLiteral("单据保存后处于“已审核”状态，不能再修改，是否确认保存？"),
                      QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的入库单，可以在“待审核入库单”"
                                     "面板中，进行修改及审核操作！")},
                     QStringLiteral("rChk"), QStringLiteral("rNoChk"), parent)
{
}

std::optional<SaveMode> AskProductionSaveMode(QWidget*)
{
    // An empty result reaches the caller as "not saved", so it must not be replaced by a default
    // mode.
    return Kept(F_Scrk_Save)->ask();
}

// --- audit dialog ------------------------------------------------------------------------

TF_Scrk_Check::TF_Scrk_Check(QWidget* parent) : PendingAuditDialog(ProductionCheckSpec(), parent) {}

bool AskProductionAudit(const PendingAuditRequest& request, QWidget*)
{
    // Only the presence of a result matters to the tab; its content is dropped.
    return RunPendingAudit(Kept(F_Scrk_Check), request).has_value();
}

} // namespace production
