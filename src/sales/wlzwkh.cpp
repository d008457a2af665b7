#include "sales/wlzwkh.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "inventory/documentpreview.h"
#include "masterdata/accountspage.h"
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

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_WlzwKh> F_WlzwKh;

namespace {

constexpr int kReceiptsPage = 3;
const masterdata::AccountsWindowSettings kCustomerWindow{.documentsCaption = QStringLiteral("客户所有单据"),
                                                        .payCaption = QStringLiteral("收款"),
                                                        .outKind = QStringLiteral("XS"),
                                                        .backKind = QStringLiteral("XT"),
                                                        .returnBeforePrint = false,
                                                        .pagesFollowPeriod = false,
                                                        .searchOnReturn = true};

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

TF_WlzwKh::TF_WlzwKh(QWidget* parent)
    : PartnerAccountsWindow(QStringLiteral("F_WlzwKh"), QStringLiteral("往来账务(客户)"), kCustomerWindow, parent)
{
    cxTab1 = buildTab1();
    addPages(MakeWlzwKhPages);
}

QWidget* TF_WlzwKh::buildTab1()
{
    using namespace masterdata;
    const PartnerDocumentsNames names{
        .side = PartnerSide::Customer,
        .box = QStringLiteral("tKhName1"),
        .from = QStringLiteral("tdate11"),
        .to = QStringLiteral("tdate12"),
        .menu = QStringLiteral("btnMenu1"),
        .picker = QStringLiteral("btnKhSele1"),
        .search = QStringLiteral("btnSearch1"),
        .boxCaption = QStringLiteral("客户名称："),
        .panel = QStringLiteral("RzPanel_Kh"),
        .panelOk = QStringLiteral("btnOK2"),
        .panelModi = QStringLiteral("btnModi2"),
        .panelExit = QStringLiteral("btnExit2"),
        .panelGrid = QStringLiteral("cxGridKhView"),
        .allBox = QStringLiteral("chkKhAll"),
        .allCaption = QStringLiteral("查询全部客户"),
        .allText = QStringLiteral("全部客户"),
        .currentBox = QStringLiteral("chkKhCurr"),
        .currentCaption = QStringLiteral("查询当前列表中的客户"),
        .currentText = QStringLiteral("当前客户"),
        .sortType = QStringLiteral("rSortType"),
        .sortDate = QStringLiteral("rSortDate"),
        .typeField = QStringLiteral("fktype"),
    };
    frame_ = PartnerDocumentsTab::Build(
        this, names, [this] { btnSearch1Click(); },
        [this](const QString& code) {
            currentCustomer_ = code;
            btnSearch1Click();
        },
        [this] {
            RzPanel_Kh->hide();
            RzPanel_Kh->filter(QString());
        });
    QWidget* tab = frame_.tab;
    tab->setObjectName(QStringLiteral("cxTab1"));
    tKhName1 = frame_.box;
    tdate11 = frame_.from;
    tdate12 = frame_.to;
    btnMenu1 = frame_.menu;
    btnKhSele1 = frame_.picker;
    btnSearch1 = frame_.search;
    RzPanel_Kh = frame_.panel;
    chkKhAll = frame_.all;
    chkKhCurr = frame_.current;

    buildGrids(tab);

    const QList<QWidget*> tools = makeToolButtons(tab, buildFilterMenu(tab));

    const auto sort = frame_.sortChoice(names, cxGrid11View);
    rSortType = sort.first;
    rSortDate = sort.second;
    frame_.layOut(cxGrid11View, khmsg, detailPage, sort, tools);
    return tab;
}

void TF_WlzwKh::buildGrids(QWidget* tab)
{
    cxGrid11View = documentsGrid_ = new DataGrid(tab, QStringLiteral("cxGrid11View"));
    cxGrid11View->setToolTip(QStringLiteral("往来账务表"));
    DataGrid* g = cxGrid11View;
    g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160).count(QStringLiteral("单据合计："));
    g->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90).count();
    g->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
    g->addColumn(QStringLiteral("fktype"), QStringLiteral("收款类型"), 100);
    // Each document's own figures: what a customer owes as a whole is its
    // ledger's balance (客户账务信息), which register entries move too.
    static const char* const kAmounts[][2] = {
        {"yfje", "单据应收"}, {"sfje", "单据实收"}, {"yhje", "优惠金额"}, {"wfje", "单据欠款"}};
    for (const auto& a : kAmounts)
        g->addColumn(QString::fromLatin1(a[0]), QString::fromUtf8(a[1]), 100)
            .yuan()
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
    PopupMenu_Grid->addAction(QStringLiteral("我方收款(&V)"), this, [this] { Guarded([this] { btn_FuKuanClick(); }); });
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
    cxGrid12View = linesGrid_ = new DataGrid(detailPage, QStringLiteral("cxGrid12View"));
    DataGrid* d = cxGrid12View;
    d->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("品种合计："));
    d->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    d->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    d->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 90).money();
    d->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 90).money();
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

Query* TF_WlzwKh::documentGoods() const
{
    return cxGrid12View->query();
}

void TF_WlzwKh::run(const CustomerAccountsRequest& request)
{
    request_ = request;
    exec();
    request_ = {};
}

void TF_WlzwKh::FormActivate()
{
    openOnFirstTab(detailPage);
    const bool payments = request_.tab == CustomerAccountsRequest::Tab::Payments;
    // The first tab on the opener's customer; the receipts page searches it there.
    tKhName1->setText(payments ? QString() : request_.keyword);
    btnSearch1Click();
    if (payments && pages.size() > size_t(kReceiptsPage))
        showPageSearching(kReceiptsPage, &TWlzwKhPage::setCustomerText, request_.keyword);
}

void TF_WlzwKh::btnSearch1Click()
{
    Query* q = documents();
    q->clearFilter();
    const SqlText s = CustomerDocumentsSql(frame_.fromText(),
                                           frame_.toText(),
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
    using View = masterdata::AccountsDocumentsView;
    static_assert(int(DocFilter::All) == int(View::All) && int(DocFilter::Sales) == int(View::OwnKind) &&
                  int(DocFilter::Returns) == int(View::Returns) && int(DocFilter::Owed) == int(View::Owed) &&
                  int(DocFilter::Discounted) == int(View::Discounted));
    showDocumentsView(View(int(f)));
}

void TF_WlzwKh::btn_FuKuanClick()
{
    // The customer of the current document, for that sale or spread; nothing
    // while the list is empty.
    if (!HasRow(cxGrid11View)) return;
    Query* q = documents();
    currentCustomer_ = q->str(QStringLiteral("kh_sn"));
    const QString docNo = q->str(QStringLiteral("djh"));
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
                  .footer = QStringLiteral("单据合计：{{@count}}　单据应收：{{@sum yfje|money}}　单据实收：{{@sum sfje|money}}"
                                           "　优惠金额：{{@sum yhje|money}}　单据欠款：{{@sum wfje|money}}")};
    lr.setVariable(QStringLiteral("bTitle"), lr.title);
    lr.setPeriod(frame_.fromText(),
                 frame_.toText());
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

void RegisterCustomerAccountsOpener()
{
    RegisterOpener<CustomerAccountsRequest>(
        [](QWidget*, const CustomerAccountsRequest& r) { Kept(F_WlzwKh)->run(r); });
}

} // namespace sales
