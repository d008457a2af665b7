/*
 * Runs the window where a sale is entered, parked, saved and printed, and lays out its entry page.
 * The lines are stored under the document number that doc_ holds: the dialogs write there, and
 * afterLinesChanged reads the result back. prepareDocument begins a sale by taking a number and
 * only then opens its lines. btnOKClick checks the header, has the settlement confirmed and either
 * posts the sale or saves it for audit; success leads to the next sale, a refusal leaves the
 * present one on screen. Closing offers the same save and then gives up the number still held.
 */
#include "sales/spxs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/djbz.h"
#include "masterdata/engine/goodslookup.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "masterdata/partneraccounts.h"
#include "platform/numfmt.h"
#include "platform/openers.h"
#include "platform/pickers.h"
#include "platform/report.h"
#include "sales/spxs_import.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_lines.h"
#include "sales/spxs_add.h"
#include "sales/spxs_kh.h"
#include "sales/spxs_openers.h"
#include "sales/engine/spxs_posting.h"
#include "sales/spxs_print.h"
#include "sales/salecustomer.h"
#include "sales/engine/spxs_rules.h"
#include "sales/spxs_save.h"
#include "sales/thxs.h"

#include <QComboBox>
#include <QScopeGuard>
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

QPointer<TF_Spxs> F_Spxs;

void ShowSaleFromQuotation()
{
    TF_Spxs* w = Kept(F_Spxs);
    // The flag must be set before exec, because prepareDocument reads it when the window
    // activates. The guard clears it on an exception too, so a later ordinary opening does not ask
    // for a quoted line's number.
    w->fromQuotation_ = true;
    const auto reset = qScopeGuard([w] { w->fromQuotation_ = false; });
    w->exec();
}

PartnerDocSide SalePartnerSide(Query* recentCustomers, const QString& settleKind)
{
    PartnerDocSide s;
    // The pointer is also the switch: with a null query the third value is false and the panel
    // goes without recent customers.
    s.panel = {PartnerSide::Customer, recentCustomers, recentCustomers != nullptr, true};
    s.takeAdded = true;
    s.staff = StaffScope::Sales;
    s.partnerName = QStringLiteral("tkh");
    s.partnerCaption = QStringLiteral("客户名称：");
    s.warehouseCaption = QStringLiteral("出货仓库：");
    s.dateCaption = QStringLiteral("出货日期：");
    s.settleKind = settleKind;
    s.dueName = QStringLiteral("lysje");
    s.dueCaption = QStringLiteral("应收金额：");
    s.paidName = QStringLiteral("tssje");
    s.paidCaption = QStringLiteral("实收金额：");
    s.accountCaption = QStringLiteral("同时选择收款账户：");
    s.accountNames = {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje"), QStringLiteral("btnDetail")};
    s.detailMenuName = QStringLiteral("PopupDetail");
    return s;
}

TF_Spxs::TF_Spxs(QWidget* parent)
    : TPartnerDocWindow(QStringLiteral("F_Spxs"), QStringLiteral("商品销售"), SaleKind(),
                        SalePartnerSide(F_DataModule->query(QStringLiteral("Q_KhxxLs")), QStringLiteral("xs")), parent)
{
    // The queries are fetched before the pages are built, because buildLines hands Q_Lsxssp to its
    // grid.
    Q_Lsxssp = F_DataModule->query(QStringLiteral("Q_Lsxssp"));
    Q_KhxxLs = F_DataModule->query(QStringLiteral("Q_KhxxLs"));
    Q_Shdj = F_DataModule->ownQuery(this, QStringLiteral("Q_Shdj"));
    Q_Shsp = F_DataModule->ownQuery(this, QStringLiteral("Q_Shsp"));

    // The braces evaluate their entries from left to right, so buildTab1 has finished when
    // buildTab2 starts.
    cxPage = MakePages(this, {{cxTab1 = buildTab1(), QStringLiteral("商品销售")},
                              {cxTab2 = buildTab2(), QStringLiteral("待审核销售单")}});
    resize(1000, 600);
    setMinimumSize(900, 540);

    // F9 does nothing where no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

QWidget* TF_Spxs::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("商品销售"), QStringLiteral("gldjh"),
                                            QStringLiteral("Label1"), QStringLiteral("Label2"));
    gldjh = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));

    // F2 while the customer panel is shown searches it; F5, F9 and Esc are its
    // buttons' then. F8 adds a customer whatever is shown.
    bindKeyWhen(
        Qt::Key_F2, [this] { return RzPanelKh->isVisible(); },
        [this] {
            tkey->setFocus();
            khFilter(tkey->text());
        });
    tkey = RzPanelKh->tkey;
    cxGridKh = RzPanelKh->gridAll;
    cxGridKhLs = RzPanelKh->gridRecent;

    // The lines come before the next two steps: placePartnerPanel needs cxGridView, and the footer
    // places the barcode panel RzPanel_Tm that buildLines has made.
    buildLines(tab);
    placePartnerPanel(layout, cxGridView);
    layout->addLayout(buildFooter(tab));
    return tab;
}

QHBoxLayout* TF_Spxs::buildHeader(QWidget* tab)
{
    QHBoxLayout* head = buildPartnerHeader(tab);
    PopupDetail->addAction(QStringLiteral("客户详细信息(&W)"), this, [this] { openCustomerCard(); });
    // Both callbacks look at the window when they run, so the menu is filled once and still
    // searches the name then in the field.
    AddCustomerQueryActions(PopupDetail,
                            {QStringLiteral("客户往来帐务(&X)"), QStringLiteral("销售信息查询(&Y)"),
                             QStringLiteral("退货信息查询(&Z)")},
                            [this] { return tkh->text().trimmed(); }, [this] { RzPanelKh->reload(); });
    urlYsje = RzPanel_Kh1->lPayable;
    urlSsje = RzPanel_Kh1->lPaid;
    urlWsje = RzPanel_Kh1->lUnpaid;
    btnDetail = RzPanel_Kh1->btnDetail;
    return head;
}

void TF_Spxs::buildLines(QWidget* tab)
{
    makeBarcodePanel(tab);
    // The number is read at each scan, not when the panel is connected, so a scan after a save
    // goes into the new sale.
    doc_->connectBarcode(
        RzPanel_Tm, [this](const QString& code) { return AddSaleLineByBarcode(PostingContext::Current(), docNo(), code); },
        [this] { btnModiClick(); });
    cxGridView = doc_->makeGrid(tab, Q_Lsxssp, [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 190).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGridView->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 85).money();
    cxGridView->addColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 55).format(RatePattern());
    cxGridView->addColumn(QStringLiteral("sj"), QStringLiteral("折后价"), 85).money();
    cxGridView->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridView->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100).money().sum();
    cxGridView->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
    cxGridView->setQuery(Q_Lsxssp);
    // The left join keeps a line whose goods record is gone; its goods columns are then null, but
    // it can still be seen and deleted. sj is worked out here for display: a price of 19.99 at a
    // rate of 0.85 gives 16.9915, rounded to four places. Ordering by id keeps the lines in a
    // fixed order over every refresh.
    doc_->setLinesSql(
        QStringLiteral("select l.*, g.g_name, g.g_jm, g.g_jj, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, "
                       "g.g_bz, round(l.ls_dj*l.ls_dzl, 4) as sj from kzm_lsxssp l "
                       "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"));
    doc_->onLinesChanged = [this] { updateBottomJe(); };
    doc_->setLinesMenu([this](QMenu* m) { fillLinesMenu(m); });
}

QHBoxLayout* TF_Spxs::buildFooter(QWidget* tab)
{
    // F2 adds goods only while the first page is current; on the page of waiting sales it must not
    // touch the sale being entered.
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("商品添加"), Qt::Key_F2,
                          [this] { return cxPage->currentIndex() == 0; }, [this] { btnAddOldClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(1); }, [this] { previewDj(); });
    // "导入、导出": the line imports and the export, not offered on this window.
    auto* inOutMenu = new QMenu(tab);
    inOutMenu->setObjectName(QStringLiteral("PopupMenuInOut"));
    inOutMenu->addAction(QStringLiteral("从Excel导入商品销售单(&E)"), this, [this] {
        Guarded([this] {
            Kept(F_Spxs_Import)->run(docNo());
            afterLinesChanged();
        });
    });
    inOutMenu->addAction(QStringLiteral("从采购进货单导入商品(&Z)"), this, [this] {
        Guarded([this] {
            CopyLinesFromReceipt({ReceiptCopyTarget::Sale, docNo()}, this);
            afterLinesChanged();
        });
    });
    inOutMenu->addAction(QStringLiteral("导出商品销售单到Excel(&X)"), this,
                         [this] { Guarded([this] { ExportGridWithDialog(cxGridView, this); }); });
    auto* btnInOut = MenuButton(tab, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inOutMenu);
    btnInOut->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    btnInOut->hide();
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    // The transfer sale follows this window once it has closed.
    auto* btnThxs = MakeButton(tab, QStringLiteral("btnThxs"), QStringLiteral("调货销售"), [this] {
        // Set before close(), so that the choice already stands when the modal run ends and the
        // opener asks takeNext.
        next_ = Next::TransferSale;
        close();
        // Kept open (the sale on screen was not given up): no transfer sale.
        if (isVisible()) next_ = Next::Nothing;
    });
    return ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnInOut, btnThxs, btnOK, btnCancel}, RzPanel_Tm);
}

void TF_Spxs::fillLinesMenu(QMenu* m)
{
    // Counted as the menu is filled, so the enabled items fit the sale at that moment; the lambda
    // below keeps the same answer.
    const bool lines = lineCount() > 0;
    DocLinesMenu menu = doc_->linesMenu('T', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                        [this] { btnDelClick(); }, [this] { printDj(1); }, [this] { previewDj(); });
    menu.modify.enabled = lines;
    menu.print.caption = QStringLiteral("打印单据(&X)");
    menu.ownMenus = [this, lines](QMenu* m) {
        QMenu* park = m->addMenu(QStringLiteral("单据内容暂存(&X)"));
        // held() is asked first, so filling the menu does not call get() on a key that is not
        // held. Exactly one of the two items below is enabled: parking while nothing is parked,
        // unparking otherwise.
        const bool parked = parkKey_.held() && HasParkedSale(parkKey_.get());
        park->addAction(QStringLiteral("本单据数据暂存(挂单)(&Y)"), this, [this] { Guarded([this] { parkClick(); }); })
            ->setEnabled(!parked);
        park->addAction(QStringLiteral("取出暂存单据(解挂)(&Z)"), this, [this] { Guarded([this] { unparkClick(); }); })
            ->setEnabled(parked);
        QMenu* customer = m->addMenu(QStringLiteral("客户信息(&Y)"));
        customer->setEnabled(lines);
        customer->addAction(QStringLiteral("客户详细信息(&Y)"), this, [this] { openCustomerCard(); });
        AddOpenerAction<CustomerAccountsRequest>(customer, QStringLiteral("客户往来账务(&Z)"),
                                                [this] { return customerAccounts(); }, [this] { RzPanelKh->reload(); });
    };
    menu.barcode = RzPanel_Tm;
    FillDocLinesMenu(m, menu);
}

// --- the sale on screen --------------------------------------------------------------

TF_Spxs::Next TF_Spxs::takeNext()
{
    // The exchange reads and clears in one step: after "调货销售" the first call gives TransferSale
    // and a second one Nothing, so the next closing does not open the transfer sale again.
    return std::exchange(next_, Next::Nothing);
}

bool TF_Spxs::customerPicked() const
{
    return partnerPicked();
}

Sale TF_Spxs::saleValues() const
{
    const PartnerDocValues v = headerValues();
    // Only index 1 leaves the rest receivable. Any other index, such as 0 or the -1 of a combo box
    // with no choice, settles by the amount paid.
    return {.docNo = v.docNo, .customerCode = v.partnerCode, .warehouseCode = v.warehouseCode,
            .handlerCode = v.handlerCode, .date = v.date, .paid = v.paid,
            .settleMode = v.settleIndex == 1 ? SaleRestReceivable : SaleSettleByPaid, .accountCode = v.accountCode,
            .note = v.note, .originalNo = v.originalNo};
}

SalePrintout TF_Spxs::printout() const
{
    // The amount due is computed from the lines stored under the number just read, so header and
    // amount belong to the same sale.
    const Sale s = saleValues();
    return {s, shownNames(), SaleDue(s.docNo)};
}

void TF_Spxs::FormActivate()
{
    prepareDocument();
}

// Used both when the window activates and after a successful save, so it must reset all that the
// last sale left: the page, the chooser, the header, the number and the lists. The number comes
// before openLines and updateBottomJe, which work on the lines under it.
void TF_Spxs::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    cxPage->setCurrentIndex(0);
    RzPanel_Kh2->hide();
    resetHeader();

    // The sale left on screen gives up its number with any lines not saved;
    // the new one reserves the next number of today, or takes over the
    // number a quoted line was put under.
    doc_->startNew(fromQuotation_ ? TakeQuotationSaleNo() : QString());
    openLines();
    fillHeaderCombos();
    updateBottomJe();

    RzPanelKh->prepare();
    // The inner query takes each customer's greatest sales number and keeps the ten greatest; the
    // outer one adds the customer's record. Forbidden customers are dropped before the limit: were
    // they dropped only outside, two of them among the ten would leave eight rows. The outer order
    // is needed because a join does not keep the order of its subquery.
    OpenQuery(Q_KhxxLs,
              QStringLiteral("select k.*, t.djh from kzm_khxx k join (select l.ghs_sn, max(l.gl_djh) as djh "
                             "from kzm_goodslist l join kzm_khxx c on c.kh_sn=l.ghs_sn "
                             "where l.gl_flag='xs' and l.gl_djh<>'' and c.kh_forbid=0 group by l.ghs_sn "
                             "order by djh desc limit 10) t on t.ghs_sn=k.kh_sn where k.kh_forbid=0 order by t.djh desc"));
    // Runs the waiting sales' search again, so that a sale just saved for audit can appear on the
    // second page.
    btnSearch2Click();
    tSptm->setFocus();
}

// All three values are read afresh from the number on screen, so this must run after the lines
// have changed, not before.
void TF_Spxs::updateBottomJe()
{
    showDue(lineCount() > 0, SaleHasGoodsLines(docNo()), SaleDue(docNo()));
}

void TF_Spxs::afterLinesChanged()
{
    doc_->refresh();
}

// --- saving -------------------------------------------------------------------------------

bool TF_Spxs::btnOKClick()
{
    // The steps go from check to settlement to save mode, and nothing is posted or saved before
    // the last one. A refusal, a settlement not confirmed or any answer other than Post and
    // Pending returns false, which FormCloseQuery takes as not saved.
    const auto ok =
        CheckSaleSave({lineCount(), tkh->text(), customerPicked(), comUser->currentText(), comCk->currentText()});
    if (!ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Sales));
        return false;
    }
    if (!confirmSettlement(SaleDue(docNo()))) return false;
    const auto mode = AskSaleSaveMode();
    if (mode == SaveMode::Post) return saveCheckedValue();
    if (mode == SaveMode::Pending) return saveNoCheckedValue();
    return false;
}

bool TF_Spxs::saveCheckedValue()
{
    // Taken before the posting, so that the printed sale shows the header, names and amount as
    // they were confirmed. s refers into this copy and stays valid when prepareDocument clears the
    // window.
    const SalePrintout shown = printout();
    const Sale& s = shown.values;
    // One transaction: a refusal or failure leaves the sale on screen as it
    // was, to be saved again.
    if (const auto posted = PostSale(PostingContext::Current(), s); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Printing follows the posting, never inside it: the posted sale's lines
    // are still under its number.
    DocEntry::AutoPrint([&](int copies) {
        Report r;
        LoadSaleReport(r, s.docNo, SalePrintSource::Open, SaleReportVariables(shown));
        r.print(copies, this);
    });
    // Comes after the printing, because it gives up the old number and empties the header for the
    // next sale.
    prepareDocument();
    return true;
}

bool TF_Spxs::saveNoCheckedValue()
{
    // Only the values to save are copied here: the printout is built from the saved rows by
    // number, so unlike saveCheckedValue it needs no names or amount from the window.
    const Sale s = saleValues();
    if (const auto saved = SavePendingSale(PostingContext::Current(), s); !saved) {
        ShowInfo(saved.refusal());
        return false;
    }
    // Printed after the commit, from the rows saved.
    DocEntry::AutoPrint([&](int copies) {
        Report r;
        LoadSaleReport(r, s.docNo, SalePrintSource::Pending, PendingSaleReportVariables(s.docNo));
        r.print(copies, this);
    });
    prepareDocument();
    return true;
}

bool TF_Spxs::FormCloseQuery()
{
    // Yes closes only when the sale was saved; a refused, cancelled or failed
    // save keeps the window open with the sale.
    return doc_->askOnClose([this] { return btnOKClick(); }, [this] { doc_->giveUp(); });
}

void TF_Spxs::FormClose()
{
    // The parked sale lives while the window is open; it goes with the
    // window's key (another window's stays).
    parkKey_.release();
    // Also runs after a save or a No in FormCloseQuery. After a save, prepareDocument has already
    // taken a new number, and that unused one is given up here; after a No the number has gone
    // already, so giveUp must bear a second call.
    doc_->giveUp();
    // The next activation opens the lines and the recent customers again through prepareDocument,
    // so no old rows show when the window is used again.
    for (Query* q : {Q_Lsxssp, RzPanelKh->list(), Q_KhxxLs, Q_Shdj, Q_Shsp}) q->close();
}

// --- lines ------------------------------------------------------------------------------------

void TF_Spxs::btnAddOldClick()
{
    // The picker is given the warehouse's code, so without a warehouse to choose it is not opened
    // at all.
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    OpenSaleGoods(SaleGoodsRequest{docNo(), CurrentComboCode(comCk), partnerCode(), SaleGoodsRequest::Target::Sale, docNo()},
                  this);
    afterLinesChanged();
}

void TF_Spxs::btnModiClick()
{
    // The id is copied before the dialog opens, because the refresh afterwards reads Q_Lsxssp
    // again and loses the current row; locate then returns to the line by that id. With no current
    // line nothing happens.
    const auto id = doc_->currentLineId();
    if (!id) return;
    SaleLineRequest r;
    r.docNo = docNo();
    r.lineId = *id;
    r.goodsCode = Q_Lsxssp->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.customerCode = partnerCode();
    OpenSaleLine(r, this);
    afterLinesChanged();
    Q_Lsxssp->locate(QStringLiteral("id"), *id);
}

void TF_Spxs::btnDelClick()
{
    // The number goes along with the id, so the deletion is bound to the sale on screen.
    removeCurrentLine([this](qint64 id) { DeleteSaleLine(docNo(), id); });
}

void TF_Spxs::parkClick()
{
    // Asks only when a sale is parked under the key already; No returns before anything is
    // written, leaving both the parked sale and the one on screen as they are.
    if (HasParkedSale(parkKey_.get()) &&
        !AskYesNo(QStringLiteral("暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？")))
        return;
    ParkSale(PostingContext::Current(), parkKey_.get(), docNo());
    afterLinesChanged();
}

void TF_Spxs::unparkClick()
{
    // The lines come back under the number now on screen, which need not be the one they were
    // parked from: a sale parked, followed by another one saved, returns into the sale after that.
    UnparkSale(parkKey_.get(), docNo());
    afterLinesChanged();
}

// --- customer ------------------------------------------------------------------------------------

void TF_Spxs::showCustomerPanel()
{
    RzPanelKh->showPanel();
}

void TF_Spxs::khFilter(const QString& text)
{
    RzPanelKh->filter(text);
}

void TF_Spxs::chooseCustomer()
{
    RzPanelKh->choose();
}

void TF_Spxs::openCustomerCard()
{
    // Guarded here because the menu items call this method directly, while parkClick and
    // unparkClick are guarded by their menu items. The refresh shows a line that the card may have
    // added.
    Guarded([this] {
        OpenSaleCustomerCard({partnerCode(), docNo(), CurrentComboCode(comCk)}, this);
        afterLinesChanged();
    });
}

CustomerAccountsRequest TF_Spxs::customerAccounts() const
{
    // Passes the name as typed, not the picked code, so a customer that was typed but not picked
    // can be searched as well.
    return {tkh->text().trimmed()};
}

} // namespace sales
