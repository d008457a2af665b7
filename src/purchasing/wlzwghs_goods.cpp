// The supply page and the page of the sales of a supplier's goods: a summary
// per goods and a journal of lines, chosen by radio, with the advanced query
// on a goods key.
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/wlzwghs_pagekit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// "供货商供货情况高级查询": the period and supplier shown, a goods key typed.
using TF_WlzwGhs_GhsGh = PartnerGoodsKeywordDialog<PartnerSide::Supplier>;
// One dialog serves both goods pages. The period and supplier are given to it at each ask(), so
// nothing of the page that used it before is relied on.
QPointer<TF_WlzwGhs_GhsGh> F_WlzwGhs_GhsGh;

// What tells the two pages apart.
struct GoodsTabKind {
    bool sales;         // the sales of the supplier's goods (tab 3), else the supply (tab 2)
    QString caption;
    AccountsBarNames bar;
    QString suffix;     // of the radios and panels: "" or "3"
    QString tools;      // of the tool buttons: "1" or "3"
    // The factories at the end fill this struct by position, so a new or moved field has to be
    // followed in both of them.
    QString summaryGrid, journalGrid, summaryQuery, journalQuery;
};

// Serves both goods pages; kind_.sales selects the columns, the statements and the way a goods key
// acts. Both grids and both queries live as long as the page. The radios decide which panel is
// visible and which query search() fills, so the hidden view may hold rows of older conditions;
// switching to it searches again.
class GoodsTab : public SupplierAccountsPage {
public:
    GoodsTab(const GoodsTabKind& kind, const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);

    void enter() override;
    void search() override;

private:
    // The radio itself is the only record of the chosen view. Both radios have the page as parent,
    // so Qt keeps them exclusive and testing one is enough.
    bool journalShown() const { return rLsb->isChecked(); }
    DataGrid* shownGrid() const { return journalShown() ? journal : summary; }
    void showView();
    void advancedQuery();
    void print();

    // A copy, because the factories pass a temporary that is gone once the constructor returns,
    // while search() and print() still need the kind.
    GoodsTabKind kind_;
    QRadioButton* rLsb;
    QRadioButton* rHzb;
    QWidget* summaryPanel;
    QWidget* journalPanel;
    DataGrid* summary;
    DataGrid* journal;
    Query* summaryRows_;
    Query* journalRows_;
    // The goods key of the sales page's advanced query, until the page is entered again.
    QString goodsKeyword_;
};

void SupplySummaryColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    // The fields that filterKeyword looks through when the advanced query narrows this grid. g_jm
    // has no column here, so the supply statement must deliver it all the same.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

void SupplyJournalColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    g->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    g->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 120);
    g->addColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 120);
    // The journal also finds a line by its document number, which the summary per goods does not
    // have.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("gl_djh"), QStringLiteral("g_sn")});
}

// The sales grids set no keyword fields, because on that page the goods key goes into the
// statement. Field names must match the statement's: this summary reads gname, dwname and gkc
// where the supply summary reads g_name, dw_name and g_kc.
void SalesSummaryColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 140);
    g->addColumn(QStringLiteral("dwname"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("xsje"), QStringLiteral("销售总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("xslr"), QStringLiteral("利润"), 80).money().sum();
    // Shown per row without a footer sum, since rates do not add up: a profit of 10 on 100 and one
    // of 30 on 100 make 20 percent together, not 40.
    g->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率"), 70).format(QStringLiteral("0.00;-0.00"));
    g->addColumn(QStringLiteral("gkc"), QStringLiteral("库存数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("ggname"), QStringLiteral("产品规格"), 80);
    g->addColumn(QStringLiteral("gsccs"), QStringLiteral("生产厂商"), 100);
    g->addColumn(QStringLiteral("gbz"), QStringLiteral("备注"), 120);
}

void SalesJournalColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 90);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    g->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    g->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("gl_lr"), QStringLiteral("利润"), 80).money().sum();
    g->addColumn(QStringLiteral("lrl"), QStringLiteral("利润率(%)"), 70).format(QStringLiteral("0.00;-0.00"));
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    // The same field is captioned as the supplier in the supply journal; here the caption makes it
    // the customer of the sale.
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 120);
}

GoodsTab::GoodsTab(const GoodsTabKind& kind, const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
    : SupplierAccountsPage(hooks, picker, kind.caption, parent), kind_(kind)
{
    const QString s = kind.suffix;
    QHBoxLayout* bar = supplierBar(kind.bar);
    rLsb = new QRadioButton(QStringLiteral("流水表"), this);
    rLsb->setObjectName(QStringLiteral("rLsb") + s);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb") + s);
    // Checked before the signals are connected, so the initial choice does not start a search on a
    // page that has no queries or grids yet.
    rHzb->setChecked(true);
    // Each radio goes in front of the bar's last item. With 5 items the summary radio gets index
    // 4, then of 6 items the journal radio gets index 5, and the former last item still closes the
    // bar.
    bar->insertWidget(bar->count() - 1, rHzb);
    bar->insertWidget(bar->count() - 1, rLsb);
    for (QRadioButton* r : {rLsb, rHzb}) {
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Switching the view toggles both radios, one on and one off. Only the one turned on
            // acts, so a switch costs one search.
            if (on) Guarded([this] {
                showView();
                search();
            });
        });
    }

    // The page is the parent of both queries, so Qt deletes them with it. Neither is opened here;
    // the rows come with the first search().
    summaryRows_ = new Query(kind.summaryQuery, {}, kMainConnection, this);
    journalRows_ = new Query(kind.journalQuery, {}, kMainConnection, this);
    summaryPanel = new QWidget(this);
    journalPanel = new QWidget(this);
    if (kind.sales) {
        summaryPanel->setObjectName(QStringLiteral("RzPanel_Hzb3"));
        journalPanel->setObjectName(QStringLiteral("RzPanel_Lsb3"));
    }
    summary = new DataGrid(summaryPanel, kind.summaryGrid);
    journal = new DataGrid(journalPanel, kind.journalGrid);
    if (kind.sales) {
        SalesSummaryColumns(summary);
        SalesJournalColumns(journal);
    } else {
        SupplySummaryColumns(summary);
        SupplyJournalColumns(journal);
    }
    summary->setQuery(summaryRows_);
    journal->setQuery(journalRows_);
    for (auto [panel, grid] : {std::pair{summaryPanel, summary}, std::pair{journalPanel, journal}}) {
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(grid);
        DataGrid* g = grid;
        // Exports through shownGrid() like the tool button. The menu opens only on a visible grid,
        // so that is the grid it belongs to.
        gridMenu(g, {{QStringLiteral("导出为Excel(&E)"), [this] { ExportGridWithDialog(shownGrid(), this); }}});
    }

    const QString t = kind.tools;
    auto* tools = new QHBoxLayout;
    tools->addWidget(toolButton(QStringLiteral("btn_Search") + t, QStringLiteral("高级查询"), [this] { advancedQuery(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Prin") + t, QStringLiteral("打印"), [this] { print(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Export") + t, QStringLiteral("导出"),
                                [this] { ExportGridWithDialog(shownGrid(), this); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Exit") + t, QStringLiteral("退出"), [this] { closeWindow(); }));
    tools->addStretch(1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addLayout(bar);
    l->addWidget(summaryPanel, 1);
    l->addWidget(journalPanel, 1);
    // Has to come after the panels and radios exist. It hides the journal panel, since the layout
    // gives both panels the same stretch and would otherwise show them together.
    showView();
}

void GoodsTab::enter()
{
    if (kind_.sales) {
        // Every entry starts over with the default supplier and no goods key.
        goodsKeyword_.clear();
        setBoxText(QString());
    }
    // The supply page keeps the supplier of the last visit and gets the default only when the box
    // is empty. The sales page has just emptied its box, so there the default is filled in on each
    // entry.
    defaultSupplierWhenEmpty();
    {
        // Coming back from the journal view, checking rHzb would fire its handler and search once,
        // and the call below would search again. The inner block ends the blocking before the view
        // is shown and loaded.
        const QSignalBlocker block(rHzb);
        const QSignalBlocker blockJournal(rLsb);
        rHzb->setChecked(true);
    }
    showView();
    search();
}

void GoodsTab::showView()
{
    summaryPanel->setVisible(!journalShown());
    journalPanel->setVisible(journalShown());
}

void GoodsTab::search()
{
    hidePicker();
    const SupplierQuery q = query();
    if (!kind_.sales) {
        // Only the visible view is queried. The supply statements take no goods key, as this page
        // applies the key to the loaded rows.
        if (journalShown())
            Open(journalRows_, SupplyJournalSql(q));
        else
            Open(summaryRows_, SupplySummarySql(q));
        return;
    }
    // Either builder may refuse the conditions instead of giving a statement. The refusal's text
    // is then shown, no query is opened and the rows already in the grid stay.
    const Outcome<SqlText> s =
        journalShown() ? SupplierGoodsSalesJournalSql(q, goodsKeyword_) : SupplierGoodsSalesSummarySql(q, goodsKeyword_);
    if (!s) {
        ShowInfo(s.refusal());
        return;
    }
    Open(journalShown() ? journalRows_ : summaryRows_, *s);
}

void GoodsTab::advancedQuery()
{
    // The dialog shows the supplier next to the goods key, so one has to be in the box before it
    // opens.
    if (boxText().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    const std::optional<QString> key = Kept(F_WlzwGhs_GhsGh)->ask(from_->date(), to_->date(), boxText());
    // Leaving the dialog without an answer changes nothing: an earlier goods key stays in force.
    if (!key) return;
    if (kind_.sales) {
        // The key is stored and not just used once, so later searches keep it. A key typed over
        // the summary still applies after switching to the journal, until enter() clears it.
        goodsKeyword_ = *key;
        search();
        return;
    }
    // The supply page narrows the rows it shows; no new query runs.
    shownGrid()->filterKeyword(*key);
}

void GoodsTab::print()
{
    const QDate from = from_->date();
    const QDate to = to_->date();
    if (!kind_.sales) {
        // The supply journal is printed without a period, its lines carrying their own date in
        // gl_kdrq; the summary has no date column and gets the period passed along.
        if (journalShown())
            PreviewGridList(journal, QStringLiteral("商品采购流水表"), {}, {}, {}, this);
        else
            PreviewGridList(summary, QStringLiteral("商品采购汇总表"), from, to, {}, this);
        return;
    }
    // Sales reports name the supplier in the title: 甲 in the box gives 甲商品销售流水表 for the journal.
    // The same text goes along as the variable title.
    const QString title = boxText() + (journalShown() ? QStringLiteral("商品销售流水表") : QStringLiteral("商品销售情况"));
    PreviewGridList(shownGrid(), title, from, to, {{QStringLiteral("title"), title}}, this);
}

} // namespace

SupplierAccountsPage* MakeSupplyPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    // The empty suffix leaves the radios named rLsb and rHzb, while the tool suffix 1 makes
    // btn_Search1 and its neighbours. The leading false selects the supply columns and statements.
    return new GoodsTab({false, QStringLiteral("供货商供货情况"),
                         {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1"),
                          QStringLiteral("tghsname1"), QStringLiteral("btnGhs1"), QStringLiteral("btnSearch11")},
                         QString(), QStringLiteral("1"), QStringLiteral("cxGrid21"), QStringLiteral("cxGrid22"),
                         QStringLiteral("Q_GHsGh"), QStringLiteral("Q_GoodsList")},
                        hooks, picker, parent);
}

SupplierAccountsPage* MakeGoodsSalesPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    // Here both suffixes are 3, giving rLsb3 and btn_Search3, so the two pages' widgets keep
    // distinct names within one window. The leading true turns on the sales behaviour, including
    // the goods key in the statement.
    return new GoodsTab({true, QStringLiteral("供货商商品销售情况"),
                         {QStringLiteral("tdate31"), QStringLiteral("tdate32"), QStringLiteral("btnMenu3"),
                          QStringLiteral("tGhsName3"), QStringLiteral("btnGhs3"), QStringLiteral("btnSearch3")},
                         QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("cxGrid31"), QStringLiteral("cxGrid32"),
                         QStringLiteral("Q_GhsXs"), QStringLiteral("Q_Glist7")},
                        hooks, picker, parent);
}

} // namespace purchasing
