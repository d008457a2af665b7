#include "sales/wlzwkh.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "inventory/documentpreview.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "sales/engine/wlzwkh_documents.h"
#include "sales/wlzwkh_dele.h"
#include "sales/wlzwkh_sk.h"
#include "sales/xsth.h"
#include "sales/xsth_openers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_WlzwKh> F_WlzwKh;

namespace {

constexpr int kReceiptsPage = 3;
const char* const kAmountFormat = "￥,0.00;-￥,0.00";

struct FilterItem {
    TF_WlzwKh::DocFilter filter;
    const char* menuText;    // the filter menu of the bar
    const char* gridText;    // the sub-menu of the list's menu
};
const FilterItem kFilters[] = {
    {TF_WlzwKh::DocFilter::All, "所有单据(&U)", "所有单据(&U)"},
    {TF_WlzwKh::DocFilter::Sales, "销售单(&V)", "销售单(&V)"},
    {TF_WlzwKh::DocFilter::Returns, "退货单(&W)", "退货单(&W)"},
    {TF_WlzwKh::DocFilter::Owed, "欠款单据查询(&Y)", "欠款单(&Y)"},
    {TF_WlzwKh::DocFilter::Discounted, "优惠单据查询(&Z)", "优惠单(&Z)"},
};

} // namespace

TF_WlzwKh::TF_WlzwKh(QWidget* parent) : TForm(QStringLiteral("F_WlzwKh"), QStringLiteral("往来账务(客户)"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = buildTab1();
    cxPage->addTab(cxTab1, QStringLiteral("客户所有单据"));
    WlzwKhPageHooks hooks;
    hooks.showDocuments = [this](const QDate& from, const QDate& to, const QString& text, const QString& prefix) {
        showDocuments(from, to, text, prefix);
    };
    hooks.showPage = [this](int index) { showPage(index); };
    pages = MakeWlzwKhPages(hooks, cxPage);
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QStringLiteral("cxTab%1").arg(i + 2));
        cxPage->addTab(pages[i], pages[i]->caption());
    }
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) { Guarded([&] { tabChanged(index); }); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(cxPage);
    bindKey(Qt::Key_F2, [this] {
        if (TWlzwKhPage* p = currentPage()) p->search();
        else btnSearch1Click();
    });
    resize(1180, 700);
}

QWidget* TF_WlzwKh::buildTab1()
{
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("cxTab1"));

    tKhName1 = MakeEdit(tab, QStringLiteral("tKhName1"), 32);
    tKhName1->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tKhName1->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tKhName1);
    tdate11 = MakeDateEdit(tab, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(tab, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(tab, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    btnSearch1 = MakeButton(tab, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    buildPicker(tab);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("客户名称："), tab));
    bar->addWidget(FieldWithButton(tKhName1, btnKhSele1));
    AddPeriodFields(bar, tdate11, tdate12, btnMenu1);
    bar->addWidget(btnSearch1);
    bar->addStretch(1);

    buildGrids(tab);

    btn_FuKuan = MakeButton(tab, QStringLiteral("btn_FuKuan"), QStringLiteral("我方收款"), [this] { btn_FuKuanClick(); });
    btn_FuKuan->setVisible(false); // receipts are taken in the receipts register
    btn_ChaKan = MakeButton(tab, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Dele = MakeButton(tab, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
    btn_Prin = MakeButton(tab, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Zdth = MakeButton(tab, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), [this] { btn_ZdthClick(); });
    PopupMenu_Filter = buildFilterMenu(tab);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    btn_GuoLv = MenuButton(tab, QStringLiteral("btn_GuoLv"), QStringLiteral("数据过滤"), PopupMenu_Filter);
    btn_Export = MakeButton(tab, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = MakeButton(tab, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    rSortType = new QRadioButton(QStringLiteral("按类型排序"), tab);
    rSortType->setObjectName(QStringLiteral("rSortType"));
    rSortDate = new QRadioButton(QStringLiteral("按日期排序"), tab);
    rSortDate->setObjectName(QStringLiteral("rSortDate"));
    rSortDate->setChecked(true);
    const auto sortBy = [this](const QString& field, Qt::SortOrder order) {
        for (int c = 0; c < cxGrid11View->columnCount(); ++c)
            if (cxGrid11View->columnAt(c).field() == field) cxGrid11View->sortByColumn(c, order);
    };
    connect(rSortType, &QRadioButton::toggled, this, [sortBy](bool on) {
        if (on) sortBy(QStringLiteral("fktype"), Qt::AscendingOrder);
    });
    connect(rSortDate, &QRadioButton::toggled, this, [sortBy](bool on) {
        if (on) sortBy(QStringLiteral("rq"), Qt::DescendingOrder);
    });

    auto* buttons = new QWidget(tab);
    buttons->setObjectName(QStringLiteral("RzPanel1_Btns"));
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(rSortType);
    bl->addWidget(rSortDate);
    bl->addStretch(1);
    for (QWidget* b : std::initializer_list<QWidget*>{btn_FuKuan, btn_ChaKan, btn_Dele, btn_Prin, btn_Zdth, btn_GuoLv,
                                                     btn_Export, btn_Exit})
        bl->addWidget(b);

    auto* split = new QSplitter(Qt::Vertical, tab);
    split->addWidget(cxGrid11View);
    auto* lower = new QWidget(tab);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(khmsg);
    ll->addWidget(detailPage, 1);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* l = new QVBoxLayout(tab);
    l->addLayout(bar);
    l->addWidget(RzPanel_Kh, 1);
    l->addWidget(split, 1);
    l->addWidget(buttons);
    RzPanel_Kh->setCovered(split);
    return tab;
}

void TF_WlzwKh::buildPicker(QWidget* tab)
{
    using namespace masterdata;
    RzPanel_Kh = new PartnerPanel(this, {.side = PartnerSide::Customer}, tab);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    RzPanel_Kh->btnOK->setObjectName(QStringLiteral("btnOK2"));
    RzPanel_Kh->btnModi->setObjectName(QStringLiteral("btnModi2"));
    RzPanel_Kh->btnExit->setObjectName(QStringLiteral("btnExit2"));
    RzPanel_Kh->gridAll->setObjectName(QStringLiteral("cxGridKhView"));
    RzPanel_Kh->gridAll->clearColumns();
    PartnerListColumns(RzPanel_Kh->gridAll, PartnerSide::Customer, true);
    RzPanel_Kh->onChosen = [this](const QString& code, const QString& name) {
        tKhName1->setText(name);
        currentCustomer_ = code;
        btnSearch1Click();
    };
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), RzPanel_Kh);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    chkKhCurr = new QCheckBox(QStringLiteral("查询当前列表中的客户"), RzPanel_Kh);
    chkKhCurr->setObjectName(QStringLiteral("chkKhCurr"));
    const auto takeAll = [this](QCheckBox* box, const QString& text) {
        connect(box, &QCheckBox::clicked, this, [this, text](bool on) {
            if (!on) return;
            Guarded([&] {
                tKhName1->setText(text);
                RzPanel_Kh->hide();
                RzPanel_Kh->filter(QString());
            });
        });
    };
    takeAll(chkKhAll, QStringLiteral("全部客户"));
    takeAll(chkKhCurr, QStringLiteral("当前客户"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkKhAll);
    checks->addWidget(chkKhCurr);
    checks->addStretch(1);
    if (auto* pl = qobject_cast<QVBoxLayout*>(RzPanel_Kh->layout())) pl->addLayout(checks);

    btnKhSele1 = PickerButton(tab, QStringLiteral("btnKhSele1"), [this] {
        chkKhAll->setChecked(false);
        chkKhCurr->setChecked(false);
        RzPanel_Kh->showAll();
    });
    // Typing in the box shows the picker on the customers whose name or short code holds the text.
    connect(tKhName1, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guarded([&] {
            chkKhAll->setChecked(false);
            chkKhCurr->setChecked(false);
            RzPanel_Kh->filter(text.trimmed());
            RzPanel_Kh->showPanel();
        });
    });
    connect(tKhName1, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch1Click(); }); });
}

void TF_WlzwKh::buildGrids(QWidget* tab)
{
    cxGrid11View = new DataGrid(tab, QStringLiteral("cxGrid11View"));
    cxGrid11View->setToolTip(QStringLiteral("往来账务表"));
    DataGrid* g = cxGrid11View;
    g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160).count(QStringLiteral("单据合计："));
    g->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90).count();
    g->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
    g->addColumn(QStringLiteral("fktype"), QStringLiteral("付款类型"), 100);
    static const char* const kAmounts[][2] = {
        {"yfje", "应收金额"}, {"sfje", "实收金额"}, {"yhje", "优惠金额"}, {"wfje", "欠款金额"}};
    for (const auto& a : kAmounts)
        g->addColumn(QString::fromLatin1(a[0]), QString::fromUtf8(a[1]), 100)
            .money()
            .format(QString::fromUtf8(kAmountFormat))
            .sum()
            .redFooter();
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    g->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_KhDj")));
    connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjDetailList(); }); });
    connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });

    PopupMenu_Grid = new QMenu(g);
    PopupMenu_Grid->setObjectName(QStringLiteral("PopupMenu_Grid"));
    QAction* receipt = PopupMenu_Grid->addAction(QStringLiteral("我方收款(&V)"));
    receipt->setVisible(false);
    PopupMenu_Grid->addAction(QStringLiteral("整单退货(&W)"), this, [this] { Guarded([this] { btn_ZdthClick(); }); });
    PopupMenu_Grid->addAction(QStringLiteral("删除单据(&X)"), this, [this] { Guarded([this] { btn_DeleClick(); }); });
    PopupMenu_Grid->addAction(QStringLiteral("查看单据(&Y)"), this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    QMenu* sub = PopupMenu_Grid->addMenu(QStringLiteral("单据过滤(&Z)"));
    for (const FilterItem& f : kFilters)
        sub->addAction(QString::fromUtf8(f.gridText), this, [this, f] { Guarded([&] { applyFilter(f.filter); }); });
    sub->addAction(QStringLiteral("收款单(&X)"))->setVisible(false);
    PopupMenu_Grid->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { Guarded([this] { btn_ExportClick(); }); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
        PopupMenu_Grid->popup(g->mapToGlobal(p));
    });

    khmsg = MakeLabel(tab, {}, QStringLiteral("khmsg"));
    SetRole(khmsg, QStringLiteral("strong"));
    detailPage = new QTabWidget(tab);
    detailPage->setObjectName(QStringLiteral("detailPage"));
    cxGrid12View = new DataGrid(detailPage, QStringLiteral("cxGrid12View"));
    DataGrid* d = cxGrid12View;
    d->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("品种合计："));
    d->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    d->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    d->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 90).money();
    d->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    d->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 100).money().sum();
    d->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 110);
    d->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
    d->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_KhDjList")));
    detailPage->addTab(d, QStringLiteral("单据的商品信息"));
    auto* receipts = new QWidget(detailPage);
    detailPage->addTab(receipts, QStringLiteral("单据的收款信息"));
    detailPage->setTabVisible(1, false);
}

QMenu* TF_WlzwKh::buildFilterMenu(QWidget* parent)
{
    auto* m = new QMenu(parent);
    for (const FilterItem& f : kFilters)
        m->addAction(QString::fromUtf8(f.menuText), this, [this, f] { Guarded([&] { applyFilter(f.filter); }); });
    m->addAction(QStringLiteral("收款单(&X)"))->setVisible(false); // the list holds no receipts
    return m;
}

Query* TF_WlzwKh::documents() const
{
    return cxGrid11View->query();
}

Query* TF_WlzwKh::documentGoods() const
{
    return cxGrid12View->query();
}

TWlzwKhPage* TF_WlzwKh::currentPage() const
{
    const int i = cxPage->currentIndex();
    return i >= 1 && size_t(i) <= pages.size() ? pages[size_t(i - 1)] : nullptr;
}

void TF_WlzwKh::run(const CustomerAccountsRequest& request)
{
    request_ = request;
    exec();
    request_ = {};
}

void TF_WlzwKh::thisMonth()
{
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
}

void TF_WlzwKh::FormActivate()
{
    activating_ = true;
    thisMonth();
    cxPage->setCurrentIndex(0);
    detailPage->setCurrentIndex(0);
    RzPanel_Kh->hide();
    RzPanel_Kh->prepare();
    activating_ = false;
    const bool payments = request_.tab == CustomerAccountsRequest::Tab::Payments;
    // The first tab on the opener's customer; the receipts page searches it there.
    tKhName1->setText(payments ? QString() : request_.keyword);
    btnSearch1Click();
    if (payments && pages.size() > size_t(kReceiptsPage)) {
        showPage(kReceiptsPage);
        pages[size_t(kReceiptsPage)]->setCustomerText(request_.keyword);
        pages[size_t(kReceiptsPage)]->search();
    }
}

void TF_WlzwKh::tabChanged(int)
{
    if (activating_) return;
    if (TWlzwKhPage* p = currentPage()) {
        p->enter();
        return;
    }
    thisMonth();
    btnSearch1Click();
}

bool TF_WlzwKh::FormKeyDown(QKeyEvent* e)
{
    if (TWlzwKhPage* p = currentPage(); p && p->handleKey(e->key())) return true;
    return TForm::FormKeyDown(e);
}

void TF_WlzwKh::FormClose()
{
    documentGoods()->close();
    documents()->close();
    RzPanel_Kh->hide();
}

void TF_WlzwKh::btnSearch1Click()
{
    Query* q = documents();
    q->clearFilter();
    const SqlText s = CustomerDocumentsSql(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                                           tdate12->date().toString(QStringLiteral("yyyy-MM-dd")),
                                           SanitizeText(tKhName1->text().trimmed()));
    OpenQuery(q, s.sql, s.params);
    setDjDetailList();
    RzPanel_Kh->hide();
}

void TF_WlzwKh::setDjDetailList()
{
    Query* q = documents();
    Query* goods = documentGoods();
    if (!HasRow(cxGrid11View)) {
        goods->close();
        khmsg->clear();
        return;
    }
    const QString no = q->str(QStringLiteral("djh"));
    currentCustomer_ = q->str(QStringLiteral("kh_sn"));
    const bool sale = no.startsWith(QLatin1String("XS"));
    khmsg->setText(no + QLatin1Char(' ') + q->str(QStringLiteral("kh_name")) +
                   (sale ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库：")) + q->str(QStringLiteral("ck_name")));
    const SqlText s = CustomerDocumentGoodsSql(no);
    OpenQuery(goods, s.sql, s.params);
}

void TF_WlzwKh::applyFilter(DocFilter f)
{
    Query* q = documents();
    if (!q->active()) return;
    const int djh = q->fieldIndex(QStringLiteral("djh"));
    const int wfje = q->fieldIndex(QStringLiteral("wfje"));
    const int yhje = q->fieldIndex(QStringLiteral("yhje"));
    const auto nonZero = [](const QVariant& v) { return Money::fromVariant(v) != Money(); };
    switch (f) {
    case DocFilter::All:
        q->clearFilter();
        break;
    case DocFilter::Sales:
    case DocFilter::Returns: {
        const QString kind = f == DocFilter::Sales ? QStringLiteral("XS") : QStringLiteral("XT");
        q->setFilter([djh, kind](const Query& r, int row) { return r.rawValue(row, djh).toString().contains(kind); });
        break;
    }
    case DocFilter::Owed:
        q->setFilter([wfje, nonZero](const Query& r, int row) { return nonZero(r.rawValue(row, wfje)); });
        break;
    case DocFilter::Discounted:
        q->setFilter([yhje, nonZero](const Query& r, int row) { return nonZero(r.rawValue(row, yhje)); });
        break;
    }
    setDjDetailList();
}

void TF_WlzwKh::btn_FuKuanClick()
{
    // The customer of the current document, for that sale or spread.
    QString docNo;
    if (HasRow(cxGrid11View)) {
        Query* q = documents();
        currentCustomer_ = q->str(QStringLiteral("kh_sn"));
        docNo = q->str(QStringLiteral("djh"));
    }
    if (currentCustomer_.isEmpty()) return;
    if (RunCustomerReceipt(currentCustomer_, docNo)) btnSearch1Click();
}

void TF_WlzwKh::btn_ChaKanClick()
{
    if (!HasRow(cxGrid11View)) return;
    Query* q = documents();
    currentCustomer_ = q->str(QStringLiteral("kh_sn"));
    inventory::PreviewDocument(q->str(QStringLiteral("djh")), this);
}

void TF_WlzwKh::btn_DeleClick()
{
    if (!HasRow(cxGrid11View)) return;
    Query* q = documents();
    currentCustomer_ = q->str(QStringLiteral("kh_sn"));
    const CustomerDocumentToDelete doc{q->str(QStringLiteral("djh")), q->str(QStringLiteral("kh_name")),
                                       q->money(QStringLiteral("yfje")), q->money(QStringLiteral("sfje"))};
    if (Kept(F_Wlzwkh_Dele)->run(doc)) btnSearch1Click();
}

void TF_WlzwKh::btn_PrinClick()
{
    if (!HasRow(cxGrid11View)) return;
    const QString who = tKhName1->text().trimmed();
    ListReport lr{.title = (who.isEmpty() ? QStringLiteral("所有客户") : who) + QStringLiteral("往来账务"),
                  .columns = GridReportColumns(cxGrid11View),
                  .footer = QStringLiteral("单据合计：{{@count}}　应收金额：{{@sum yfje|money}}　实收金额：{{@sum sfje|money}}"
                                           "　优惠金额：{{@sum yhje|money}}　欠款金额：{{@sum wfje|money}}")};
    lr.setVariable(QStringLiteral("bTitle"), lr.title);
    lr.setPeriod(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                 tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
    lr.preview(documents(), this);
}

void TF_WlzwKh::btn_ZdthClick()
{
    if (!HasRow(cxGrid11View)) return;
    Query* q = documents();
    const ReturnFromSale sale{q->str(QStringLiteral("djh")), 0};
    if (request_.fromReturnWindow()) {
        // Opened from the return window: the sale goes there and this window gives way to it.
        if (request_.takeWholeReturn(sale.saleNo)) closeWithoutAsking();
        return;
    }
    TF_Xsth* w = Kept(F_Xsth);
    if (!w->takeSale(sale)) return;
    w->exec();
    btnSearch1Click();
}

void TF_WlzwKh::btn_ExportClick()
{
    ExportGridWithDialog(cxGrid11View, this);
}

void TF_WlzwKh::showDocuments(const QDate& from, const QDate& to, const QString& customerText, const QString& kindPrefix)
{
    activating_ = true;
    cxPage->setCurrentIndex(0);
    activating_ = false;
    tdate11->setDate(from);
    tdate12->setDate(to);
    tKhName1->setText(customerText);
    btnSearch1Click();
    if (kindPrefix == QLatin1String("XS")) applyFilter(DocFilter::Sales);
    else if (kindPrefix == QLatin1String("XT")) applyFilter(DocFilter::Returns);
}

void TF_WlzwKh::showPage(int index)
{
    if (index >= 0 && size_t(index) < pages.size()) cxPage->setCurrentIndex(index + 1);
}

void RegisterCustomerAccountsOpener()
{
    RegisterOpener<CustomerAccountsRequest>(
        [](QWidget*, const CustomerAccountsRequest& r) { Kept(F_WlzwKh)->run(r); });
}

} // namespace sales
