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

QPointer<TF_Cgjh> F_Cgjh;

void ShowReceiptFromQuotation()
{
    TF_Cgjh* w = Kept(F_Cgjh);
    w->fromQuotation = true;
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
    OpenReceiptPrintLines(values.values.docNo, pending);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace cgjh_detail

using namespace cgjh_detail;

TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh"), QStringLiteral("采购进货"), parent), doc_(new DocEntry(this, ReceiptKind()))
{
    Q_Jhsp = F_DataModule->query(QStringLiteral("Q_Jhsp"));
    Q_GhsxxLs = F_DataModule->query(QStringLiteral("Q_GhsxxLs"));
    Q_Shdj = F_DataModule->ownQuery(this, QStringLiteral("Q_Shdj"));
    Q_Shsp = F_DataModule->ownQuery(this, QStringLiteral("Q_Shsp"));

    cxPage = MakePages(this, {{cxTab1 = buildTab1(), QStringLiteral("采购进货")},
                              {cxTab2 = buildTab2(), QStringLiteral("待审核采购单")}});
    resize(1060, 660);
    setMinimumSize(900, 560);

    ConnectStaffCombo(comUser, StaffScope::Purchase);

    // The keys belong to the buttons that carry them; F9 does nothing where
    // no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

QWidget* TF_Cgjh::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("采购进货单"), QStringLiteral("jsn"));
    jsn = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));
    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier, Q_GhsxxLs, false, true}, this);
    tkey = RzPanelGhs->tkey;
    ghsPage = RzPanelGhs->page;
    cxGridGhs = RzPanelGhs->gridAll;
    cxGridGhsLs = RzPanelGhs->gridRecent;
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        supplier_ = {code, name};
        tghs->setText(name);
        RzPanel_Ghs1->showFor(code);
    };
    buildLines(tab);
    RzPanelGhs->placeOver(layout, cxGridView);
    layout->addLayout(buildFooter(tab));

    // Entering a field hides the account panel, entering the paid amount shows it.
    RzPanel_Yhzh->follow(tsfje, {tghs, btnSeleGhs, comCk, dateCg, comUser, comJsfs, tnote, cxGridView->view()});
    for (QWidget* w : std::initializer_list<QWidget*>{tghs, btnSeleGhs, comCk, dateCg, comUser, comJsfs, tnote,
                                                      cxGridView->view(), tsfje})
        w->installEventFilter(this);
    return tab;
}

QHBoxLayout* TF_Cgjh::buildHeader(QWidget* tab)
{
    tghs = MakePartnerEdit(tab, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] { RzPanelGhs->showAll(supplier_.code); });
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            showSupplierPanel();
            ghsFilter(t);
        });
    });
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    btnUser = StaffPickerButton(tab, comUser, StaffScope::Purchase);
    comJsfs = MakeCombo(tab, QStringLiteral("comJsfs"));
    const DueField due = MakeDueField(tab, QStringLiteral("yfje"));
    lFlag = due.flag;
    yfje = due.value;
    tsfje = MakePaidEdit(tab, QStringLiteral("tsfje"));
    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择付款账户："), tab);
    comYhzh = RzPanel_Yhzh->comYhzh;
    tsn2 = MakeEdit(tab, QStringLiteral("tsn2"), 16);
    RefusePunctuation(tsn2);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnDjbz = RemarkPickerButton(tab, tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("供货商："), FieldWithButton(tghs, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("收货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), FieldWithButton(comUser, btnUser));
    AddField(fields, 1, 1, QStringLiteral("结算方式："), comJsfs);
    lsn2 = new QLabel(QStringLiteral("原始单号："), tab);
    lsn2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(lsn2, 1, 4);
    fields->addWidget(tsn2, 1, 5);
    AddField(fields, 2, 0, QStringLiteral("应付金额："), due.widget);
    AddField(fields, 2, 1, QStringLiteral("实付金额："), tsfje);
    fields->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), FieldWithButton(tnote, btnDjbz), 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    auto* infoMenu = new QMenu(tab);
    infoMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
    AddOpenerAction<SupplierAccountsRequest>(infoMenu, QStringLiteral("供货商往来帐务(&X)"),
                                            [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
    infoMenu->addAction(QStringLiteral("进货信息查询(&Y)"), this, [this] { Guarded([this] { receiptQueryClick(); }); });
    infoMenu->addAction(QStringLiteral("退货信息查询(&Z)"), this, [this] { Guarded([this] { returnQueryClick(); }); });
    RzPanel_Ghs1 = new PartnerAccountPanel(PartnerSide::Supplier,
                                           {QStringLiteral("lGhsYf"), QStringLiteral("lGhsSf"), QStringLiteral("lGhsWf"),
                                            QStringLiteral("btnGhsInfo")},
                                           infoMenu, tab);
    lGhsYf = RzPanel_Ghs1->lPayable;
    lGhsSf = RzPanel_Ghs1->lPaid;
    lGhsWf = RzPanel_Ghs1->lUnpaid;
    btnGhsInfo = RzPanel_Ghs1->btnDetail;

    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(RzPanel_Ghs1);
    return head;
}

void TF_Cgjh::buildLines(QWidget* tab)
{
    RzPanel_Tm = new BarcodePanel(tab);
    tSptm = RzPanel_Tm->tSptm;
    actOpenAfterScan = RzPanel_Tm->actOpenAfterScan;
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
    doc_->setLinesSql(QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_jhsp l "
                                     "left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"));
    doc_->onLinesChanged = [this] { updateBottomJe(); };

    // Right-button menu of the lines.
    doc_->setLinesMenu([this](QMenu* m) {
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

QString TF_Cgjh::docNo() const
{
    return doc_->no();
}

int TF_Cgjh::lineCount() const
{
    return doc_->lineCount();
}

bool TF_Cgjh::supplierPicked() const
{
    return supplier_.shownIn(tghs);
}

PurchaseReceipt TF_Cgjh::receiptValues() const
{
    PurchaseReceipt r;
    r.docNo = docNo();
    r.supplierCode = supplier_.code;
    r.warehouseCode = CurrentComboCode(comCk);
    r.handlerCode = CurrentComboCode(comUser);
    r.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.paid = tsfje->value();
    r.settleMode = comJsfs->currentIndex() == 1 ? SettleRestPayable : SettleByPaid;
    r.accountCode = CurrentComboCode(comYhzh);
    r.note = tnote->text();
    r.originalNo = tsn2->text();
    return r;
}

ReceiptPrintout TF_Cgjh::printout() const
{
    const PurchaseReceipt r = receiptValues();
    return {r, {tghs->text(), comCk->currentText(), comUser->currentText()}, ReceiptPayable(r.docNo)};
}

void TF_Cgjh::FormActivate()
{
    prepareDocument();
}

void TF_Cgjh::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    const bool showSn2 = FlagOn(ShowOriginalDocNo);
    tsn2->setVisible(showSn2);
    lsn2->setVisible(showSn2);
    RzPanel_Tm->show();
    tsfje->setValue(Money());
    cxPage->setCurrentIndex(0);
    RzPanelGhs->hide();
    RzPanelGhs2->hide();
    RzPanel_Yhzh->hide();
    doc_->setLinesShown(false);

    supplier_ = {DefaultSupplierCode(), DefaultSupplierName()};
    tghs->setText(supplier_.name);
    yfje->clear();
    tnote->clear();
    tsn2->clear();
    lFlag->hide();
    RzPanel_Ghs1->hide();

    // The receipt left on screen gives up its number with any lines not saved;
    // the new one reserves the next number of today, or takes over the number
    // the quotation window put its lines under.
    doc_->startNew(fromQuotation ? TakeQuotationReceiptNo() : QString());
    doc_->refresh();

    fillCombos();
    dateCg->setDate(QDate::currentDate());

    RzPanelGhs->prepare();
    OpenQuery(Q_GhsxxLs,
              QStringLiteral("select s.* from kzm_ghsxx s join (select ghs_sn, max(j_sn) as djh from kzm_jhd "
                             "where j_sn<>'' group by ghs_sn order by djh desc limit 10) t on t.ghs_sn=s.ghs_sn "
                             "where s.ghs_forbid=0 order by t.djh desc"));
    btnSearch2Click();

    tSptm->setFocus();
    ApplyAmountDecimals(tsfje);
}

void TF_Cgjh::fillCombos()
{
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    comCk->setEnabled(lineCount() == 0);
    RzPanel_Yhzh->fill();
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    comJsfs->setCurrentIndex(0);
}

void TF_Cgjh::openLines()
{
    doc_->openLines();
}

void TF_Cgjh::updateBottomJe()
{
    const int n = lineCount();
    doc_->setLinesShown(n > 0);
    comCk->setEnabled(n == 0);
    const bool hasGoods =
        RowExists(QStringLiteral("select id from kzm_jhsp where j_sn=? and g_sn<>? limit 1"), {docNo(), kDiscountGoodsSn});
    const Money payable = ReceiptPayable(docNo());
    yfje->setText(hasGoods ? FormatAmount(payable) : QString());
    lFlag->setVisible(hasGoods);
    tsfje->setValue(payable);
}

// --- saving -------------------------------------------------------------------

void TF_Cgjh::btnOKClick()
{
    const auto r =
        CheckReceiptSave({lineCount(), tghs->text(), supplierPicked(), comUser->currentText(), comCk->currentText()});
    if (!r) {
        ShowInfo(WithHandlerHint(r.refusal(), StaffScope::Purchase));
        return;
    }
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
        LoadReceiptReport(rep, r, true);
        rep.print(copies, this);
    });
    prepareDocument();
}

bool TF_Cgjh::FormCloseQuery()
{
    return doc_->askOnClose(
        [this] {
            const QString before = docNo();
            btnOKClick();
            // Closes only when the document was saved (the window then holds a new,
            // empty one); a refused or failed save keeps it open with the document.
            return docNo() != before || lineCount() == 0;
        },
        [this] { ClearReceiptLines(docNo()); });
}

void TF_Cgjh::FormClose()
{
    doc_->giveUp();
    for (Query* q : {RzPanelGhs->list(), Q_GhsxxLs, Q_Jhsp, F_DataModule->Q_GoodsPrin, Q_Shdj, Q_Shsp}) q->close();
}

bool TF_Cgjh::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        btnDjbz->setVisible(o == tnote);
        if (o == comUser || o == comJsfs) btnUser->show();
        else btnUser->hide();
    }
    return TForm::eventFilter(o, e);
}

// --- lines ----------------------------------------------------------------------

void TF_Cgjh::btnAddOldClick()
{
    if (PickPurchaseGoods({CurrentComboCode(comCk), supplier_.code}, this)) {
        MoveStagingToReceipt(PostingContext::Current(), docNo());
        comUser->setFocus();
    }
    doc_->refresh();
}

void TF_Cgjh::btnAddNewClick()
{
    const QString code = OpenQuickGoodsAdd(this);
    if (!code.isEmpty()) addLine(code, std::nullopt);
    doc_->refresh();
}

void TF_Cgjh::addLine(const QString& goodsCode, std::optional<Money> price)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = goodsCode;
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = supplier_.code;
    r.price = price;
    if (const auto line = EditPurchaseLine(r, this)) AddReceiptLine(PostingContext::Current(), docNo(), goodsCode, line->price, line->quantity);
}

void TF_Cgjh::importLines()
{
    if (!ImportPurchaseLines(docNo(), this)) return;
    doc_->refresh();
}

void TF_Cgjh::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Modify;
    r.goodsCode = Q_Jhsp->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = supplier_.code;
    r.price = Q_Jhsp->money(QStringLiteral("jh_dj"));
    r.quantity = Q_Jhsp->money(QStringLiteral("jh_sl"));
    if (const auto line = EditPurchaseLine(r, this)) {
        UpdateReceiptLine(*id, line->price, line->quantity);
        openLines();
    }
    Q_Jhsp->locate(QStringLiteral("id"), *id);
    updateBottomJe();
}

void TF_Cgjh::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteReceiptLine(*id);
    doc_->refresh();
}

void TF_Cgjh::tSptmEnter()
{
    RzPanel_Tm->onEnter();
}

void TF_Cgjh::dateCgChange()
{
    // A receipt of another day gets that day's number; its lines follow it.
    doc_->renumber(dateCg->date());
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

SupplierAccountsRequest TF_Cgjh::supplierAccounts() const
{
    return {tghs->text().trimmed()};
}

// The purchase document query on the supplier's documents; a return started
// there opens the return window on top.
void TF_Cgjh::receiptQueryClick()
{
    ShowReceiptQuery({.keyword = tghs->text().trimmed(), .forReturnWindow = false});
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
    if (const auto quote = ShowSupplierCard(supplier_.code, this)) addLine(quote->goodsCode, quote->price);
    doc_->refresh();
}

// --- printing ---------------------------------------------------------------------

void TF_Cgjh::printDj(int copies)
{
    doc_->print([this](Report& r) { LoadReceiptReport(r, printout(), false); }, copies);
}

void TF_Cgjh::previewDj()
{
    doc_->preview([this](Report& r) { LoadReceiptReport(r, printout(), false); });
}

// --- waiting receipts -----------------------------------------------------------------

} // namespace purchasing
