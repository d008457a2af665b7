/*
 * Enters a sale whose lines each name a supplier, and posts it as one document. Lines are gathered
 * under the current document number, and the amount due is fetched again when they change. Saving
 * checks the header, lets a replaceable dialog settle a difference between due and paid, asks for
 * confirmation, posts, prints and then prepares the next document. Activation starts from the same
 * preparation, so it has to undo whatever the previous sale left locked or hidden. Closing can
 * save through the same handler or give the entry up.
 */
#include "sales/thxs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/djbz.h"
#include "masterdata/engine/goodslookup.h"
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/pickers.h"
#include "platform/report.h"
#include "sales/salecustomer.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_import.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_rules.h"
#include "sales/spxs_save_cecl.h"
#include "sales/thxs_add.h"
#include "sales/engine/thxs_lines.h"
#include "sales/thxs_print.h"
#include "sales/thxs_sele.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Thxs> F_Thxs;

namespace {

// Holds the current difference dialog in a function-local static, created on first use. It is
// returned by reference so that SetTransferDifferenceDialog() can replace it. The default ignores
// the parent widget and asks through AskTransferDifference().
TransferDifferenceDialog& DifferenceDialog()
{
    static TransferDifferenceDialog dialog = [](QWidget*, Money d) { return AskTransferDifference(d); };
    return dialog;
}

} // namespace

// Asks how to settle d, the amount due minus the amount paid. Only the discount and debt captions
// are replaced; the prepayment caption and the lead stay empty, which keeps the dialog's own
// texts. The answer is translated into the posting's enum case by case, so the two enums need not
// share an order.
std::optional<TransferDifferenceAnswer> AskTransferDifference(Money d)
{
    const TransferDifferenceTexts texts = DifferenceTextsFor(d);
    DifferenceRequest request;
    request.discountCaption = texts.first;
    request.debtCaption = texts.second;
    request.showReminder = texts.dueDate;
    const auto result = AskDifferenceChoice(request);
    // No answer is different from an answer with a default choice: the caller then leaves the sale
    // as entered.
    if (!result) return std::nullopt;
    TransferDifferenceAnswer answer;
    switch (result->choice) {
    case DifferenceChoice::Prepayment: answer.choice = TransferDifference::Prepayment; break;
    case DifferenceChoice::Discount: answer.choice = TransferDifference::Discount; break;
    case DifferenceChoice::Debt: answer.choice = TransferDifference::Debt; break;
    }
    // The date goes along whichever choice was made, but only if the reminder was offered, that is
    // for a positive d. Otherwise the debt date keeps its initial value.
    if (texts.dueDate && result->reminder.isValid())
        answer.debtDate = result->reminder.toString(QStringLiteral("yyyy-MM-dd"));
    return answer;
}

// An empty function is allowed and switches the question off, since btnOKClick() tests the dialog
// before calling it.
void SetTransferDifferenceDialog(TransferDifferenceDialog dialog)
{
    DifferenceDialog() = std::move(dialog);
}

// The sign of d selects the captions. Due 100 and paid 80 gives d = 20: a discount to the customer
// or a debt of 20, with a reminder date. Due 100 and paid 130 gives d = -30, which is negated so
// that the captions show 30 as a deposit or a gain, without a reminder. Zero would take the second
// branch, but btnOKClick() does not ask then.
TransferDifferenceTexts DifferenceTextsFor(Money d)
{
    if (d > Money())
        return {QStringLiteral("该单据对客户优惠") + FormatAmountYuan(d),
                QStringLiteral("该单据客户欠款") + FormatAmountYuan(d), true};
    const QString minus = FormatAmountYuan(Money() - d);
    return {QStringLiteral("该单据客户预存") + minus, QStringLiteral("该单据我方得利") + minus, false};
}

TF_Thxs::TF_Thxs(QWidget* parent)
    : TPartnerDocWindow(QStringLiteral("F_Thxs"), QStringLiteral("调货销售"), SaleKind(), SalePartnerSide(nullptr, QString()),
                        parent)
{
    // Fetched before the tabs are built, because buildLines() gives this query to the grid.
    Q_Thxs = F_DataModule->query(QStringLiteral("Q_Thxs"));
    cxPage = MakePages(this, {{buildEntryTab(), QStringLiteral("商品调货销售")},
                              {buildQueryTab(), QStringLiteral("调货销售查询")}});
    resize(1000, 600);
}

QWidget* TF_Thxs::buildEntryTab()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("调货销售"), QStringLiteral("gldjh"),
                                            QStringLiteral("Label1"), QStringLiteral("Label2"));
    gldjh = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));
    // The order matters: the lines come before the partner panel, which is placed with cxGrid, and
    // before the footer, which puts the barcode panel RzPanel_Tm into the button bar.
    buildLines(tab);
    placePartnerPanel(layout, cxGrid);
    layout->addLayout(buildFooter(tab));
    return tab;
}

// Completes the partner header with the customer's menu actions. The customer is read inside the
// lambdas, so an action works with whoever is entered when it runs, not with the state at
// construction.
QHBoxLayout* TF_Thxs::buildHeader(QWidget* tab)
{
    QHBoxLayout* head = buildPartnerHeader(tab);
    PopupDetail->addAction(QStringLiteral("客户详细信息(&V)"), this, [this] {
        Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, partnerCode(), this); });
    });
    AddCustomerQueryActions(PopupDetail,
                            {QStringLiteral("客户往来帐务(&W)"), QStringLiteral("销售信息查询(&X)"),
                             QStringLiteral("退货信息查询(&Y)")},
                            [this] { return tkh->text().trimmed(); }, [this] { RzPanelKh->reload(); });
    AddOpenerAction<CustomerAccountsRequest>(
        PopupDetail, QStringLiteral("客户回款明细(&Z)"),
        [this] { return CustomerAccountsRequest{tkh->text().trimmed(), CustomerAccountsRequest::Tab::Payments}; },
        [this] { RzPanelKh->reload(); });
    // These are second pointers to widgets of the customer panel, not widgets of their own.
    urlYsje = RzPanel_Kh1->lPayable;
    urlSsje = RzPanel_Kh1->lPaid;
    urlWsje = RzPanel_Kh1->lUnpaid;
    btnDetail = RzPanel_Kh1->btnDetail;
    // A click on "客户账目" adds goods, as "老商品添加" does.
    RzPanel_Kh1->onTitleClicked([this] { btnAddOldClick(); });
    return head;
}

void TF_Thxs::buildLines(QWidget* tab)
{
    // Creates RzPanel_Tm, so it has to come before the Enter handler is attached.
    makeBarcodePanel(tab);
    RzPanel_Tm->onEnter = [this] { scanBarcode(); };

    cxGrid = doc_->makeGrid(tab, Q_Thxs, [this] { btnModiClick(); }, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 190).count(QStringLiteral("记录数："));
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 120);
    cxGrid->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("调货单价"), 85).yuan();
    cxGrid->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 85).yuan();
    cxGrid->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100).yuan().sum();
    cxGrid->setQuery(Q_Thxs);
    // Lines without a supplier row are not shown (and the posting refuses them).
    doc_->setLinesSql(QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, s.ghs_name from kzm_lsxssp l "
                                     "join kzm_goods g on g.g_sn=l.g_sn join kzm_ghsxx s on s.ghs_sn=l.ghs_sn "
                                     "where l.gl_djh=? order by l.id"));
    // Ties the total to the line list itself, so adding, modifying, deleting and scanning need not
    // each update it.
    doc_->onLinesChanged = [this] { updateBottomJe(); };
}

QHBoxLayout* TF_Thxs::buildFooter(QWidget* tab)
{
    // F2 works only on the entry page and while the customer list is closed, so the key cannot add
    // goods from the query page or while a customer is being picked. F5 for saving has the same
    // condition.
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("老商品添加"), Qt::Key_F2,
                          [this] { return cxPage->currentIndex() == 0 && !RzPanelKh->isVisible(); },
                          [this] { btnAddOldClick(); });
    btnModi = doc_->makeModifyButton(tab, [this] { btnModiClick(); });
    btnDel = doc_->makeDeleteButton(tab, [this] { btnDelClick(); });
    PopupMenu_Prin = new QMenu(tab);
    PopupMenu_Prin->setObjectName(QStringLiteral("PopupMenu_Prin"));
    PopupMenu_Prin->addAction(QStringLiteral("打印销售单(&W)"), this, [this] { Guarded([this] { printSale(1); }); });
    PopupMenu_Prin->addAction(QStringLiteral("预览销售单(&X)"), this,
                              [this] { Guarded([this] { previewReport(TransferPrintout::Sale); }); });
    PopupMenu_Prin->addAction(QStringLiteral("打印调货销售单(&Y)"), this,
                              [this] { Guarded([this] { previewReport(TransferPrintout::TransferSale); }); });
    PopupMenu_Prin->addAction(QStringLiteral("打印调货单(&Z)"), this,
                              [this] { Guarded([this] { previewReport(TransferPrintout::Transfer); }); });
    btnPrin = MenuButton(tab, QStringLiteral("btnPrin"), QStringLiteral("打印"), PopupMenu_Prin);
    // Modify, delete and print need lines to work on, so their display is tied to the document
    // having some.
    doc_->showWithLines({btnModi, btnDel, btnPrin});
    doc_->setLinesMenu([this](QMenu* m) { fillLinesMenu(m); });
    // "导入、导出": the copy of a purchase receipt's lines, not offered on this window.
    auto* inOutMenu = new QMenu(tab);
    inOutMenu->setObjectName(QStringLiteral("PopupMenuInOut"));
    inOutMenu->addAction(QStringLiteral("从采购进货单导入商品(&Z)"), this, [this] {
        Guarded([this] {
            // Only a copy that brought lines fixes the customer, by hiding the pick button and
            // disabling the field; prepareDocument() undoes both. The refresh below runs in either
            // case.
            if (CopyLinesFromReceipt({ReceiptCopyTarget::TransferSale, docNo()}, this) > 0) {
                btnSeleGhs->hide();
                tkh->setEnabled(false);
            }
            doc_->refresh();
        });
    });
    auto* btnInOut = MenuButton(tab, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inOutMenu);
    btnInOut->hide();
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5,
                      [this] { return cxPage->currentIndex() == 0 && !RzPanelKh->isVisible(); }, [this] { btnOKClick(); });
    // While the customer list is visible, Escape does not close the window. Unlike F2 and F5 it
    // also works on the query page.
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape,
                          [this] { return !RzPanelKh->isVisible(); }, [this] { close(); });
    return ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnInOut, btnOK, btnCancel}, RzPanel_Tm);
}

// Takes a snapshot of the header as a sale. The debt date is left empty and the choice unset,
// because neither is a header field; btnOKClick() fills them from the difference dialog.
TransferSale TF_Thxs::saleValues() const
{
    const PartnerDocValues v = headerValues();
    return {.docNo = v.docNo, .customerCode = v.partnerCode, .warehouseCode = v.warehouseCode,
            .handlerCode = v.handlerCode, .date = v.date, .paid = v.paid, .debtDate = {}, .accountCode = v.accountCode,
            .note = v.note, .originalNo = v.originalNo};
}

void TF_Thxs::FormActivate()
{
    prepareDocument();
}

// Starts an empty document, at activation and again after each successful save.
void TF_Thxs::prepareDocument()
{
    // This object lives to the end of the function, so all the steps below run while it exists.
    DocEntry::Preparing preparing(*doc_);
    cxPage->setCurrentIndex(0);
    resetHeader();
    // A copy of a receipt's lines fixed the customer of the sale before.
    tkh->setEnabled(true);
    btnSeleGhs->show();
    // The new number has to be there before the lines are opened and the total is shown, since
    // both go by the document number. In the old order the previous sale's lines would still be
    // found.
    doc_->startNew();
    openLines();
    fillHeaderCombos();
    updateBottomJe();
    lysje->setText(QStringLiteral("0"));
    RzPanelKh->prepare();
    prepareQueryTab();
}

// The amount due is asked for by document number rather than added up from the grid, so the screen
// uses the same SaleDue() as saving and printing.
void TF_Thxs::updateBottomJe()
{
    const bool lines = lineCount() > 0;
    showDue(lines, lines, SaleDue(docNo()));
}

// Returns true only when the sale has been posted. FormCloseQuery() relies on this: false covers a
// failed check, a declined confirmation and a refused posting, and in each case the entry stays as
// it is.
bool TF_Thxs::btnOKClick()
{
    QString refusal;
    // Only the first unmet condition is reported. For the handler, the code -1 counts as no
    // choice, just like an empty text.
    if (lineCount() == 0) refusal = QStringLiteral("单据中没有业务发生，不能保存！");
    // The customer is the one taken from the list: a typed name that is not
    // that customer's would book the sale on another customer.
    else if (tkh->text().trimmed().isEmpty() || !partnerPicked())
        refusal = QStringLiteral("请选择客户！");
    else if (comUser->currentText().isEmpty() || CurrentComboCode(comUser) == QLatin1String("-1"))
        refusal = QStringLiteral("请选择经办人！");
    else if (comCk->currentText().isEmpty())
        refusal = QStringLiteral("请选择仓库！");
    if (!refusal.isEmpty()) {
        ShowInfo(WithHandlerHint(refusal, StaffScope::Sales));
        return false;
    }
    // One snapshot serves the difference, the posting and the printout, so all three speak of the
    // same sale and number.
    TransferSale s = saleValues();
    const Money receivable = SaleDue(s.docNo);
    const Money d = receivable - s.paid;
    // Due 500 and paid 500 gives zero and no question. Any other difference, under or over, goes
    // to the dialog if one is set.
    if (d != Money() && DifferenceDialog()) {
        // Cancelled: the sale posts as entered.
        if (const auto answer = DifferenceDialog()(this, d)) {
            s.choice = answer->choice;
            s.debtDate = answer->debtDate;
        }
    }
    // Asked last, after the difference. A "no" drops the answer given there along with the local
    // s, so the next attempt asks about the difference again.
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的数据！")))
        return false;
    if (const auto posted = PostTransferSale(PostingContext::Current(), s); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Printed after the commit, from the lines posted under the number.
    DocEntry::AutoPrint([&](int copies) {
        Report r;
        // Works from s, which holds the settled choice and debt date; loadReport() would rebuild
        // the sale from the header without them.
        LoadTransferReport(r, s.docNo, TransferPrintout::Sale,
                           TransferReportVariables(s, shownNames(), receivable, TransferPrintout::Sale));
        r.print(copies, this);
    });
    // Must follow the printing, whose callback uses the names shown for the posted sale and refers
    // to this function's locals by reference.
    prepareDocument();
    return true;
}

void TF_Thxs::btnAddOldClick()
{
    // New lines take their warehouse from this list, so without a warehouse there is nothing to
    // add them to.
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // A picker left without a choice skips the refresh and leaves the focus where it was.
    if (!PickTransferGoods({docNo(), CurrentComboCode(comCk), docNo()}, this)) return;
    doc_->refresh();
    comUser->setFocus();
}

void TF_Thxs::btnModiClick()
{
    // The id is remembered before editing because the refresh reloads the list; locate() then puts
    // the cursor back on the edited line. Without a current line nothing happens.
    const auto id = doc_->currentLineId();
    if (!id) return;
    EditTransferSaleLine({docNo(), Q_Thxs->str(QStringLiteral("g_sn")), *id, {}});
    doc_->refresh();
    Q_Thxs->locate(QStringLiteral("id"), *id);
}

// The base class supplies the id of the line to remove; the deletion names the document number as
// well as the line.
void TF_Thxs::btnDelClick()
{
    removeCurrentLine([this](qint64 id) { DeleteTransferLine(docNo(), id); });
}

// Finds the goods by barcode and opens the line dialog for them. On a failed lookup the typed code
// stays in the field, so it can be corrected.
void TF_Thxs::scanBarcode()
{
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    const QString goods = GoodsByBarcode(tSptm->text().trimmed());
    if (goods.isEmpty()) {
        ShowInfo(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return;
    }
    // Line id 0 stands for a new line here, where btnModiClick() passes an existing id. The stock
    // text is looked up for the selected warehouse.
    EditTransferSaleLine({docNo(), goods, 0, StockQtyText(CurrentComboCode(comCk), goods)});
    doc_->refresh();
    // Cleared even when the line dialog was left without a line, as its result is not examined;
    // the field is ready for the next scan.
    tSptm->clear();
}

void TF_Thxs::fillLinesMenu(QMenu* m)
{
    const bool lines = lineCount() > 0;
    DocLinesMenu menu =
        doc_->linesMenu('U', [this] { btnAddOldClick(); }, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                        [this] { printSale(1); }, [this] { previewReport(TransferPrintout::Sale); });
    // The flag is captured by value, so the lambda does not depend on this function's local
    // variable. The customer submenu is disabled while the document has no lines.
    menu.ownMenus = [this, lines](QMenu* m) {
        QMenu* customer = m->addMenu(QStringLiteral("客户信息(&Y)"));
        customer->setEnabled(lines);
        customer->addAction(QStringLiteral("客户详细信息(&Y)"), this, [this] {
            Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, partnerCode(), this); });
        });
        AddOpenerAction<CustomerAccountsRequest>(customer, QStringLiteral("客户往来账务(&Z)"), [this] {
            return CustomerAccountsRequest{tkh->text().trimmed()};
        }, [this] { RzPanelKh->reload(); });
    };
    menu.barcode = RzPanel_Tm;
    FillDocLinesMenu(m, menu);
}

// Takes header, names and amount due as they stand now, so a sale can be printed or previewed
// before it is saved.
void TF_Thxs::loadReport(Report& r, TransferPrintout kind)
{
    LoadTransferReport(r, docNo(), kind, TransferReportVariables(saleValues(), shownNames(), SaleDue(docNo()), kind));
}

void TF_Thxs::printSale(int copies)
{
    // Zero or negative copies print nothing.
    if (copies < 1) return;
    doc_->print([this](Report& r) { loadReport(r, TransferPrintout::Sale); }, copies);
    doc_->setLinesShown(lineCount() > 0);
}

// Three of the four entries of the print menu end here and differ only in the kind, which is
// captured by value.
void TF_Thxs::previewReport(TransferPrintout kind)
{
    doc_->preview([this, kind](Report& r) { loadReport(r, kind); });
}

bool TF_Thxs::FormCloseQuery()
{
    // A refused or declined save keeps the window open with the sale.
    return doc_->askOnClose([this] { return btnOKClick(); }, [this] { doc_->giveUp(); });
}

void TF_Thxs::FormClose()
{
    // After a save on closing, prepareDocument() has already started another number, and that
    // entry is given up here. After a discard this can be a second call, so giveUp() has to bear
    // being repeated.
    doc_->giveUp();
    for (Query* q : {Q_Thxs, RzPanelKh->list()}) q->close();
    closeQueryLists();
}

} // namespace sales
