/*
 * Asks for the price and quantity of one purchase line and offers earlier purchases and supplier
 * quotations to copy them from. EditPurchaseLine runs the kept dialog with a request; FormActivate
 * fills the fields from it, checkLine tests them and takeLine puts them into the result.
 * PurchaseLineLists holds the two grids and writes into the dialog's own price and quantity
 * fields, and the small search window finds a document among the loaded purchases. The code only
 * reads the database.
 */
#include "purchasing/cgjh_sele.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Sele> F_Cgjh_Sele;
QPointer<TF_Cgjh_Sele_Search> F_Cgjh_Sele_Search;

namespace {

// The query belongs to the data module, which therefore has to exist before the dialog is built.
// Quotations works the same way.
Query* History()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhSeleJh"));
}

Query* Quotations()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhSeleBj"));
}

} // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Cgjh_Sele"), QStringLiteral("商品信息(采购进货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    // The numbers place each label in the grid by row, column and span; the note alone spans both
    // halves.
    placeGoods(g, {{GoodsInfo::Code, 0, 0, 1, {}, QStringLiteral("lSpbh")},
                   {GoodsInfo::Name, 0, 1, 1, {}, QStringLiteral("lSpmc")},
                   {GoodsInfo::Spec, 1, 0, 1, {}, QStringLiteral("lGgxh")},
                   {GoodsInfo::Unit, 1, 1, 1, {}, QStringLiteral("lDw")},
                   {GoodsInfo::Colour, 2, 0, 1, {}, QStringLiteral("lColor")},
                   {GoodsInfo::Maker, 2, 1, 1, {}, QStringLiteral("lSccs")},
                   {GoodsInfo::Note, 3, 0, 2, {}, QStringLiteral("lBz")},
                   {GoodsInfo::Stock, 4, 0, 1, {}, QStringLiteral("lKc")}});
    // Second names for the goods labels, taken after placeGoods has laid them out.
    lSpbh = gsn;
    lSpmc = gname;
    lGgxh = ggname;
    lDw = dwname;
    lColor = colorname;
    lSccs = gsccs;
    lBz = gbz;
    lKc = gkc;
    lScjj = AddInfo(g, 4, 1, QStringLiteral("上次进价："), QStringLiteral("lScjj"));
    SetRole(lKc, QStringLiteral("alert"));
    tdj = new CurrencyEdit(info, QStringLiteral("tdj"));
    tdj->setAmount(true);
    makeQuantity(info);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    // A quantity is never negative: the minus key does nothing.
    tsl->setNegativeAllowed(false);
    AddField(g, 5, 0, QStringLiteral("参考进价："), tdj);
    AddField(g, 5, 1, QStringLiteral("数量："), tsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Needs tdj and tsl, which it fills when a row is taken, so it can only be made after both
    // fields.
    lists_ = new PurchaseLineLists(this, History(), Quotations(), tdj, tsl);
    cxPage = lists_->page;
    cxGridJh = lists_->history;
    cxGridBj = lists_->quotations;
    // The quotation grid is itself the tab page, so both names mean the same widget.
    tabBj = cxGridBj;

    addPart(info);
    addPart(cxPage, 1);
    finishLayout();
    resize(560, 480);
}

// Runs for each line, as the dialog is kept between calls. Defaults are set first and the
// request's values after them; the other way round the defaults would overwrite the line being
// changed.
void TF_Cgjh_Sele::FormActivate()
{
    const QString& goods = request.goodsCode;
    const QString& warehouse = request.warehouseCode;
    showGoods(goods);
    lScjj->setText(FormatAmountYuan(goodsMoney(QStringLiteral("g_scjj"))));
    // The request decides which stock is shown. There is no default branch: a new Stock value
    // without its own case would leave the text of the line before.
    switch (request.stock) {
    case PurchaseLineRequest::Stock::Warehouse: lKc->setText(StockQtyText(warehouse, goods)); break;
    case PurchaseLineRequest::Stock::WarehouseOnly: lKc->setText(StockQtyTextOrAll(warehouse, goods, {})); break;
    case PurchaseLineRequest::Stock::AllWarehouses:
        lKc->setText(StockQtyTextOrAll(warehouse, goods, QStringLiteral("all")));
        break;
    }
    tdj->setValue(DefaultPurchasePrice(goods));
    // The quantity typed last stays for the same goods only: another goods
    // starts at 1, not at the quantity of the line before.
    if (quantityGoods_ != goods) tsl->setValue(Money(1));
    quantityGoods_ = goods;

    // The lists depend on goods and supplier, so they are read anew at each opening; FormClose
    // closes them.
    lists_->open(goods, request.supplierCode);

    // A changed line brings both values, and a missing price counts as an empty amount. A new line
    // may bring a price, but its quantity stays as set above.
    if (request.mode == PurchaseLineRequest::Mode::Modify) {
        tdj->setValue(request.price.value_or(Money()));
        tsl->setValue(request.quantity);
    } else if (request.price) {
        tdj->setValue(*request.price);
    }
    tsl->setFocus();
    ApplyAmountDecimals(tdj);
    ApplyQtyDecimals(tsl);
}

void TF_Cgjh_Sele::FormClose()
{
    lists_->close();
}

// Only the quantity is tested; a price of 0 is accepted.
Outcome<> TF_Cgjh_Sele::checkLine()
{
    if (tsl->value().isZero()) return Outcome<>::Refused(QStringLiteral("数量不能为0！"));
    return Outcome<>::Ok();
}

// Copies both fields into the result and never refuses, so a rule that can refuse a line belongs
// in checkLine.
Outcome<> TF_Cgjh_Sele::takeLine()
{
    result = PurchaseLineResult{tdj->value(), tsl->value()};
    return Outcome<>::Ok();
}

void TF_Cgjh_Sele::takeHistoryRow()
{
    lists_->takeHistoryRow();
}

void TF_Cgjh_Sele::takeQuotationRow()
{
    lists_->takeQuotationRow();
}

void TF_Cgjh_Sele::openSearch()
{
    lists_->openSearch();
}

// A helper that lives as long as the dialog, its QObject parent. It holds the price and quantity
// fields only as pointers to the dialog's own widgets.
PurchaseLineLists::PurchaseLineLists(TForm* dialog, Query* historyQuery, Query* quotationQuery, CurrencyEdit* price,
                                     CurrencyEdit* quantity)
    : QObject(dialog), price_(price), quantity_(quantity)
{
    page = new QTabWidget(dialog);
    page->setObjectName(QStringLiteral("cxPage"));
    history = new DataGrid(dialog, QStringLiteral("cxGridJh"));
    history->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90);
    history->addColumn(QStringLiteral("j_sn"), QStringLiteral("单据号"), 130);
    history->addColumn(QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 80).money();
    history->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    history->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).money();
    history->setQuery(historyQuery);
    quotations = new DataGrid(dialog, QStringLiteral("cxGridBj"));
    quotations->addColumn(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期"), 90);
    quotations->addColumn(QStringLiteral("gb_bj"), QStringLiteral("报价"), 80).money();
    quotations->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    quotations->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    quotations->addColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70);
    quotations->addColumn(QStringLiteral("gb_note"), QStringLiteral("备注"), 140);
    quotations->setQuery(quotationQuery);
    page->addTab(history, QStringLiteral("该商品进货记录"));
    page->addTab(quotations, QStringLiteral("报价记录"));
    // Double click and menu entry lead to the same method, so both ways of taking a row behave
    // alike.
    connect(history, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeHistoryRow(); }); });
    connect(quotations, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    // With this policy Qt builds the context menu from the actions added to the widget, in the
    // order they are added.
    history->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* take = new QAction(QStringLiteral("确定(&Y)"), history);
    connect(take, &QAction::triggered, this, [this] { Guarded([this] { takeHistoryRow(); }); });
    auto* search = new QAction(QStringLiteral("查询(&Z)"), history);
    connect(search, &QAction::triggered, this, [this] { Guarded([this] { openSearch(); }); });
    history->addActions({take, search});
    quotations->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* takeBj = new QAction(QStringLiteral("确定(&Z)"), quotations);
    connect(takeBj, &QAction::triggered, this, [this] { Guarded([this] { takeQuotationRow(); }); });
    quotations->addAction(takeBj);
}

void PurchaseLineLists::open(const QString& goods, const QString& supplier)
{
    // The latest ten purchases of the goods from whichever supplier. The join with kzm_jhd leaves
    // out lines that are only staged, since their header is written by the posting.
    OpenQuery(history->query(),
              QStringLiteral("select l.id, h.j_jhrq, l.j_sn, l.jh_dj, l.jh_sl, l.jh_zje from kzm_jhsp l "
                             "join kzm_jhd h on h.j_sn=l.j_sn where l.g_sn=? order by l.id desc limit 10"),
              {goods});
    // Unlike the history, quotations are limited to the chosen supplier. The left join keeps a
    // quotation whose user no longer exists.
    OpenQuery(quotations->query(),
              QStringLiteral("select b.id, b.gb_bjrq, b.gb_bj, g.g_jj, g.g_sj, u.u_name, b.gb_note from kzm_ghsbj b "
                             "join kzm_goods g on g.g_sn=b.g_sn left join kzm_user u on u.u_sn=b.u_sn "
                             "where b.g_sn=? and b.ghs_sn=? order by b.id limit 10"),
              {goods, supplier});
    // Decided after the query is open, because an empty result hides the tab. Going back to the
    // first tab also undoes the choice made for an earlier line.
    page->setTabVisible(page->indexOf(quotations), !quotations->query()->isEmpty());
    page->setCurrentIndex(0);
}

void PurchaseLineLists::close()
{
    history->query()->close();
    quotations->query()->close();
}

// Takes price and quantity of the selected purchase. The menu can be used on an empty grid, hence
// the test before reading.
void PurchaseLineLists::takeHistoryRow()
{
    Query* q = history->query();
    if (!q->active() || q->isEmpty()) return;
    price_->setValue(q->money(QStringLiteral("jh_dj")));
    quantity_->setValue(q->money(QStringLiteral("jh_sl")));
}

// Takes the price only, as a quotation has no quantity; the one already entered stays.
void PurchaseLineLists::takeQuotationRow()
{
    Query* q = quotations->query();
    if (!q->active() || q->isEmpty()) return;
    price_->setValue(q->money(QStringLiteral("gb_bj")));
}

// The search window is handed the source and the callback on each call, before it is shown. It
// looks through the loaded rows only, so a document outside the latest ten purchases is not found.
void PurchaseLineLists::openSearch()
{
    auto* s = Kept(F_Cgjh_Sele_Search);
    s->setSource(history->query(), [this](Money price, Money qty) {
        price_->setValue(price);
        quantity_->setValue(qty);
    });
    s->exec();
}

TF_Cgjh_Sele_Search::TF_Cgjh_Sele_Search(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Sele_Search"), QStringLiteral("选择单据"), parent)
{
    tdjh = MakeEdit(this, QStringLiteral("tdjh"), 16);
    RefusePunctuation(tdjh);
    // F5 or Enter confirms, Escape leaves without taking anything over.
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("单据号："), tdjh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(320, 100);
}

// Keeps the pointer without owning the query. The callback stays stored after the window closes,
// until the next call replaces it.
void TF_Cgjh_Sele_Search::setSource(Query* purchases, std::function<void(Money, Money)> apply)
{
    source_ = purchases;
    apply_ = std::move(apply);
}

void TF_Cgjh_Sele_Search::FormActivate()
{
    // The window is reused, so the number typed last time has to go.
    tdjh->clear();
    tdjh->setFocus();
}

void TF_Cgjh_Sele_Search::btnOKClick()
{
    const QString no = tdjh->text().trimmed();
    // The order of the tests matters: a missing or closed query is ruled out before locate is
    // called on it. On success locate leaves the query on the matching row, from which price and
    // quantity are read below. On failure the window stays open for another number.
    if (!source_ || !source_->active() || no.isEmpty() || !source_->locate(QStringLiteral("j_sn"), no)) {
        ShowInfo(QStringLiteral("列表中没有该数据,请重新输入！"));
        return;
    }
    if (apply_) apply_(source_->money(QStringLiteral("jh_dj")), source_->money(QStringLiteral("jh_sl")));
    closeWithoutAsking();
}

// Returns nothing when the user cancels, so callers must test the result before they use it.
std::optional<PurchaseLineResult> EditPurchaseLine(const PurchaseLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Cgjh_Sele), request);
}

} // namespace purchasing
