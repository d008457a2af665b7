/*
 * Lines of a customer return are kept under its document number, so each step that writes lines
 * reopens them from there before the window totals them. They come from the goods picker, from one
 * line of a sale or from a whole sale, the last two through takeSale. wholeSaleNo_ and wholeDue_
 * are set only while a sale is taken over whole, and they decide which amounts are shown, printed
 * and posted. Saving checks the header, posts in one transaction, prints and then prepares the
 * next return. The query tab builds its statements from its own fields or from the advanced
 * search.
 */
#include "sales/xsth.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/querycolumns.h"
#include "platform/report.h"
#include "sales/spxs_openers.h"
#include "sales/xsth_add.h"
#include "sales/xsdjcx.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_query.h"
#include "sales/xsth_search.h"
#include "sales/engine/xsth_rules.h"
#include "sales/xsth_sele.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsth> F_Xsth;

namespace {

// Compared with the current text of comUser on saving. It must match the combo's own entry
// exactly, or that entry would be accepted as a handler's name.
const QString kNewHandler = QStringLiteral("新增经办人.....");

// The return template with its variables over the lines of the return.
void LoadReturnReport(Report& r, const CustomerReturnPrintout& values, Money due)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("xsth.fr3")));
    const auto vars = CustomerReturnReportVariables(values, due);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // Only the number is bound, so the same loading serves a return still on screen, one just
    // posted and one reprinted from the query tab. The query belongs to the data module and is
    // shared, so whoever opens it here replaces what it held.
    OpenQuery(F_DataModule->Q_GoodsPrin, CustomerReturnPrintLinesSql(), {values.values.docNo});
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

// A free function because its result goes to the base constructor, before any member of TF_Xsth
// exists.
ReturnWindowSide CustomerReturnSide()
{
    ReturnWindowSide side = ReturnWindowSide::of(PartnerSide::Customer);
    side.kind = &CustomerReturnKind();
    side.linesSql = [](const QString& no) { return CustomerReturnLinesSql(no); };
    return side;
}

} // namespace

TF_Xsth::TF_Xsth(QWidget* parent) : TReturnWindow(CustomerReturnSide(), parent), chooseSale(ShowSalesQuery)
{
    // Called from this constructor rather than left to the base one: virtual calls made while a
    // base is being constructed would not reach the overrides of this class.
    build();
    gldjh = doc_->numberLabel();
    rDjb = queryTab->rDjb;
    rHzb = queryTab->rHzb;
    rMxb = queryTab->rMxb;
}

void TF_Xsth::fillDetailMenu(QMenu* detailMenu)
{
    detailMenu->addAction(QStringLiteral("客户详细信息(&V)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, partnerCode(), this); }); });
    AddOpenerAction<CustomerAccountsRequest>(
        detailMenu, QStringLiteral("客户往来帐务(&W)"),
        [this] { return accountsRequest(CustomerAccountsRequest::Tab::Documents); },
        [this] { reloadAfterPartnerWindow(); });
    detailMenu->addAction(QStringLiteral("销售信息查询(&X)"), this, [this] {
        Guarded([this] {
            // The customer on screen is the keyword. A sale or line chosen in the query arrives
            // through takeSale before the reload below runs.
            chooseSale({tkh->text().trimmed(), [this](const ReturnFromSale& s) { return takeSale(s); }});
            reloadAfterPartnerWindow();
        });
    });
    detailMenu->addAction(QStringLiteral("退货信息查询(&Y)"), this, [this] {
        Guarded([this] {
            cxPage->setCurrentIndex(1);
            tchkKey->setText(tkh->text().trimmed());
            btnSearch2Click();
        });
    });
    AddOpenerAction<CustomerAccountsRequest>(
        detailMenu, QStringLiteral("客户回款明细(&Z)"),
        [this] { return accountsRequest(CustomerAccountsRequest::Tab::Payments); },
        [this] { reloadAfterPartnerWindow(); });
}

void TF_Xsth::addAccountsAction(QMenu* menu, const QString& text)
{
    AddOpenerAction<CustomerAccountsRequest>(
        menu, text, [this] { return accountsRequest(CustomerAccountsRequest::Tab::Documents); },
        [this] { reloadAfterPartnerWindow(); });
}

CustomerAccountsRequest TF_Xsth::accountsRequest(AccountsTab tab)
{
    return {accountsKeyword(), tab, wholeReturnTaker()};
}

bool TF_Xsth::takeWholeDocument(const QString& saleNo)
{
    // Line id 0 is what takeSale reads as "the whole sale"; any other id would copy just that line
    // and ignore the number.
    return takeSale(ReturnFromSale{saleNo, 0});
}

void TF_Xsth::setUpQueryTab(DocQueryTab* t)
{
    // Evaluated each time a statement is built, not when the tab is set up, so changed fields take
    // effect on the next query. While searched_ holds an advanced search, it replaces the plain
    // fields entirely.
    auto query = [this] { return searched_ ? *searched_ : PlainSalesQuery(*queryTab); };
    t->documentsSql = [query] { return CustomerReturnDocumentsSql(query()); };
    t->summarySql = [query] { return CustomerReturnGoodsSummarySql(query()); };
    t->detailSql = [query] { return CustomerReturnJournalSql(query()); };
    t->linesSql = [](const QString& no) { return CustomerReturnLinesSql(no); };
    t->goodsDocumentsSql = [](const QString& goods) { return CustomerReturnGoodsJournalSql(goods); };
    t->filter = [this] { btn_SearchClick(); };
}

CustomerReturn TF_Xsth::returnValues() const
{
    const PartnerDocValues v = headerValues();
    // The amount paid in the header is the refund here. An empty wholeSaleNo means the return
    // stands for its lines alone; a number names the sale that is returned whole.
    return {.docNo = v.docNo, .customerCode = v.partnerCode, .warehouseCode = v.warehouseCode,
            .handlerCode = v.handlerCode, .date = v.date, .refund = v.paid, .accountCode = v.accountCode,
            .note = v.note, .wholeSaleNo = wholeSaleNo_};
}

CustomerReturnPrintout TF_Xsth::printout() const
{
    return {returnValues(), shownNames()};
}

void TF_Xsth::FormActivate()
{
    // A sale or line handed in before showing is kept; otherwise a new return.
    openLines();
    // A number alone is not enough to keep the document: it must still be held and have lines. A
    // sale taken over whole skips the recalculation below, since its amounts come from the sale
    // and not from the lines.
    if (docNo().isEmpty() || !HoldsDocNo(docNo()) || lineCount() == 0) prepareDocument();
    else if (wholeSaleNo_.isEmpty()) updateBottomJe();
    tchkKey->clear();
    showTabs();
}

void TF_Xsth::forgetTakenOver()
{
    // Number and amount belong to the same sale and are dropped together. Once wholeDue_ is empty,
    // loadForm prints the total of the lines again.
    wholeSaleNo_.clear();
    wholeDue_.reset();
}

Money TF_Xsth::linesDue() const
{
    return CustomerReturnDue(docNo());
}

void TF_Xsth::linesChanged()
{
    // Lines changed: the amount due is theirs again, the refund all of it. A
    // sale taken over whole whose lines were changed is no longer returned
    // whole: the return posts its lines and the sale stays unmarked.
    forgetTakenOver();
}

void TF_Xsth::takeCustomer(const QString& code, const QString& name)
{
    takePartner(code, name);
    RzPanelKh->hide();
}

// --- saving -----------------------------------------------------------------------

bool TF_Xsth::btnOKClick()
{
    QString refusal;
    // The name in the box is not sufficient, because posting needs the code behind it.
    if (tkh->text().trimmed().isEmpty() || partnerCode().isEmpty()) refusal = QStringLiteral("请选择客户！");
    else if (comUser->currentText().isEmpty() || comUser->currentText() == kNewHandler)
        refusal = QStringLiteral("请选择经办人！");
    else if (comCk->currentText().isEmpty()) refusal = QStringLiteral("请选择仓库！");
    else if (lineCount() == 0) refusal = QStringLiteral("单据中没有发生业务，不能保存！");
    if (!refusal.isEmpty()) {
        ShowInfo(WithHandlerHint(refusal, StaffScope::Sales));
        return false;
    }
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！")))
        return false;
    // Taken once before posting, so the printed form carries the very values that were posted,
    // even though the window may move on to the next return.
    const CustomerReturnPrintout values = printout();
    // One transaction: a refusal or failure leaves the return on screen as it was.
    const auto posted = PostCustomerReturn(PostingContext::Current(), values.values);
    if (!posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Printed after the commit: no copies configured prints nothing, and a
    // failing print leaves the posted return behind and starts the next one.
    DocEntry::AutoPrint([&](int copies) {
        Report r;
        LoadReturnReport(r, values, posted->due);
        r.print(copies, this);
    });
    // Closed whether or not a copy was printed. The report that used the dataset is local to the
    // lambda above and is already gone.
    F_DataModule->Q_GoodsPrin->close();
    prepareDocument();
    return true;
}

// --- lines --------------------------------------------------------------------------

void TF_Xsth::btnAddOldClick()
{
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (tkh->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    const int before = lineCount();
    PickCustomerReturnGoods({docNo(), CurrentComboCode(comCk), partnerCode(), docNo()});
    openLines();
    // Leaving the picker without adding anything must not disturb the amounts. With 2 lines before
    // and 2 after, the refund and a sale taken over whole stay as they are; with 3 after, the
    // totals are worked out again.
    if (lineCount() != before) updateBottomJe();
}

void TF_Xsth::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    CustomerReturnLineEdit r;
    r.mode = CustomerReturnLineEdit::Mode::Modify;
    r.goodsCode = doc_->lines()->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.customerCode = partnerCode();
    // The price the line refunds: for a line of a sale, the price charged.
    r.price = doc_->lines()->money(QStringLiteral("sj"));
    r.quantity = doc_->lines()->money(QStringLiteral("th_sl"));
    r.orderNo = doc_->lines()->str(QStringLiteral("t_ph"));
    if (const auto line = EditCustomerReturnLine(r, this)) {
        UpdateCustomerReturnLine(docNo(), *id, line->price, line->quantity, line->orderNo);
        openLines();
        // Reopening the lines does not keep the current row, so the edited line is found again by
        // its id.
        doc_->lines()->locate(QStringLiteral("id"), *id);
        updateBottomJe();
    }
}

void TF_Xsth::btnDelClick()
{
    removeCurrentLine([this](qint64 id) { DeleteCustomerReturnLine(docNo(), id); });
}

// --- taking over a sale -------------------------------------------------------------

void TF_Xsth::btnZdthClick()
{
    QString refusal;
    if (comCk->count() == 0) refusal = QStringLiteral("请添加仓库信息！");
    else if (lineCount() > 0) refusal = QStringLiteral("请先保存本次的退货单据！");
    else if (tkh->text().trimmed().isEmpty()) refusal = QStringLiteral("请选择客户！");
    else if (SalesQueryOnScreen())
        refusal = QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    // The keyword is left empty, so the query is not narrowed to the customer. The returned value
    // is not needed: takeSale has already copied the lines and filled the header.
    chooseSale({{}, [this](const ReturnFromSale& s) { return takeSale(s); }});
    openLines();
    setButtons();
}

bool TF_Xsth::takeSale(const ReturnFromSale& from)
{
    if (doc_->preparing()) return false;
    // The copy below writes under docNo(), so a held number must exist first. This matters when a
    // sale is handed in before the window has been shown.
    if (docNo().isEmpty() || !HoldsDocNo(docNo())) prepareDocument();
    const auto taken = from.lineId != 0 ? CopySaleLineToReturn(PostingContext::Current(), from.lineId, docNo()) : CopySaleToReturn(PostingContext::Current(), from.saleNo, docNo());
    if (!taken) {
        ShowInfo(taken.refusal());
        return false;
    }
    openLines();
    // A single line makes an ordinary return: the header stays, the totals come from the lines,
    // and no sale is recorded as returned whole.
    if (from.lineId != 0) {
        updateBottomJe();
        return true;
    }
    const SaleForReturn& s = *taken;
    wholeSaleNo_ = s.saleNo;
    takeHeader({s.customerCode, s.customerName}, s.warehouseName, s.handlerName, s.note);
    setButtons();
    lFlag->show();
    // The sale's own amounts: what the customer owed for it and paid.
    wholeDue_ = s.payable;
    lysje->setText(FormatAmount(s.payable));
    // Written directly instead of through updateBottomJe, which works from the lines. A sale with
    // 95.00 payable and 50.00 received shows 95.00 due and a refund of 50.00, whatever its lines
    // add up to.
    tssje->setValue(s.received);
    RzPanelKh->hide();
    showBalance();
    return true;
}

// --- printing ---------------------------------------------------------------------------

void TF_Xsth::loadForm(Report& r)
{
    // The sale's own amount wins over the total of the lines when a sale was taken over whole, so
    // the print agrees with the window.
    LoadReturnReport(r, printout(), wholeDue_.value_or(CustomerReturnDue(docNo())));
}

void TF_Xsth::loadStoredForm(Report& r, const Query& h, const DocumentNames& names)
{
    CustomerReturnPrintout p;
    p.names = names;
    CustomerReturn& v = p.values;
    v.docNo = h.str(QStringLiteral("gl_djh"));
    v.customerCode = h.str(QStringLiteral("kh_sn"));
    v.date = h.str(QStringLiteral("th_xsrq"));
    v.note = h.str(QStringLiteral("th_note"));
    // Stored returns carry their amounts with the opposite sign, so both are negated for the form:
    // a th_yfje of -120.00 and a th_sfje of -100.00 print as 120.00 due and 100.00 refunded.
    v.refund = -h.money(QStringLiteral("th_sfje"));
    LoadReturnReport(r, p, -h.money(QStringLiteral("th_yfje")));
}

// --- query tab ---------------------------------------------------------------------------

void TF_Xsth::btn_SearchClick()
{
    RunSalesSearch(this, *queryTab, searched_);
}

void TF_Xsth::run(const CustomerReturnQueryRequest& request)
{
    runOnQuery(request.keyword);
}

void ShowCustomerReturnQuery(const CustomerReturnQueryRequest& request)
{
    // Goes through F_Xsth, so the query appears in the window that also enters returns, not in one
    // of its own.
    Kept(F_Xsth)->run(request);
}

} // namespace sales
