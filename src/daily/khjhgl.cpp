/*
 * Shows goods lent to customers on three tabs, as single lines, by customer and by goods, each
 * with an upper list and a lower one that follows its current row. A search goes through runTab:
 * filterOf turns the tab's fields and the shared state into a filter, the upper query is opened
 * with it, and a show method then fills the lower list. The customer code, the settled flag and
 * the held conditions are shared by the tabs. The buttons, customer panel and condition dialog
 * therefore set this state first and run the search afterwards. Printing and preview work on the
 * rows already in the lists.
 */
#include "daily/khjhgl.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/khjhgl_hh.h"
#include "daily/khjhgl_jh.h"
#include "daily/khjhgl_xs.h"
#include "masterdata/partnerpanel.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// Becomes null by itself when the window is destroyed.
QPointer<TF_Khjhgl> F_Khjhgl;

namespace {

// The columns of a list of lent lines, the customer first or not.
void LentLineColumns(DataGrid* g, bool customerFirst)
{
    // The record count hangs on whichever column comes first, so the two layouts attach it to
    // different fields: kh_name here, gl_djh in the other branch.
    if (customerFirst) {
        g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 110).count(QStringLiteral("记录数："));
        g->addColumn(QStringLiteral("jh_rq"), QStringLiteral("借出日期"), 85);
        g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125);
    } else {
        g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
        g->addColumn(QStringLiteral("jh_rq"), QStringLiteral("借货日期"), 85);
    }
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    // The specification appears only in the layout that also names the customer; the shorter
    // layout goes without it.
    if (customerFirst) g->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 80);
    g->addColumn(QStringLiteral("kc_cbj"), QStringLiteral("单价"), 80).money();
    g->addColumn(QStringLiteral("jh_sl"), customerFirst ? QStringLiteral("借出数量") : QStringLiteral("数量"), 75)
        .quantity()
        .sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("ck_name"), QStringLiteral("出货仓库"), 80);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(QStringLiteral("jh_note"), QStringLiteral("备注"), 120);
}

// Describes the printed form of a list of lent lines. The column keys are field names of the query
// to be printed, so they must match what LentLinesSql returns. The third entry of a column, money
// or qty, selects its number format.
ListReport LentLinesReport(const QString& from, const QString& to)
{
    ListReport r{.title = QStringLiteral("客户借货统计"),
                 .columns = {{QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                             {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                             {QStringLiteral("jh_rq"), QStringLiteral("借出时间")},
                             {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                             {QStringLiteral("kc_cbj"), QStringLiteral("单价"), QStringLiteral("money")},
                             {QStringLiteral("jh_sl"), QStringLiteral("借出数量"), QStringLiteral("qty")},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), QStringLiteral("money")},
                             {QStringLiteral("u_name"), QStringLiteral("经办人")},
                             {QStringLiteral("a_name"), QStringLiteral("操作员")},
                             {QStringLiteral("jh_note"), QStringLiteral("备注")}},
                 .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                 .footer = QStringLiteral("记录数：{{@count}}　　金额合计：{{@sum zje|money}}")};
    // Supplies the two dates that the heading's date1 and date2 placeholders stand for.
    r.setPeriod(from, to);
    return r;
}

} // namespace

TF_Khjhgl::TF_Khjhgl(QWidget* parent) : TForm(QStringLiteral("F_Khjhgl"), QStringLiteral("客户借货管理"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The tab helper gets callbacks instead of knowing the lists: one runs a tab's search, the
    // other prepares a tab when it is entered.
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    tabs_->onEnter([this](int tab) { enterTab(tab); });
    // The period pairs must exist before the pages are built, because the build methods place
    // their from, to and menu widgets into the layouts.
    period1 = tabs_->addNumberedPair(this, 1, PeriodEndRule::BareDay, LinesTab);
    period2 = tabs_->addNumberedPair(this, 2, PeriodEndRule::BareDay, CustomersTab);
    period3 = tabs_->addNumberedPair(this, 3, PeriodEndRule::BareDay, GoodsTab);

    // The customer pick panel of the first two tabs.
    RzPanel_Kh = new QWidget(this);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    khPanel = new PartnerPanel(this, {PartnerSide::Customer}, RzPanel_Kh);
    // Choosing a customer in the panel goes straight to takeCustomer, which stores the code and
    // searches.
    khPanel->onChosen = [this](const QString& code, const QString& name) { takeCustomer(code, name); };
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), RzPanel_Kh);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    // Uses clicked and not toggled: clicked comes from the user alone, so the setChecked(false)
    // calls elsewhere in this class start no search.
    connect(chkKhAll, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { chkKhAllClick(); });
    });
    auto* pl = new QVBoxLayout(RzPanel_Kh);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(chkKhAll);
    pl->addWidget(khPanel, 1);
    // The panel's own keys (F5, F9, Esc) apply while it is shown; hiding it hides its frame.
    khPanel->btnModi->setObjectName(QStringLiteral("btnModi2"));
    khPanel->btnOK->setObjectName(QStringLiteral("btnOK2"));
    khPanel->btnExit->setObjectName(QStringLiteral("btnExit2"));
    // Lets eventFilter see when the panel hides itself, so that the frame around it goes too.
    khPanel->installEventFilter(this);
    RzPanel_Kh->hide();

    // The pages must be added in the order of LinesTab, CustomersTab and GoodsTab, since the
    // current index is compared with these values. The goods page must also be built last, as it
    // connects the keyword fields made by the other two.
    cxPage->addTab(buildLinesTab(), QStringLiteral("借货列表"));
    cxPage->addTab(buildCustomersTab(), QStringLiteral("按客户显示"));
    cxPage->addTab(buildGoodsTab(), QStringLiteral("按商品显示"));
    auto* l = new QVBoxLayout(this);
    // The pages and the customer panel share the height 3 to 2 while the panel is shown; hidden,
    // it takes no room.
    l->addWidget(cxPage, 3);
    l->addWidget(RzPanel_Kh, 2);

    bindKey(Qt::Key_F2, [this] { tabs_->runCurrent(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(1120, 680);
}

// Builds the page of single lent lines. The upper grid drives the lower one through
// currentRowChanged, and the buttons for returning and selling act on the upper grid's current
// row. Needs period1 and the RzPanel_Kh widgets to exist already.
QWidget* TF_Khjhgl::buildLinesTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab1"));
    btn_Khjh = MakeButton(page, QStringLiteral("btn_Khjh"), QStringLiteral("客户借货"), [this] { Guarded([this] { btn_KhjhClick(); }); });
    btn_ChaKan = MakeButton(page, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { previewDocument(); }); });
    btn_Prin = MakeButton(page, QStringLiteral("btn_Prin"), QStringLiteral("打印"),
                          [this] { Guarded([this] { printLines(cxGrid11View, period1); }); });
    btn_Khhh = MakeButton(page, QStringLiteral("btn_Khhh"), QStringLiteral("客户还货"), [this] { Guarded([this] { btn_KhhhClick(); }); });
    btn_Jzxs = MakeButton(page, QStringLiteral("btn_Jzxs"), QStringLiteral("借转销售"), [this] { Guarded([this] { btn_JzxsClick(); }); });
    btn_Gjcx = MakeButton(page, QStringLiteral("btn_Gjcx"), QStringLiteral("高级查询"), [this] { Guarded([this] { btn_GjcxClick(); }); });
    btn_Exit = MakeButton(page, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tKhName1 = MakeEdit(page, QStringLiteral("tKhName1"), 32);
    btnSearch1 = MakeButton(page, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"),
                            [this] { Guarded([this] { runTab(LinesTab); }); });
    cxGrid11View = new DataGrid(page, QStringLiteral("cxGrid11View"));
    LentLineColumns(cxGrid11View, true);
    cxGrid11View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh1")));
    // Moving to another line reloads the returns below, in addition to the explicit call that
    // runTab makes after a search.
    connect(cxGrid11View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showReturns(); }); });
    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    barPopupMenu->addAction(QStringLiteral("还货(&Y)"), this, [this] { Guarded([this] { btn_KhhhClick(); }); });
    barPopupMenu->addAction(QStringLiteral("销售(&Z)"), this, [this] { Guarded([this] { btn_JzxsClick(); }); });
    // Without this policy the widget would not emit customContextMenuRequested, and the menu below
    // would never open.
    cxGrid11View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid11View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { barPopupMenu->popup(cxGrid11View->mapToGlobal(p)); });

    sphhmx = MakeLabel(page, QString(), QStringLiteral("sphhmx"));
    cxGrid12View = new DataGrid(page, QStringLiteral("cxGrid12View"));
    cxGrid12View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
    cxGrid12View->addColumn(QStringLiteral("jh_rq"), QStringLiteral("还货日期"), 85);
    cxGrid12View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid12View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid12View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid12View->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).money();
    cxGrid12View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid12View->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid12View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid12View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid12View->addColumn(QStringLiteral("jh_note"), QStringLiteral("备注"), 150);
    cxGrid12View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh2")));

    auto* l = new QVBoxLayout(page);
    l->addLayout(ButtonBar({btn_Khjh, btn_ChaKan, btn_Prin, btn_Khhh, btn_Jzxs, btn_Gjcx, btn_Exit}));
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("借货日期：")));
    bar->addWidget(period1->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(period1->to);
    bar->addWidget(period1->menu);
    bar->addWidget(MakeLabel(page, QStringLiteral("客户名称：")));
    // Opens the customer panel with the present customer's code passed along. The check box for
    // all customers is cleared first, because the user is about to pick a single one.
    bar->addWidget(FieldWithButton(tKhName1, PickerButton(page, QStringLiteral("btnGhsSele"), [this] {
                                       chkKhAll->setChecked(false);
                                       RzPanel_Kh->show();
                                       khPanel->showAll(customerCode_);
                                   })));
    bar->addWidget(btnSearch1);
    bar->addStretch(1);
    l->addLayout(bar);
    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(cxGrid11View);
    auto* lower = new QWidget(split);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(MakeLabel(lower, QStringLiteral("商品还货明细：")));
    head->addWidget(sphhmx, 1);
    ll->addLayout(head);
    ll->addWidget(cxGrid12View, 1);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    l->addWidget(split, 1);
    return page;
}

// Builds the page of customers with their lent totals above and the current customer's lines
// below. It shares the customer panel with the first page, so its picker button works on the same
// customerCode_.
QWidget* TF_Khjhgl::buildCustomersTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab2"));
    btnChaKan1 = MakeButton(page, QStringLiteral("btnChaKan1"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { previewDocument(); }); });
    PopupMenu_Prin = new QMenu(this);
    PopupMenu_Prin->setObjectName(QStringLiteral("PopupMenu_Prin"));
    PopupMenu_Prin->addAction(QStringLiteral("客户借货列表(&Y)"), this, [this] { Guarded([this] { printCustomers(); }); });
    // The detail print takes the lower grid together with this tab's own period; the entry above
    // it prints the upper list.
    PopupMenu_Prin->addAction(QStringLiteral("客户借货明细(&Z)"), this,
                              [this] { Guarded([this] { printLines(cxGrid22View, period2); }); });
    btn_Prin1 = MenuButton(page, QStringLiteral("btn_Prin1"), QStringLiteral("打印"), PopupMenu_Prin);
    btn_Search1 = MakeButton(page, QStringLiteral("btn_Search1"), QStringLiteral("高级查询"),
                             [this] { Guarded([this] { btn_GjcxClick(); }); });
    btn_Exit1 = MakeButton(page, QStringLiteral("btn_Exit1"), QStringLiteral("退出"), [this] { close(); });
    tKhName2 = MakeEdit(page, QStringLiteral("tKhName2"), 32);
    btnSearch2 = MakeButton(page, QStringLiteral("btnSearch2"), QStringLiteral("查询(F2)"),
                            [this] { Guarded([this] { runTab(CustomersTab); }); });
    cxGrid21View = new DataGrid(page, QStringLiteral("cxGrid21View"));
    // These field names have no underscore, unlike those of the line lists, and must match the
    // result of LendingCustomersSql. That result also needs khsn, which is not shown but is read
    // by showCustomerLines.
    cxGrid21View->addColumn(QStringLiteral("khname"), QStringLiteral("客户名称"), 160).count(QStringLiteral("记录数："));
    cxGrid21View->addColumn(QStringLiteral("khlxr"), QStringLiteral("联系人"), 90);
    cxGrid21View->addColumn(QStringLiteral("jhsl"), QStringLiteral("借货数量"), 90).quantity().sum();
    cxGrid21View->addColumn(QStringLiteral("jhje"), QStringLiteral("借货金额"), 110).money().sum();
    cxGrid21View->addColumn(QStringLiteral("khlwje"), QStringLiteral("往来金额"), 110).money().sum();
    cxGrid21View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh3")));
    connect(cxGrid21View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showCustomerLines(); }); });
    gname = MakeLabel(page, QString(), QStringLiteral("gname"));
    cxGrid22View = new DataGrid(page, QStringLiteral("cxGrid22View"));
    // The customer column is left out because the upper row and the gname label already name the
    // customer.
    LentLineColumns(cxGrid22View, false);
    cxGrid22View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh4")));

    auto* l = new QVBoxLayout(page);
    l->addLayout(ButtonBar({btnChaKan1, btn_Prin1, btn_Search1, btn_Exit1}));
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("借货日期：")));
    bar->addWidget(period2->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(period2->to);
    bar->addWidget(period2->menu);
    bar->addWidget(MakeLabel(page, QStringLiteral("客户名称：")));
    bar->addWidget(FieldWithButton(tKhName2, PickerButton(page, QStringLiteral("btnGhsSele2"), [this] {
                                       chkKhAll->setChecked(false);
                                       RzPanel_Kh->show();
                                       khPanel->showAll(customerCode_);
                                   })));
    bar->addWidget(btnSearch2);
    bar->addStretch(1);
    l->addLayout(bar);
    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(cxGrid21View);
    auto* lower = new QWidget(split);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(MakeLabel(lower, QStringLiteral("客户借货明细：")));
    head->addWidget(gname, 1);
    ll->addLayout(head);
    ll->addWidget(cxGrid22View, 1);
    split->addWidget(lower);
    l->addWidget(split, 1);
    return page;
}

// Builds the page of goods with their lent quantities above and the current goods' lines below.
// Its search field takes a goods name or number, so there is no customer picker here. It ends by
// wiring the keyword fields of all three pages.
QWidget* TF_Khjhgl::buildGoodsTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab3"));
    btnChakan2 = MakeButton(page, QStringLiteral("btnChakan2"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { previewDocument(); }); });
    PopupMenu_PrinSP = new QMenu(this);
    PopupMenu_PrinSP->setObjectName(QStringLiteral("PopupMenu_PrinSP"));
    PopupMenu_PrinSP->addAction(QStringLiteral("商品借货列表(&Y)"), this, [this] { Guarded([this] { printGoods(); }); });
    PopupMenu_PrinSP->addAction(QStringLiteral("商品借货明细(&Z)"), this,
                                [this] { Guarded([this] { printLines(cxGrid32View, period3); }); });
    btn_Prin3 = MenuButton(page, QStringLiteral("btn_Prin3"), QStringLiteral("打印"), PopupMenu_PrinSP);
    btn_Search3 = MakeButton(page, QStringLiteral("btn_Search3"), QStringLiteral("高级查询"),
                             [this] { Guarded([this] { btn_GjcxClick(); }); });
    btn_Exit3 = MakeButton(page, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), [this] { close(); });
    tKhName3 = MakeEdit(page, QStringLiteral("tKhName3"), 32);
    btnSearch3 = MakeButton(page, QStringLiteral("btnSearch3"), QStringLiteral("查询(F2)"),
                            [this] { Guarded([this] { runTab(GoodsTab); }); });
    cxGrid31View = new DataGrid(page, QStringLiteral("cxGrid31View"));
    // The gsn and gname fields serve more than display: showGoodsLines reads them to narrow and
    // label the lower list.
    cxGrid31View->addColumn(QStringLiteral("gsn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数："));
    cxGrid31View->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 160);
    cxGrid31View->addColumn(QStringLiteral("dwname"), QStringLiteral("单位"), 60);
    cxGrid31View->addColumn(QStringLiteral("ggname"), QStringLiteral("商品规格"), 100);
    cxGrid31View->addColumn(QStringLiteral("jhsl"), QStringLiteral("借货数量"), 90).quantity().sum();
    cxGrid31View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh5")));
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showGoodsLines(); }); });
    gname3 = MakeLabel(page, QString(), QStringLiteral("gname3"));
    cxGrid32View = new DataGrid(page, QStringLiteral("cxGrid32View"));
    // Here the customer comes first, since lines of one goods item can belong to different
    // customers.
    LentLineColumns(cxGrid32View, true);
    cxGrid32View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khjh6")));

    auto* l = new QVBoxLayout(page);
    l->addLayout(ButtonBar({btnChakan2, btn_Prin3, btn_Search3, btn_Exit3}));
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("借货日期：")));
    bar->addWidget(period3->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(period3->to);
    bar->addWidget(period3->menu);
    bar->addWidget(MakeLabel(page, QStringLiteral("商品名称或编号：")));
    bar->addWidget(tKhName3);
    bar->addWidget(btnSearch3);
    bar->addStretch(1);
    l->addLayout(bar);
    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(cxGrid31View);
    auto* lower = new QWidget(split);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(MakeLabel(lower, QStringLiteral("商品借明细：")));
    head->addWidget(gname3, 1);
    ll->addLayout(head);
    ll->addWidget(cxGrid32View, 1);
    split->addWidget(lower);
    l->addWidget(split, 1);
    // Done here because this page is built last and all three fields exist by now. Enter runs the
    // search of the current tab, as F2 does.
    for (QLineEdit* e : {tKhName1, tKhName2, tKhName3}) {
        e->setToolTip(QStringLiteral("回车键开始查询"));
        RefusePunctuation(e);
        connect(e, &QLineEdit::returnPressed, this, [this] { Guarded([this] { tabs_->runCurrent(); }); });
    }
    // Only the two customer fields open the panel while typing. The signal is textEdited, which
    // setText does not emit, so names filled in by takeCustomer, chkKhAllClick or applyConditions
    // do not bring the panel back.
    for (QLineEdit* e : {tKhName1, tKhName2})
        connect(e, &QLineEdit::textEdited, this, [this](const QString& t) {
            Guarded([&] {
                chkKhAll->setChecked(false);
                RzPanel_Kh->show();
                // The panel is shown separately from its frame: a child widget that was hidden
                // itself stays hidden when its parent is shown.
                khPanel->showPanel();
                khPanel->filter(t.trimmed());
            });
        });
    return page;
}

// Keeps the frame and the panel together: when the panel hides, the frame with its check box goes
// too. The event is still passed on to TForm, so nothing is swallowed.
bool TF_Khjhgl::eventFilter(QObject* o, QEvent* e)
{
    if (o == khPanel && e->type() == QEvent::Hide) RzPanel_Kh->hide();
    return TForm::eventFilter(o, e);
}

void TF_Khjhgl::FormActivate()
{
    // The reset is handed to the tab helper as a callback. It drops the customer, the held
    // conditions and the settled flag together, because filterOf reads all of them and a leftover
    // would restrict the next search unseen.
    tabs_->activate([this] {
        sphhmx->clear();
        tKhName1->clear();
        customerCode_.clear();
        held_.reset();
        includeSettled_ = false;
        chkKhAll->setChecked(false);
        RzPanel_Kh->hide();
        khPanel->prepare();
    });
    // Number formats are applied on activation and not once in the constructor, to all six lists.
    for (DataGrid* g : {cxGrid11View, cxGrid12View, cxGrid21View, cxGrid22View, cxGrid31View, cxGrid32View})
        ApplyDecimalFormats(g);
}

// Closes the queries of all six lists and the one behind the customer panel, so no result stays
// open once the window is closed.
void TF_Khjhgl::FormClose()
{
    for (DataGrid* g : {cxGrid11View, cxGrid12View, cxGrid21View, cxGrid22View, cxGrid31View, cxGrid32View})
        g->query()->close();
    khPanel->list()->close();
}

// Called when a tab is entered. The first tab keeps its dates and its list, while the other two
// are set up afresh and searched at once.
void TF_Khjhgl::enterTab(int tab)
{
    // Tabs 2 and 3 start from this month with no keyword; the customer stays.
    if (tab != LinesTab) {
        const QDate today = QDate::currentDate();
        // On 17 May this gives 1 May to 17 May. Dates and keyword have to be set before runTab,
        // which reads them through filterOf.
        tabs_->pairOf(tab)->setDates(QDate(today.year(), today.month(), 1), today);
        (tab == CustomersTab ? tKhName2 : tKhName3)->clear();
        runTab(tab);
    }
}

// Collects the conditions for one tab, read anew at every call. The dates and the keyword belong
// to the tab, while customer, warehouse, handler and settled flag are shared. On the goods tab the
// customer keyword stays empty; its goods keyword is passed separately by runTab.
LentLineFilter TF_Khjhgl::filterOf(int tab) const
{
    const Period p = tabs_->pairOf(tab)->period();
    LentLineFilter f;
    f.from = p.from;
    f.to = p.to;
    f.customerCode = customerCode_;
    // The keyword is trimmed and goes through SanitizeText before it reaches the function that
    // builds the statement.
    if (tab == LinesTab) f.customerKeyword = SanitizeText(tKhName1->text().trimmed());
    if (tab == CustomersTab) f.customerKeyword = SanitizeText(tKhName2->text().trimmed());
    f.warehouse = held_.current().warehouse;
    f.handler = held_.current().handler;
    f.includeSettled = includeSettled_;
    return f;
}

// Every search ends up here. The upper list must be opened before the show method runs, because
// that method reads the upper list's current row. An unknown tab number does nothing.
void TF_Khjhgl::runTab(int tab)
{
    const LentLineFilter f = filterOf(tab);
    switch (tab) {
    case LinesTab:
        OpenStatement(cxGrid11View->query(), LentLinesSql(f));
        // Called directly so that the lower list also fits an empty result, in which case it is
        // closed and its label cleared.
        showReturns();
        // The dialog's handler and warehouse served this search.
        held_.ran();
        break;
    // The customer and goods cases do not call held_.ran(). Their lower lists are built from
    // filterOf again at each row change and still read the held handler and warehouse then.
    case CustomersTab:
        OpenStatement(cxGrid21View->query(), LendingCustomersSql(f));
        showCustomerLines();
        break;
    case GoodsTab:
        OpenStatement(cxGrid31View->query(), LentGoodsSql(f, SanitizeText(tKhName3->text().trimmed())));
        showGoodsLines();
        break;
    default: break;
    }
}

// Fills the returns below the current lent line and labels them with its customer and goods names.
// With no lines above, the lower query is closed, so returns of an earlier search do not linger.
void TF_Khjhgl::showReturns()
{
    Query* lines = cxGrid11View->query();
    if (lines->isEmpty()) {
        cxGrid12View->query()->close();
        sphhmx->clear();
        return;
    }
    sphhmx->setText(lines->str(QStringLiteral("kh_name")) + QStringLiteral("  ") + lines->str(QStringLiteral("g_name")));
    OpenStatement(cxGrid12View->query(), GoodsReturnsSql(lines->str(QStringLiteral("g_sn"))));
}

// Fills the lines of the current customer, using the same conditions as the upper list.
void TF_Khjhgl::showCustomerLines()
{
    Query* customers = cxGrid21View->query();
    if (customers->isEmpty()) {
        cxGrid22View->query()->close();
        gname->clear();
        return;
    }
    gname->setText(customers->str(QStringLiteral("khname")));
    LentLineFilter f = filterOf(CustomersTab);
    // Replaces the customer in the local copy only. If customerCode_ is empty and the row's khsn
    // is K01, the lower list shows K01 while the next search still covers all customers.
    f.customerCode = customers->str(QStringLiteral("khsn"));
    OpenStatement(cxGrid22View->query(), LentLinesSql(f));
}

// Fills the lines of the current goods. The customer code in the filter stays, so a chosen
// customer also restricts this lower list.
void TF_Khjhgl::showGoodsLines()
{
    Query* goods = cxGrid31View->query();
    if (goods->isEmpty()) {
        cxGrid32View->query()->close();
        gname3->clear();
        return;
    }
    gname3->setText(goods->str(QStringLiteral("gname")));
    LentLineFilter f = filterOf(GoodsTab);
    f.goodsCode = goods->str(QStringLiteral("gsn"));
    OpenStatement(cxGrid32View->query(), LentLinesSql(f));
}

// Gives the list on the current tab whose rows carry a document number, which previewDocument
// needs. On the second and third tab that is the lower one, because the upper rows are totals
// without gl_djh.
DataGrid* TF_Khjhgl::currentLinesGrid() const
{
    switch (cxPage->currentIndex()) {
    case CustomersTab: return cxGrid22View;
    case GoodsTab: return cxGrid32View;
    default: return cxGrid11View;
    }
}

// Copies the first tab's current row into a request for the return and sale dialogs. The caller
// must make sure the list is not empty. A copy is needed because the list is reloaded after the
// dialog.
LentLineRequest TF_Khjhgl::currentLine() const
{
    Query* q = cxGrid11View->query();
    LentLineRequest r;
    r.id = q->field(QStringLiteral("id")).asInt64();
    r.customerCode = q->str(QStringLiteral("kh_sn"));
    r.customerName = q->str(QStringLiteral("kh_name"));
    r.warehouseName = q->str(QStringLiteral("ck_name"));
    r.goodsCode = q->str(QStringLiteral("g_sn"));
    r.goodsName = q->str(QStringLiteral("g_name"));
    r.lentDate = q->str(QStringLiteral("jh_rq"));
    // The row's jh_sl, the same field the list sums as the lent quantity, is passed on as the
    // outstanding amount.
    r.outstanding = q->money(QStringLiteral("jh_sl"));
    r.docNo = q->str(QStringLiteral("gl_djh"));
    // The sale price comes from g_sj, not from kc_cbj, which the list shows as the unit price.
    r.salePrice = q->money(QStringLiteral("g_sj"));
    return r;
}

void TF_Khjhgl::btn_KhjhClick()
{
    ShowLendingDocument();
    // Refreshes the present statement instead of calling runTab, so dates or keywords edited since
    // the last search are not picked up here.
    cxGrid11View->query()->refresh();
    showReturns();
    khPanel->reload();
}

// Returns goods for the current line; without a line it does nothing. The customer is stored
// before runTab because filterOf reads it, and the search runs whatever the outcome of the dialog.
void TF_Khjhgl::btn_KhhhClick()
{
    if (cxGrid11View->query()->isEmpty()) return;
    const LentLineRequest line = currentLine();
    customerCode_ = line.customerCode;
    ReturnLentGoods(line);
    // The customer of the line restricts the list from now on.
    runTab(LinesTab);
}

// Turns the current lent line into a sale. Unlike the return, it only refreshes the present
// statement, so the stored customer begins to restrict the list at the next search.
void TF_Khjhgl::btn_JzxsClick()
{
    if (cxGrid11View->query()->isEmpty()) return;
    const LentLineRequest line = currentLine();
    customerCode_ = line.customerCode;
    ConvertLentGoods(line);
    cxGrid11View->query()->refresh();
    showReturns();
}

void TF_Khjhgl::btn_GjcxClick()
{
    // When the dialog gives no conditions, the filter and the lists stay as they are.
    if (const auto c = AskLendingConditions()) applyConditions(*c);
}

// Takes over the dialog's conditions and searches the current tab. Everything filterOf reads has
// to be set before runTab. Dates and customer text go to the current tab only, but the customer
// code and the settled flag also apply to later searches on the other tabs.
void TF_Khjhgl::applyConditions(const LendingConditions& c)
{
    includeSettled_ = c.includeSettled;
    // The handler and warehouse are kept in held_ and not in members of their own, so filterOf
    // takes them from its current() value.
    held_.confirm({c.handler, c.warehouse});
    customerCode_ = c.customerCode;
    const int tab = cxPage->currentIndex();
    if (tab == LinesTab) tKhName1->setText(c.customerText);
    if (tab == CustomersTab) tKhName2->setText(c.customerText);
    tabs_->pairOf(tab)->setDates(c.from, c.to);
    runTab(tab);
}

void TF_Khjhgl::chkKhAllClick()
{
    const int tab = cxPage->currentIndex();
    // The panel sits below all the tabs and can be open on the goods tab, which has no customer
    // field to fill.
    if (tab == GoodsTab) return;
    (tab == LinesTab ? tKhName1 : tKhName2)->setText(QStringLiteral("全部客户"));
    // An empty code lifts the restriction to one customer; it must be cleared before runTab builds
    // the filter.
    customerCode_.clear();
    RzPanel_Kh->hide();
    runTab(tab);
}

// Stores the chosen customer, closes the panel and searches. The code, not the name, identifies
// the customer; the name is put into the field for the user to see.
void TF_Khjhgl::takeCustomer(const QString& code, const QString& name)
{
    customerCode_ = code;
    RzPanel_Kh->hide();
    // Any tab other than the customer tab counts as the line tab, since those two have a customer
    // field. From the goods tab, the name therefore goes into tKhName1 and the line list is
    // searched.
    const int tab = cxPage->currentIndex() == CustomersTab ? CustomersTab : LinesTab;
    (tab == LinesTab ? tKhName1 : tKhName2)->setText(name);
    runTab(tab);
}

// Previews the lending document that the current line belongs to. The heading values come from the
// saved printout as variables and the goods lines from a query, both found by the document number.
void TF_Khjhgl::previewDocument()
{
    Query* q = currentLinesGrid()->query();
    if (q->isEmpty()) return;
    const QString no = q->str(QStringLiteral("gl_djh"));
    Report r;
    // A missing template gives a blank preview.
    r.loadFromFileOrEmpty(Report::templatePath(QStringLiteral("khjh.fr3")));
    const auto vars = LendingReportVariables(SavedLendingPrintout(no));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // Q_GoodsPrin belongs to the data module and not to this window. Opening it here replaces the
    // statement it held, and it must be open before the report uses it as its dataset.
    OpenStatement(F_DataModule->Q_GoodsPrin, LendingDocumentLinesSql(no));
    r.setDataset(F_DataModule->Q_GoodsPrin);
    r.preview(this);
}

// Prints the rows already in the grid. The period only fills the heading and selects nothing, so
// grid and period must belong to the same tab, as the callers see to.
void TF_Khjhgl::printLines(DataGrid* grid, PeriodPair* period)
{
    if (grid->query()->isEmpty()) return;
    const Period p = period->period();
    LentLinesReport(p.from, p.to).preview(grid->query(), this);
}

// Prints the upper list of the customer tab. The footer adds up jhje, the lent amount: rows of 100
// and 50.5 give 150.5. The balance khlwje is printed per row but not totalled.
void TF_Khjhgl::printCustomers()
{
    const Period p = period2->period();
    ListReport r{.title = QStringLiteral("借货客户统计"),
                 .columns = {{QStringLiteral("khname"), QStringLiteral("客户名称")},
                             {QStringLiteral("khlxr"), QStringLiteral("联系人")},
                             {QStringLiteral("khlwje"), QStringLiteral("往来金额"), QStringLiteral("money")},
                             {QStringLiteral("jhsl"), QStringLiteral("借出数量"), QStringLiteral("qty")},
                             {QStringLiteral("jhje"), QStringLiteral("总金额"), QStringLiteral("money")}},
                 .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                 .footer = QStringLiteral("记录数：{{@count}}　　金额合计：{{@sum jhje|money}}")};
    r.setPeriod(p.from, p.to);
    r.preview(cxGrid21View->query(), this);
}

// Prints the upper list of the goods tab. The footer totals the quantity jhsl, because this list
// has no amount column.
void TF_Khjhgl::printGoods()
{
    const Period p = period3->period();
    ListReport r{.title = QStringLiteral("借货商品统计"),
                 .columns = {{QStringLiteral("gsn"), QStringLiteral("商品编号")},
                             {QStringLiteral("gname"), QStringLiteral("商品名称")},
                             {QStringLiteral("dwname"), QStringLiteral("单位")},
                             {QStringLiteral("ggname"), QStringLiteral("规格序号")},
                             {QStringLiteral("jhsl"), QStringLiteral("借货数量"), QStringLiteral("qty")}},
                 .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                 .footer = QStringLiteral("记录数：{{@count}}　　数量合计：{{@sum jhsl|qty}}")};
    r.setPeriod(p.from, p.to);
    r.preview(cxGrid31View->query(), this);
}

} // namespace daily
