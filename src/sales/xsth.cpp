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

const QString kNewHandler = QStringLiteral("新增经办人.....");

// The fields of the returns listed on the query tab.
DocumentListFields CustomerReturnListFields()
{
    return {.date = QStringLiteral("th_xsrq"),
            .partner = QStringLiteral("kh_name"),
            .partnerCaption = QStringLiteral("客户名称"),
            .note = QStringLiteral("th_note")};
}

Query* Lines()
{
    return F_DataModule->query(QStringLiteral("Q_Xsth"));
}

// The return template with its variables over the lines of the return.
void LoadReturnReport(Report& r, const CustomerReturnPrintout& values, Money due)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("xsth.fr3")));
    const auto vars = CustomerReturnReportVariables(values, due);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    OpenQuery(F_DataModule->Q_GoodsPrin, CustomerReturnPrintLinesSql(), {values.values.docNo});
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace

TF_Xsth::TF_Xsth(QWidget* parent)
    : TForm(QStringLiteral("F_Xsth"), QStringLiteral("顾客退货"), parent),
      chooseSale(ShowSalesQuery),
      doc_(new DocEntry(this, CustomerReturnKind()))
{
    cxPage = MakePages(this, {{buildTab1(), QStringLiteral("销售退货")}, {buildTab2(), QStringLiteral("退货查询")}});
    resize(1000, 620);
    setMinimumSize(860, 520);
    ConnectStaffCombo(comUser, StaffScope::Sales);
    bindKey(Qt::Key_F9, [] {});
}

QWidget* TF_Xsth::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("顾客退货单"), QStringLiteral("gldjh"));
    gldjh = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));
    RzPanelKh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    tkey = RzPanelKh->tkey;
    RzPanelKh->onChosen = [this](const QString& code, const QString& name) { takeCustomer(code, name); };
    buildLines(tab);
    RzPanelKh->placeOver(layout, cxGridView);
    layout->addLayout(buildFooter(tab));

    // Entering the refund shows the account panel, entering another field hides it.
    RzPanel_Yhzh->follow(tssje, {tkh, comCk, comUser, tnote, cxGridView->view()});
    return tab;
}

QHBoxLayout* TF_Xsth::buildHeader(QWidget* tab)
{
    // The customer comes from the list only: typing searches the list.
    tkh = MakePartnerEdit(tab, QStringLiteral("tkh"));
    tkh->setReadOnly(true);
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] {
        RzPanel_Yhzh->hide();
        RzPanel_Kh1->hide();
        RzPanelKh->showAll(customerCode_);
    });
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    const DueField due = MakeDueField(tab, QStringLiteral("lysje"));
    lFlag = due.flag;
    lysje = due.value;
    tssje = MakePaidEdit(tab, QStringLiteral("tssje"));
    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择付款账户："), tab);
    comYhzh = RzPanel_Yhzh->comYhzh;
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("客户名称："), FieldWithButton(tkh, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("收货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 1, 1, QStringLiteral("应收金额："), due.widget);
    AddField(fields, 1, 2, QStringLiteral("实收金额："), tssje);
    auto* rest = new QLabel(QStringLiteral("余款记入应收帐款"), tab);
    SetRole(rest, QStringLiteral("hint"));
    fields->addWidget(rest, 2, 5);
    fields->addWidget(RzPanel_Yhzh, 2, 2, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), tnote, 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    auto* detailMenu = new QMenu(tab);
    detailMenu->addAction(QStringLiteral("客户详细信息(&V)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, customerCode_, this); }); });
    AddOpenerAction<CustomerAccountsRequest>(
        detailMenu, QStringLiteral("客户往来帐务(&W)"),
        [this] { return accountsRequest(CustomerAccountsRequest::Tab::Documents); },
        [this] { reloadAfterPartnerWindow(); });
    detailMenu->addAction(QStringLiteral("销售信息查询(&X)"), this, [this] {
        Guarded([this] {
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
    RzPanel_Kh1 = new PartnerAccountPanel(PartnerSide::Customer,
                                          {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje"),
                                           QStringLiteral("btnDetail")},
                                          detailMenu, tab);
    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(RzPanel_Kh1);
    return head;
}

CustomerAccountsRequest TF_Xsth::accountsRequest(AccountsTab tab)
{
    return {tkh->text().trimmed(), tab, [this](const QString& saleNo) { return takeSale(ReturnFromSale{saleNo, 0}); }};
}

void TF_Xsth::reloadAfterPartnerWindow()
{
    openLines();
    RzPanelKh->reload();
}

void TF_Xsth::buildLines(QWidget* tab)
{
    cxGridView = doc_->makeGrid(tab, Lines(), [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(QStringLiteral("sj"), QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 110).money().sum();
    cxGridView->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
    cxGridView->setQuery(Lines());
    doc_->setLinesSql([](const QString& no) { return CustomerReturnLinesSql(no); });
    doc_->onLinesChanged = [this] { updateBottomJe(); };

    doc_->setLinesMenu([this](QMenu* m) {
        const bool lines = lineCount() > 0;
        DocLinesMenu menu = doc_->linesMenu('V', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(1); }, [this] { previewDj(); });
        menu.ownMenus = [this, lines](QMenu* m) {
            QMenu* kh = m->addMenu(QStringLiteral("客户信息(&Z)"));
            kh->setEnabled(lines);
            kh->addAction(QStringLiteral("客户详细信息(&Y)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Customer, customerCode_, this); }); });
            AddOpenerAction<CustomerAccountsRequest>(
                kh, QStringLiteral("客户往来账务(&Z)"),
                [this] { return accountsRequest(CustomerAccountsRequest::Tab::Documents); },
                [this] { reloadAfterPartnerWindow(); });
        };
        FillDocLinesMenu(m, menu);
    });
}

QHBoxLayout* TF_Xsth::buildFooter(QWidget* tab)
{
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] {
        cxPage->setCurrentIndex(0);
        btnAddOldClick();
    });
    btnZdth = KeyButton(this, QStringLiteral("btnZdth"), QStringLiteral("整单退货"), Qt::Key_F7, [this] { btnZdthClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(1); }, [this] { previewDj(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    return ButtonBar({btnAddOld, btnZdth, btnModi, btnDel, btnPrin, btnOK, btnCancel});
}

QWidget* TF_Xsth::buildTab2()
{
    DocQueryTab::Spec spec =
        DocQueryTab::entryWindowSpec(QStringLiteral("Q_Xsth"), QStringLiteral("客户/单据号："), QStringLiteral("kh_name"));
    spec.keywordHint = QStringLiteral("回车键开始查询");
    queryTab = new DocQueryTab(nullptr, spec);
    DocQueryTab* t = queryTab;
    t->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = t->tchkKey;
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    btnSearch2 = t->btnSearch;
    rDjb = t->rDjb;
    rHzb = t->rHzb;
    rMxb = t->rMxb;
    cxGrid2 = t->cxGrid2;
    cxGrid3 = t->cxGrid3;
    cxGrid4 = t->cxGrid4;
    cxGrid1 = t->cxGrid5;
    cxGrid5 = t->cxGrid6;
    auto query = [this] { return searched_ ? *searched_ : PlainSalesQuery(*queryTab); };
    t->documentsSql = [query] { return CustomerReturnDocumentsSql(query()); };
    t->summarySql = [query] { return CustomerReturnGoodsSummarySql(query()); };
    t->detailSql = [query] { return CustomerReturnJournalSql(query()); };
    t->linesSql = [](const QString& no) { return CustomerReturnLinesSql(no); };
    t->goodsDocumentsSql = [](const QString& goods) { return CustomerReturnGoodsJournalSql(goods); };
    t->filter = [this] { btn_SearchClick(); };
    t->showDocument = [this](const QString& no) { showReturn(no); };

    AddDocumentColumns(cxGrid2, CustomerReturnListFields());
    cxGrid3->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("品种合计："));
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    AddGoodsSummaryColumns(cxGrid4, false);
    AddJournalColumns(cxGrid1, {.partnerCaption = QStringLiteral("客户名称"),
                                .partnerFirst = true,
                                .countCaption = QStringLiteral("单据合计："),
                                .withOrderNo = true});
    AddJournalColumns(cxGrid5,
                      {.partnerCaption = QStringLiteral("客户名称"), .dateCaption = QStringLiteral("销售日期"), .withOrderNo = true});

    t->listReport = [](DocQueryTab::View v) -> ListReport {
        if (v == DocQueryTab::View::Summary) return GoodsSummaryListReport(QStringLiteral("商品销售退货汇总表"));
        if (v == DocQueryTab::View::Detail)
            return JournalListReport(QStringLiteral("商品销售退货明细表"), QStringLiteral("退货单号"), QStringLiteral("sl"),
                                     QStringLiteral("zje"));
        return DocumentsListReport(QStringLiteral("销售退货单据表"), CustomerReturnListFields());
    };
    return t;
}

QString TF_Xsth::docNo() const
{
    return doc_->no();
}

int TF_Xsth::lineCount() const
{
    return doc_->lineCount();
}

CustomerReturn TF_Xsth::returnValues() const
{
    CustomerReturn r;
    r.docNo = docNo();
    r.customerCode = customerCode_;
    r.warehouseCode = CurrentComboCode(comCk);
    r.handlerCode = CurrentComboCode(comUser);
    r.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.refund = tssje->value();
    r.accountCode = CurrentComboCode(comYhzh);
    r.note = tnote->text();
    r.wholeSaleNo = wholeSaleNo_;
    return r;
}

CustomerReturnPrintout TF_Xsth::printout() const
{
    return {returnValues(), {tkh->text(), comCk->currentText(), comUser->currentText()}};
}

void TF_Xsth::FormActivate()
{
    // A sale or line handed in before showing is kept; otherwise a new return.
    openLines();
    if (docNo().isEmpty() || !HoldsDocNo(docNo()) || lineCount() == 0) prepareDocument();
    else if (wholeSaleNo_.isEmpty()) updateBottomJe();
    cxPage->setCurrentIndex(0);
    ApplyAmountDecimals(tssje);
    tchkKey->clear();
    queryTab->showForEntryWindow(cxPage, queryKeyword_);
}

void TF_Xsth::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    RzPanelKh->hide();
    RzPanel_Yhzh->hide();
    RzPanel_Kh1->hide();
    lFlag->hide();
    wholeSaleNo_.clear();
    wholeDue_.reset();
    customerCode_ = DefaultCustomerCode();
    tkh->setText(DefaultCustomerName());
    lysje->setText(QStringLiteral("0"));
    tssje->setValue(Money());
    tnote->clear();
    // The return left on screen gives up its number with any lines not saved.
    doc_->startNew();
    fillCombos();
    dateCg->setDate(QDate::currentDate());
    openLines();
    setButtons();
    RzPanelKh->prepare();
}

void TF_Xsth::fillCombos()
{
    FillStaffCombo(comUser, StaffScope::Sales);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    RzPanel_Yhzh->fill();
}

void TF_Xsth::openLines()
{
    doc_->openLines();
}

void TF_Xsth::setButtons()
{
    const bool lines = lineCount() > 0;
    doc_->setLinesShown(lines);
    // Customer and warehouse are fixed while the return has lines.
    comCk->setEnabled(!lines);
    tkh->setEnabled(!lines);
    btnSeleGhs->setVisible(!lines);
}

void TF_Xsth::updateBottomJe()
{
    setButtons();
    lFlag->show();
    // Lines changed: the amount due is theirs again, the refund all of it. A
    // sale taken over whole whose lines were changed is no longer returned
    // whole: the return posts its lines and the sale stays unmarked.
    wholeSaleNo_.clear();
    wholeDue_.reset();
    const Money due = CustomerReturnDue(docNo());
    lysje->setText(lineCount() > 0 ? FormatAmount(due) : QString());
    tssje->setValue(due);
}

void TF_Xsth::takeCustomer(const QString& code, const QString& name)
{
    customerCode_ = code;
    tkh->setText(name);
    RzPanelKh->hide();
    if (code == DefaultCustomerCode()) RzPanel_Kh1->hide();
    else RzPanel_Kh1->showFor(code);
}

// --- saving -----------------------------------------------------------------------

bool TF_Xsth::btnOKClick()
{
    QString refusal;
    if (tkh->text().trimmed().isEmpty() || customerCode_.isEmpty()) refusal = QStringLiteral("请选择客户！");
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
    F_DataModule->Q_GoodsPrin->close();
    prepareDocument();
    return true;
}

bool TF_Xsth::FormCloseQuery()
{
    // Yes closes only when the return was posted; a refused or declined save
    // keeps the window open with the return.
    return doc_->askOnClose([this] { return btnOKClick(); },
                            [this] {
                                doc_->giveUp();
                                wholeSaleNo_.clear();
                            });
}

void TF_Xsth::FormClose()
{
    doc_->giveUp();
    wholeSaleNo_.clear();
    wholeDue_.reset();
    for (Query* q : {RzPanelKh->list(), Lines(), F_DataModule->Q_GoodsPrin, cxGrid2->query(), cxGrid3->query(),
                     cxGrid4->query(), cxGrid1->query(), cxGrid5->query()})
        q->close();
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
    PickCustomerReturnGoods({docNo(), CurrentComboCode(comCk), customerCode_});
    openLines();
    if (lineCount() != before) updateBottomJe();
}

void TF_Xsth::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    CustomerReturnLineEdit r;
    r.mode = CustomerReturnLineEdit::Mode::Modify;
    r.goodsCode = Lines()->str(QStringLiteral("g_sn"));
    r.warehouseCode = CurrentComboCode(comCk);
    r.customerCode = customerCode_;
    // The price the line refunds: for a line of a sale, the price charged.
    r.price = Lines()->money(QStringLiteral("sj"));
    r.quantity = Lines()->money(QStringLiteral("th_sl"));
    r.orderNo = Lines()->str(QStringLiteral("t_ph"));
    if (const auto line = EditCustomerReturnLine(r, this)) {
        UpdateCustomerReturnLine(docNo(), *id, line->price, line->quantity, line->orderNo);
        openLines();
        Lines()->locate(QStringLiteral("id"), *id);
        updateBottomJe();
    }
}

void TF_Xsth::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (id && AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) {
        DeleteCustomerReturnLine(docNo(), *id);
        doc_->refresh();
    }
}

void TF_Xsth::dateCgChange()
{
    // A return of another day gets that day's number; its lines follow it.
    doc_->renumber(dateCg->date());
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
    chooseSale({{}, [this](const ReturnFromSale& s) { return takeSale(s); }});
    openLines();
    setButtons();
}

bool TF_Xsth::takeSale(const ReturnFromSale& from)
{
    if (doc_->preparing()) return false;
    if (docNo().isEmpty() || !HoldsDocNo(docNo())) prepareDocument();
    const auto taken = from.lineId != 0 ? CopySaleLineToReturn(PostingContext::Current(), from.lineId, docNo()) : CopySaleToReturn(PostingContext::Current(), from.saleNo, docNo());
    if (!taken) {
        ShowInfo(taken.refusal());
        return false;
    }
    openLines();
    if (from.lineId != 0) {
        updateBottomJe();
        return true;
    }
    const SaleForReturn& s = *taken;
    wholeSaleNo_ = s.saleNo;
    customerCode_ = s.customerCode;
    tkh->setText(s.customerName);
    if (comCk->count() == 0 || comUser->count() == 0) fillCombos();
    comCk->setCurrentIndex(comCk->findText(s.warehouseName));
    comUser->setCurrentIndex(comUser->findText(s.handlerName));
    tnote->setText(s.note);
    setButtons();
    lFlag->show();
    // The sale's own amounts: what the customer owed for it and paid.
    wholeDue_ = s.payable;
    lysje->setText(FormatAmount(s.payable));
    tssje->setValue(s.received);
    RzPanelKh->hide();
    return true;
}

// --- printing ---------------------------------------------------------------------------

void TF_Xsth::printDj(int copies)
{
    doc_->print([this](Report& r) { LoadReturnReport(r, printout(), wholeDue_.value_or(CustomerReturnDue(docNo()))); },
                copies);
    F_DataModule->Q_GoodsPrin->close();
    setButtons();
}

void TF_Xsth::previewDj()
{
    doc_->preview([this](Report& r) { LoadReturnReport(r, printout(), wholeDue_.value_or(CustomerReturnDue(docNo()))); });
    F_DataModule->Q_GoodsPrin->close();
}

// --- query tab ---------------------------------------------------------------------------

void TF_Xsth::btnSearch2Click()
{
    queryTab->runQuery();
}

void TF_Xsth::btn_SearchClick()
{
    RunSalesSearch(this, *queryTab, searched_);
}

void TF_Xsth::btnViewClick()
{
    queryTab->viewDocument();
}

void TF_Xsth::showReturn(const QString& no)
{
    // The listed return with its own customer; the return being entered keeps its own.
    Query h(QStringLiteral("ViewCustomerReturn"));
    h.setSql(QStringLiteral("select d.*, k.kh_name, c.ck_name, u.u_name from kzm_xsthd d "
                            "left join kzm_khxx k on k.kh_sn=d.kh_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.gl_djh=? order by d.id limit 1"),
             {no});
    h.open();
    if (h.isEmpty()) return;
    CustomerReturnPrintout p;
    p.names = {h.str(QStringLiteral("kh_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
    CustomerReturn& r = p.values;
    r.docNo = no;
    r.customerCode = h.str(QStringLiteral("kh_sn"));
    r.date = h.str(QStringLiteral("th_xsrq"));
    r.note = h.str(QStringLiteral("th_note"));
    r.refund = -h.money(QStringLiteral("th_sfje"));
    Report rep;
    LoadReturnReport(rep, p, -h.money(QStringLiteral("th_yfje")));
    rep.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Xsth::run(const CustomerReturnQueryRequest& request)
{
    queryKeyword_ = request.keyword;
    exec();
    queryKeyword_.reset();
}

void TF_Xsth::printList()
{
    queryTab->printList();
}

void ShowCustomerReturnQuery(const CustomerReturnQueryRequest& request)
{
    Kept(F_Xsth)->run(request);
}

} // namespace sales
