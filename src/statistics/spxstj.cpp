/*
 * Shows sales over a period on three tabs: goods sold, sales by supplier and sales by customer.
 * The conditions on a tab are gathered into a filter, an SQL function turns that into a statement,
 * and OpenStatement opens it on the query behind a grid; runTab is the hub of this path. On the
 * two partner tabs the row chosen in the upper list decides what setDjList or setSubList loads
 * below. The flag preparing_ is shared by the signal handlers: while it is set, controls can be
 * filled without starting queries. The picks, customer_, region_ and conditions_ carry choices
 * from one run to the next.
 */
#include "statistics/spxstj.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kccx_common.h"
#include "masterdata/partnerpanel.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "inventory/documentpreview.h"
#include "statistics/spxstj_cx.h"
#include "statistics/spxstj_fx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

// A QPointer turns null by itself when the window is destroyed, so users of this global must test
// it before following it.
QPointer<TF_Spxstj> F_Spxstj;

namespace {

// These two texts are values as well as captions: ChoiceOf compares the edit's content with them
// to recognise "no partner chosen". Code that writes the text and code that tests it must use the
// same constant.
const QString kAllSuppliers = QStringLiteral("全部供货商");
const QString kAllCustomers = QStringLiteral("全部客户");
// The captions of the margin columns carry the percent sign, so the pattern itself adds none.
const QString kPercentFormat = QStringLiteral("0.00");

// The lines of a supplier or a customer: 单据号 … 客户名称.
void PartnerLineColumns(DataGrid* g)
{
    // Shared by the supplier's lines (cxGrid22View) and the customer's lines (cxGrid32View), so a
    // change here shows on both tabs. The query behind either grid must deliver gl_djh, which
    // btn_ChaKanClick reads to find the document.
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 90);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    g->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    g->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 60).quantity().sum();
    g->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("gl_lr"), QStringLiteral("利润"), 80).money().sum();
    g->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 70).format(kPercentFormat).align(Qt::AlignRight | Qt::AlignVCenter);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 80);
    g->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 70);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 60);
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 110);
}

// Quantity, amount and profit summed, then the margin.
void SoldFigureColumns(DataGrid* g, const QStringList& fields, const QStringList& captions)
{
    // Fields and captions are matched by position: quantity, amount, profit. Both lists need at
    // least three entries, since they are indexed without a check. The margin gets no sum because
    // percentages of different rows do not add up to a margin.
    g->addColumn(fields[0], captions[0], 80).quantity().sum();
    g->addColumn(fields[1], captions[1], 100).money().sum();
    g->addColumn(fields[2], captions[2], 90).money().sum();
    g->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80).format(kPercentFormat).align(Qt::AlignRight | Qt::AlignVCenter);
}

// The choice of a partner edit: the all-text means none, a pick its code,
// anything else typed a keyword.
PartnerChoice ChoiceOf(const QLineEdit* edit, const QString& allText, const QString& picked)
{
    // The all-text is tested before the pick, so a code left over from earlier cannot restrict a
    // search for everybody. With the pick "012" and the text "abc" the result is {"012", {}}; with
    // no pick the same text gives {{}, "abc"}.
    const QString text = edit->text().trimmed();
    if (text == allText || text.isEmpty()) return {};
    if (!picked.isEmpty()) return {picked, {}};
    return {{}, text};
}

QWidget* Row(QWidget* parent, const QList<QWidget*>& widgets, bool stretch = true)
{
    // Adding a widget to the layout moves it under the new row widget, whatever parent it was made
    // with. The stretch at the end keeps the controls together at the left when the window is
    // wide.
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) l->addWidget(x);
    if (stretch) l->addStretch(1);
    return w;
}

QPushButton* GuardedButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> action)
{
    // The handler owns its copy of the action, so what the action captures must live as long as
    // the button. The callers capture the window, which is an ancestor of the button.
    return MakeButton(parent, name, caption, [action = std::move(action)] { Guarded(action); });
}

QList<QWidget*> PeriodWidgets(QWidget* parent, PeriodPair* p)
{
    // The list order is the order on the bar. It is returned as a list so that a tab can append
    // its own conditions; the pair must exist already, as it is followed without a test.
    return {MakeLabel(parent, QStringLiteral("统计日期：")), p->from, MakeLabel(parent, QStringLiteral("至")), p->to, p->menu};
}

// A main tab: its commands, its conditions, then the class panel beside the body.
QWidget* StatsPage(QWidget* parent, const QString& name, const QList<QWidget*>& tools, QWidget* bar, QWidget* body,
                   QWidget* classPanel)
{
    // The stretch factors give the body the spare width and the lower part the spare height, while
    // the class panel, the commands and the conditions keep the size they ask for.
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Row(w, tools));
    l->addWidget(bar);
    auto* b = new QHBoxLayout;
    b->addWidget(classPanel);
    b->addWidget(body, 1);
    l->addLayout(b, 1);
    return w;
}

void PopupOn(DataGrid* g, QMenu* m)
{
    // Without this policy Qt does not emit customContextMenuRequested. The position arrives in the
    // widget's coordinates and has to be mapped to the screen for popup. The menu is the context
    // object, so the connection ends with it.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(g, &QWidget::customContextMenuRequested, m, [g, m](const QPoint& p) { m->popup(g->mapToGlobal(p)); });
}

} // namespace

// The building order counts. The period pairs need tabs_, the tab builders put the pairs on their
// condition bars, and PopupOn needs the menus, so pairs and menus come before the pages. The pages
// are added as goods, suppliers, customers, and their positions are the tab numbers runTab and
// enterTab switch on.
TF_Spxstj::TF_Spxstj(QWidget* parent) : TForm(QStringLiteral("F_Spxstj"), QStringLiteral("商品销售统计"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    tabs_->onEnter([this](int tab) { enterTab(tab); });
    // The number names the controls of the pair, while the tab ties it to its page, which lets
    // enterTab and partnerFilter find it again through pairOf.
    const auto pair = [this](int n, int tab) { return tabs_->addNumberedPair(this, n, PeriodEndRule::WholeDay, tab); };
    period1 = pair(1, GoodsTab);
    period2 = pair(2, SupplierTab);
    period3 = pair(3, CustomerTab);
    buildMenus();
    cxPage->addTab(buildGoodsTab(), QStringLiteral("商品销售统计表"));
    cxPage->addTab(buildSupplierTab(), QStringLiteral("按供货商统计"));
    cxPage->addTab(buildCustomerTab(), QStringLiteral("按客户统计"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage, 1);
    resize(1200, 700);
}

QPushButton* TF_Spxstj::searchButton(const QString& name, int tab)
{
    // The tab is captured by value, so the button runs its own page instead of asking which one is
    // current.
    return GuardedButton(this, name, QStringLiteral("查询(F2)"), [this, tab] { runTab(tab); });
}

// The panel is handed back through the reference, so the member is filled as a side effect and may
// be used only after this call. A class change reruns the tab, except during preparation, when
// FormActivate and enterTab reset the panels.
QLineEdit* TF_Spxstj::classEdit(const QString& name, int tab, ClassPanel*& panel)
{
    QLineEdit* e = MakeEdit(this, name);
    RefusePunctuation(e);
    panel = new ClassPanel(this, e, [this, tab] {
        if (!preparing_) runTab(tab);
    });
    // Tab numbers count from zero and the panel names from one: tab 1 gets RzPanel_GClass2.
    panel->setObjectName(QStringLiteral("RzPanel_GClass%1").arg(tab + 1));
    return e;
}

// Keeps three ways of naming a partner in step: typing a keyword, picking from the panel, and the
// box for everybody. The pick holds a code only after a row of the panel was chosen. It is
// captured by reference in the handlers, so it must be a member of the window and not a local
// variable of the caller.
QPushButton* TF_Spxstj::connectPartnerPick(QLineEdit* edit, QCheckBox* all, PartnerPanel* panel, QString& pick,
                                           const QString& allText, int tab, const QString& buttonName)
{
    panel->onChosen = [this, edit, &pick, tab](const QString& code, const QString& name) {
        // The code is stored before the run, because ChoiceOf prefers it to the text; the name in
        // the edit is then there for display.
        pick = code;
        const QSignalBlocker block(edit);
        edit->setText(name);
        runTab(tab);
    };
    // textEdited comes from the user's typing and not from setText, so the names written by the
    // program do not land here. Typing drops the pick, as its code may no longer fit the text,
    // which counts as a keyword from then on. It narrows the panel but does not run the
    // statistics.
    connect(edit, &QLineEdit::textEdited, this, [all, panel, &pick](const QString& text) {
        pick.clear();
        const QSignalBlocker block(all);
        all->setChecked(false);
        panel->showPanel();
        panel->filter(text.trimmed());
    });
    // Opening the panel by the button leaves text and pick alone, so the earlier choice stays in
    // force until a row is chosen.
    QPushButton* button = PickerButton(this, buttonName, [all, panel] {
        const QSignalBlocker block(all);
        all->setChecked(false);
        panel->showPanel();
    });
    connect(all, &QCheckBox::toggled, this, [this, edit, panel, &pick, allText, tab](bool on) {
        // Unticking changes nothing by itself; the partner comes from the edit or the panel.
        // Ticking has to clear the pick and write the all-text before the run, since ChoiceOf
        // reads both.
        if (!on) return;
        pick.clear();
        edit->setText(allText);
        panel->hide();
        Guarded([this, tab] { runTab(tab); });
    });
    return button;
}

// The actions find the current tab and list when they are triggered, which is why one menu can
// serve several grids. The first menu goes to the goods lists, the second, with export alone, to
// the supplier and customer lists.
void TF_Spxstj::buildMenus()
{
    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    barPopupMenu->addAction(QStringLiteral("单品分析(&Y)"), this, [this] { Guarded([this] { btn_FxClick(); }); });
    barPopupMenu->addAction(QStringLiteral("查看单据(&Z)"), this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    barPopupMenu->addAction(QStringLiteral("导出Excel(&E)"), this, [this] { Guarded([this] { btn_ExportClick(); }); });
    barPopupMenu2 = new QMenu(this);
    barPopupMenu2->setObjectName(QStringLiteral("barPopupMenu2"));
    barPopupMenu2->addAction(QStringLiteral("导出Excel(&E)"), this, [this] { Guarded([this] { btn_ExportClick(); }); });
}

QWidget* TF_Spxstj::buildGoodsTab()
{
    btn_Search1 = GuardedButton(this, QStringLiteral("btn_Search1"), QStringLiteral("过滤"), [this] { btn_Search1Click(); });
    btn_Fx = GuardedButton(this, QStringLiteral("btn_Fx"), QStringLiteral("单品分析"), [this] { btn_FxClick(); });
    btn_ChaKan = GuardedButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Export = GuardedButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Prin = GuardedButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tName = MakeEdit(this, QStringLiteral("tName"));
    tName->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tName);
    // Besides the edit this call creates RzPanel_GClass1, which StatsPage needs below.
    tsplb1 = classEdit(QStringLiteral("tsplb1"), GoodsTab, RzPanel_GClass1);
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        // Refilling the box or setting its index changes the current entry as well. Without both
        // tests the activation would run the statistics while other conditions are still those of
        // the last showing.
        if (!tabs_->activating() && !preparing_) Guarded([this] { runTab(GoodsTab); });
    });
    btnSearch1 = searchButton(QStringLiteral("btnSearch1"), GoodsTab);
    // Creates cxPage2, the body of this page, and must therefore come before StatsPage.
    buildGoodsViews();
    QList<QWidget*> bar1 = PeriodWidgets(this, period1);
    bar1 << MakeLabel(this, QStringLiteral("商品名称或编号：")) << tName << MakeLabel(this, QStringLiteral("商品类别："))
         << tsplb1 << MakeLabel(this, QStringLiteral("仓库：")) << comCk << btnSearch1;
    return StatsPage(this, QStringLiteral("cxTab1"), {btn_Search1, btn_Fx, btn_ChaKan, btn_Export, btn_Prin, btn_Exit},
                     Row(this, bar1), cxPage2, RzPanel_GClass1);
}

// The views are added in the order lines, goods, classes, chart, and runTab, visibleGrid and
// btn_FxClick recognise them by that position. A view put in between would shift the meaning of
// the indexes.
void TF_Spxstj::buildGoodsViews()
{
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("合计："));
    cxGrid1View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 110);
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("销售单价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 80).money();
    // The lines carry the figures as gl_sl, gl_zje and gl_lr, the summaries below as sl, zje and
    // lr; the print columns in btn_PrinClick follow the same difference.
    SoldFigureColumns(cxGrid1View, {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_lr")},
                      {QStringLiteral("销售数量"), QStringLiteral("总金额"), QStringLiteral("利润")});
    cxGrid1View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 80);
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 60);
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    // The grid keeps the link to its query, and later code reaches it through query() instead of
    // asking the data module by name again.
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj1")));
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    cxGrid2View->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 140);
    cxGrid2View->addColumn(QStringLiteral("ghsname"), QStringLiteral("最近供货商名称"), 140);
    SoldFigureColumns(cxGrid2View, {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")},
                      {QStringLiteral("销售数量"), QStringLiteral("总销售额"), QStringLiteral("利润")});
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj2")));
    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("gcname"), QStringLiteral("类别名称"), 160).count(QStringLiteral("品种合计："));
    SoldFigureColumns(cxGrid3View, {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")},
                      {QStringLiteral("销售数量"), QStringLiteral("总销售额"), QStringLiteral("利润")});
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj3")));
    // The chart page has no query of its own; setChartValue draws it from the rows of the class
    // summary.
    cxTab24 = new ChartTab(this);
    cxTab24->setObjectName(QStringLiteral("cxTab24"));
    cxPage2 = new QTabWidget(this);
    cxPage2->setObjectName(QStringLiteral("cxPage2"));
    cxPage2->addTab(cxGrid1View, QStringLiteral("销售商品明细表"));
    cxPage2->addTab(cxGrid2View, QStringLiteral("销售商品汇总表"));
    cxPage2->addTab(cxGrid3View, QStringLiteral("销售商品分类统计表"));
    cxPage2->addTab(cxTab24, QStringLiteral("分类销售额图表显示"));
    connect(cxPage2, &QTabWidget::currentChanged, this, [this] {
        // runTab opens the statement of the visible view alone, so a change of view must run
        // again, or the view would show what was loaded under earlier conditions.
        if (!tabs_->activating() && !preparing_) Guarded([this] { runTab(GoodsTab); });
    });
    // The class summary gets no menu here: a class row stands for neither a single goods item nor
    // a document.
    for (DataGrid* g : {cxGrid1View, cxGrid2View}) PopupOn(g, barPopupMenu);
    for (DataGrid* g : {cxGrid1View, cxGrid2View, cxGrid3View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_FxClick(); }); });
}

QWidget* TF_Spxstj::buildSupplierTab()
{
    btn_ChaKan2 = GuardedButton(this, QStringLiteral("btn_ChaKan2"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Export2 = GuardedButton(this, QStringLiteral("btn_Export2"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Prin2 = GuardedButton(this, QStringLiteral("btn_Prin2"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit2 = MakeButton(this, QStringLiteral("btn_Exit2"), QStringLiteral("退出"), [this] { close(); });
    tghs = MakeEdit(this, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    chkGhsAll = new QCheckBox(QStringLiteral("查询全部供货商"), this);
    chkGhsAll->setObjectName(QStringLiteral("chkGhsAll"));
    RzPanel_Ghs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    RzPanel_Ghs->setObjectName(QStringLiteral("RzPanel_Ghs"));
    tsplb2 = classEdit(QStringLiteral("tsplb2"), SupplierTab, RzPanel_GClass2);
    btnSearch2 = searchButton(QStringLiteral("btnSearch2"), SupplierTab);
    btnGjcx = GuardedButton(this, QStringLiteral("btnGjcx"), QStringLiteral("高级查询"), [this] { btnGjcxClick(true); });
    cxGrid21View = new DataGrid(this, QStringLiteral("cxGrid21View"));
    cxGrid21View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140).count(QStringLiteral("供货商数："));
    cxGrid21View->addColumn(QStringLiteral("jhsl"), QStringLiteral("进货数量"), 80).quantity().sum();
    cxGrid21View->addColumn(QStringLiteral("jhje"), QStringLiteral("进货金额"), 100).money().sum();
    cxGrid21View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid21View->addColumn(QStringLiteral("xsje"), QStringLiteral("销售金额"), 100).money().sum();
    cxGrid21View->addColumn(QStringLiteral("xswcl"), QStringLiteral("销售完成率(%)"), 100).format(kPercentFormat).align(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid21View->addColumn(QStringLiteral("xslr"), QStringLiteral("销售利润"), 90).money().sum();
    cxGrid21View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80).format(kPercentFormat).align(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid21View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj5")));
    connect(cxGrid21View, &DataGrid::currentRowChanged, this, [this] {
        // Reopening the supplier list moves its current row too. runTab sets preparing_ for that
        // time and calls setDjList once itself, so this handler answers to the user's row changes.
        if (!preparing_) Guarded([this] { setDjList(); });
    });
    PopupOn(cxGrid21View, barPopupMenu2);
    cxGrid22View = new DataGrid(this, QStringLiteral("cxGrid22View"));
    PartnerLineColumns(cxGrid22View);
    cxGrid22View->column(QStringLiteral("gl_kdrq"))->count();
    cxGrid22View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj6")));
    connect(cxGrid22View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_FxClick(); }); });
    ghsname = MakeLabel(this, QString(), QStringLiteral("ghsname"));
    ghsname->setMinimumWidth(240);
    // The handlers copy the pointers to the edit, the box and the panel, so these three must have
    // been created before the call.
    btnSearch = connectPartnerPick(tghs, chkGhsAll, RzPanel_Ghs, supplierPick_, kAllSuppliers, SupplierTab,
                                   QStringLiteral("btnSearch"));
    QList<QWidget*> bar2 = PeriodWidgets(this, period2);
    bar2 << MakeLabel(this, QStringLiteral("供货商名称：")) << FieldWithButton(tghs, btnSearch) << chkGhsAll
         << MakeLabel(this, QStringLiteral("商品类别：")) << tsplb2 << btnSearch2 << btnGjcx;
    auto* body2 = new QWidget(this);
    auto* b2 = new QVBoxLayout(body2);
    b2->setContentsMargins(0, 0, 0, 0);
    // The pick panel shares the column with the supplier list instead of floating over it.
    // enterTab hides it, which gives its half of the room back to the list until it is wanted.
    b2->addWidget(RzPanel_Ghs, 1);
    b2->addWidget(cxGrid21View, 1);
    // Tells the user that goods bought from several suppliers are counted under the supplier of
    // the last purchase. The wording has to stay in step with the statement from SupplierSalesSql.
    b2->addWidget(MakeLabel(this, QStringLiteral("说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。")));
    b2->addWidget(Row(this, {MakeLabel(this, QStringLiteral("供货商商品销售明细：")), ghsname}));
    b2->addWidget(cxGrid22View, 1);
    return StatsPage(this, QStringLiteral("cxTab2"), {btn_ChaKan2, btn_Export2, btn_Prin2, btn_Exit2}, Row(this, bar2), body2,
                     RzPanel_GClass2);
}

QWidget* TF_Spxstj::buildCustomerTab()
{
    btn_ChaKan3 = GuardedButton(this, QStringLiteral("btn_ChaKan3"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Fx3 = GuardedButton(this, QStringLiteral("btn_Fx3"), QStringLiteral("单品分析"), [this] { btn_FxClick(); });
    btn_Export3 = GuardedButton(this, QStringLiteral("btn_Export3"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Prin3 = GuardedButton(this, QStringLiteral("btn_Prin3"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit3 = MakeButton(this, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), [this] { close(); });
    tkh = MakeEdit(this, QStringLiteral("tkh"));
    RefusePunctuation(tkh);
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), this);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    RzPanel_Kh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    tsplb3 = classEdit(QStringLiteral("tsplb3"), CustomerTab, RzPanel_GClass3);
    btnSearch3 = searchButton(QStringLiteral("btnSearch3"), CustomerTab);
    btnGjcx3 = GuardedButton(this, QStringLiteral("btnGjcx3"), QStringLiteral("高级查询"), [this] { btnGjcxClick(false); });
    cxGrid31View = new DataGrid(this, QStringLiteral("cxGrid31View"));
    cxGrid31View->addColumn(QStringLiteral("khname"), QStringLiteral("客户名称"), 160).count(QStringLiteral("客户数："));
    SoldFigureColumns(cxGrid31View, {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")},
                      {QStringLiteral("销售数量"), QStringLiteral("销售金额"), QStringLiteral("销售利润")});
    cxGrid31View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj4")));
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, [this] {
        // As on the supplier tab, the flag keeps the reopening of the customer list from loading
        // the lower lists; runTab does that once afterwards.
        if (!preparing_) Guarded([this] { setSubList(); });
    });
    PopupOn(cxGrid31View, barPopupMenu2);
    // Creates customerViews and the three radio buttons, which the body below takes in.
    buildCustomerViews();
    khxssp = MakeLabel(this, QString(), QStringLiteral("khxssp"));
    khxssp->setMinimumWidth(240);
    btnSearch_3 = connectPartnerPick(tkh, chkKhAll, RzPanel_Kh, customerPick_, kAllCustomers, CustomerTab,
                                     QStringLiteral("btnSearch_3"));
    QList<QWidget*> bar3 = PeriodWidgets(this, period3);
    bar3 << MakeLabel(this, QStringLiteral("客户名称：")) << FieldWithButton(tkh, btnSearch_3) << chkKhAll
         << MakeLabel(this, QStringLiteral("商品类别：")) << tsplb3 << btnSearch3 << btnGjcx3;
    auto* body3 = new QWidget(this);
    auto* b3 = new QVBoxLayout(body3);
    b3->setContentsMargins(0, 0, 0, 0);
    b3->addWidget(RzPanel_Kh, 1);
    b3->addWidget(cxGrid31View, 1);
    // Putting the three radio buttons into one row gives them the same parent, and that is what
    // makes Qt treat them as one exclusive group. Placed under different parents they could be
    // checked together.
    b3->addWidget(Row(this, {MakeLabel(this, QStringLiteral("客户销售商品：")), khxssp, rMxb, rHzb, rTjt}));
    b3->addWidget(customerViews, 1);
    return StatsPage(this, QStringLiteral("cxTab3"), {btn_ChaKan3, btn_Fx3, btn_Export3, btn_Prin3, btn_Exit3},
                     Row(this, bar3), body3, RzPanel_GClass3);
}

// The customer's lines, goods and goods chart below the customers, one at a
// time as the radio buttons choose.
void TF_Spxstj::buildCustomerViews()
{
    cxGrid32View = new DataGrid(this, QStringLiteral("cxGrid32View"));
    PartnerLineColumns(cxGrid32View);
    cxGrid32View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj7")));
    cxGrid33View = new DataGrid(this, QStringLiteral("cxGrid33View"));
    // The footer's label stands under the code and the number under the name, so the two
    // neighbouring columns read as one text.
    cxGrid33View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计："));
    cxGrid33View->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 140).count();
    cxGrid33View->addColumn(QStringLiteral("ghsname"), QStringLiteral("供货商名称"), 140);
    SoldFigureColumns(cxGrid33View, {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")},
                      {QStringLiteral("销售数量"), QStringLiteral("销售金额"), QStringLiteral("销售利润")});
    cxGrid33View->setQuery(F_DataModule->query(QStringLiteral("Q_Sptj8")));
    for (DataGrid* g : {cxGrid32View, cxGrid33View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_FxClick(); }); });
    comNr = MakeCombo(this, QStringLiteral("comNr"));
    // The order amount, quantity, profit is repeated in the field table of setKhChartValue; change
    // both together.
    comNr->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});
    // Connected after the entries are in, because adding the first entry to an empty box selects
    // it, and the handler would then reach for a chart that does not exist yet.
    connect(comNr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { setKhChartValue(); }); });
    DBChart61 = new QueryChart(this, QStringLiteral("DBChart61"));
    auto* chartPanel = new QWidget(this);
    chartPanel->setObjectName(QStringLiteral("RzPanel_Tjt"));
    auto* cp = new QVBoxLayout(chartPanel);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->addWidget(Row(this, {MakeLabel(this, QStringLiteral("显示内容：")), comNr}));
    cp->addWidget(DBChart61, 1);
    cxGrid32View->setObjectName(QStringLiteral("cxGrid32View"));
    customerViews = new QStackedWidget(this);
    // The page numbers 0 lines, 1 goods, 2 chart are what the radio buttons' handler sets.
    customerViews->addWidget(cxGrid32View);
    customerViews->addWidget(cxGrid33View);
    customerViews->addWidget(chartPanel);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rTjt = new QRadioButton(QStringLiteral("图表"), this);
    rTjt->setObjectName(QStringLiteral("rTjt"));
    // Checked before the handlers are connected, so building the window loads nothing; the stack
    // shows its first page anyway.
    rMxb->setChecked(true);
    for (QRadioButton* r : {rMxb, rHzb, rTjt})
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            // One click toggles two buttons, the old one off and the new one on. Passing over the
            // off signal makes the list load once.
            if (!on) return;
            customerViews->setCurrentIndex(r == rMxb ? 0 : r == rHzb ? 1 : 2);
            // The newly shown view may still hold another customer's rows, since setSubList loads
            // just the view that is chosen.
            if (!preparing_) Guarded([this] { setSubList(); });
        });
}

void TF_Spxstj::FormActivate()
{
    // The held conditions, the supplier tab's supplier and the region and
    // type stay from an earlier showing; the customer does not.
    customer_ = {};
    tabs_->activate([this] {
        // The rollback restores the flag when the block is left, also by an exception, so a failed
        // preparation cannot leave the window deaf to its controls.
        const QScopedValueRollback<bool> preparing(preparing_, true);
        tName->clear();
        for (ClassPanel* p : {RzPanel_GClass1, RzPanel_GClass2, RzPanel_GClass3}) p->reset();
        FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                      QStringLiteral("所有仓库"));
        // Entry 0 stands for every warehouse; firstTabFilter takes an index above 0 as a
        // restriction.
        comCk->setCurrentIndex(0);
        cxPage2->setCurrentIndex(LinesView);
        cxTab24->reset();
    });
    for (DataGrid* g : {cxGrid1View, cxGrid2View, cxGrid3View, cxGrid21View, cxGrid22View, cxGrid31View, cxGrid32View, cxGrid33View}) ApplyDecimalFormats(g);
}

void TF_Spxstj::enterTab(int tab)
{
    // The goods tab is prepared by FormActivate and keeps its conditions when the user comes back
    // to it; the partner tabs start afresh at each entry.
    if (tab == GoodsTab) return;
    {
        // The block ends before the run at the bottom, so the resets start no queries of their own
        // and the tab is loaded once with its conditions complete.
        const QScopedValueRollback<bool> preparing(preparing_, true);
        const QDate today = QDate::currentDate();
        // The month up to today: entered on 17 March, the tab shows 1 March to 17 March.
        tabs_->pairOf(tab)->setDates(QDate(today.year(), today.month(), 1), today);
        // Both partner tabs share region_. Without this a region chosen for suppliers would go on
        // narrowing the customers.
        region_ = {};
        if (tab == SupplierTab) {
            supplierPick_.clear();
            RzPanel_GClass2->reset();
            // Everybody is included although the box below is left unticked, because ChoiceOf goes
            // by this text and not by the box.
            tghs->setText(kAllSuppliers);
            const QSignalBlocker block(chkGhsAll);
            chkGhsAll->setChecked(false);
            RzPanel_Ghs->prepare();
            RzPanel_Ghs->hide();
        } else {
            customerPick_.clear();
            customer_ = {};
            // If another view was chosen, this fires the toggled handler, which turns the page but
            // loads nothing while preparing_ is set.
            rMxb->setChecked(true);
            customerViews->setCurrentIndex(0);
            RzPanel_GClass3->reset();
            tkh->setText(kAllCustomers);
            const QSignalBlocker block(chkKhAll);
            chkKhAll->setChecked(false);
            RzPanel_Kh->prepare();
            RzPanel_Kh->hide();
        }
    }
    runTab(tab);
}

SalesStatsFilter TF_Spxstj::firstTabFilter() const
{
    SalesStatsFilter f;
    f.period = period1->period();
    f.classCode = RzPanel_GClass1->classCode();
    f.keyword = tName->text().trimmed();
    // Both entry 0 and -1, an empty box, leave the name unset, which means no restriction. The
    // warehouse is passed by its name, not by its code.
    if (comCk->currentIndex() > 0) f.warehouseName = comCk->currentText();
    // Set by the filter dialog and by a run of the customer tab alike, so a customer chosen there
    // narrows the goods statistics as well.
    f.customer = customer_;
    f.conditions = conditions_.current();
    return f;
}

PartnerStatsFilter TF_Spxstj::partnerFilter(int tab) const
{
    PartnerStatsFilter f;
    f.period = tabs_->pairOf(tab)->period();
    f.classCode = (tab == SupplierTab ? RzPanel_GClass2 : RzPanel_GClass3)->classCode();
    // The supplier is read from the edit at the moment of the call, the customer from customer_,
    // which runTab sets. When the user moves through the customer list, the lower lists therefore
    // keep to the customer choice of the last run, even if the edit has been retyped since.
    f.partner = tab == SupplierTab ? ChoiceOf(tghs, kAllSuppliers, supplierPick_) : customer_;
    f.region = region_.region;
    f.partnerType = region_.partnerType;
    return f;
}

// Runs whatever the state of preparing_; keeping quiet during preparation is up to the handlers
// that call it.
void TF_Spxstj::runTab(int tab)
{
    switch (tab) {
    case GoodsTab: {
        const SalesStatsFilter f = firstTabFilter();
        switch (cxPage2->currentIndex()) {
        case LinesView: OpenStatement(cxGrid1View->query(), SalesLinesSql(f)); break;
        case GoodsView: OpenStatement(cxGrid2View->query(), SalesGoodsSummarySql(f)); break;
        // The class summary and its chart share one statement. It has to be open before
        // setChartValue, which plots the rows of that query.
        default:
            OpenStatement(cxGrid3View->query(), SalesClassSummarySql(f));
            if (cxPage2->currentIndex() == ChartView) setChartValue();
            break;
        }
        break;
    }
    case SupplierTab: {
        {
            // Opening the list moves its current row. The flag holds back the row handler until
            // the inner block ends, and setDjList then loads the lines once for the row that is
            // finally current.
            const QScopedValueRollback<bool> preparing(preparing_, true);
            OpenStatement(cxGrid21View->query(), SupplierSalesSql(partnerFilter(SupplierTab)));
        }
        // Called directly because an empty result may bring no row change, and the lines of an
        // earlier supplier would otherwise stay on the screen.
        setDjList();
        break;
    }
    case CustomerTab: {
        // Must come before partnerFilter, which takes the customer from customer_. The text 全部客户
        // gives an empty choice and so lifts an earlier restriction.
        customer_ = ChoiceOf(tkh, kAllCustomers, customerPick_);
        {
            const QScopedValueRollback<bool> preparing(preparing_, true);
            OpenStatement(cxGrid31View->query(), CustomerSalesSql(partnerFilter(CustomerTab)));
        }
        setSubList();
        break;
    }
    default: break;
    }
}

// Loads the lines of the current supplier under the same period, class and region as the list
// above. Without a row the name is cleared and the statement is opened with an empty supplier
// code, so the old lines are replaced.
void TF_Spxstj::setDjList()
{
    Query* suppliers = cxGrid21View->query();
    const bool any = HasRow(suppliers);
    ghsname->setText(any ? suppliers->str(QStringLiteral("ghs_name")) : QString());
    OpenStatement(cxGrid22View->query(), SupplierSalesLinesSql(partnerFilter(SupplierTab),
                                                                 any ? suppliers->str(QStringLiteral("ghs_sn")) : QString()));
}

void TF_Spxstj::setSubList()
{
    Query* customers = cxGrid31View->query();
    const bool any = HasRow(customers);
    // The code selects the customer in the statements, while khname goes to the label; both fall
    // back to empty text when the list has no row.
    const QString code = any ? customers->str(QStringLiteral("ghs_sn")) : QString();
    khxssp->setText(any ? customers->str(QStringLiteral("khname")) : QString());
    const PartnerStatsFilter f = partnerFilter(CustomerTab);
    if (rMxb->isChecked()) {
        OpenStatement(cxGrid32View->query(), CustomerSalesLinesSql(f, code));
        // The goods summary is left as it was. Choosing it or the chart calls this method again
        // and loads it then.
        return;
    }
    // Serves the goods grid and the chart alike, so it is opened for both views, and before the
    // chart is drawn from it.
    OpenStatement(cxGrid33View->query(), CustomerGoodsSql(f, code));
    if (rTjt->isChecked()) setKhChartValue();
}

void TF_Spxstj::setChartValue()
{
    // Needs the class summary to be open, as it draws one value, zje, for each gcname row. The
    // period and the warehouse go along as text, so that the chart tells its conditions.
    cxTab24->plot(cxGrid3View->query(), QStringLiteral("gcname"), QStringLiteral("zje"), QStringLiteral("分类销售额"),
                  period1->period(), QStringLiteral("销售额(元)"), QStringLiteral(" 统计仓库：") + comCk->currentText());
}

void TF_Spxstj::setKhChartValue()
{
    // Indexed by the entry of comNr: entry 2, profit, plots xslr. qBound turns -1, no entry
    // selected, into 0 and so falls back to the amount.
    static const QString fields[] = {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")};
    DBChart61->plot(cxGrid33View->query(), QStringLiteral("gname"), fields[qBound(0, comNr->currentIndex(), 2)],
                    QueryChart::Kind::Pie, comNr->currentText());
    DBChart61->setLegendVisible(true);
}

void TF_Spxstj::btn_Search1Click()
{
    // The dialog starts without a customer: the one chosen before is gone
    // whether the dialog is confirmed or left.
    customer_ = {};
    const auto c = AskSalesStatsConditions();
    // Leaving the dialog keeps the held conditions, and the list on the screen is not reloaded.
    if (!c) return;
    conditions_.confirm({c->warehouseName, c->documentKind, c->handlerName});
    customer_ = c->partner;
    {
        const QScopedValueRollback<bool> preparing(preparing_, true);
        // A new index fires the box's own handler, which would run the tab a first time; with the
        // flag set the single run below does it. The index comes from the dialog, so it has to
        // count the warehouses the way comCk does.
        comCk->setCurrentIndex(c->warehouseIndex);
    }
    runTab(GoodsTab);
}

void TF_Spxstj::btnGjcxClick(bool suppliers)
{
    // The answer replaces region_ as a whole; nothing of the earlier region or type is merged in.
    // Both partner tabs use this method, told apart by the flag.
    region_ = AskRegionAndType(suppliers);
    runTab(suppliers ? SupplierTab : CustomerTab);
}

// The grid on display whose rows are document lines with a gl_djh, or null where the view shows
// summaries or a chart. visibleGrid differs: on the partner tabs it gives the upper list.
DataGrid* TF_Spxstj::visibleLines() const
{
    switch (tabs_->current()) {
    case GoodsTab: return cxPage2->currentIndex() == LinesView ? cxGrid1View : nullptr;
    case SupplierTab: return cxGrid22View;
    case CustomerTab: return rMxb->isChecked() ? cxGrid32View : nullptr;
    default: return nullptr;
    }
}

void TF_Spxstj::btn_FxClick()
{
    // The lines name the goods g_name, the goods summaries gname.
    DataGrid* g = nullptr;
    if (tabs_->current() == GoodsTab) {
        if (cxPage2->currentIndex() == LinesView) g = cxGrid1View;
        else if (cxPage2->currentIndex() == GoodsView) g = cxGrid2View;
    } else if (tabs_->current() == CustomerTab) {
        if (rMxb->isChecked()) g = cxGrid32View;
        else if (rHzb->isChecked()) g = cxGrid33View;
    }
    // A null grid means the view names no single goods item, as with the class summary and the
    // charts. The row test has to come before the fields are read.
    if (!g || !HasRow(g)) return;
    const QString nameField = g == cxGrid1View || g == cxGrid32View ? QStringLiteral("g_name") : QStringLiteral("gname");
    OpenSingleGoodsAnalysis({g->query()->str(QStringLiteral("g_sn")), g->query()->str(nameField)});
}

void TF_Spxstj::btn_ChaKanClick()
{
    DataGrid* g = visibleLines();
    // The null test comes first, so HasRow is reached only with a grid in hand.
    if (!g || !HasRow(g)) return;
    inventory::PreviewDocument(g->query()->str(QStringLiteral("gl_djh")), this);
}

// Picks the grid for export and print. On the partner tabs that is the list of suppliers or
// customers, not the lines below it.
DataGrid* TF_Spxstj::visibleGrid() const
{
    switch (tabs_->current()) {
    case GoodsTab: {
        // Pointers to members instead of grids: the table belongs to no window and can be static,
        // and this->* applies it to the present one. View 1 gives cxGrid2View.
        static DataGrid* TF_Spxstj::*const views[] = {&TF_Spxstj::cxGrid1View, &TF_Spxstj::cxGrid2View, &TF_Spxstj::cxGrid3View};
        const int sub = cxPage2->currentIndex();
        // The chart view lies past the table, and -1 means no view at all; both give null, so
        // nothing is exported or printed.
        return sub >= LinesView && sub <= ClassView ? this->*views[sub] : nullptr;
    }
    case SupplierTab: return cxGrid21View;
    case CustomerTab: return cxGrid31View;
    default: return nullptr;
    }
}

void TF_Spxstj::btn_ExportClick()
{
    if (DataGrid* g = visibleGrid()) ExportGridWithDialog(g, this);
}

void TF_Spxstj::btn_PrinClick()
{
    DataGrid* g = visibleGrid();
    // From here on the current tab is one of the three, since visibleGrid gives null for other
    // numbers. The default branch below relies on this and stands for the customer tab.
    if (!g || !HasRow(g)) return;
    using C = ListReportColumn;
    // Takes its value from the report, as a running number, and not from a field of the query.
    const C line{QStringLiteral("@line"), QStringLiteral("序号")};
    const auto money = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("money")}; };
    const auto qty = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("qty")}; };
    const C margin{QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), QStringLiteral("0.00")};
    ListReport r;
    // Headings and footers are templates with placeholders. ckName gets its value through
    // setVariable and the period through setPeriod, both before preview.
    r.heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}");
    switch (tabs_->current()) {
    case GoodsTab:
        r.setVariable(QStringLiteral("ckName"), comCk->currentText().trimmed());
        r.heading += QStringLiteral("　统计仓库：{{ckName}}");
        if (g == cxGrid1View) {
            r.title = QStringLiteral("销售统计报表");
            r.landscape = true;
            r.columns = {line, {QStringLiteral("ghs_name"), QStringLiteral("客户名称")}, {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")}, {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")}, {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         money(QStringLiteral("gl_dj"), QStringLiteral("单价")), qty(QStringLiteral("gl_sl"), QStringLiteral("数量")),
                         money(QStringLiteral("gl_zje"), QStringLiteral("总金额")), money(QStringLiteral("gl_lr"), QStringLiteral("利润")),
                         {QStringLiteral("lrl"), QStringLiteral("毛利率"), QStringLiteral("0.00")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")}, {QStringLiteral("ck_name"), QStringLiteral("仓库名称")}};
            // The names after @sum must be fields of the printed query, so a renamed field has to
            // be changed here as well as in the columns. The margin is left out of the totals.
            r.footer = QStringLiteral("共{{@count}}条记录　总数量：{{@sum gl_sl|qty}}　总销售额：{{@sum gl_zje|money}}　"
                                      "总利润：{{@sum gl_lr|money}}");
        } else if (g == cxGrid2View) {
            r.title = QStringLiteral("销售商品汇总表");
            r.landscape = false;
            r.columns = {line, {QStringLiteral("g_sn"), QStringLiteral("商品编号")}, {QStringLiteral("gname"), QStringLiteral("商品名称")},
                         {QStringLiteral("ghsname"), QStringLiteral("供货商")}, qty(QStringLiteral("sl"), QStringLiteral("数量")),
                         money(QStringLiteral("zje"), QStringLiteral("总金额")), money(QStringLiteral("lr"), QStringLiteral("利润"))};
            r.footer = QStringLiteral("共{{@count}}条记录　总数量：{{@sum sl|qty}}　总销售额：{{@sum zje|money}}　"
                                      "利润：{{@sum lr|money}}");
        } else {
            r.title = QStringLiteral("销售商品分类统计表");
            r.landscape = false;
            r.columns = {line, {QStringLiteral("gcname"), QStringLiteral("类别名称")}, qty(QStringLiteral("sl"), QStringLiteral("销售数量")),
                         money(QStringLiteral("zje"), QStringLiteral("总销售额")), money(QStringLiteral("lr"), QStringLiteral("利润")),
                         {QStringLiteral("lrl"), QStringLiteral("利润率"), QStringLiteral("0.00")}};
            r.footer = QStringLiteral("总数量：{{@sum sl|qty}}　总销售额：{{@sum zje|money}}　总利润：{{@sum lr|money}}");
        }
        break;
    case SupplierTab:
        r.title = QStringLiteral("供货商商品销售利润统计报表");
        r.landscape = true;
        r.columns = {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")}, qty(QStringLiteral("jhsl"), QStringLiteral("采购数量")),
                     money(QStringLiteral("jhje"), QStringLiteral("采购金额")), qty(QStringLiteral("xssl"), QStringLiteral("销售数量")),
                     money(QStringLiteral("xsje"), QStringLiteral("销售金额")),
                     {QStringLiteral("xswcl"), QStringLiteral("销售完成比率(%)"), QStringLiteral("0.00")},
                     money(QStringLiteral("xslr"), QStringLiteral("销售利润")), margin};
        r.footer = QStringLiteral("共{{@count}}条记录　总采购额：{{@sum jhje|money}}　总销售额：{{@sum xsje|money}}　"
                                  "总销售利润：{{@sum xslr|money}}");
        break;
    default:
        r.title = QStringLiteral("客户销售利润统计报表");
        r.landscape = true;
        r.columns = {{QStringLiteral("khname"), QStringLiteral("客户名称")}, qty(QStringLiteral("xssl"), QStringLiteral("销售数量")),
                     money(QStringLiteral("xsje"), QStringLiteral("销售金额")), money(QStringLiteral("xslr"), QStringLiteral("销售利润")),
                     margin};
        r.footer = QStringLiteral("共{{@count}}条记录　总销售额：{{@sum xsje|money}}　总销售利润：{{@sum xslr|money}}");
        break;
    }
    // The tabs keep separate dates, so the period is taken from the pair of the current tab.
    const Period p = tabs_->currentPair()->period();
    r.setPeriod(p.from, p.to);
    // The report gets the query behind the grid, the one runTab opened, so the sheet shows the
    // rows found under the conditions of that run.
    r.preview(g->query(), this);
}

} // namespace statistics
