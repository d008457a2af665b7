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
#include <QEvent>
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

const QString kNewHandler = QStringLiteral("新增经办人.....");

// The fields of the returns listed on the query tab.
DocumentListFields PurchaseReturnListFields()
{
    return {.date = QStringLiteral("th_thrq"),
            .partner = QStringLiteral("ghs_name"),
            .partnerCaption = QStringLiteral("供货商名称"),
            .note = QStringLiteral("th_note")};
}

Query* Lines()
{
    return F_DataModule->query(QStringLiteral("Q_Thsp"));
}

// The return template with its variables over the lines of the return.
void LoadReturnReport(Report& r, const ReturnPrintout& values, Money due)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("cgth.fr3")));
    const auto vars = ReturnReportVariables(values, due);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    OpenReturnPrintLines(values.values.docNo);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth"), QStringLiteral("采购退货"), parent), doc_(new DocEntry(this, PurchaseReturnKind()))
{
    cxPage = MakePages(this, {{buildTab1(), QStringLiteral("采购退货")}, {buildTab2(), QStringLiteral("退货查询")}});
    resize(1000, 620);
    setMinimumSize(860, 520);

    ConnectStaffCombo(comUser, StaffScope::Purchase);

    // The keys belong to the buttons that carry them; F9 does nothing where
    // no button shown carries it.
    bindKey(Qt::Key_F9, [] {});
}

QWidget* TF_Cgth::buildTab1()
{
    auto [tab, layout] = doc_->makeEntryTab(QStringLiteral("采购退货单"), QStringLiteral("jsn"));
    jsn = doc_->numberLabel();
    layout->addLayout(buildHeader(tab));
    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    tkey = RzPanelGhs->tkey;
    cxGridGhs = RzPanelGhs->gridAll;
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        supplier_ = {code, name};
        tghs->setText(name);
        showBalance();
    };
    buildLines(tab);
    RzPanelGhs->placeOver(layout, cxGridView);
    layout->addLayout(buildFooter(tab));

    // Entering a field hides the account panel, entering the received amount shows it.
    RzPanel_Yhzh->follow(tsfje, {tghs, comCk, dateCg, comUser, tnote, cxGridView->view()});
    for (QWidget* w : std::initializer_list<QWidget*>{tghs, comCk, dateCg, comUser, tnote, cxGridView->view(), tsfje})
        w->installEventFilter(this);
    return tab;
}

QHBoxLayout* TF_Cgth::buildHeader(QWidget* tab)
{
    tghs = MakePartnerEdit(tab, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] {
        RzPanel_Yhzh->hide();
        RzPanelGhs->showAll(supplier_.code);
    });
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
    const DueField due = MakeDueField(tab, QStringLiteral("yfje"));
    lFlag = due.flag;
    yfje = due.value;
    tsfje = MakePaidEdit(tab, QStringLiteral("tsfje"));
    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择收款账户："), tab);
    comYhzh = RzPanel_Yhzh->comYhzh;
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnDjbz = RemarkPickerButton(tab, tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("供货商："), FieldWithButton(tghs, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("收货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), FieldWithButton(comUser, btnUser));
    AddField(fields, 1, 1, QStringLiteral("应收金额："), due.widget);
    AddField(fields, 1, 2, QStringLiteral("实收金额："), tsfje);
    auto* rest = new QLabel(QStringLiteral("余款记入应付帐款"), tab);
    SetRole(rest, QStringLiteral("hint"));
    fields->addWidget(rest, 2, 1);
    fields->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), FieldWithButton(tnote, btnDjbz), 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    auto* detailMenu = new QMenu(tab);
    detailMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this,
                          [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Supplier, supplier_.code, this); }); });
    AddOpenerAction<SupplierAccountsRequest>(detailMenu, QStringLiteral("供货商往来帐务(&X)"),
                                            [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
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
    RzPanel_Ghs1 = new PartnerAccountPanel(PartnerSide::Supplier,
                                           {QStringLiteral("urlYfje"), QStringLiteral("urlSfje"), QStringLiteral("urlWfje"),
                                            QStringLiteral("btnDetail")},
                                           detailMenu, tab);
    urlYfje = RzPanel_Ghs1->lPayable;
    urlSfje = RzPanel_Ghs1->lPaid;
    urlWfje = RzPanel_Ghs1->lUnpaid;

    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(RzPanel_Ghs1);
    return head;
}

void TF_Cgth::buildLines(QWidget* tab)
{
    cxGridView = doc_->makeGrid(tab, Lines(), [this] { btnModiClick(); });
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 110).money().sum();
    cxGridView->setQuery(Lines());
    doc_->setLinesSql(
        QStringLiteral("select l.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                       "from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"));
    doc_->onLinesChanged = [this] { updateBottomJe(); };

    doc_->setLinesMenu([this](QMenu* m) {
        const bool lines = lineCount() > 0;
        DocLinesMenu menu = doc_->linesMenu('V', [this] { btnAddOldClick(); }, [this] { btnModiClick(); },
                                            [this] { btnDelClick(); }, [this] { printDj(); }, [this] { previewDj(); });
        menu.ownMenus = [this, lines](QMenu* m) {
            QMenu* ghs = m->addMenu(QStringLiteral("供货商信息(&Z)"));
            ghs->setEnabled(lines);
            ghs->addAction(QStringLiteral("供货商详细信息(&Y)"), this,
                           [this] { Guarded([this] { ShowPartnerInfo(PartnerSide::Supplier, supplier_.code, this); }); });
            AddOpenerAction<SupplierAccountsRequest>(ghs, QStringLiteral("供货商往来账务(&Z)"),
                                                    [this] { return supplierAccounts(); }, [this] { RzPanelGhs->reload(); });
        };
        FillDocLinesMenu(m, menu);
    });
}

QHBoxLayout* TF_Cgth::buildFooter(QWidget* tab)
{
    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("添加商品"), Qt::Key_F2, [this] {
        if (cxPage->currentIndex() == 1) btnSearch2Click();
        else btnAddOldClick();
    });
    btnZdth = MakeButton(tab, QStringLiteral("btnZdth"), QStringLiteral("整单退货"), [this] { btnZdthClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { printDj(); }, [this] { previewDj(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    return ButtonBar({btnAddOld, btnZdth, btnModi, btnDel, btnPrin, btnOK, btnCancel});
}

QWidget* TF_Cgth::buildTab2()
{
    using V = DocQueryTab::View;
    DocQueryTab::Spec spec = DocQueryTab::entryWindowSpec(QStringLiteral("Q_Cgth"), QStringLiteral("供货商/单据号："),
                                                          QStringLiteral("ghs_name"));
    spec.rDocuments = QStringLiteral("rbDj");
    spec.rSummary = QStringLiteral("rbHz");
    spec.rDetail = QStringLiteral("rbMx");
    spec.viewOrder = {V::Summary, V::Detail, V::Documents};
    spec.view = QStringLiteral("btnView");
    spec.exit = QStringLiteral("btnExit2");
    queryTab = new DocQueryTab(nullptr, spec);
    DocQueryTab* t = queryTab;
    t->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = t->tchkKey;
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    btnSearch2 = t->btnSearch;
    rbHz = t->rHzb;
    rbMx = t->rMxb;
    rbDj = t->rDjb;
    cxGrid2 = t->cxGrid2;
    cxGrid3 = t->cxGrid3;
    cxGrid4 = t->cxGrid4;
    cxGrid1 = t->cxGrid5;
    cxGrid5 = t->cxGrid6;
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
    t->showDocument = [this](const QString& no) { showReturn(no); };

    AddDocumentColumns(cxGrid2, PurchaseReturnListFields());
    cxGrid3->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("品种合计"));
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 90).money().sum();
    AddGoodsSummaryColumns(cxGrid4, true);
    AddJournalColumns(cxGrid1, {.partnerCaption = QStringLiteral("供货商名称"), .partnerFirst = true});
    AddJournalColumns(cxGrid5, {.partnerCaption = QStringLiteral("供货商名称")});

    t->listReport = [](V v) -> ListReport {
        if (v == V::Summary) return GoodsSummaryListReport(QStringLiteral("商品采购退货汇总表"));
        if (v == V::Detail)
            return JournalListReport(QStringLiteral("商品采购退货明细表"), QStringLiteral("进货单号"), QStringLiteral("sl"),
                                     QStringLiteral("zje"));
        return DocumentsListReport(QStringLiteral("采购退货单据表"), PurchaseReturnListFields());
    };
    return t;
}

QString TF_Cgth::docNo() const
{
    return doc_->no();
}

int TF_Cgth::lineCount() const
{
    return doc_->lineCount();
}

bool TF_Cgth::supplierPicked() const
{
    return supplier_.shownIn(tghs);
}

PurchaseReturn TF_Cgth::returnValues() const
{
    PurchaseReturn r;
    r.docNo = docNo();
    r.supplierCode = supplier_.code;
    r.warehouseCode = CurrentComboCode(comCk);
    r.handlerCode = CurrentComboCode(comUser);
    r.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.received = tsfje->value();
    r.accountCode = CurrentComboCode(comYhzh);
    r.note = tnote->text();
    r.receiptNo = receiptNo_;
    r.wholeReceipt = wholeReceipt_;
    return r;
}

ReturnPrintout TF_Cgth::printout() const
{
    return {returnValues(), {tghs->text(), comCk->currentText(), comUser->currentText()}};
}

void TF_Cgth::FormActivate()
{
    // A return taken over from a receipt is kept; otherwise a new one.
    if (receiptNo_.isEmpty() || docNo().isEmpty()) prepareDocument();
    else openLines();
    cxPage->setCurrentIndex(0);
    ApplyAmountDecimals(tsfje);
    // The query tab: documents of the previous month's first day to today;
    // opened from the purchase receipt, the supplier's returns.
    filterWarehouse_.clear();
    filterOperator_.clear();
    queryTab->showForEntryWindow(cxPage, queryKeyword_);
}

void TF_Cgth::prepareDocument()
{
    DocEntry::Preparing preparing(*doc_);
    RzPanelGhs->hide();
    RzPanel_Yhzh->hide();
    RzPanel_Ghs1->hide();
    lFlag->hide();
    receiptNo_.clear();
    wholeReceipt_ = false;
    supplier_ = {DefaultSupplierCode(), DefaultSupplierName()};
    tghs->setText(supplier_.name);
    yfje->setText(QStringLiteral("0"));
    tsfje->setValue(Money());
    tnote->clear();

    // The return left on screen gives up its number with any lines not saved.
    doc_->startNew();
    fillCombos();
    dateCg->setDate(QDate::currentDate());
    openLines();
    setButtons();
    RzPanelGhs->prepare();
}

void TF_Cgth::ensureDocument()
{
    if (!docNo().isEmpty() && HoldsDocNo(docNo())) return;
    prepareDocument();
}

void TF_Cgth::fillCombos()
{
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    RzPanel_Yhzh->fill();
}

void TF_Cgth::openLines()
{
    doc_->openLines();
}

void TF_Cgth::setButtons()
{
    const bool lines = lineCount() > 0;
    doc_->setLinesShown(lines);
    // Supplier and warehouse are fixed while the return has lines.
    comCk->setEnabled(!lines);
    tghs->setEnabled(!lines);
    btnSeleGhs->setVisible(!lines);
}

void TF_Cgth::updateBottomJe()
{
    setButtons();
    lFlag->show();
    const Money due = ReturnDue(docNo());
    yfje->setText(lineCount() > 0 ? FormatAmount(due) : QString());
    tsfje->setValue(due);
}

// --- saving -----------------------------------------------------------------------

bool TF_Cgth::btnOKClick()
{
    const auto ok =
        CheckReturnSave({lineCount(), tghs->text(), supplierPicked(), comUser->currentText(), comCk->currentText()});
    if (!ok) {
        ShowInfo(WithHandlerHint(ok.refusal(), StaffScope::Purchase));
        return false;
    }
    const QString question = MissingStockQuestion(docNo(), CurrentComboCode(comCk));
    if (!question.isEmpty() && !AskYesNo(question)) return false;
    if (!AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！")))
        return false;
    // One transaction: a refusal or failure leaves the return on screen as it was.
    if (const auto posted = PostPurchaseReturn(PostingContext::Current(), returnValues()); !posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    prepareDocument();
    return true;
}

bool TF_Cgth::FormCloseQuery()
{
    // Yes closes only when the return was posted; a refused or declined save
    // keeps the window open with the return.
    return doc_->askOnClose([this] { return btnOKClick(); },
                            [this] {
                                doc_->giveUp();
                                receiptNo_.clear();
                            });
}

void TF_Cgth::FormClose()
{
    doc_->giveUp();
    receiptNo_.clear();
    wholeReceipt_ = false;
    for (Query* q : {RzPanelGhs->list(), Lines(), F_DataModule->Q_GoodsPrin, cxGrid2->query(), cxGrid3->query(),
                     cxGrid4->query(), cxGrid1->query(), cxGrid5->query()})
        q->close();
}

bool TF_Cgth::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        btnDjbz->setVisible(o == tnote);
        btnUser->setVisible(o == comUser);
    }
    return TForm::eventFilter(o, e);
}

// --- lines --------------------------------------------------------------------------

void TF_Cgth::btnAddOldClick()
{
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    if (PickReturnGoods({supplier_.code}, this)) MoveStagingToReturn(PostingContext::Current(), docNo());
    doc_->refresh();
}

void TF_Cgth::btnModiClick()
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Modify;
    r.goodsCode = Lines()->str(QStringLiteral("g_sn"));
    r.supplierCode = supplier_.code;
    r.price = Lines()->money(QStringLiteral("th_dj"));
    r.quantity = Lines()->money(QStringLiteral("th_sl"));
    if (const auto line = EditReturnLine(r, this)) {
        UpdateReturnLine(*id, line->price, line->quantity);
        openLines();
    }
    Lines()->locate(QStringLiteral("id"), *id);
    updateBottomJe();
}

void TF_Cgth::btnDelClick()
{
    const auto id = doc_->currentLineId();
    if (id && AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) {
        DeleteReturnLine(*id);
        openLines();
    }
    updateBottomJe();
}

void TF_Cgth::dateCgChange()
{
    // A return of another day gets that day's number; its lines follow it.
    doc_->renumber(dateCg->date());
}

// --- taking over a receipt ---------------------------------------------------------------

void TF_Cgth::btnZdthClick()
{
    if (lineCount() > 0) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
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
    if (doc_->preparing()) return false;
    if (from.lineId == 0 && lineCount() > 0) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return false;
    }
    ensureDocument();
    // A line of another receipt's supplier starts a new return.
    if (from.lineId != 0 && lineCount() > 0) {
        const QString supplier = QueryScalar(
            QStringLiteral("select d.ghs_sn from kzm_jhsp l join kzm_jhd d on d.j_sn=l.j_sn where l.id=?"), {from.lineId});
        if (supplier != supplier_.code) {
            ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
            return false;
        }
    }
    const auto taken = from.lineId != 0 ? CopyReceiptLineToReturn(PostingContext::Current(), from.lineId, docNo())
                                        : CopyReceiptToReturn(PostingContext::Current(), from.receiptNo, docNo());
    if (!taken) {
        ShowInfo(taken.refusal());
        return false;
    }
    const ReceiptForReturn& h = *taken;
    receiptNo_ = h.receiptNo;
    wholeReceipt_ = from.lineId == 0;
    supplier_ = {h.supplierCode, h.supplierName};
    tghs->setText(h.supplierName);
    if (comCk->count() == 0 || comUser->count() == 0) fillCombos();
    comCk->setCurrentIndex(comCk->findText(h.warehouseName));
    comUser->setCurrentIndex(comUser->findText(h.handlerName));
    tnote->setText(h.note);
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
    return {tghs->text().trimmed(), SupplierAccountsRequest::Tab::Documents,
            [this](const QString& receiptNo) { return takeReceipt({receiptNo, 0}); }};
}

void TF_Cgth::showSupplierPanel()
{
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

void TF_Cgth::showBalance()
{
    RzPanel_Ghs1->showFor(supplier_.code);
}

void TF_Cgth::btnGhsModiClick()
{
    RzPanelGhs->modifyPartner();
}

// --- printing ---------------------------------------------------------------------------

void TF_Cgth::printDj()
{
    doc_->print([this](Report& r) { LoadReturnReport(r, printout(), ReturnDue(docNo())); }, 1);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Cgth::previewDj()
{
    doc_->preview([this](Report& r) { LoadReturnReport(r, printout(), ReturnDue(docNo())); });
    F_DataModule->Q_GoodsPrin->close();
}

// --- query tab ---------------------------------------------------------------------------

void TF_Cgth::btnSearch2Click()
{
    queryTab->runQuery();
}

void TF_Cgth::btnViewClick()
{
    queryTab->viewDocument();
}

void TF_Cgth::showReturn(const QString& no)
{
    // The listed return with its own supplier; the return being entered keeps its own.
    Query h(QStringLiteral("ViewReturn"));
    h.setSql(QStringLiteral("select d.*, s.ghs_name, c.ck_name, u.u_name from kzm_thd d "
                            "left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.gl_djh=? order by d.id limit 1"),
             {no});
    h.open();
    if (h.isEmpty()) return;
    ReturnPrintout p;
    p.names = {h.str(QStringLiteral("ghs_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
    PurchaseReturn& r = p.values;
    r.docNo = no;
    r.supplierCode = h.str(QStringLiteral("ghs_sn"));
    r.date = h.str(QStringLiteral("th_thrq"));
    r.note = h.str(QStringLiteral("th_note"));
    // A posted return prints its amounts as stored: negative, "负…".
    r.received = h.money(QStringLiteral("th_sfje"));
    Report rep;
    LoadReturnReport(rep, p, h.money(QStringLiteral("th_yfje")));
    rep.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Cgth::run(const SupplierReturnsRequest& request)
{
    queryKeyword_ = request.keyword;
    exec();
    queryKeyword_.reset();
}

void TF_Cgth::printList()
{
    queryTab->printList();
}

void TF_Cgth::btnSearchClick()
{
    const auto search = AskPurchaseDocSearch(this);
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
