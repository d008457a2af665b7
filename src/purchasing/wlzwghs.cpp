#include "purchasing/wlzwghs.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "masterdata/accountspage.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "purchasing/cgth.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "purchasing/wlzwghs_dele.h"
#include "purchasing/wlzwghs_fukuan.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs> F_WlzwGhs;

namespace {

constexpr int kSupplierPaymentsPage = 3;
// Coming back to the documents leaves them as they were.
const masterdata::AccountsWindowSettings kSupplierWindow{.documentsCaption = QStringLiteral("供货商所有单据"),
                                                        .payCaption = QStringLiteral("付款"),
                                                        .outKind = QStringLiteral("CJ"),
                                                        .backKind = QStringLiteral("CT"),
                                                        .returnBeforePrint = true,
                                                        .pagesFollowPeriod = true,
                                                        .searchOnReturn = false};

struct SupplierFilterItem {
    TF_WlzwGhs::DocFilter filter;
    const char* menuText; // the filter menu of the bar
    const char* gridText; // the sub-menu of the list's menu
};
const SupplierFilterItem kSupplierFilters[] = {
    {TF_WlzwGhs::DocFilter::All, "所有单据(&U)", "所有单据(&U)"},
    {TF_WlzwGhs::DocFilter::Receipts, "进货单(&V)", "进货单(&V)"},
    {TF_WlzwGhs::DocFilter::Returns, "退货单(&W)", "退货单(&W)"},
    {TF_WlzwGhs::DocFilter::Owed, "欠款单据查询(&Y)", "欠款单(&Y)"},
    {TF_WlzwGhs::DocFilter::Discounted, "优惠单据查询(&Z)", "优惠单(&Z)"},
};

} // namespace

TF_WlzwGhs::TF_WlzwGhs(QWidget* parent)
    : PartnerAccountsWindow(QStringLiteral("F_WlzwGhs"), QStringLiteral("往来账务(供货商)"), kSupplierWindow, parent)
{
    cxTab1 = buildTab1();
    addPages(MakeWlzwGhsPages);
}

QWidget* TF_WlzwGhs::buildTab1()
{
    using namespace masterdata;
    const PartnerDocumentsNames names{
        .side = PartnerSide::Supplier,
        .box = QStringLiteral("tGhsName"),
        .from = QStringLiteral("tdate1"),
        .to = QStringLiteral("tdate2"),
        .menu = QStringLiteral("btnMenu"),
        .picker = QStringLiteral("btnGhsSele"),
        .search = QStringLiteral("btnSearch2"),
        .boxCaption = QStringLiteral("供货商名称："),
        .periodCaption = QStringLiteral("往来时间："),
        .panel = QStringLiteral("RzPanel_Ghs"),
        .panelOk = QStringLiteral("btnGhs2OK"),
        .panelModi = QStringLiteral("btnGhsModi"),
        .panelExit = QStringLiteral("btnGhs2Exit"),
        .panelGrid = {},
        .allBox = QStringLiteral("chkGhsAll"),
        .allCaption = QStringLiteral("查询全部供货商"),
        .allText = QStringLiteral("全部供货商"),
        .currentBox = QStringLiteral("chkGhsCurr"),
        .currentCaption = QStringLiteral("查询当前列表中的供货商"),
        .currentText = QStringLiteral("当前列表供货商"),
        .sortType = QStringLiteral("rSortLx"),
        .sortDate = QStringLiteral("rSortRq"),
        .typeField = QStringLiteral("zflx"),
    };
    frame_ = PartnerDocumentsTab::Build(
        this, names, [this] { btnSearch2Click(); },
        [this](const QString& code) {
            currentSupplier_ = code;
            btnSearch2Click();
        },
        [this] { btnSearch2Click(); });
    QWidget* tab = frame_.tab;
    tab->setObjectName(QStringLiteral("cxTab1"));
    tGhsName = frame_.box;
    tdate1 = frame_.from;
    tdate2 = frame_.to;
    btnMenu = frame_.menu;
    btnGhsSele = frame_.picker;
    btnSearch2 = frame_.search;
    RzPanel_Ghs = frame_.panel;
    chkGhsAll = frame_.all;
    chkGhsCurr = frame_.current;

    buildGrids(tab);

    const QList<QWidget*> tools = makeToolButtons(tab, buildFilterMenu(tab, false));

    const auto sort = frame_.sortChoice(names, cxGrid1View);
    rSortLx = sort.first;
    rSortRq = sort.second;
    frame_.layOut(cxGrid1View, Label4, cxPage2, sort, tools);
    return tab;
}

void TF_WlzwGhs::buildGrids(QWidget* tab)
{
    cxGrid1View = documentsGrid_ = new DataGrid(tab, QStringLiteral("cxGrid1View"));
    cxGrid1View->setToolTip(QStringLiteral("往来账务表"));
    DataGrid* g = cxGrid1View;
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160).count(QStringLiteral("单据合计："));
    g->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90);
    g->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
    g->addColumn(QStringLiteral("zflx"), QStringLiteral("支付类型"), 90);
    // Each document's own figures: what the firm owes a supplier as a whole
    // is its ledger's balance (供货商账务), which register entries move too.
    static const char* const kSupplierAmounts[][2] = {
        {"yfje", "单据应付"}, {"sfje", "单据实付"}, {"wfje", "单据欠款"}, {"yhje", "优惠金额"}};
    for (const auto& a : kSupplierAmounts)
        g->addColumn(QString::fromLatin1(a[0]), QString::fromUtf8(a[1]), 100)
            .yuan()
            .sum()
            .redFooter();
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    g->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GhsDJ")));
    connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjDetailList(); }); });
    connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });

    barPopupMenu = new QMenu(g);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    actFuKuan = barPopupMenu->addAction(QStringLiteral("我方付款(&V)"), this, [this] { Guarded([this] { btn_FuKuanClick(); }); });
    actZdth = barPopupMenu->addAction(QStringLiteral("整单退货(&W)"), this, [this] { Guarded([this] { btn_ZdthClick(); }); });
    barPopupMenu->addAction(QStringLiteral("删除单据(&X)"), this, [this] { Guarded([this] { btn_DeleClick(); }); });
    barPopupMenu->addAction(QStringLiteral("查看单据(&Y)"), this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    QMenu* sub = buildFilterMenu(barPopupMenu, true);
    sub->setTitle(QStringLiteral("单据过滤(&Z)"));
    barPopupMenu->addMenu(sub);
    barPopupMenu->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { Guarded([this] { btn_ExportClick(); }); });
    connect(barPopupMenu, &QMenu::aboutToShow, this, [this] {
        actZdth->setEnabled(HasRow(cxGrid1View) && documents()->str(QStringLiteral("djh")).startsWith(QLatin1String("CJ")));
    });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
        barPopupMenu->popup(g->mapToGlobal(p));
    });

    Label4 = MakeLabel(tab, {}, QStringLiteral("Label4"));
    SetRole(Label4, QStringLiteral("strong"));
    cxPage2 = new QTabWidget(tab);
    cxPage2->setObjectName(QStringLiteral("cxPage2"));
    cxGrid11 = linesGrid_ = new DataGrid(cxPage2, QStringLiteral("cxGrid11"));
    DataGrid* d = cxGrid11;
    d->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("品种合计："));
    d->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180).count();
    d->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    d->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 90).money();
    d->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 90).money();
    d->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    d->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 100).money().sum();
    d->addColumn(QStringLiteral("gg_name"), QStringLiteral("产品规格"), 110);
    d->addColumn(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 90);
    d->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsList")));
    auto* goodsTab = new QWidget(cxPage2);
    goodsTab->setObjectName(QStringLiteral("cxTab21"));
    auto* gl = new QVBoxLayout(goodsTab);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(d);
    cxPage2->addTab(goodsTab, QStringLiteral("单据的商品信息"));
}

QMenu* TF_WlzwGhs::buildFilterMenu(QWidget* parent, bool gridTexts)
{
    auto* m = new QMenu(parent);
    for (const SupplierFilterItem& f : kSupplierFilters)
        m->addAction(QString::fromUtf8(gridTexts ? f.gridText : f.menuText), this,
                     [this, f] { Guarded([&] { applyFilter(f.filter); }); });
    return m;
}

Query* TF_WlzwGhs::documentLines() const
{
    return cxGrid11->query();
}

void TF_WlzwGhs::run(const SupplierAccountsRequest& request)
{
    request_ = request;
    exec();
    request_.reset();
}

void TF_WlzwGhs::FormActivate()
{
    openOnFirstTab(cxPage2);
    // The main window keeps the supplier text of the last time; an opener
    // gives its own (the payments page searches it there).
    const bool payments = request_ && request_->tab == SupplierAccountsRequest::Tab::Payments &&
                          pages.size() > size_t(kSupplierPaymentsPage);
    if (request_ && !payments) tGhsName->setText(request_->keyword);
    btnSearch2Click();
    if (payments) showPageSearching(kSupplierPaymentsPage, &TWlzwGhsPage::setSupplierText, request_->keyword);
}

void TF_WlzwGhs::btnSearch2Click()
{
    Label4->clear();
    RzPanel_Ghs->hide();
    Query* q = documents();
    q->clearFilter();
    const SqlText s = SupplierDocumentsSql({tGhsName->text(), frame_.fromText(), frame_.toText()});
    OpenQuery(q, s.sql, s.params);
    setDjDetailList();
}

void TF_WlzwGhs::setDjDetailList()
{
    Label4->clear();
    Query* lines = documentLines();
    if (!HasRow(cxGrid1View)) {
        lines->close();
        return;
    }
    Query* q = documents();
    const QString no = q->str(QStringLiteral("djh"));
    currentSupplier_ = q->str(QStringLiteral("ghs_sn"));
    Label4->setText(SupplierDocumentCaption(no, q->str(QStringLiteral("ghs_name")), q->str(QStringLiteral("ck_name"))));
    const SqlText s = SupplierDocumentLinesSql(no);
    OpenQuery(lines, s.sql, s.params);
}

void TF_WlzwGhs::applyFilter(DocFilter f)
{
    using View = masterdata::AccountsDocumentsView;
    static_assert(int(DocFilter::All) == int(View::All) && int(DocFilter::Receipts) == int(View::OwnKind) &&
                  int(DocFilter::Returns) == int(View::Returns) && int(DocFilter::Owed) == int(View::Owed) &&
                  int(DocFilter::Discounted) == int(View::Discounted));
    showDocumentsView(View(int(f)));
}

void TF_WlzwGhs::btn_ChaKanClick()
{
    if (!HasRow(cxGrid1View)) return;
    Query* q = documents();
    currentSupplier_ = q->str(QStringLiteral("ghs_sn"));
    inventory::PreviewDocument(q->str(QStringLiteral("djh")), this,
                               {q->str(QStringLiteral("ck_name")), q->str(QStringLiteral("rq")),
                                q->str(QStringLiteral("u_name"))});
}

void TF_WlzwGhs::btn_DeleClick()
{
    if (!HasRow(cxGrid1View)) return;
    Query* q = documents();
    currentSupplier_ = q->str(QStringLiteral("ghs_sn"));
    const SupplierDocumentToDelete doc{q->str(QStringLiteral("djh")), q->str(QStringLiteral("ghs_name")),
                                       q->money(QStringLiteral("yfje")), q->money(QStringLiteral("sfje"))};
    if (Kept(F_WlzwGhs_Dele)->run(doc)) btnSearch2Click();
}

void TF_WlzwGhs::btn_PrinClick()
{
    if (!HasRow(cxGrid1View)) return;
    ListReport lr{.title = QStringLiteral("供货商往来账务"),
                  .columns = {{QStringLiteral("rq"), QStringLiteral("日期")},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                              {QStringLiteral("djh"), QStringLiteral("单据号")},
                              {QStringLiteral("zflx"), QStringLiteral("类型")},
                              {QStringLiteral("yfje"), QStringLiteral("单据应付"), QStringLiteral("money")},
                              {QStringLiteral("sfje"), QStringLiteral("单据实付"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("dnote"), QStringLiteral("备注")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                  .footer = QStringLiteral("单据应付合计：{{@sum yfje|money}}　单据实付合计：{{@sum sfje|money}}"
                                           "　单据欠款合计：{{@sum wfje|money}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    lr.setVariable(QStringLiteral("bTitle"), lr.title);
    lr.setPeriod(frame_.fromText(), frame_.toText());
    lr.preview(documents(), this);
}

void TF_WlzwGhs::btn_ZdthClick()
{
    if (!HasRow(cxGrid1View)) return;
    const QString no = documents()->str(QStringLiteral("djh"));
    if (!no.startsWith(QLatin1String("CJ"))) {
        ShowInfo(QStringLiteral("单据") + no + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
        return;
    }
    if (request_ && request_->fromReturnWindow()) {
        // Opened from the return window: the receipt goes there and this window gives way to it.
        if (request_->takeWholeReturn(no)) closeWithoutAsking();
        return;
    }
    // Otherwise the return window shows with it.
    TF_Cgth* w = Kept(F_Cgth);
    if (!w->takeReceipt({no, 0})) return;
    w->exec();
    btnSearch2Click();
}

void TF_WlzwGhs::btn_FuKuanClick()
{
    // The supplier of the current document, for that receipt or spread.
    QString docNo, warehouse;
    if (HasRow(cxGrid1View)) {
        Query* q = documents();
        currentSupplier_ = q->str(QStringLiteral("ghs_sn"));
        docNo = q->str(QStringLiteral("djh"));
        warehouse = q->str(QStringLiteral("ck_sn"));
    }
    if (currentSupplier_.isEmpty()) return;
    if (RunSupplierPayment(currentSupplier_, docNo, warehouse)) btnSearch2Click();
}

void RegisterSupplierAccountsOpener()
{
    RegisterOpener<SupplierAccountsRequest>(
        [](QWidget*, const SupplierAccountsRequest& r) { Kept(F_WlzwGhs)->run(r); });
}

} // namespace purchasing
