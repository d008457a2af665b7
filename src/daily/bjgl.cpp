/*
 * Shows and maintains price quotations in a window with two tabs: prices offered to customers and
 * prices received from suppliers. Both tabs are built by buildTab() and served by the same
 * methods, which take the tab number and pick grid, texts and rules by it. A search runs from the
 * boxes through filterOf() into a statement for the grid's query, which runTab() opens; editing,
 * deleting, printing and exporting then work on that query. Conditions of the customer tab's
 * advanced search wait in held_ until a search has run. A quotation can also be carried over into
 * a sale or a purchase receipt.
 */
#include "daily/bjgl.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/textutil.h"
#include "daily/bjgl_add.h"
#include "daily/bjgl_sele.h"
#include "masterdata/partnerpanel.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/engine/cgjh_rules.h"
#include "sales/spxs.h"
#include "sales/spxs_sele.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// A QPointer becomes null by itself when the window is deleted, so test it before use.
QPointer<TF_Bjgl> F_Bjgl;

namespace {

// What differs between the two tabs.
struct QuoteTabText {
    QString partnerCaption, partnerField, priceField, priceCaption, allText;
};

// The field names must match the columns of the tab's statement: the grid, modifyPrice() and
// print() look values up by them.
QuoteTabText TextOf(int tab)
{
    if (tab == TF_Bjgl::CustomerTab)
        return {QStringLiteral("客户名称"), QStringLiteral("kh_name"), QStringLiteral("kb_bj"), QStringLiteral("我方报价"),
                QStringLiteral("全部客户")};
    return {QStringLiteral("供货商名称"), QStringLiteral("ghs_name"), QStringLiteral("gb_bj"), QStringLiteral("供货商报价"),
            QStringLiteral("全部供货商")};
}

// Unit, specification and colour stand before the prices on the customer tab and after them on the
// supplier tab, which is why they are added in two places. Only customer quotations show who
// quoted.
void QuotationColumns(DataGrid* g, int tab)
{
    const QuoteTabText t = TextOf(tab);
    g->addColumn(t.partnerField, t.partnerCaption, 130).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    if (tab == TF_Bjgl::CustomerTab) {
        g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
        g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
        g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    }
    g->addColumn(tab == TF_Bjgl::CustomerTab ? QStringLiteral("kb_bjrq") : QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 85);
    g->addColumn(t.priceField, t.priceCaption, 85).yuan();
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).yuan();
    g->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).yuan();
    if (tab == TF_Bjgl::CustomerTab) {
        g->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
        g->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 150);
    } else {
        g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
        g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
        g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
        g->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 150);
    }
}

QuoteSide SideOf(int tab)
{
    return tab == TF_Bjgl::CustomerTab ? QuoteSide::Customer : QuoteSide::Supplier;
}

} // namespace

TF_Bjgl::TF_Bjgl(QWidget* parent) : TForm(QStringLiteral("F_Bjgl"), QStringLiteral("报价管理"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The two callbacks stay separate: runTab() only searches, while enterTab() may reset the tab
    // first. The period pairs and both menus must exist before buildTab() is called, since it
    // places the one and connects the other.
    tabs_ = new StatsTabs(this, cxPage, [this](int t) { runTab(t); });
    tabs_->onEnter([this](int t) { enterTab(t); });
    period1 = tabs_->addNumberedPair(this, 1, PeriodEndRule::BareDay, CustomerTab);
    period2 = tabs_->addNumberedPair(this, 2, PeriodEndRule::BareDay, SupplierTab);

    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    barPopupMenu1 = new QMenu(this);
    barPopupMenu1->setObjectName(QStringLiteral("barPopupMenu1"));
    // The shared actions ask tab() when clicked, not when built. Both menus use the same object
    // names for them, so a lookup by name has to start from the right menu.
    for (QMenu* m : {barPopupMenu, barPopupMenu1}) {
        m->addAction(QStringLiteral("增加报价(&W)"), this, [this] { Guarded([this] { addQuotations(tab()); }); })
            ->setObjectName(QStringLiteral("btnRAdd"));
        m->addAction(QStringLiteral("修改报价(&X)"), this, [this] { Guarded([this] { modifyPrice(tab()); }); })
            ->setObjectName(QStringLiteral("btnRModi"));
        m->addAction(QStringLiteral("删除报价(&Y)"), this, [this] { Guarded([this] { deleteQuotation(tab()); }); })
            ->setObjectName(QStringLiteral("btnRDele"));
    }
    barPopupMenu->addAction(QStringLiteral("销售(&Z)"), this, [this] { Guarded([this] { saleFromQuotation(); }); })
        ->setObjectName(QStringLiteral("btnRXs"));
    barPopupMenu1->addAction(QStringLiteral("进货(&Z)"), this, [this] { Guarded([this] { purchaseFromQuotation(); }); })
        ->setObjectName(QStringLiteral("btnRJh"));

    // tab() compares the page index with SupplierTab, so the pages must be added in the order of
    // the tab numbers.
    cxPage->addTab(buildTab(CustomerTab), QStringLiteral("我方报价"));
    cxPage->addTab(buildTab(SupplierTab), QStringLiteral("供货商报价"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage);

    bindKey(Qt::Key_F2, [this] { tabs_->runCurrent(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(1100, 640);
}

// Builds one page from local widgets and stores them at the end in the members of that tab, which
// the other methods use. The click handlers capture t by value, so each button keeps acting on its
// own tab.
QWidget* TF_Bjgl::buildTab(int t)
{
    const bool customer = t == CustomerTab;
    const QString n = customer ? QString() : QStringLiteral("2");
    auto* page = new QWidget(this);
    page->setObjectName(customer ? QStringLiteral("cxTab1") : QStringLiteral("cxTab2"));
    auto button = [&](const QString& name, const QString& caption, std::function<void()> f) {
        return MakeButton(page, name + n, caption, [f = std::move(f)] { Guarded(f); });
    };
    QPushButton* add = button(QStringLiteral("btn_Add"), QStringLiteral("增加报价"), [this, t] { addQuotations(t); });
    QPushButton* modi = button(QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this, t] { modifyPrice(t); });
    QPushButton* dele = button(QStringLiteral("btn_Dele"), QStringLiteral("删除单据"), [this, t] { deleteQuotation(t); });
    QPushButton* prin = button(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this, t] { print(t); });
    QPushButton* exp = button(QStringLiteral("btn_Export"), QStringLiteral("导出"), [this, t] { exportList(t); });
    QPushButton* exit = MakeButton(page, QStringLiteral("btn_Exit") + n, QStringLiteral("退出"), [this] { close(); });
    // The boxes end in "1" or "2", while the buttons above have no suffix on the customer tab and
    // "2" on the supplier tab.
    QLineEdit* name = MakeEdit(page, QStringLiteral("tname") + (customer ? QStringLiteral("1") : QStringLiteral("2")), 64);
    QLineEdit* goods = MakeEdit(page, QStringLiteral("tsp") + (customer ? QStringLiteral("1") : QStringLiteral("2")), 64);
    for (QLineEdit* e : {name, goods}) {
        e->setMinimumWidth(130);
        e->setToolTip(QStringLiteral("回车键开始查询"));
        RefusePunctuation(e);
    }
    QPushButton* search = MakeButton(page, customer ? QStringLiteral("btnSearch1") : QStringLiteral("btnSearch2"),
                                     QStringLiteral("查询(F2)"), [this, t] { Guarded([this, t] { runTab(t); }); });
    auto* grid = new DataGrid(page, customer ? QStringLiteral("cxGrid1View") : QStringLiteral("cxGrid2View"));
    QuotationColumns(grid, t);
    grid->setQuery(F_DataModule->ownQuery(this, customer ? QStringLiteral("Q_Khbj2") : QStringLiteral("Q_Ghsbj2")));
    QMenu* menu = customer ? barPopupMenu : barPopupMenu1;
    // Without this policy Qt does not send customContextMenuRequested. The point it brings is
    // relative to the grid, so it is mapped to the screen for the menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint& p) { menu->popup(grid->mapToGlobal(p)); });

    // The partner list with its "all" box, over the grid while shown.
    auto* panel = new PartnerPanel(this, {customer ? PartnerSide::Customer : PartnerSide::Supplier}, page);
    panel->setObjectName(customer ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanel_Ghs"));
    panel->btnOK->setObjectName(customer ? QStringLiteral("btnKhOk") : QStringLiteral("btnGhs2OK"));
    panel->btnExit->setObjectName(customer ? QStringLiteral("btnKhExit") : QStringLiteral("btnGhs2Exit"));
    auto* all = new QCheckBox(customer ? QStringLiteral("查询全部客户") : QStringLiteral("查询全部供货商"), page);
    all->setObjectName(customer ? QStringLiteral("chkKhAll") : QStringLiteral("chkGhsAll"));
    // setText() does not emit textEdited, so filling in the chosen name does not open the panel
    // again through the handler below.
    panel->onChosen = [this, name, t](const QString&, const QString& partner) {
        name->setText(partner);
        runTab(t);
    };
    // clicked comes from the user only, not from setChecked(), so the resets elsewhere in this
    // class start no search. Ticking writes the "all" text into the name box, from where
    // filterOf() takes it as the partner keyword; unticking leaves everything as it is.
    connect(all, &QCheckBox::clicked, this, [this, name, panel, t](bool on) {
        if (!on) return;
        Guarded([&] {
            name->setText(TextOf(t).allText);
            panel->hide();
            runTab(t);
        });
    });
    // Typing only narrows the partner list; the search waits for a choice in the panel or for the
    // search button.
    connect(name, &QLineEdit::textEdited, this, [all, panel](const QString& text) {
        Guarded([&] {
            all->setChecked(false);
            panel->showPanel();
            panel->filter(text.trimmed());
        });
    });
    QPushButton* sele = PickerButton(page, customer ? QStringLiteral("btnSele1") : QStringLiteral("btnSele2"), [all, panel] {
        all->setChecked(false);
        panel->showAll();
    });

    auto* l = new QVBoxLayout(page);
    // The advanced search exists on the customer tab only, so its button has no counterpart in the
    // other branch.
    if (customer) {
        btn_Add = add, btn_Modi = modi, btn_Dele = dele, btn_Prin = prin, btn_Export = exp, btn_Exit = exit;
        btn_ChaKan = button(QStringLiteral("btn_ChaKan"), QStringLiteral("高级查询"), [this] { btn_ChaKanClick(); });
        l->addLayout(ButtonBar({add, modi, dele, btn_ChaKan, prin, exp, exit}));
        tname1 = name, tsp1 = goods, btnSearch1 = search, cxGrid1View = grid, RzPanelKh = panel, chkKhAll = all;
    } else {
        btn_Add2 = add, btn_Modi2 = modi, btn_Dele2 = dele, btn_Prin2 = prin, btn_Export2 = exp, btn_Exit2 = exit;
        l->addLayout(ButtonBar({add, modi, dele, prin, exp, exit}));
        tname2 = name, tsp2 = goods, btnSearch2 = search, cxGrid2View = grid, RzPanel_Ghs = panel, chkGhsAll = all;
    }
    PeriodPair* period = tabs_->pairOf(t);
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("查询日期：")));
    bar->addWidget(period->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(period->to);
    bar->addWidget(period->menu);
    bar->addWidget(MakeLabel(page, customer ? QStringLiteral("按客户名称：") : QStringLiteral("按供货商名称：")));
    bar->addWidget(FieldWithButton(name, sele));
    bar->addWidget(MakeLabel(page, QStringLiteral("按商品信息：")));
    bar->addWidget(goods);
    bar->addWidget(search);
    bar->addWidget(all);
    bar->addStretch(1);
    l->addLayout(bar);
    panel->placeOver(l, grid);
    panel->hide();
    return page;
}

// Any index other than the supplier page, also -1 for no page, counts as the customer tab.
int TF_Bjgl::tab() const
{
    return cxPage->currentIndex() == SupplierTab ? SupplierTab : CustomerTab;
}

DataGrid* TF_Bjgl::gridOf(int t) const
{
    return t == SupplierTab ? cxGrid2View : cxGrid1View;
}

// Resets the customer tab only, with its held conditions; the supplier tab is reset by enterTab().
// The decimal formats are applied outside the callback, to both grids on each activation.
void TF_Bjgl::FormActivate()
{
    tabs_->activate([this] {
        tname1->clear();
        tsp1->clear();
        held_.reset();
        chkKhAll->setChecked(false);
        RzPanelKh->prepare();
        RzPanelKh->hide();
    });
    for (DataGrid* g : {cxGrid1View, cxGrid2View}) ApplyDecimalFormats(g);
}

// Closes the partner lists along with the grids' queries; FormActivate() and enterTab() call
// prepare() on them again.
void TF_Bjgl::FormClose()
{
    for (DataGrid* g : {cxGrid1View, cxGrid2View}) g->query()->close();
    RzPanelKh->list()->close();
    RzPanel_Ghs->list()->close();
}

void TF_Bjgl::enterTab(int t)
{
    // The supplier tab starts again each time it is chosen; the customer tab
    // keeps what it shows.
    if (t != SupplierTab) return;
    const QDate today = QDate::currentDate();
    // From the first of the month to today: entered on 17 May, the tab shows 1 to 17 May. Dates
    // and boxes must be set before runTab(), which reads them.
    period2->setDates(QDate(today.year(), today.month(), 1), today);
    tname2->clear();
    tsp2->clear();
    chkGhsAll->setChecked(false);
    RzPanel_Ghs->prepare();
    RzPanel_Ghs->hide();
    runTab(SupplierTab);
}

// Reads the boxes afresh for each search. Texts are trimmed and passed through SanitizeText()
// here, so the statement builders receive them in that form.
QuoteFilter TF_Bjgl::filterOf(int t) const
{
    const Period p = tabs_->pairOf(t)->period();
    QuoteFilter f;
    f.from = p.from;
    f.to = p.to;
    if (t == CustomerTab) {
        f.partnerKeyword = SanitizeText(tname1->text().trimmed());
        // The advanced search's goods text replaces the goods box for one search.
        const QString goods = held_.held() ? held_.current().goods : QString();
        // An empty goods text from the advanced search falls back to the goods box, so searching
        // by staff alone still respects what is typed there.
        f.goodsKeyword = SanitizeText((goods.isEmpty() ? tsp1->text() : goods).trimmed());
        f.staffCode = held_.current().staff;
    } else {
        f.partnerKeyword = SanitizeText(tname2->text().trimmed());
        f.goodsKeyword = SanitizeText(tsp2->text().trimmed());
    }
    return f;
}

// Every search of either tab comes through here. The filter is taken before held_.ran(), which
// ends the one use of the held goods text; if opening the statement throws, ran() is not reached
// and the conditions are kept for the next attempt.
void TF_Bjgl::runTab(int t)
{
    const QuoteFilter f = filterOf(t);
    DataGrid* g = gridOf(t);
    g->filterKeyword(QString());
    OpenStatement(g->query(), t == CustomerTab ? CustomerQuotationsSql(f) : SupplierQuotationsSql(f));
    if (t == CustomerTab) held_.ran();
}

void TF_Bjgl::btn_ChaKanClick()
{
    if (const auto c = AskQuoteConditions()) applyConditions(*c);
}

// The customer text goes into the visible name box, while staff code and goods text are held,
// leaving the goods box as it is. They must be confirmed before runTab(), because filterOf() reads
// them there.
void TF_Bjgl::applyConditions(const QuoteConditions& c)
{
    tname1->setText(c.customerText);
    held_.confirm({c.staffCode, c.goodsText});
    runTab(CustomerTab);
}

// Refreshes through the query and not through runTab(), so the boxes are not read again and held_
// stays as it is.
void TF_Bjgl::addQuotations(int t)
{
    EnterQuotations(SideOf(t));
    gridOf(t)->query()->refresh();
}

// Remembers the id before the dialog, because the refresh reloads the rows; locate() then returns
// to the same quotation. A cancelled dialog changes nothing, and a refused price is reported with
// the list left as it is.
void TF_Bjgl::modifyPrice(int t)
{
    Query* q = gridOf(t)->query();
    if (q->isEmpty()) return;
    const qint64 id = q->field(QStringLiteral("id")).asInt64();
    const auto price = AskQuotePrice(
        {q->str(QStringLiteral("g_sn")), QuotePriceLabel(SideOf(t)), q->money(TextOf(t).priceField)}, QuotePriceUse::Modify);
    if (!price) return;
    if (const auto r = SetQuotationPrice(SideOf(t), id, *price); !r) {
        ShowInfo(r.refusal());
        return;
    }
    q->refresh();
    q->locate(QStringLiteral("id"), id);
}

// Does nothing on an empty list. There is no row to return to afterwards, so the list is only
// refreshed.
void TF_Bjgl::deleteQuotation(int t)
{
    Query* q = gridOf(t)->query();
    if (q->isEmpty()) return;
    if (!AskYesNo(t == CustomerTab ? QStringLiteral("您确定要删除该客户报价信息吗？")
                                   : QStringLiteral("您确定要删除该供货商报价信息吗？")))
        return;
    DeleteQuotation(SideOf(t), q->field(QStringLiteral("id")).asInt64());
    q->refresh();
}

// The rows come from the grid's open query, but title and dates from the boxes as they stand now,
// so they agree only if the search ran after the last change. An empty name gives "(全部客户)报价表" on
// the customer tab.
void TF_Bjgl::print(int t)
{
    const QuoteTabText text = TextOf(t);
    const QString name = (t == CustomerTab ? tname1 : tname2)->text().trimmed();
    const Period p = tabs_->pairOf(t)->period();
    ListReport r{.title = {},
                 .columns = {{text.partnerField, QStringLiteral("业务方")},
                             {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                             {QStringLiteral("dw_name"), QStringLiteral("单位")},
                             {QStringLiteral("color_name"), QStringLiteral("颜色")},
                             {text.priceField, QStringLiteral("报价"), QStringLiteral("money")}},
                 .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                 .footer = QStringLiteral("合计　　共{{@count}}种商品"),
                 .landscape = false};
    r.title = QStringLiteral("(") + (name.isEmpty() ? text.allText : name) + QStringLiteral(")报价表");
    r.setVariable(QStringLiteral("title"), r.title);
    r.setPeriod(p.from, p.to);
    r.preview(gridOf(t)->query(), this);
}

void TF_Bjgl::exportList(int t)
{
    ExportGridWithDialog(gridOf(t), this);
}

// Reads the customer grid directly, since only that tab's menu has this action. Goods and price
// come from the current row, and its customer code goes along to the line dialog.
void TF_Bjgl::saleFromQuotation()
{
    Query* q = cxGrid1View->query();
    if (q->isEmpty()) return;
    SaleLineTarget target;
    target.mode = SaleLineMode::Quotation;
    target.goodsCode = q->str(QStringLiteral("g_sn"));
    target.price = q->money(QStringLiteral("kb_bj"));
    // The line goes under the number the sales window takes over; left
    // without confirming, the sales window opens on a new sale as usual.
    EditSaleLine(target, q->str(QStringLiteral("kh_sn")), this);
    ShowSaleFromQuotation();
}

// The counterpart for the supplier grid. The quoted price is only the starting value: the receipt
// line takes price and quantity from the dialog. Without confirmation no line is added, but the
// receipt window opens either way. The request uses the default warehouse instead of a field of
// the quotation.
void TF_Bjgl::purchaseFromQuotation()
{
    Query* q = cxGrid2View->query();
    if (q->isEmpty()) return;
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = q->str(QStringLiteral("g_sn"));
    r.warehouseCode = DefaultWarehouseCode();
    r.supplierCode = q->str(QStringLiteral("ghs_sn"));
    r.price = q->money(QStringLiteral("gb_bj"));
    if (const auto line = EditPurchaseLine(r, this))
        AddReceiptLine(PostingContext::Current(), QuotationReceiptNo(), r.goodsCode, line->price, line->quantity);
    ShowReceiptFromQuotation();
}

} // namespace daily
