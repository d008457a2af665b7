// The sales window's second tab, the sales waiting for audit: search with the
// customer chooser, the list and its lines, view, list print, export,
// deletion, audit, and the changes of a waiting sale's lines.
#include "sales/spxs.h"

#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "platform/grid.h"
#include "sales/spxs_add.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_lines.h"
#include "sales/spxs_check.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_print.h"

#include "sales/engine/namespace.h"

namespace sales {

// Describes the tab to the shared PendingTab through a Spec: queries, object names, captions and
// callbacks. It then publishes the tab's controls under the window's own member names. It must run
// before any of the forwarding handlers below, as they all use pendingTab_ without testing it.
QWidget* TF_Spxs::buildTab2()
{
    // Designated initializers have to follow the order in which Spec declares its members, so a
    // new entry goes at its declared position, not simply at the end.
    PendingTab::Spec spec{.kind = &SaleKind(),
                          .partner = &CustomerTable(),
                          .documents = Q_Shdj,
                          .lines = Q_Shsp,
                          .partnerQuery = QStringLiteral("Q_Khxx"),
                          .openPartners = [](Query* q) { OpenCustomerList(q); },
                          .partnerColumns =
                              [](DataGrid* g) {
                                  PartnerListColumns(g, PartnerSide::Customer, true);
                                  g->setKeywordFields(PartnerKeywordFields(PartnerSide::Customer));
                              },
                          .pickPartner = QStringLiteral("btnSearchGhs"),
                          .partnerPanel = QStringLiteral("RzPanel_Kh2"),
                          .allPartners = QStringLiteral("chkAllKh"),
                          .listPartners = QStringLiteral("chkListKh"),
                          .partnerGrid = QStringLiteral("cxGridKh2"),
                          .partnerOk = QStringLiteral("btnKh2OK"),
                          .partnerExit = QStringLiteral("btnKh2Exit"),
                          .partnerLabel = QStringLiteral("ghsname"),
                          .partnerCaption = QStringLiteral("客户名称："),
                          .partnerShown = QStringLiteral("客户："),
                          .allCaption = QStringLiteral("查询全部客户"),
                          .listCaption = QStringLiteral("查询当前列表中的客户"),
                          .allText = QStringLiteral("全部客户"),
                          .listText = QStringLiteral("当前客户"),
                          .partnerColumn = QStringLiteral("客户名称"),
                          .dueColumn = QStringLiteral("应收金额"),
                          .paidColumn = QStringLiteral("实收金额"),
                          .hint = QStringLiteral("“待审核”的销售单不会使库存减少，不影响帐务，且允许修改。“已审核”的单据会影响"
                                                 "帐务，且不允许修改。"),
                          .listTitle = QStringLiteral("销售审核单据清单"),
                          .partnerFirst = true,
                          .countBeside = true,
                          .discountAndOrder = true};
    // The report is a local object, so it lives only as long as this call. setPrinPara takes the
    // document from the current record of Q_Shdj, so the sale to be shown must be the current one
    // there.
    spec.showDocument = [this] {
        Report r;
        setPrinPara(r, SalePrintSource::Pending);
        r.preview(this);
    };
    spec.deleteDocument = [](const QString& no) { return DeletePendingSale(no); };
    spec.audit = [](const PendingAuditRequest& r) { return AuditPendingSaleInDialog(r); };
    // Adding and changing lines go through the goods picker and the line
    // dialog.
    spec.addLines = [this](const QString& no) {
        // Two numbers are in play: docNo names the waiting sale that receives the goods, while key
        // is the window's own number, under which the picker stages them. Swapping them would aim
        // the goods at the wrong document.
        SaleGoodsRequest r;
        r.docNo = no;
        r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
        // In this header the field ghs_sn holds the customer's code; the print query joins it to
        // kh_sn in the same way.
        r.customerCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
        r.target = SaleGoodsRequest::Target::Pending;
        r.key = docNo();
        OpenSaleGoods(r, this);
    };
    spec.changeLine = [this] {
        // The line comes from the current record of Q_Shsp, but warehouse and customer come from
        // the header in Q_Shdj. Both queries must therefore stand on the same sale when this is
        // called.
        SaleLineRequest r;
        r.docNo = Q_Shsp->str(QStringLiteral("gl_djh"));
        // The row's id makes this a change of that line; a lineId of 0 would ask the dialog to add
        // one instead.
        r.lineId = Q_Shsp->field(QStringLiteral("id")).asInt64();
        r.goodsCode = Q_Shsp->str(QStringLiteral("g_sn"));
        r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
        r.customerCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
        // Marks the line as one of kzm_shsp; left at its default of false, the request would mean
        // a line of the sale being entered.
        r.pending = true;
        OpenSaleLine(r, this);
    };
    spec.deleteLine = [](const QString& no, qint64 id) {
        // The tab wants an outcome without a value, so a success is reduced to Ok() and only the
        // refusal text is passed on.
        const auto deleted = DeletePendingSaleLine(no, id);
        return deleted ? Outcome<>::Ok() : Outcome<>::Refused(deleted.refusal());
    };

    // The callbacks are all assigned before this point, so the tab is constructed from a complete
    // Spec.
    auto* t = new PendingTab(this, spec);
    pendingTab_ = t;
    TakePendingControls(this, t);
    // These members are plain aliases of controls created by the tab, so they point to the same
    // objects and need no separate deletion.
    btnSearchGhs = t->btnPickPartner;
    ghsname = t->lPartner;
    RzPanel_Kh2 = t->partnerPanel;
    chkAllKh = t->chkAll;
    chkListKh = t->chkList;
    cxGridKh2 = t->cxGridPartners;
    return t;
}

// This handler and those after it hold no logic of their own; a change in search, listing or line
// editing belongs in PendingTab or in the callbacks of the Spec above.
void TF_Spxs::btnSearch2Click() { pendingTab_->search(); }
void TF_Spxs::setShspList() { pendingTab_->loadLines(); }
void TF_Spxs::chooseSearchCustomer(const QString& text) { pendingTab_->choosePartner(text); }
void TF_Spxs::btnViewClick() { pendingTab_->viewDocument(); }
void TF_Spxs::loadPendingListReport(Report& r) { pendingTab_->loadListReport(r); }
void TF_Spxs::btnPrint2Click() { pendingTab_->printList(); }
void TF_Spxs::btnDelDjClick() { pendingTab_->deleteDocument(); }
void TF_Spxs::btnCheckClick() { pendingTab_->audit(); }
void TF_Spxs::btnAddShClick() { pendingTab_->addLines(); }
void TF_Spxs::btnModiShClick() { pendingTab_->changeLine(); }
void TF_Spxs::btnDelShClick() { pendingTab_->deleteLine(); }

} // namespace sales
