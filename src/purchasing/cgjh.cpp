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
#include "purchasing/cgjh_sele.h"

#include <QCheckBox>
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

TF_Cgjh::TF_Cgjh(QWidget* parent) : TForm(QStringLiteral("F_Cgjh"), QStringLiteral("采购进货"), parent)
{
    Q_Jhsp = F_DataModule->query(QStringLiteral("Q_Jhsp"));
    Q_GhsxxLs = F_DataModule->query(QStringLiteral("Q_GhsxxLs"));
    Q_Shdj = F_DataModule->ownQuery(this, QStringLiteral("Q_Shdj"));
    Q_Shsp = F_DataModule->ownQuery(this, QStringLiteral("Q_Shsp"));

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = buildTab1();
    cxTab2 = buildTab2();
    cxPage->addTab(cxTab1, QStringLiteral("采购进货"));
    cxPage->addTab(cxTab2, QStringLiteral("待审核采购单"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1060, 660);
    setMinimumSize(900, 560);

    ConnectStaffCombo(comUser, StaffScope::Purchase);

    // The keys belong to the buttons that carry them; F9 does nothing where
    // no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

QWidget* TF_Cgjh::buildTab1()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));

    jsn = MakeLabel(tab, {}, QStringLiteral("jsn"));
    SetRole(jsn, QStringLiteral("docno"));
    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("采购进货单"), tab);
    SetRole(caption, QStringLiteral("caption"));
    title->addWidget(caption);
    title->addStretch(1);
    title->addWidget(MakeLabel(tab, QStringLiteral("单号")));
    title->addWidget(jsn);

    tghs = MakeEdit(tab, QStringLiteral("tghs"), 32);
    tghs->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    RefusePunctuation(tghs);
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] { RzPanelGhs->showAll(pickedSupplierCode_); });
    auto* ghsWidget = FieldWithButton(tghs, btnSeleGhs);
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            showSupplierPanel();
            ghsFilter(t);
        });
    });

    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = new QDateEdit(tab);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });

    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    btnUser = PickerButton(tab, QStringLiteral("btnUser"), [this] {
        if (auto c = PickStaff(this)) {
            FillStaffCombo(comUser, StaffScope::Purchase);
            PutPickerChoice(comUser, *c);
        }
    });
    btnUser->hide();
    auto* userWidget = FieldWithButton(comUser, btnUser);
    comJsfs = MakeCombo(tab, QStringLiteral("comJsfs"));

    lFlag = MakeLabel(tab, QStringLiteral("￥"), QStringLiteral("lFlag"));
    yfje = MakeLabel(tab, {}, QStringLiteral("yfje"));
    SetRole(lFlag, QStringLiteral("money"));
    SetRole(yfje, QStringLiteral("money"));
    auto* yfBox = new QHBoxLayout;
    yfBox->setContentsMargins(0, 0, 0, 0);
    yfBox->setSpacing(0);
    yfBox->addWidget(lFlag);
    yfBox->addWidget(yfje, 1);
    auto* yfWidget = new QWidget(tab);
    yfWidget->setLayout(yfBox);
    tsfje = new CurrencyEdit(tab, QStringLiteral("tsfje"));
    tsfje->setDisplayFormat(YuanPattern());
    tsfje->setAmount(true);
    tsfje->setMaxLength(10);

    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择付款账户："), tab);
    comYhzh = RzPanel_Yhzh->comYhzh;

    tsn2 = MakeEdit(tab, QStringLiteral("tsn2"), 16);
    RefusePunctuation(tsn2);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnDjbz = PickerButton(tab, QStringLiteral("btnDjbz"), [this] {
        if (auto c = PickRemark(this)) PutPickerChoice(tnote, *c);
    });
    btnDjbz->hide();
    auto* noteWidget = FieldWithButton(tnote, btnDjbz);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("供货商："), ghsWidget);
    AddField(fields, 0, 1, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("收货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), userWidget);
    AddField(fields, 1, 1, QStringLiteral("结算方式："), comJsfs);
    lsn2 = new QLabel(QStringLiteral("原始单号："), tab);
    lsn2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(lsn2, 1, 4);
    fields->addWidget(tsn2, 1, 5);
    AddField(fields, 2, 0, QStringLiteral("应付金额："), yfWidget);
    AddField(fields, 2, 1, QStringLiteral("实付金额："), tsfje);
    fields->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), noteWidget, 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    auto* infoMenu = new QMenu(tab);
    infoMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
    AddOpenerAction<PartnerAccountsRequest>(infoMenu, QStringLiteral("供货商往来帐务(&X)"),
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

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier, Q_GhsxxLs, false, true}, this);
    tkey = RzPanelGhs->tkey;
    ghsPage = RzPanelGhs->page;
    cxGridGhs = RzPanelGhs->gridAll;
    cxGridGhsLs = RzPanelGhs->gridRecent;
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        pickedSupplierName_ = name;
        pickedSupplierCode_ = code;
        tghs->setText(name);
        RzPanel_Ghs1->showFor(code);
    };

    RzPanel_Tm = new BarcodePanel(tab);
    tSptm = RzPanel_Tm->tSptm;
    actOpenAfterScan = RzPanel_Tm->actOpenAfterScan;
    RzPanel_Tm->onEnter = [this] { tSptmEnter(); };

    cxGridView = new DataGrid(tab, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 110).money().sum();
    cxGridView->setQuery(Q_Jhsp);
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });

    // F2 and F9 belong to this tab's buttons while it is current (F9 to the
    // supplier panel's while that is shown).
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("老商品添加"), Qt::Key_F2,
                          [this] { return cxPage->currentIndex() == 0; }, [this] { btnAddOldClick(); });
    btnAddNew = KeyButton(this, QStringLiteral("btnAddNew"), QStringLiteral("新商品添加"), Qt::Key_F9,
                          [this] { return cxPage->currentIndex() == 0 && !RzPanelGhs->isVisible(); },
                          [this] { btnAddNewClick(); });
    btnModi = MakeButton(tab, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = MakeButton(tab, QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { btnDelClick(); });
    auto* printMenu = new QMenu(tab);
    printMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { Guarded([this] { printDj(1); }); });
    printMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { Guarded([this] { previewDj(); }); });
    btnPrin = MenuButton(tab, QStringLiteral("btnPrin"), QStringLiteral("打印"), printMenu);
    // F5 and Esc save and close unless a supplier panel is shown.
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    // Right-button menu of the lines.
    cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const bool lines = lineCount() > 0;
        QMenu m(this);
        DocLinesMenu menu;
        menu.add = {QStringLiteral("新增商品(&U)"), [this] { btnAddOldClick(); }};
        menu.modify = {QStringLiteral("修改商品(&V)"), [this] { btnModiClick(); }, lines};
        menu.remove = {QStringLiteral("删除商品(&W)"), [this] { btnDelClick(); }, lines};
        menu.printCaption = QStringLiteral("打印单据(&X)");
        menu.printEnabled = lines;
        menu.print = {QStringLiteral("打印单据(&Y)"), [this] { printDj(1); }};
        menu.preview = {QStringLiteral("预览单据(&Z)"), [this] { previewDj(); }};
        menu.ownMenus = [this, lines](QMenu* m) {
            QMenu* ghs = m->addMenu(QStringLiteral("供货商信息(&Y)"));
            ghs->setEnabled(lines);
            ghs->addAction(QStringLiteral("供货商详细信息(&Y)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
            AddOpenerAction<PartnerAccountsRequest>(ghs, QStringLiteral("供货商往来账务(&Z)"),
                                                    [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
        };
        menu.barcode = RzPanel_Tm;
        FillDocLinesMenu(&m, menu);
        m.exec(cxGridView->mapToGlobal(pos));
    });

    auto* inOutMenu = new QMenu(tab);
    inOutMenu->addAction(QStringLiteral("从Excel导入采购进货单(&E)"), this, [this] { Guarded([this] { importLines(); }); });
    btnInOut = MenuButton(tab, QStringLiteral("btnInOut"), QStringLiteral("导入、导出"), inOutMenu);

    auto* bar = ButtonBar({btnAddOld, btnAddNew, btnModi, btnDel, btnPrin, btnInOut, btnOK, btnCancel}, RzPanel_Tm);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(title);
    layout->addLayout(head);
    // The partner list takes the lines' place while it is shown.
    layout->addWidget(RzPanelGhs, 1);
    layout->addWidget(cxGridView, 1);
    RzPanelGhs->setCovered(cxGridView);
    layout->addLayout(bar);

    // Entering a field hides the account panel, entering the paid amount shows it.
    RzPanel_Yhzh->follow(tsfje, {tghs, btnSeleGhs, comCk, dateCg, comUser, comJsfs, tnote, cxGridView->view()});
    for (QWidget* w : std::initializer_list<QWidget*>{tghs, btnSeleGhs, comCk, dateCg, comUser, comJsfs, tnote,
                                                      cxGridView->view(), tsfje})
        w->installEventFilter(this);
    return tab;
}

QString TF_Cgjh::docNo() const
{
    return jsn->text();
}

int TF_Cgjh::lineCount() const
{
    return Q_Jhsp->active() ? Q_Jhsp->recordCount() : 0;
}

bool TF_Cgjh::supplierPicked() const
{
    return !pickedSupplierCode_.isEmpty() && tghs->text().trimmed() == pickedSupplierName_.trimmed();
}

PurchaseReceipt TF_Cgjh::receiptValues() const
{
    PurchaseReceipt r;
    r.docNo = docNo();
    r.supplierCode = pickedSupplierCode_;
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
    preparing_ = true;
    const bool showSn2 = FlagOn(ShowOriginalDocNo);
    tsn2->setVisible(showSn2);
    lsn2->setVisible(showSn2);
    RzPanel_Tm->show();
    tsfje->setValue(Money());
    cxPage->setCurrentIndex(0);
    RzPanelGhs->hide();
    RzPanelGhs2->hide();
    RzPanel_Yhzh->hide();
    setLineButtons(false);

    pickedSupplierCode_ = DefaultSupplierCode();
    pickedSupplierName_ = DefaultSupplierName();
    tghs->setText(pickedSupplierName_);
    yfje->clear();
    tnote->clear();
    tsn2->clear();
    lFlag->hide();
    RzPanel_Ghs1->hide();

    // The receipt left on screen gives up its number with any lines not saved;
    // the new one reserves the next number of today, or takes over the number
    // the quotation window put its lines under.
    GiveUpReceiptNo(docNo());
    jsn->clear();
    QString no = fromQuotation ? TakeQuotationReceiptNo() : QString();
    if (no.isEmpty()) no = ReserveReceiptNo(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    jsn->setText(no);
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();

    fillCombos();
    dateCg->setDate(QDate::currentDate());

    RzPanelGhs->prepare();
    OpenQuery(Q_GhsxxLs,
              QStringLiteral("select s.* from kzm_ghsxx s join (select ghs_sn, max(j_sn) as djh from kzm_jhd "
                             "where j_sn<>'' group by ghs_sn order by djh desc limit 10) t on t.ghs_sn=s.ghs_sn "
                             "where s.ghs_forbid=0 order by t.djh desc"));
    btnSearch2Click();

    preparing_ = false;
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

void TF_Cgjh::setLineButtons(bool on)
{
    btnModi->setVisible(on);
    btnDel->setVisible(on);
    btnPrin->setVisible(on);
}

void TF_Cgjh::openLines()
{
    OpenQuery(Q_Jhsp,
              QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_jhsp l "
                             "left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"),
              {docNo()});
}

void TF_Cgjh::updateBottomJe()
{
    const int n = lineCount();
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
    if (FlagOn(AutoPrintDocument) && AutoPrintCopies.toInt() > 0)
        Guarded([&] { printDj(AutoPrintCopies.toInt()); });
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
    if (FlagOn(AutoPrintDocument) && AutoPrintCopies.toInt() > 0) {
        Guarded([&] {
            Report rep;
            LoadReceiptReport(rep, r, true);
            rep.print(AutoPrintCopies.toInt(), this);
        });
    }
    prepareDocument();
}

bool TF_Cgjh::FormCloseQuery()
{
    if (lineCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes: {
        const QString before = docNo();
        btnOKClick();
        // Closes only when the document was saved (the window then holds a new,
        // empty one); a refused or failed save keeps it open with the document.
        return docNo() != before || lineCount() == 0;
    }
    case MsgAnswer::No:
        ClearReceiptLines(docNo());
        return true;
    default:
        return false;
    }
}

void TF_Cgjh::FormClose()
{
    GiveUpReceiptNo(docNo());
    jsn->clear();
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
    if (PickPurchaseGoods({CurrentComboCode(comCk), pickedSupplierCode_}, this)) {
        MoveStagingToReceipt(PostingContext::Current(), docNo());
        comUser->setFocus();
    }
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

void TF_Cgjh::btnAddNewClick()
{
    const QString code = OpenQuickGoodsAdd(this);
    if (!code.isEmpty()) addLine(code, std::nullopt);
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

void TF_Cgjh::addLine(const QString& goodsCode, std::optional<Money> price)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = goodsCode;
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = pickedSupplierCode_;
    r.price = price;
    if (const auto line = EditPurchaseLine(r, this)) AddReceiptLine(PostingContext::Current(), docNo(), goodsCode, line->price, line->quantity);
}

void TF_Cgjh::importLines()
{
    if (!ImportPurchaseLines(docNo(), this)) return;
    openLines();
    setLineButtons(lineCount() > 0);
    updateBottomJe();
}

void TF_Cgjh::btnModiClick()
{
    if (lineCount() == 0 || Q_Jhsp->recNo() < 0) return;
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Modify;
    r.goodsCode = Q_Jhsp->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.supplierCode = pickedSupplierCode_;
    r.price = Q_Jhsp->money(QStringLiteral("jh_dj"));
    r.quantity = Q_Jhsp->money(QStringLiteral("jh_sl"));
    const qint64 id = Q_Jhsp->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditPurchaseLine(r, this)) {
        UpdateReceiptLine(id, line->price, line->quantity);
        openLines();
    }
    Q_Jhsp->locate(QStringLiteral("id"), id);
    updateBottomJe();
}

void TF_Cgjh::btnDelClick()
{
    if (lineCount() == 0 || Q_Jhsp->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteReceiptLine(Q_Jhsp->field(QStringLiteral("id")).asInt64());
    openLines();
    if (lineCount() == 0) setLineButtons(false);
    updateBottomJe();
}

void TF_Cgjh::tSptmEnter()
{
    const auto added = AddReceiptLineByBarcode(PostingContext::Current(), docNo(), tSptm->text());
    if (!added) {
        ShowInfo(added.refusal());
        return;
    }
    openLines();
    Q_Jhsp->last();
    setLineButtons(true);
    updateBottomJe();
    tSptm->clear();
    if (actOpenAfterScan->isChecked()) btnModiClick();
}

void TF_Cgjh::dateCgChange()
{
    if (preparing_) return;
    // A receipt of another day gets that day's number; its lines follow it.
    try {
        const QString no = ChangeReceiptDate(docNo(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
        if (no == docNo()) return;
        jsn->setText(no);
        openLines();
    } catch (const std::exception&) {
        // The number stays as it was.
    }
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

PartnerAccountsRequest TF_Cgjh::supplierAccounts() const
{
    return {PartnerAccountsRequest::Side::Supplier, tghs->text().trimmed(), false};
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
    TF_Cgth* r = Kept(F_Cgth);
    r->queryKeyword = tghs->text().trimmed();
    r->exec();
    r->queryKeyword.reset();
    RzPanelGhs->reload();
}

void TF_Cgjh::supplierCardClick()
{
    if (const auto quote = ShowSupplierCard(pickedSupplierCode_, this)) addLine(quote->goodsCode, quote->price);
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

// --- printing ---------------------------------------------------------------------

void TF_Cgjh::printDj(int copies)
{
    if (lineCount() == 0) return;
    Report r;
    LoadReceiptReport(r, printout(), false);
    r.print(copies, this);
}

void TF_Cgjh::previewDj()
{
    if (lineCount() == 0) return;
    Report r;
    LoadReceiptReport(r, printout(), false);
    r.preview(this);
}

// --- waiting receipts -----------------------------------------------------------------

} // namespace purchasing
