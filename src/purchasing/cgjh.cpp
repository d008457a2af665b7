/*
 * Builds the purchase receipt window's entry tab and runs a receipt from reserved number to saved
 * document. Lines are stored in kzm_jhsp under the current docNo() as soon as they are entered, so
 * the database and not the window holds them, and totals, printing and saving all find them by
 * that number. prepareDocument starts each receipt: it resets the header, obtains a number and
 * reopens the lists. btnOKClick checks the entry, then posts it or sets it waiting, and a
 * successful save runs prepareDocument again. Controls, header values and numbering come from the
 * base window and doc_.
 */
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_detail.h"
#include "purchasing/cgjh_pending.h"
#include "purchasing/cgth.h"
#include "purchasing/cgth_zdth.h"

#include "core/search.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "masterdata/djbz.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/ghsgl.h"
#include "masterdata/partnerpanel.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/user.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_ghs.h"
#include "purchasing/cgjh_import.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/documentkinds.h"
#include "purchasing/cgjh_sele.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// A QPointer turns null by itself when the window is destroyed, so it never dangles between two
// openings.
QPointer<TF_Cgjh> F_Cgjh;

void ShowReceiptFromQuotation()
{
    // The flag must be set before exec(), because activation runs prepareDocument, which reads it
    // to decide where the number comes from.
    TF_Cgjh* w = Kept(F_Cgjh);
    w->fromQuotation = true;
    // The guard clears the flag even when exec() leaves by an exception. A flag left set would
    // make the next ordinary receipt try to take over a quotation number.
    const auto reset = qScopeGuard([w] { w->fromQuotation = false; });
    w->exec();
}

namespace cgjh_detail {

const QString kAllSuppliers = QStringLiteral("全部供货商");
const QString kListSuppliers = QStringLiteral("当前供货商");

QStringList SupplierKeywordFields()
{
    return PartnerKeywordFields(PartnerSide::Supplier);
}

void SupplierColumns(DataGrid* g, bool withCode)
{
    PartnerListColumns(g, PartnerSide::Supplier, withCode);
}

// Turns the search field's text into a keyword. The two fixed captions mean no keyword, so " 全部供货商
// " gives an empty string, while " abc " gives "abc".
QString SearchSupplierKeyword(const QString& text)
{
    const QString t = text.trimmed();
    return t == kAllSuppliers || t == kListSuppliers ? QString() : t;
}

// The receipt template with its variables over the lines of a receipt being
// entered or waiting for audit.
void LoadReceiptReport(Report& r, const ReceiptPrintout& values, bool pending)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("cgjh.fr3")));
    const auto vars = ReceiptReportVariables(values);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // The print lines go into a query shared through the data module, so each report has to reopen
    // it for its own number before using it as dataset. `pending` tells which rows to read: those
    // being entered or those waiting for audit.
    OpenReceiptPrintLines(values.values.docNo, pending);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace cgjh_detail

using namespace cgjh_detail;

namespace {

// Describes the supplier side of the document to the common partner window: captions, control
// names, staff scope and the query of recent suppliers.
PartnerDocSide ReceiptSide(Query* recentSuppliers)
{
    PartnerDocSide s;
    s.panel = {PartnerSide::Supplier, recentSuppliers, false, true};
    s.staff = StaffScope::Purchase;
    s.partnerName = QStringLiteral("tghs");
    s.partnerCaption = QStringLiteral("供货商：");
    s.warehouseCaption = QStringLiteral("收货仓库：");
    s.dateCaption = QStringLiteral("收货日期：");
    s.settleKind = QStringLiteral("cg");
    s.dueName = QStringLiteral("yfje");
    s.dueCaption = QStringLiteral("应付金额：");
    s.paidName = QStringLiteral("tsfje");
    s.paidCaption = QStringLiteral("实付金额：");
    s.accountCaption = QStringLiteral("同时选择付款账户：");
    // The names follow the order payable, paid, unpaid, detail button, the same controls that
    // buildHeader later picks up from RzPanel_Ghs1.
    s.accountNames = {QStringLiteral("lGhsYf"), QStringLiteral("lGhsSf"), QStringLiteral("lGhsWf"), QStringLiteral("btnGhsInfo")};
    return s;
}

} // namespace

// The base class is constructed before the members are assigned, so the recent suppliers query is
// looked up by name for it here; Q_GhsxxLs is not set until the body runs.
TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TPartnerDocWindow(QStringLiteral("F_Cgjh"), QStringLiteral("采购进货"), ReceiptKind(),
                        ReceiptSide(F_DataModule->query(QStringLiteral("Q_GhsxxLs"))), parent)
{
    // The queries are assigned before the pages are built, because buildLines hands Q_Jhsp to the
    // grid.
    Q_Jhsp = F_DataModule->query(QStringLiteral("Q_Jhsp"));
    Q_GhsxxLs = F_DataModule->query(QStringLiteral("Q_GhsxxLs"));
    Q_Shdj = F_DataModule->ownQuery(this, QStringLiteral("Q_Shdj"));
    Q_Shsp = F_DataModule->ownQuery(this, QStringLiteral("Q_Shsp"));

    // Braced lists are evaluated from left to right, so the entry tab is built before the waiting
    // tab.
    cxPage = MakePages(this, {{cxTab1 = buildTab1(), QStringLiteral("采购进货")},
                              {cxTab2 = buildTab2(), QStringLiteral("待审核采购单")}});
    resize(1060, 660);
    setMinimumSize(900, 560);

    // The keys belong to the buttons that carry them; F9 does nothing where
    // no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

// The order of the steps matters: placePartnerPanel needs the grid made by buildLines, and
// buildFooter places the barcode panel that buildLines has connected.
QWidget* TF_Cgjh::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("采购进货单"), QStringLiteral("jsn"));
    jsn = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));
    tkey = RzPanelGhs->tkey;
    ghsPage = RzPanelGhs->page;
    cxGridGhs = RzPanelGhs->gridAll;
    cxGridGhsLs = RzPanelGhs->gridRecent;
    buildLines(tab);
    placePartnerPanel(layout, cxGridView);
    layout->addLayout(buildFooter(tab));
    return tab;
}

QHBoxLayout* TF_Cgjh::buildHeader(QWidget* tab)
{
    QHBoxLayout* head = buildPartnerHeader(tab);
    QMenu* infoMenu = detailMenu;
    infoMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
    AddOpenerAction<SupplierAccountsRequest>(infoMenu, QStringLiteral("供货商往来帐务(&X)"),
                                            [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
    infoMenu->addAction(QStringLiteral("进货信息查询(&Y)"), this, [this] { Guarded([this] { receiptQueryClick(); }); });
    infoMenu->addAction(QStringLiteral("退货信息查询(&Z)"), this, [this] { Guarded([this] { returnQueryClick(); }); });
    lGhsYf = RzPanel_Ghs1->lPayable;
    lGhsSf = RzPanel_Ghs1->lPaid;
    lGhsWf = RzPanel_Ghs1->lUnpaid;
    btnGhsInfo = RzPanel_Ghs1->btnDetail;
    return head;
}

void TF_Cgjh::buildLines(QWidget* tab)
{
    makeBarcodePanel(tab);
    // docNo() is asked at each scan instead of being captured once, so a scanned line joins the
    // receipt now on screen even after the number has changed.
    doc_->connectBarcode(
        RzPanel_Tm, [this](const QString& code) { return AddReceiptLineByBarcode(PostingContext::Current(), docNo(), code); },
        [this] { btnModiClick(); });
    cxGridView = doc_->makeGrid(tab, Q_Jhsp, [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 110).money().sum();
    cxGridView->setQuery(Q_Jhsp);
    // The left join keeps a line whose goods code has no row in kzm_goods; it shows with empty
    // names instead of disappearing from the list while still counting in the stored receipt.
    doc_->setLinesSql(QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_jhsp l "
                                     "left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"));
    // Changed lines change the payable amount, so the amounts at the bottom are worked out again
    // from here.
    doc_->onLinesChanged = [this] { updateBottomJe(); };

    // Right-button menu of the lines.
    doc_->setLinesMenu([this](QMenu* m) {
        // The count is taken each time the menu is filled and copied into ownMenus, so the
        // supplier submenu is enabled only when the receipt has lines at that moment.
        const bool lines = lineCount() > 0;
        DocLinesMenu menu = doc_->linesMenu('U', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(1); }, [this] { previewDj(); });
        menu.add.caption = QStringLiteral("新增商品(&U)");
        menu.ownMenus = [this, lines](QMenu* m) {
            QMenu* ghs = m->addMenu(QStringLiteral("供货商信息(&Y)"));
            ghs->setEnabled(lines);
            ghs->addAction(QStringLiteral("供货商详细信息(&Y)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
            AddOpenerAction<SupplierAccountsRequest>(ghs, QStringLiteral("供货商往来账务(&Z)"),
                                                    [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
        };
        menu.barcode = RzPanel_Tm;
        FillDocLinesMenu(m, menu);
    });
}

QHBoxLayout* TF_Cgjh::buildFooter(QWidget* tab)
{
    // F2 and F9 belong to this tab's buttons while it is current (F9 to the
    // supplier panel's while that is shown).
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("老商品添加"), Qt::Key_F2,
                          [this] { return cxPage->currentIndex() == 0; }, [this] { btnAddOldClick(); });
    btnAddNew = KeyButton(this, QStringLiteral("btnAddNew"), QStringLiteral("新商品添加"), Qt::Key_F9,
                          [this] { return cxPage->currentIndex() == 0 && !RzPanelGhs->isVisible(); },
                          [this] { btnAddNewClick(); });
    // The tie relies on the order modify, delete, print in which the buttons are returned.
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(1); }, [this] { previewDj(); });
    // F5 and Esc save and close unless a supplier panel is shown.
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();

    auto* inOutMenu = new QMenu(tab);
    inOutMenu->addAction(QStringLiteral("从Excel导入采购进货单(&E)"), this, [this] { Guarded([this] { importLines(); }); });
    btnInOut = MenuButton(tab, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inOutMenu);

    return ButtonBar({btnAddOld, btnAddNew, btnModi, btnDel, btnPrin, btnInOut, btnOK, btnCancel}, RzPanel_Tm);
}

bool TF_Cgjh::supplierPicked() const
{
    return partnerPicked();
}

// Copies the header into the record the posting functions take. Settlement index 1 gives
// SettleRestPayable; every other index, 0 or -1 included, gives SettleByPaid.
PurchaseReceipt TF_Cgjh::receiptValues() const
{
    const PartnerDocValues v = headerValues();
    return {.docNo = v.docNo, .supplierCode = v.partnerCode, .warehouseCode = v.warehouseCode,
            .handlerCode = v.handlerCode, .date = v.date, .paid = v.paid,
            .settleMode = v.settleIndex == 1 ? SettleRestPayable : SettleByPaid, .accountCode = v.accountCode,
            .note = v.note, .originalNo = v.originalNo};
}

// The payable amount is computed from the stored lines under the same number as the values, not
// read back from the label on screen.
ReceiptPrintout TF_Cgjh::printout() const
{
    const PurchaseReceipt r = receiptValues();
    return {r, shownNames(), ReceiptPayable(r.docNo)};
}

void TF_Cgjh::FormActivate()
{
    prepareDocument();
}

// Runs on activation and after each successful save. Whatever is still on screen is dropped, so
// callers must have saved or printed it first. `preparing` lives until the end of the method and
// covers all the steps.
void TF_Cgjh::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    cxPage->setCurrentIndex(0);
    RzPanelGhs2->hide();
    resetHeader();

    // The receipt left on screen gives up its number with any lines not saved;
    // the new one reserves the next number of today, or takes over the number
    // the quotation window put its lines under.
    doc_->startNew(fromQuotation ? TakeQuotationReceiptNo() : QString());
    doc_->refresh();
    fillHeaderCombos();

    RzPanelGhs->prepare();
    // Takes each supplier's highest receipt number and keeps the ten highest. Forbidden suppliers
    // are filtered out after that limit, so with two of them among the ten the list shows eight.
    OpenQuery(Q_GhsxxLs,
              QStringLiteral("select s.* from kzm_ghsxx s join (select ghs_sn, max(j_sn) as djh from kzm_jhd "
                             "where j_sn<>'' group by ghs_sn order by djh desc limit 10) t on t.ghs_sn=s.ghs_sn "
                             "where s.ghs_forbid=0 order by t.djh desc"));
    // The waiting tab is searched again too, since saveNoCheckedValue comes through here just
    // after adding a waiting receipt.
    btnSearch2Click();

    tSptm->setFocus();
}

// Goods lines are told apart from the discount line. A receipt holding only the discount line
// passes true for having lines but false for having goods.
void TF_Cgjh::updateBottomJe()
{
    const bool hasGoods =
        RowExists(QStringLiteral("select id from kzm_jhsp where j_sn=? and g_sn<>? limit 1"), {docNo(), kDiscountGoodsSn});
    showDue(lineCount() > 0, hasGoods, ReceiptPayable(docNo()));
}

// --- saving -------------------------------------------------------------------

void TF_Cgjh::btnOKClick()
{
    // All refusals come before the first question, so the operator is not asked about settlement
    // for a receipt that cannot be saved.
    const auto r =
        CheckReceiptSave({lineCount(), tghs->text(), supplierPicked(), comUser->currentText(), comCk->currentText()});
    if (!r) {
        ShowInfo(WithHandlerHint(r.refusal(), StaffScope::Purchase));
        return;
    }
    if (!confirmSettlement(ReceiptPayable(docNo()))) return;
    // Leaving this dialog matches neither mode: nothing is saved and the receipt stays on screen
    // under its number.
    const auto mode = AskReceiptSaveMode(this);
    if (mode == ReceiptSaveMode::Post) saveCheckedValue();
    else if (mode == ReceiptSaveMode::Pending) saveNoCheckedValue();
}

void TF_Cgjh::saveCheckedValue()
{
    const PurchaseReceipt r = receiptValues();
    // One transaction: a failure leaves nothing posted and the document on
    // screen as it was, to be saved again.
    if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), r); !posted) {
        ShowInfo(posted.refusal());
        return;
    }
    // Printed after the commit: no copies configured prints nothing, and a
    // failing print leaves the posted receipt behind and starts the next one.
    DocEntry::AutoPrint([this](int copies) { printDj(copies); });
    // Must come last: printDj reads the number and header from the window, and this call replaces
    // both.
    prepareDocument();
}

void TF_Cgjh::saveNoCheckedValue()
{
    // The printout is taken before the lines move to the waiting rows.
    const ReceiptPrintout r = printout();
    if (const auto saved = SavePendingPurchaseReceipt(PostingContext::Current(), r.values); !saved) {
        ShowInfo(saved.refusal());
        return;
    }
    DocEntry::AutoPrint([&](int copies) {
        Report rep;
        // By now the lines have moved to the waiting rows, hence `true` here, where printDj passes
        // false. The header values and payable amount come from the copy taken before the move.
        LoadReceiptReport(rep, r, true);
        rep.print(copies, this);
    });
    prepareDocument();
}

bool TF_Cgjh::FormCloseQuery()
{
    return doc_->askOnClose(
        [this] {
            // A successful save ends in prepareDocument, which changes the number. Saved under A,
            // the window then holds B and may close; if the save is refused with three lines
            // entered, it still holds A and stays open.
            const QString before = docNo();
            btnOKClick();
            // Closes only when the document was saved (the window then holds a new,
            // empty one); a refused or failed save keeps it open with the document.
            return docNo() != before || lineCount() == 0;
        },
        [this] { ClearReceiptLines(docNo()); });
}

// Gives up the reserved number, then closes the queries, among them the shared print query that
// LoadReceiptReport leaves open.
void TF_Cgjh::FormClose()
{
    doc_->giveUp();
    for (Query* q : {RzPanelGhs->list(), Q_GhsxxLs, Q_Jhsp, F_DataModule->Q_GoodsPrin, Q_Shdj, Q_Shsp}) q->close();
}

// --- lines ----------------------------------------------------------------------

void TF_Cgjh::btnAddOldClick()
{
    if (PickPurchaseGoods({CurrentComboCode(comCk), partnerCode(), docNo()}, this)) {
        // The picker stages its goods under the receipt's own number, so the same number serves as
        // both staging key and target. Without this step the chosen goods would not become receipt
        // lines.
        MoveStagingToReceipt(docNo(), docNo());
        comUser->setFocus();
    }
    doc_->refresh();
}

void TF_Cgjh::btnAddNewClick()
{
    const QString code = OpenQuickGoodsAdd(this);
    // An empty code means no goods came back, so no line dialog opens. No price is given, which
    // leaves it to the line dialog.
    if (!code.isEmpty()) addLine(code, std::nullopt);
    doc_->refresh();
}

// Stores the line only when the dialog is confirmed, and does not refresh the grid; both callers
// do that themselves afterwards.
void TF_Cgjh::addLine(const QString& goodsCode, std::optional<Money> price)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = goodsCode;
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = partnerCode();
    r.price = price;
    if (const auto line = EditPurchaseLine(r, this)) AddReceiptLine(PostingContext::Current(), docNo(), goodsCode, line->price, line->quantity);
}

void TF_Cgjh::importLines()
{
    // The import gets the receipt number and writes under it, so a reread of the lines is enough;
    // a false result skips it.
    if (!ImportPurchaseLines(docNo(), this)) return;
    doc_->refresh();
}

void TF_Cgjh::btnModiClick()
{
    // The id is copied before the dialog opens, because openLines reads the query anew and its
    // current row can then no longer be relied on.
    const auto id = doc_->currentLineId();
    if (!id) return;
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Modify;
    r.goodsCode = Q_Jhsp->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = partnerCode();
    r.price = Q_Jhsp->money(QStringLiteral("jh_dj"));
    r.quantity = Q_Jhsp->money(QStringLiteral("jh_sl"));
    if (const auto line = EditPurchaseLine(r, this)) {
        UpdateReceiptLine(*id, line->price, line->quantity);
        openLines();
    }
    // Puts the cursor back on the edited line after the reread. It also runs when the dialog was
    // left, where it finds the same row again.
    Q_Jhsp->locate(QStringLiteral("id"), *id);
    updateBottomJe();
}

void TF_Cgjh::btnDelClick()
{
    removeCurrentLine([](qint64 id) { DeleteReceiptLine(id); });
}

// --- supplier -------------------------------------------------------------------

void TF_Cgjh::showSupplierPanel()
{
    RzPanelGhs->showPanel();
}

void TF_Cgjh::ghsFilter(const QString& text)
{
    RzPanelGhs->filter(text);
}

void TF_Cgjh::chooseSupplier()
{
    RzPanelGhs->choose();
}

void TF_Cgjh::btnGhsAddClick()
{
    RzPanelGhs->addPartner();
}

void TF_Cgjh::btnGhsModiClick()
{
    RzPanelGhs->modifyPartner();
}

void TF_Cgjh::btnGhsCopyClick()
{
    RzPanelGhs->copyPartner();
}

// Passes the text in the supplier field, not the picked code, so the accounts window searches for
// whatever is typed there.
SupplierAccountsRequest TF_Cgjh::supplierAccounts() const
{
    return {tghs->text().trimmed()};
}

// The purchase document query on the supplier's documents; a return started
// there opens the return window on top.
void TF_Cgjh::receiptQueryClick()
{
    ShowReceiptQuery({.keyword = tghs->text().trimmed(), .forReturnWindow = false});
    // The query window can lead to a return being entered, so the supplier panel is read again
    // once it comes back.
    RzPanelGhs->reload();
}

// The purchase return window on its query tab, searching the supplier.
void TF_Cgjh::returnQueryClick()
{
    Kept(F_Cgth)->run({tghs->text().trimmed()});
    RzPanelGhs->reload();
}

void TF_Cgjh::supplierCardClick()
{
    // The card can give back a quoted goods item. It goes through the same line dialog as new
    // goods, but with the quoted price filled in, and becomes a line only if confirmed there.
    if (const auto quote = ShowSupplierCard(partnerCode(), this)) addLine(quote->goodsCode, quote->price);
    doc_->refresh();
}

// --- printing ---------------------------------------------------------------------

void TF_Cgjh::printDj(int copies)
{
    // printout() is called inside the callback, so the report takes the header as it stands when
    // it is loaded. `false` selects the lines being entered.
    doc_->print([this](Report& r) { LoadReceiptReport(r, printout(), false); }, copies);
}

void TF_Cgjh::previewDj()
{
    doc_->preview([this](Report& r) { LoadReceiptReport(r, printout(), false); });
}

// --- waiting receipts -----------------------------------------------------------------

} // namespace purchasing
