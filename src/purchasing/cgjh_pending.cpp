// The receipt window's second tab, the receipts waiting for audit, and the
// save-mode and audit dialogs.
#include "purchasing/cgjh_pending.h"

#include "purchasing/cgjh.h"
#include "purchasing/cgjh_detail.h"

#include "core/lookups.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pendingtab.h"
#include "platform/report.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/documentkinds.h"

#include <QComboBox>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// A QPointer turns null by itself when Qt deletes the window it points to, so the Ask functions
// below cannot be handed a dangling dialog.
QPointer<TF_Cgjh_Save> F_Cgjh_Save;
QPointer<TF_Cgjh_Check> F_Cgjh_Check;

using namespace cgjh_detail;

// Builds the tab by describing it: the widget code lives in PendingTab, and the spec supplies the
// receipt's queries, captions and actions. The actions are lambdas that read the current rows of
// Q_Shdj (header) and Q_Shsp (line), so they work on whatever the user has selected when they run.
QWidget* TF_Cgjh::buildTab2()
{
    // Designated initialisers have to follow the order in which Spec declares its members, so a
    // new entry must go in at its declared place.
    PendingTab::Spec spec{.kind = &ReceiptKind(),
                          .partner = &SupplierTable(),
                          .documents = Q_Shdj,
                          .lines = Q_Shsp,
                          .partnerQuery = QStringLiteral("Q_Ghsxx"),
                          .openPartners = [](Query* q) { OpenSupplierList(q); },
                          .partnerColumns = [](DataGrid* g) { SupplierColumns(g, true); },
                          .pickPartner = QStringLiteral("btnSeleGhs2"),
                          .partnerPanel = QStringLiteral("RzPanelGhs2"),
                          .allPartners = QStringLiteral("chkAllGhs"),
                          .listPartners = QStringLiteral("chkListGhs"),
                          .partnerGrid = QStringLiteral("cxGridGhs2"),
                          .partnerOk = QStringLiteral("btnGhs2OK"),
                          .partnerExit = QStringLiteral("btnGhs2Exit"),
                          .partnerLabel = QStringLiteral("lShGhs"),
                          .partnerCaption = QStringLiteral("供货商名称："),
                          .partnerShown = QStringLiteral("供货商："),
                          .allCaption = QStringLiteral("查询全部供货商"),
                          .listCaption = QStringLiteral("查询当前列表中的供货商"),
                          .allText = kAllSuppliers,
                          .listText = kListSuppliers,
                          .partnerColumn = QStringLiteral("供货商"),
                          .dueColumn = QStringLiteral("应付金额"),
                          .paidColumn = QStringLiteral("实付金额"),
                          .hint = QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                                 "“已审核”状态的单据不允许再修改，“待审核”的允许修改。"),
                          .listTitle = QStringLiteral("采购审核单据清单")};
    // Set on its own because naming linesMenu in the initialiser above would replace the whole
    // list instead of this one caption.
    spec.linesMenu[2] = QStringLiteral("删除商品 (&Z)");
    spec.showDocument = [this] {
        ReceiptPrintout p;
        // The three names go in by position: supplier, warehouse, handler.
        p.names = {Q_Shdj->str(QStringLiteral("ghs_name")), Q_Shdj->str(QStringLiteral("ck_name")),
                   Q_Shdj->str(QStringLiteral("u_name"))};
        p.payable = Q_Shdj->money(QStringLiteral("sh_yfje"));
        PurchaseReceipt& r = p.values;
        r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
        r.supplierCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
        r.date = Q_Shdj->str(QStringLiteral("sh_rq"));
        r.note = Q_Shdj->str(QStringLiteral("sh_note"));
        r.paid = Q_Shdj->money(QStringLiteral("sh_sfje"));
        Report rep;
        LoadReceiptReport(rep, p, true);
        rep.preview(this);
    };
    // The outcome goes back to the tab unchanged, so a refusal is not reported here.
    spec.deleteDocument = [](const QString& no) { return DeletePendingReceipt(no); };
    // True tells the tab that the receipt was posted. On a cancelled audit the callback returns
    // false and leaves the open lines as they are.
    spec.audit = [this](const PendingAuditRequest& r) {
        // The audit posts the receipt: the open receipt's lines are read again.
        if (!AskPendingAudit(r, this)) return false;
        openLines();
        return true;
    };
    // The picked goods are first staged under the number of the window's own open receipt,
    // docNo(), and then moved to the waiting receipt no. A cancelled pick moves nothing.
    spec.addLines = [this](const QString& no) {
        if (!PickPurchaseGoods({CurrentComboCode(comCk), partnerCode(), docNo()}, this)) return;
        if (const auto moved = MoveStagingToPending(docNo(), no); !moved) ShowInfo(moved.refusal());
    };
    // Edits one waiting line in the same dialog that a new line uses. Mode::Modify makes it start
    // from the stored price and quantity. The warehouse comes from the header row, because the
    // lambda reads only goods, price, quantity and keys from the line.
    spec.changeLine = [this] {
        PurchaseLineRequest r;
        r.mode = PurchaseLineRequest::Mode::Modify;
        r.goodsCode = Q_Shsp->str(QStringLiteral("g_sn"));
        r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
        r.supplierCode = partnerCode();
        r.price = Q_Shsp->money(QStringLiteral("sh_dj"));
        r.quantity = Q_Shsp->money(QStringLiteral("sh_sl"));
        // Number and id are copied before the dialog opens, so the update goes to the line the
        // user started from, wherever the query stands afterwards. The id is needed because a
        // goods code would be ambiguous if the same goods were listed twice.
        const QString no = Q_Shsp->str(QStringLiteral("gl_djh"));
        const qint64 id = Q_Shsp->field(QStringLiteral("id")).asInt64();
        const auto line = EditPurchaseLine(r, this);
        // Nothing comes back when the user cancels, and then nothing is written.
        if (!line) return;
        if (const auto changed = UpdatePendingLine(no, id, line->price, line->quantity); !changed)
            ShowInfo(changed.refusal());
    };
    // DeletePendingLine answers with a different outcome type; only success or the refusal text is
    // carried over into the plain Outcome the tab expects.
    spec.deleteLine = [](const QString& no, qint64 id) {
        const auto deleted = DeletePendingLine(no, id);
        return deleted ? Outcome<>::Ok() : Outcome<>::Refused(deleted.refusal());
    };

    auto* t = new PendingTab(this, spec);
    pendingTab_ = t;
    TakePendingControls(this, t);
    // These members are second names for widgets that the tab has made, so they are valid only
    // after its constructor has run.
    btnSeleGhs2 = t->btnPickPartner;
    lShGhs = t->lPartner;
    RzPanelGhs2 = t->partnerPanel;
    chkAllGhs = t->chkAll;
    chkListGhs = t->chkList;
    cxGridGhs2 = t->cxGridPartners;
    return t;
}

// The handlers from here to btnDelShClick go straight to pendingTab_, without a null check, so
// buildTab2 must have run before the first of them is called.
void TF_Cgjh::btnSearch2Click() { pendingTab_->search(); }
void TF_Cgjh::setShspList() { pendingTab_->loadLines(); }
void TF_Cgjh::chooseSearchSupplier(const QString& name) { pendingTab_->choosePartner(name); }
void TF_Cgjh::btnViewClick() { pendingTab_->viewDocument(); }
void TF_Cgjh::btnDelDjClick() { pendingTab_->deleteDocument(); }
void TF_Cgjh::btnCheckClick() { pendingTab_->audit(); }
void TF_Cgjh::btnAddShClick() { pendingTab_->addLines(); }
void TF_Cgjh::btnModiShClick() { pendingTab_->changeLine(); }
void TF_Cgjh::btnDelShClick() { pendingTab_->deleteLine(); }

// --- save-mode dialog -------------------------------------------------------------------

TF_Cgjh_Save::TF_Cgjh_Save(QWidget* parent)
    : SaveModeDialog(QStringLiteral("F_Cgjh_Save"),
                     {QStringLiteral("单据保存后不能再修改，是否确认保存？\n\n管理员可以在往来账目中整单删除错误的数据！"
                                     "\n\n或者在系统设置中启用单据审核功能！"),
                      QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的采购单，可以在“待审核采"
                                     "\n\n购单(订单)”面板中，进行修改及审核操作！")},
                     QStringLiteral("rbChecked"), QStringLiteral("rbUnchecked"), parent)
{
}

// An empty result means the receipt must not be saved. Of the two texts given to the dialog above,
// the first warns that a saved receipt is final, the second that it waits for audit.
std::optional<ReceiptSaveMode> AskReceiptSaveMode(QWidget*)
{
    return Kept(F_Cgjh_Save)->ask();
}

// --- audit dialog ------------------------------------------------------------------------

namespace {

PendingAuditDialog::Spec ReceiptCheckSpec()
{
    using I = PendingAuditDialog::Info;
    // The names lGhs and lYfje match the members by which TF_Cgjh_Check exposes the same two
    // labels. The post entry ties the general audit dialog to receipts: the dialog itself calls
    // AuditPendingPurchaseReceipt.
    return {.instanceName = QStringLiteral("F_Cgjh_Check"),
            .partnerCaption = QStringLiteral("供  货  商："),
            .partnerName = QStringLiteral("lGhs"),
            .dueCaption = QStringLiteral("应付金额："),
            .dueName = QStringLiteral("lYfje"),
            .paidCaption = QStringLiteral("实付金额："),
            .settleKind = QStringLiteral("cg"),
            .rows = {{I::DocNo, I::Partner}, {I::Date, I::Warehouse}, {I::Handler, I::Operator}, {I::Due, I::OriginalNo}},
            .noteSpan = 2,
            .size = {520, 300},
            .post = AuditPosting(AuditPendingPurchaseReceipt)};
}

} // namespace

// The base class is built from the spec first, and only then are lGhs and lYfje copied from
// lPartner and lDue, so the base constructor must already have created those labels.
TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent) : PendingAuditDialog(ReceiptCheckSpec(), parent) {}

// Once this returns a value the posting is done; a caller must not post the receipt again, only
// refresh what it shows.
std::optional<PendingAudit> AskPendingAudit(const PendingAuditRequest& request, QWidget*)
{
    return RunPendingAudit(Kept(F_Cgjh_Check), request);
}

} // namespace purchasing
