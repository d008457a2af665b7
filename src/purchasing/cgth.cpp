/*
 * Handles entering, posting, printing and searching goods returned to a supplier. The lines are
 * stored under the document number, so adding, changing or deleting one goes through an engine
 * call and then a fresh read of the list; the window itself holds the header values and the link
 * to a receipt. Saving gathers these into one PurchaseReturn, posts it and prepares the next
 * document. The takeovers started here go through takeReceipt, which sets receiptNo_ and
 * wholeReceipt_ together. The query tab builds its SQL on demand from its own fields and two
 * filter members.
 */
#include "purchasing/cgth.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/djbz.h"
#include "masterdata/ghsgl.h"
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/datepopup.h"
#include "platform/msgbox.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/pickers.h"
#include "platform/querycolumns.h"
#include "platform/report.h"
#include "purchasing/cgjh_detail.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/cgth_add.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/documentkinds.h"
#include "purchasing/cgth_sele.h"
#include "purchasing/cgth_zdth.h"
#include "purchasing/engine/cgth_zdth_rules.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QButtonGroup>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgth> F_Cgth;

namespace {

// The return template with its variables over the lines of the return.
void LoadReturnReport(Report& r, const ReturnPrintout& values, Money due)
{
    // The print lines are opened by values.values.docNo, so that field must be filled even when a
    // caller leaves others of the printout at their defaults.
    r.loadFromFile(Report::templatePath(QStringLiteral("cgth.fr3")));
    const auto vars = ReturnReportVariables(values, due);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    OpenReturnPrintLines(values.values.docNo);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

// Starts from the general supplier settings and replaces only the document kind and the lines
// query. The kind is kept as a pointer, so PurchaseReturnKind() must hand out an object that
// outlives the window.
ReturnWindowSide PurchaseReturnSide()
{
    ReturnWindowSide side = ReturnWindowSide::of(PartnerSide::Supplier);
    side.kind = &PurchaseReturnKind();
    side.linesSql = [](const QString& no) { return ReturnLinesSql(no); };
    return side;
}

} // namespace

TF_Cgth::TF_Cgth(QWidget* parent) : TReturnWindow(PurchaseReturnSide(), parent)
{
    // Called here because a virtual call made from the base constructor would not reach overrides
    // such as setUpQueryTab. The assignments below copy pointers once and need the parts to exist
    // by then, whereas reference members such as tghs follow the base's pointers by themselves.
    build();
    jsn = doc_->numberLabel();
    urlYfje = RzPanel_Ghs1->lPayable;
    urlSfje = RzPanel_Ghs1->lPaid;
    urlWfje = RzPanel_Ghs1->lUnpaid;
    cxGridGhs = RzPanelGhs->gridAll;
    rbHz = queryTab->rHzb;
    rbMx = queryTab->rMxb;
    rbDj = queryTab->rDjb;
}

void TF_Cgth::fillDetailMenu(QMenu* detailMenu)
{
    detailMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Supplier, partnerCode(), this); }); });
    // The request is given as a callback, so it can be built from the supplier on screen when it
    // is asked for, not when the menu is filled.
    AddOpenerAction<SupplierAccountsRequest>(detailMenu, QStringLiteral("供货商往来帐务(&X)"),
                                            [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
    // The supplier text narrows nothing here; it is only passed to the picker. Leaving the picker
    // changes nothing, and the conditions for a takeover are checked in takeReceipt.
    detailMenu->addAction(QStringLiteral("进货信息查询(&Y)"), this, [this] {
        Guarded([this] {
            if (const auto from = PickReceiptForReturn(this, tghs->text().trimmed())) takeReceipt(*from);
        });
    });
    detailMenu->addAction(QStringLiteral("退货信息查询(&Z)"), this, [this] {
        Guarded([this] {
            cxPage->setCurrentIndex(1);
            tchkKey->setText(tghs->text());
            btnSearch2Click();
        });
    });
}

void TF_Cgth::addAccountsAction(QMenu* menu, const QString& text)
{
    AddOpenerAction<SupplierAccountsRequest>(menu, text, [this] { return supplierAccounts(); },
                                            [this] { RzPanelGhs->reload(); });
}

void TF_Cgth::setUpQueryTab(DocQueryTab* t)
{
    // Reads the fields and filters at each call, so every SQL text reflects the search as it
    // stands then. The documents, summary and detail views share it and therefore cover the same
    // period, warehouse and operator; the two callbacks with an argument go by that key alone. The
    // lambda holds plain pointers to the window and the tab, so both must outlive the callbacks.
    auto query = [this, t] {
        PurchaseDocQuery q;
        q.keyword = t->keyword();
        q.dateFrom = t->from();
        q.dateTo = t->to();
        q.warehouseCode = filterWarehouse_;
        q.operatorName = filterOperator_;
        return q;
    };
    t->documentsSql = [query] { return ReturnDocumentsSql(query()); };
    t->summarySql = [query] { return ReturnGoodsSummarySql(query()); };
    t->detailSql = [query] { return ReturnJournalSql(query()); };
    t->linesSql = [](const QString& no) { return ReturnLinesSql(no); };
    t->goodsDocumentsSql = [](const QString& goods) { return ReturnGoodsJournalSql(goods); };
    t->filter = [this] { btnSearchClick(); };
}

bool TF_Cgth::supplierPicked() const
{
    return partnerPicked();
}

// The header's paid amount becomes `received`, since on a return the money comes from the
// supplier. The receipt number and the whole-receipt flag are not header fields and come from the
// members takeReceipt sets.
PurchaseReturn TF_Cgth::returnValues() const
{
    const PartnerDocValues v = headerValues();
    return {.docNo = v.docNo, .supplierCode = v.partnerCode, .warehouseCode = v.warehouseCode,
            .handlerCode = v.handlerCode, .date = v.date, .received = v.paid, .accountCode = v.accountCode,
            .note = v.note, .receiptNo = receiptNo_, .wholeReceipt = wholeReceipt_};
}

ReturnPrintout TF_Cgth::printout() const
{
    return {returnValues(), shownNames()};
}

// Only a return with both a receipt number and a document number keeps its lines when the window
// is shown; with either one empty a new document is prepared.
void TF_Cgth::FormActivate()
{
    // A return taken over from a receipt is kept; otherwise a new one.
    if (receiptNo_.isEmpty() || docNo().isEmpty()) prepareDocument();
    else openLines();
    // The query tab: documents of the previous month's first day to today;
    // opened from the purchase receipt, the supplier's returns.
    filterWarehouse_.clear();
    // Both filters are cleared before showTabs, so an earlier advanced search cannot narrow what
    // the tabs then load.
    filterOperator_.clear();
    showTabs();
}

// The two members are reset together because the flag describes the receipt number. A number left
// behind would make FormActivate keep the old document instead of preparing a new one.
void TF_Cgth::forgetTakenOver()
{
    receiptNo_.clear();
    wholeReceipt_ = false;
}

// A number on screen is not enough: it must still be held by this copy of the program. The number
// can change here, so callers must read docNo() again afterwards.
void TF_Cgth::ensureDocument()
{
    if (!docNo().isEmpty() && HoldsDocNo(docNo())) return;
    prepareDocument();
}

Money TF_Cgth::linesDue() const
{
    return ReturnDue(docNo());
}

// --- saving -----------------------------------------------------------------------

bool TF_Cgth::btnOKClick()
{
    // The checks run from the window's state to the user's consent: required fields, then missing
    // stock, then the final confirmation. A No to either question returns false before anything is
    // posted.
    const auto ok =
        CheckReturnSave({lineCount(), tghs->text(), supplierPicked(), comUser->currentText(), comCk->currentText()});
    if (!ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Purchase));
        return false;
    }
    // An empty text means there is nothing to ask, so a return without missing stock goes straight
    // to the final confirmation.
    const QString question = MissingStockQuestion(docNo(), CurrentComboCode(comCk));
    if (!question.isEmpty() && !AskYesNo(question)) return false;
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！")))
        return false;
    // One transaction: a refusal or failure leaves the return on screen as it was.
    if (const auto posted = PostPurchaseReturn(PostingContext::Current(), returnValues()); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Reached only after a successful posting, so a refused return keeps its number and lines for
    // correction.
    prepareDocument();
    return true;
}

// --- lines --------------------------------------------------------------------------

void TF_Cgth::btnAddOldClick()
{
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    // The goods are staged under the return's own number, which is why docNo() serves as both the
    // staging key and the target. Leaving the picker moves nothing, yet the list is still
    // refreshed.
    if (PickReturnGoods({partnerCode(), docNo()}, this)) MoveStagingToReturn(docNo(), docNo());
    doc_->refresh();
}

void TF_Cgth::btnModiClick()
{
    // The id is taken before the dialog opens and serves twice: for the update, and to find the
    // line again after openLines has reread the list.
    const auto id = doc_->currentLineId();
    if (!id) return;
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Modify;
    r.goodsCode = doc_->lines()->str(QStringLiteral("g_sn"));
    r.supplierCode = partnerCode();
    r.price = doc_->lines()->money(QStringLiteral("th_dj"));
    r.quantity = doc_->lines()->money(QStringLiteral("th_sl"));
    if (const auto line = EditReturnLine(r, this)) {
        UpdateReturnLine(*id, line->price, line->quantity);
        openLines();
    }
    doc_->lines()->locate(QStringLiteral("id"), *id);
    updateBottomJe();
}

void TF_Cgth::btnDelClick()
{
    // The id is fixed before the question appears, so the line deleted is the one the user was
    // asked about. Without a current line no question is asked.
    const auto id = doc_->currentLineId();
    if (id && AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) {
        DeleteReturnLine(*id);
        openLines();
    }
    updateBottomJe();
}

// --- taking over a receipt ---------------------------------------------------------------

void TF_Cgth::btnZdthClick()
{
    // Stricter than takeReceipt, which lets a single receipt line join existing lines: here any
    // line on screen stops the takeover before the picker opens.
    if (lineCount() > 0) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    // Tests whether the list has entries at all, not which one is chosen; the chosen texts are
    // checked on saving.
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请选择仓库！"));
        return;
    }
    if (comUser->count() == 0) {
        ShowInfo(WithHandlerHint(QStringLiteral("请选择经办人！"), StaffScope::Purchase));
        return;
    }
    if (const auto from = PickReceiptForReturn(this)) takeReceipt(*from);
}

bool TF_Cgth::takeReceipt(const ReturnFromReceipt& from)
{
    // While a document is being prepared the takeover is turned down without a message.
    if (doc_->preparing()) return false;
    // A line id of 0 means the whole receipt, which needs an empty return because its paid amount
    // is taken as the refund of the entire document.
    if (from.lineId == 0 && lineCount() > 0) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return false;
    }
    ensureDocument();
    // A line of another receipt's supplier starts a new return.
    if (from.lineId != 0 && lineCount() > 0) {
        // The supplier is looked up through the receipt the line belongs to. With lines of
        // supplier A on screen, another line from A is added, while one from B is refused and the
        // lines stay. An empty return skips this test, as its header is taken from the receipt
        // anyway.
        const QString supplier = QueryScalar(
            QStringLiteral("select d.ghs_sn from kzm_jhsp l join kzm_jhd d on d.j_sn=l.j_sn where l.id=?"), {from.lineId});
        if (supplier != partnerCode()) {
            ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
            return false;
        }
    }
    // Both copies give the same kind of outcome, so the code below serves either case. The members
    // and the header are touched only after success, so a refused copy leaves no link to the
    // receipt.
    const auto taken = from.lineId != 0 ? CopyReceiptLineToReturn(PostingContext::Current(), from.lineId, docNo())
                                        : CopyReceiptToReturn(PostingContext::Current(), from.receiptNo, docNo());
    if (!taken) {
        ShowInfo(taken.refusal());
        return false;
    }
    const ReceiptForReturn& h = *taken;
    receiptNo_ = h.receiptNo;
    // Decides about the refund below: with line id 0 and 300 paid, tsfje becomes 300; with line id
    // 57 the amount is not taken over, because the payment covers the receipt and not that one
    // line.
    wholeReceipt_ = from.lineId == 0;
    takeHeader({h.supplierCode, h.supplierName}, h.warehouseName, h.handlerName, h.note);
    doc_->refresh();
    // A whole receipt: the supplier pays back what was paid for it.
    if (wholeReceipt_) tsfje->setValue(h.paid);
    RzPanelGhs->hide();
    showBalance();
    return true;
}

// --- supplier -------------------------------------------------------------------------

SupplierAccountsRequest TF_Cgth::supplierAccounts()
{
    return {accountsKeyword(), SupplierAccountsRequest::Tab::Documents, wholeReturnTaker()};
}

bool TF_Cgth::takeWholeDocument(const QString& receiptNo)
{
    // The 0 as line id selects the whole-receipt path.
    return takeReceipt({receiptNo, 0});
}

void TF_Cgth::showSupplierPanel()
{
    // The account panel and the supplier list take turns: takeReceipt does the reverse once the
    // supplier is known.
    RzPanel_Ghs1->hide();
    RzPanelGhs->showPanel();
}

void TF_Cgth::ghsFilter(const QString& text)
{
    RzPanelGhs->filter(text);
}

void TF_Cgth::chooseSupplier()
{
    RzPanelGhs->choose();
}

void TF_Cgth::btnGhsModiClick()
{
    RzPanelGhs->modifyPartner();
}

// --- printing ---------------------------------------------------------------------------

void TF_Cgth::loadForm(Report& r)
{
    LoadReturnReport(r, printout(), ReturnDue(docNo()));
}

void TF_Cgth::loadStoredForm(Report& r, const Query& h, const DocumentNames& names)
{
    // Only the fields read below are filled; warehouse, handler and account codes keep their
    // defaults, and the names arrive ready in `names`. A report variable that needs another field
    // must have it read here too.
    ReturnPrintout p;
    p.names = names;
    PurchaseReturn& v = p.values;
    v.docNo = h.str(QStringLiteral("gl_djh"));
    v.supplierCode = h.str(QStringLiteral("ghs_sn"));
    v.date = h.str(QStringLiteral("th_thrq"));
    v.note = h.str(QStringLiteral("th_note"));
    // Stored negative; the form prints what the supplier refunds, as the
    // return being entered does.
    v.received = -h.money(QStringLiteral("th_sfje"));
    // The amount due changes sign like the refund above: a stored -150 prints as 150.
    LoadReturnReport(r, p, -h.money(QStringLiteral("th_yfje")));
}

// --- query tab ---------------------------------------------------------------------------

void TF_Cgth::run(const SupplierReturnsRequest& request)
{
    runOnQuery(request.keyword);
}

void TF_Cgth::btnSearchClick()
{
    const auto search = AskPurchaseDocSearch(this);
    // Leaving the search dialog keeps the previous filters. Otherwise all values, empty ones
    // included, replace the old ones before btnSearch2Click runs the search.
    if (!search) return;
    // The filters stay until the window is shown again.
    filterWarehouse_ = search->warehouseCode;
    filterOperator_ = search->operatorName;
    tchkKey->setText(search->partnerText);
    tdate1->setDate(search->dateFrom);
    tdate2->setDate(search->dateTo);
    btnSearch2Click();
}

} // namespace purchasing
