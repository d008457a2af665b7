/*
 * Builds and runs the part of a partner accounts window that customers and suppliers share: the
 * list of posted documents, the lines of the focused one, the menus and the tool buttons. Whatever
 * differs between the two sides is read from a table filled once per side, so the code itself
 * seldom asks which side it serves. A search loads the documents' query; a change of row, or a
 * filter over the loaded rows, then has the lines read again through `setDjDetailList`. Searching,
 * settling, viewing, printing and returning are left to the derived window. `buildDocumentsTab`
 * has to run before the other methods, which use the grids and tab parts it creates.
 */
#include "masterdata/accountswindow.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/deletionreason.h"
#include "masterdata/partnerpanel.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// The order inside each `n(...)` pair is the only thing that tells the sides apart: swapping two
// texts still compiles and puts the supplier's name, field or query into the customers' window.
// Plain flags such as `countDates` are derived from `customers` instead.
AccountsSide MakeSide(PartnerSide side)
{
    const bool customers = IsCustomer(side);
    const BySide n{side}; // each name as the customers' window has it, then the suppliers'
    AccountsSide s;
    s.instanceName = n("F_WlzwKh", "F_WlzwGhs");
    s.caption = n("往来账务(客户)", "往来账务(供货商)");
    // The suppliers' documents stay as they were when the clerk comes back to them.
    s.settings = {.documentsCaption = n("客户所有单据", "供货商所有单据"),
                  .payCaption = n("收款", "付款"),
                  .outKind = n("XS", "CJ"),
                  .backKind = n("XT", "CT"),
                  .returnBeforePrint = !customers,
                  .pagesFollowPeriod = !customers,
                  .searchOnReturn = customers};
    // Designated initializers must follow the order in which the members are declared, so a new
    // name goes to the same place here as in its struct.
    s.names = {.side = side,
               .box = n("tKhName1", "tGhsName"),
               .from = n("tdate11", "tdate1"),
               .to = n("tdate12", "tdate2"),
               .menu = n("btnMenu1", "btnMenu"),
               .picker = n("btnKhSele1", "btnGhsSele"),
               .search = n("btnSearch1", "btnSearch2"),
               .boxCaption = n("客户名称：", "供货商名称："),
               .periodCaption = n("查询日期：", "往来时间："),
               .panel = n("RzPanel_Kh", "RzPanel_Ghs"),
               .panelOk = n("btnOK2", "btnGhs2OK"),
               .panelModi = n("btnModi2", "btnGhsModi"),
               .panelExit = n("btnExit2", "btnGhs2Exit"),
               .panelGrid = n("cxGridKhView", ""),
               .allBox = n("chkKhAll", "chkGhsAll"),
               .allCaption = n("查询全部客户", "查询全部供货商"),
               .allText = n("全部客户", "全部供货商"),
               .currentBox = n("chkKhCurr", "chkGhsCurr"),
               .currentCaption = n("查询当前列表中的客户", "查询当前列表中的供货商"),
               .currentText = n("当前客户", "当前列表供货商"),
               .sortType = n("rSortType", "rSortLx"),
               .sortDate = n("rSortDate", "rSortRq"),
               .typeField = n("fktype", "zflx")};
    // Takes the place of the null texts of the `OwnKind` entry in `kFilters`, in the bar's menu
    // and in the list's alike.
    s.ownKindFilter = n("销售单(&V)", "进货单(&V)");
    s.hiddenReceiptsFilter = customers;
    s.documentsGrid = n("cxGrid11View", "cxGrid1View");
    s.documentsQuery = n("Q_KhDj", "Q_GhsDJ");
    s.partnerField = n("kh_name", "ghs_name");
    s.partnerCaption = n("客户名称", "供货商名称");
    s.typeCaption = n("收款类型", "支付类型");
    s.typeWidth = customers ? 100 : 90;
    s.countDates = customers;
    // Each document's own figures: what the partner owes or is owed as a
    // whole is its ledger's balance (客户账务信息, 供货商账务), which register
    // entries move too.
    s.amounts = {{QStringLiteral("yfje"), n("单据应收", "单据应付")},
                 {QStringLiteral("sfje"), n("单据实收", "单据实付")},
                 {n("yhje", "wfje"), n("优惠金额", "单据欠款")},
                 {n("wfje", "yhje"), n("单据欠款", "优惠金额")}};
    s.partnerCodeField = n("kh_sn", "ghs_sn");
    s.gridMenu = n("PopupMenu_Grid", "barPopupMenu");
    s.payAction = n("我方收款(&V)", "我方付款(&V)");
    s.captionLabel = n("khmsg", "Label4");
    s.linesTabs = n("detailPage", "cxPage2");
    s.linesGrid = n("cxGrid12View", "cxGrid11");
    s.linesQuery = n("Q_KhDjList", "Q_GoodsList");
    s.linesPage = n("", "cxTab21");
    s.countGoodsNames = !customers;
    s.receiptsPage = customers;
    s.specCaption = n("商品规格", "产品规格");
    s.lastField = n("t_ph", "t_scrq");
    s.lastCaption = n("订单号", "生产日期");
    s.lastWidth = customers ? 100 : 90;
    // The notes run in opposite directions on the two sides: deleting a sale puts goods back into
    // stock while deleting a purchase takes them out, and for returns it is the other way round.
    s.deletion = {.formName = n("F_Wlzwkh_Dele", "F_WlzwGhs_Dele"),
                  .partnerCaption = n("客户名称：", "供货商名称："),
                  .dueCaption = n("应收金额：", "应付金额："),
                  .paidCaption = n("实收金额：", "实付金额："),
                  .ownTitle = n("即将删除零售销售单：", "即将删除采购进货单："),
                  .ownNote = n("(说明：删除该单后，库存将增加，原销售业务将撤销！)", "(说明：删除该单后，库存将减少，原进货操作将撤销！)"),
                  .returnTitle = n("即将删除销售退货单：", "即将删除采购退货单："),
                  .returnNote = n("(说明：删除该单后库存将减少，原退货业务将撤销！)", "(说明：删除该单后库存将增加，原退货操作将撤销！)")};
    return s;
}

// The filters of the first tab: the bar's text and the list menu's.
struct FilterItem {
    AccountsDocumentsView view;
    const char* menuText;
    const char* gridText; // nullptr: the side's own kind
};
// The order of the entries is the order of the menu items. `filterMenu` turns each entry into one
// action, so a new view needs an entry here and a case in `applyFilter`.
const FilterItem kFilters[] = {
    {AccountsDocumentsView::All, "所有单据(&U)", "所有单据(&U)"},
    {AccountsDocumentsView::OwnKind, nullptr, nullptr},
    {AccountsDocumentsView::Returns, "退货单(&W)", "退货单(&W)"},
    {AccountsDocumentsView::Owed, "欠款单据查询(&Y)", "欠款单(&Y)"},
    {AccountsDocumentsView::Discounted, "优惠单据查询(&Z)", "优惠单(&Z)"},
};

} // namespace

// Both tables are built on the first call, whichever side is asked for, and live until the program
// ends. That lifetime lets each window keep plain references into them; returning a temporary here
// would leave `side_` and `settings_` dangling.
const AccountsSide& AccountsSideOf(PartnerSide side)
{
    static const AccountsSide customers = MakeSide(PartnerSide::Customer);
    static const AccountsSide suppliers = MakeSide(PartnerSide::Supplier);
    return side == PartnerSide::Customer ? customers : suppliers;
}

// `settings_` refers to a member of `side_`, so `side_` has to stay declared first in the class.
// Only `cxPage` is created here; the grids, labels and buttons remain null until the derived
// constructor calls `buildDocumentsTab`.
PartnerAccountsFrame::PartnerAccountsFrame(PartnerSide side, QWidget* parent)
    : TForm(AccountsSideOf(side).instanceName, AccountsSideOf(side).caption, parent),
      side_(AccountsSideOf(side)),
      settings_(side_.settings)
{
    cxPage = AccountsWindowTabs(this);
}

// The steps depend on each other: `Build` yields the tab that parents the grids, the sort choice
// needs the documents' grid, and `layOut` needs all of them. The callbacks reach the virtual
// `searchDocuments` only when the user acts.
void PartnerAccountsFrame::buildDocumentsTab(std::function<void()> tookAll)
{
    // The partner's code is stored before the search, so that the derived window's
    // `searchDocuments` already finds the new partner in `currentPartner_`.
    const auto chosen = [this](const QString& code) {
        currentPartner_ = code;
        searchDocuments();
    };
    frame_ = PartnerDocumentsTab::Build(this, side_.names, [this] { searchDocuments(); }, chosen, std::move(tookAll));
    cxTab1 = frame_.tab;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    buildGrids();
    const QList<QWidget*> tools = makeToolButtons(cxTab1, filterMenu(cxTab1, false));
    const auto sort = frame_.sortChoice(side_.names, documentsGrid_);
    sortByType_ = sort.first;
    sortByDate_ = sort.second;
    frame_.layOut(documentsGrid_, captionLabel_, linesTabs_, sort, tools);
}

// More than a getter: it also moves `currentPartner_` to the focused row's partner, so a command
// that starts here acts for that partner and not for one picked earlier. With an empty list it
// returns null and leaves `currentPartner_` as it was; callers must test the result.
Query* PartnerAccountsFrame::focusedDocument()
{
    if (!HasRow(documentsGrid_)) return nullptr;
    Query* q = documents();
    currentPartner_ = q->str(side_.partnerCodeField);
    return q;
}

// Creates the documents' grid with its context menu and, below it, the caption and the tabs with
// the lines' grid. It needs `cxTab1` as parent and runs once, from `buildDocumentsTab`.
void PartnerAccountsFrame::buildGrids()
{
    QWidget* tab = cxTab1;
    DataGrid* g = documentsGrid_ = new DataGrid(tab, side_.documentsGrid);
    g->setToolTip(QStringLiteral("往来账务表"));
    g->addColumn(side_.partnerField, side_.partnerCaption, 160).count(QStringLiteral("单据合计："));
    GridColumn& date = g->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90);
    if (side_.countDates) date.count();
    g->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130);
    g->addColumn(side_.names.typeField, side_.typeCaption, side_.typeWidth);
    // The columns appear in the order of the side's list, each with a sum in the footer. Customers
    // get yfje, sfje, yhje, wfje; suppliers get yfje, sfje, wfje, yhje.
    for (const auto& [field, caption] : side_.amounts) g->addColumn(field, caption, 100).money().sum().redFooter();
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    g->setQuery(F_DataModule->ownQuery(this, side_.documentsQuery));
    // Keeps the lines below in step with the focused document, whether the row changes by mouse or
    // by keyboard.
    connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjDetailList(); }); });
    connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });

    gridMenu_ = new QMenu(g);
    gridMenu_->setObjectName(side_.gridMenu);
    payAction_ = gridMenu_->addAction(side_.payAction, this, [this] { Guarded([this] { btn_FuKuanClick(); }); });
    returnAction_ =
        gridMenu_->addAction(QStringLiteral("整单退货(&W)"), this, [this] { Guarded([this] { btn_ZdthClick(); }); });
    gridMenu_->addAction(QStringLiteral("删除单据(&X)"), this, [this] { Guarded([this] { btn_DeleClick(); }); });
    gridMenu_->addAction(QStringLiteral("查看单据(&Y)"), this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    // A second menu of the same views, built apart from the tool bar's because its texts are
    // shorter; both end in `applyFilter`.
    QMenu* sub = filterMenu(gridMenu_, true);
    sub->setTitle(QStringLiteral("单据过滤(&Z)"));
    gridMenu_->addMenu(sub);
    gridMenu_->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { Guarded([this] { btn_ExportClick(); }); });
    // Without this policy Qt would not emit `customContextMenuRequested`. The signal's point is in
    // the grid's own coordinates, hence the mapping to the screen before the popup.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { gridMenu_->popup(g->mapToGlobal(p)); });

    captionLabel_ = MakeLabel(tab, {}, side_.captionLabel);
    SetRole(captionLabel_, QStringLiteral("strong"));
    linesTabs_ = new QTabWidget(tab);
    linesTabs_->setObjectName(side_.linesTabs);
    DataGrid* d = linesGrid_ = new DataGrid(linesTabs_, side_.linesGrid);
    d->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("品种合计："));
    GridColumn& name = d->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    if (side_.countGoodsNames) name.count();
    d->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    d->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 90).money();
    d->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 90).money();
    d->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    d->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 100).money().sum();
    d->addColumn(QStringLiteral("gg_name"), side_.specCaption, 110);
    d->addColumn(side_.lastField, side_.lastCaption, side_.lastWidth);
    d->setQuery(F_DataModule->ownQuery(this, side_.linesQuery));
    // The grid itself serves as the tab page unless the side names a page. Suppliers do
    // ("cxTab21"), so their grid is wrapped in a widget of that name with no margins.
    QWidget* page = d;
    if (!side_.linesPage.isEmpty()) {
        page = new QWidget(linesTabs_);
        page->setObjectName(side_.linesPage);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(d);
    }
    linesTabs_->addTab(page, QStringLiteral("单据的商品信息"));
    // This page gets index 1 because the goods page was added just before it; the line that hides
    // it relies on that order.
    if (side_.receiptsPage) {
        linesTabs_->addTab(new QWidget(linesTabs_), QStringLiteral("单据的收款信息"));
        linesTabs_->setTabVisible(1, false);
    }
}

// `parent` owns the menu. With `gridTexts` false the entry for owed documents reads "欠款单据查询(&Y)",
// with true "欠款单(&Y)"; an entry without a text of its own takes the side's `ownKindFilter`.
QMenu* PartnerAccountsFrame::filterMenu(QWidget* parent, bool gridTexts)
{
    auto* m = new QMenu(parent);
    for (const FilterItem& f : kFilters) {
        const char* text = gridTexts ? f.gridText : f.menuText;
        const AccountsDocumentsView view = f.view;
        m->addAction(text ? QString::fromUtf8(text) : side_.ownKindFilter, this,
                     [this, view] { Guarded([&] { applyFilter(view); }); });
    }
    // Has no handler and stays invisible, so it can't be chosen.
    if (side_.hiddenReceiptsFilter) m->addAction(QStringLiteral("收款单(&X)"))->setVisible(false);
    return m;
}

// The grid holds the query, and this reads it from there instead of keeping a second pointer. It
// must not be called before `buildGrids`.
Query* PartnerAccountsFrame::documents() const
{
    return documentsGrid_->query();
}

Query* PartnerAccountsFrame::documentLines() const
{
    return linesGrid_->query();
}

// The number, partner and amounts are read from the focused row before the dialog opens. The list
// is searched again only when `run` reports true; otherwise it keeps its rows and position.
void PartnerAccountsFrame::btn_DeleClick()
{
    Query* q = focusedDocument();
    if (!q) return;
    const PartnerDocumentToDelete doc{q->str(QStringLiteral("djh")), q->str(side_.partnerField),
                                      q->money(QStringLiteral("yfje")), q->money(QStringLiteral("sfje"))};
    if (deletionDialog()->run(doc)) searchDocuments();
}

void PartnerAccountsFrame::btn_ExportClick()
{
    ExportGridWithDialog(documentsGrid_, this);
}

QList<QWidget*> PartnerAccountsFrame::makeToolButtons(QWidget* tab, QMenu* filterMenu)
{
    // Money received or paid spread over the partner's open documents (or
    // for the document shown): "收款(F6)" / "付款(F6)", F6 on this tab.
    const auto settle = [this] { Guarded([this] { btn_FuKuanClick(); }); };
    btn_FuKuan = MakeButton(tab, QStringLiteral("btn_FuKuan"), settings_.payCaption, settle);
    // F6 is tied to the first tab, index 0, so that it doesn't start a settlement for the
    // documents' list while another page is in front.
    SetButtonKey(this, btn_FuKuan, Qt::Key_F6, settle, [this] { return cxPage->currentIndex() == 0; });
    btn_ChaKan = MakeButton(tab, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Dele = MakeButton(tab, QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this] { btn_DeleClick(); });
    btn_Zdth = MakeButton(tab, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), [this] { btn_ZdthClick(); });
    btn_Prin = MakeButton(tab, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    PopupMenu_Filter = filterMenu;
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    btn_GuoLv = MenuButton(tab, QStringLiteral("btn_GuoLv"), QStringLiteral("数据过滤"), PopupMenu_Filter);
    btn_Export = MakeButton(tab, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = MakeButton(tab, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    QList<QWidget*> tools{btn_FuKuan, btn_ChaKan, btn_Dele};
    // Suppliers have the return before the print button, customers the reverse. Only the layout
    // order changes; the buttons and their commands are the same.
    if (settings_.returnBeforePrint) tools << btn_Zdth << btn_Prin;
    else tools << btn_Prin << btn_Zdth;
    return tools << btn_GuoLv << btn_Export << btn_Exit;
}

void PartnerAccountsFrame::thisMonth()
{
    frame_.thisMonth();
}

// Switching `cxPage` can fire the tab-change handler. `openOnFirstTab` therefore calls this with
// `activating_` set, or the customers' window would start a search while it is still opening.
void PartnerAccountsFrame::showFirstTab()
{
    cxPage->setCurrentIndex(0);
    linesTabs_->setCurrentIndex(0);
    frame_.panel->hide();
    frame_.panel->prepare();
}

void PartnerAccountsFrame::FormClose()
{
    documentLines()->close();
    documents()->close();
    frame_.panel->hide();
}

// `activating_` covers just the tab switch: otherwise coming back to the first tab would reset the
// period to this month and search, before the caller's dates are in place. The boxes are filled
// next, and a single search follows.
void PartnerAccountsFrame::showDocuments(const QDate& from, const QDate& to, const QString& text,
                                         const QString& kindPrefix)
{
    activating_ = true;
    cxPage->setCurrentIndex(0);
    activating_ = false;
    frame_.from->setDate(from);
    frame_.to->setDate(to);
    frame_.box->setText(text);
    searchDocuments();
    // The kind is filtered after the search because `applyFilter` narrows rows that are already
    // loaded. On the customers' side "XS" leaves the sales and "XT" the returns; a prefix that
    // matches neither leaves the full result.
    if (kindPrefix == settings_.outKind) applyFilter(AccountsDocumentsView::OwnKind);
    else if (kindPrefix == settings_.backKind) applyFilter(AccountsDocumentsView::Returns);
}

// Maps a menu view to a filter on the loaded rows, without a new search. The kind comes from the
// side's settings: `Returns` means "XT" for customers and "CT" for suppliers.
void PartnerAccountsFrame::applyFilter(AccountsDocumentsView view)
{
    Query* q = documents();
    if (!q->active()) return;
    switch (view) {
    case AccountsDocumentsView::All: FilterPartnerDocuments(q, PartnerDocumentsFilter::All); break;
    case AccountsDocumentsView::OwnKind: FilterPartnerDocuments(q, PartnerDocumentsFilter::Kind, settings_.outKind); break;
    case AccountsDocumentsView::Returns: FilterPartnerDocuments(q, PartnerDocumentsFilter::Kind, settings_.backKind); break;
    case AccountsDocumentsView::Owed: FilterPartnerDocuments(q, PartnerDocumentsFilter::Owed); break;
    case AccountsDocumentsView::Discounted: FilterPartnerDocuments(q, PartnerDocumentsFilter::Discounted); break;
    }
    // The filter may have removed the row that was focused, so the lines are read again explicitly
    // and don't wait for the grid to report a change of row.
    setDjDetailList();
}

} // namespace masterdata
