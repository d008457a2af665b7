#include "core/stockbook.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"

#include <QHash>

namespace {

// "?, ?, ?" for n values.
QString QuestionMarks(qsizetype n)
{
    QStringList marks(n, QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

QStringList DistinctGoods(const QList<StockLine>& lines)
{
    QStringList goods;
    for (const StockLine& l : lines)
        if (!goods.contains(l.goods)) goods << l.goods;
    return goods;
}

// One money column by goods code, from the first row of each goods
// ("select g_sn, <column> from … where [conditions and] g_sn in (…) order by id",
// with `first` before the codes when given).
QHash<QString, Money> ColumnByGoods(const QString& selectWhere, const QString* first, const QStringList& goods)
{
    QHash<QString, Money> out;
    if (goods.isEmpty()) return out;
    ReadForGoods(selectWhere, first, goods, [&](const Statement& q) {
        const QString g = q.textAt(0);
        if (!out.contains(g)) out.insert(g, q.moneyAt(1));
    });
    return out;
}

// +1 for the kinds that bring goods in, −1 for those that take them out.
int Direction(StockKind kind)
{
    switch (kind) {
    case StockKind::PurchaseReceipt:
    case StockKind::CustomerReturn:
    case StockKind::Overflow:
    case StockKind::StockIn:
    case StockKind::Produced:
    case StockKind::DepartmentReturned:
    case StockKind::OutsourcedIn:
    case StockKind::LentBack:
        return 1;
    case StockKind::PurchaseReturn:
    case StockKind::Sale:
    case StockKind::Loss:
    case StockKind::StockOut:
    case StockKind::ProductionReturned:
    case StockKind::Consumed:
    case StockKind::Requisitioned:
    case StockKind::MaterialAdjusted:
    case StockKind::LentOut:
    case StockKind::LentSold:
        break;
    }
    return -1;
}

bool IsSaleKind(StockKind kind)
{
    return kind == StockKind::Sale || kind == StockKind::CustomerReturn;
}

bool IsLentKind(StockKind kind)
{
    return kind == StockKind::LentOut || kind == StockKind::LentBack || kind == StockKind::LentSold;
}

bool IsPurchaseKind(StockKind kind)
{
    return kind == StockKind::PurchaseReceipt || kind == StockKind::PurchaseReturn;
}

// Goods produced or returned to production: their cost is the line's.
bool IsProducedKind(StockKind kind)
{
    return kind == StockKind::Produced || kind == StockKind::ProductionReturned;
}

// Kinds whose line cost replaces the warehouse row's and the goods' prices.
bool ReplacesPrices(StockKind kind)
{
    return IsProducedKind(kind) || kind == StockKind::Requisitioned || kind == StockKind::DepartmentReturned;
}

// Kinds whose lines count on the goods' g_jgpl.
bool CountsProcessed(StockKind kind)
{
    return IsProducedKind(kind) || kind == StockKind::OutsourcedIn || kind == StockKind::MaterialAdjusted;
}

} // namespace

Outcome<> CheckStockOut(StockKind kind, const QString& warehouse, const QList<StockLine>& lines)
{
    if (Direction(kind) > 0 || lines.isEmpty()) return Outcome<>::Ok();
    static const KeptSql setting(u"select cs_kc from kzm_xtcs order by id limit 1");
    const QString allowed = [] {
        Statement q(setting);
        return q.next() ? q.textAt(0) : QString();
    }();
    if (!allowed.isEmpty() && FlagOn(allowed)) return Outcome<>::Ok();
    QHash<QString, Money> out;
    QStringList order;
    for (const StockLine& l : lines) {
        if (l.qty <= Money()) continue;
        if (!out.contains(l.goods)) order << l.goods;
        out[l.goods] += l.qty;
    }
    if (order.isEmpty()) return Outcome<>::Ok();
    const QHash<QString, Money> stock =
        ColumnByGoods(QStringLiteral("select g_sn, kc_sl from kzm_kcsp where ck_sn=? and "), &warehouse, order);
    for (const QString& g : std::as_const(order)) {
        const Money left = stock.value(g);
        if (out.value(g) <= left) continue;
        const QString name =
            QueryScalar(QStringLiteral("select g_name from kzm_goods where g_sn=? order by id limit 1"), {g});
        return Outcome<>::Refused(QStringLiteral("商品%1库存不足，当前库存%2")
                                      .arg(name.isEmpty() ? g : name, left.toString()));
    }
    return Outcome<>::Ok();
}

namespace {

// The moves of MoveStock (way +1) or of taking a posting back (way −1); the
// goods' use counters move with them unless `counters` is false.
void MoveLines(StockKind kind, const QString& warehouse, const QList<StockLine>& lines, const QString& supplier, int way,
               bool counters = true)
{
    if (lines.isEmpty()) return;
    const int sign = Direction(kind) * way;
    const bool posting = way > 0;
    // Sales, customer returns and lent goods make a missing stock row at the
    // goods' preset purchase price (read for those goods alone); every other
    // kind at the line's price.
    const bool presetCost = IsSaleKind(kind) || IsLentKind(kind);
    QList<StockMove> stock;
    QList<GoodsMove> totals;
    stock.reserve(lines.size());
    totals.reserve(lines.size());
    const bool lentSold = kind == StockKind::LentSold;
    for (const StockLine& l : lines) {
        const Money moved = sign > 0 ? l.qty : -l.qty;
        // Lent goods sold left the stock when they were lent.
        const Money qty = lentSold ? Money() : moved;
        const Money amount = lentSold ? Money() : sign > 0 ? l.amount : -l.amount;
        const bool averaged = posting && kind == StockKind::PurchaseReceipt;
        // Sales add to the sold quantity, customer returns take theirs back.
        const Money sold = IsSaleKind(kind) || lentSold ? -moved : Money();
        const Money newRowCost = presetCost ? Money() : l.price;
        const bool replaces = posting && ReplacesPrices(kind);
        stock.append({l.goods, qty, l.price, amount, averaged, sold, newRowCost, replaces, presetCost, l.preset});
        const int uses = counters ? way : 0;
        totals.append({l.goods, qty, l.price, amount, averaged, IsPurchaseKind(kind) ? uses : 0, IsSaleKind(kind) || lentSold ? uses : 0,
                       posting && IsPurchaseKind(kind) ? supplier : QString(), CountsProcessed(kind) ? uses : 0,
                       kind == StockKind::Consumed ? uses : 0, replaces, posting && kind == StockKind::MaterialAdjusted});
    }
    MoveWarehouseStock(warehouse, stock);
    MoveGoodsTotals(totals);
}

// A deleted sale's quantities go into the first batch of each goods; a
// deleted return's come out of the batches in order, as far as they reach.
void TakeBackBatches(StockKind kind, const QString& warehouse, const QList<StockLine>& lines)
{
    const QStringList goods = DistinctGoods(lines);
    if (goods.isEmpty()) return;
    SqlParams params{warehouse};
    for (const QString& g : goods) params << g;
    Query q(QStringLiteral("StockBatches"));
    q.setSql(QStringLiteral("select id, g_sn, t_sl from kzm_tkc where ck_sn=? and g_sn in (%1) order by id")
                 .arg(QuestionMarks(goods.size())),
             params);
    q.open();
    struct Batch {
        qint64 id;
        Money qty;
        bool changed = false;
    };
    QHash<QString, QList<Batch>> batches;
    for (int i = 0; i < q.recordCount(); ++i)
        batches[q.text(i, 1)].append({q.value(i, 0).toLongLong(), Money::fromVariant(q.value(i, 2))});
    for (const StockLine& l : lines) {
        auto it = batches.find(l.goods);
        if (it == batches.end()) continue;
        if (kind == StockKind::Sale) {
            it->first().qty += l.qty;
            it->first().changed = true;
            continue;
        }
        Money left = l.qty;
        for (Batch& b : *it) {
            if (left <= Money()) break;
            const Money taken = b.qty >= left ? left : b.qty;
            if (taken <= Money()) continue;
            b.qty -= taken;
            b.changed = true;
            left -= taken;
        }
    }
    for (const QList<Batch>& list : std::as_const(batches))
        for (const Batch& b : list)
            if (b.changed) ExecSql(QStringLiteral("update kzm_tkc set t_sl=? where id=?"), {b.qty, SqlValue(b.id)});
}

} // namespace

void MoveStock(StockKind kind, const QString& warehouse, const QList<StockLine>& lines, const QString& supplier)
{
    MoveLines(kind, warehouse, lines, supplier, 1);
}


void TakeBackStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                          const QString& journalFlag, const QString& docNo, Money amount)
{
    // The rows of a sale and of a purchase receipt carry their quantities and
    // amounts, those of a return them negative.
    const RecordedMovement m = ReadRecordedMovement(journalFlag, docNo);
    const bool returned = kind == StockKind::CustomerReturn || kind == StockKind::PurchaseReturn;
    const Money sign = returned ? Money(-1) : Money(1);
    const Money value = IsPurchaseKind(kind) ? m.goodsAmount : m.cost;
    AddStockFigures(ctx, kind, date, warehouse, {Money() - sign * m.qty, Money() - sign * value, Money() - amount});
}

void ReverseStock(StockKind kind, const QString& warehouse, const QList<StockLine>& lines, ReversedCounters counters)
{
    MoveLines(kind, warehouse, lines, QString(), -1, counters == ReversedCounters::Restored);
    if (IsSaleKind(kind)) TakeBackBatches(kind, warehouse, lines);
}

void ReverseStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                         const KindFigures& f)
{
    AddStockFigures(ctx, kind, date, warehouse, {-f.qty, -f.value, -f.amount});
}

Money TransferStock(const QString& date, const QString& from, const QString& to, const QList<StockLine>& lines)
{
    if (lines.isEmpty()) return {};
    const QHash<QString, Money> cost =
        ColumnByGoods(QStringLiteral("select g_sn, kc_cbj from kzm_kcsp where ck_sn=? and "), &from, DistinctGoods(lines));
    QList<StockMove> out, in;
    Money qty, value;
    for (const StockLine& l : lines) {
        // A goods the sending warehouse never held leaves at the line's price.
        const Money c = cost.value(l.goods, l.price);
        out.append({l.goods, -l.qty, l.price, -l.amount, false, Money(), c});
        in.append({l.goods, l.qty, l.price, l.amount, false, Money(), c});
        qty += l.qty;
        value += l.qty * c;
    }
    // The month rows open with the stock before the transfer.
    MonthFigures leaving;
    leaving.stockQty = -qty;
    leaving.stockValue = -value;
    AddMonthFigures(date.left(7), from, leaving);
    MonthFigures arriving;
    arriving.stockQty = qty;
    arriving.stockValue = value;
    AddMonthFigures(date.left(7), to, arriving);
    MoveWarehouseStock(from, out);
    MoveWarehouseStock(to, in);
    return value;
}

void AddStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                     const KindFigures& f)
{
    const int sign = Direction(kind);
    const Money qty = sign > 0 ? f.qty : -f.qty;
    const Money value = sign > 0 ? f.value : -f.value;
    MonthFigures month;
    month.stockQty = qty;
    month.stockValue = value;
    DayFigures day;
    if (IsPurchaseKind(kind)) {
        month.purchaseQty = day.purchaseQty = qty;
        month.purchaseAmount = day.purchaseAmount = sign > 0 ? f.amount : -f.amount;
    } else if (IsSaleKind(kind)) {
        // A sale adds its figures, a customer return takes its own back.
        const Money saleSign = sign > 0 ? Money(-1) : Money(1);
        month.saleQty = day.saleQty = saleSign * f.qty;
        month.saleAmount = day.saleAmount = saleSign * f.amount;
        month.saleCost = day.saleCost = saleSign * f.value;
        month.saleProfit = day.saleProfit = saleSign * (f.amount - f.value);
    } else if (IsProducedKind(kind)) {
        month.producedQty = qty;
        month.producedCost = value;
    }
    AddMonthFigures(date.left(7), warehouse, month);
    if (IsPurchaseKind(kind) || IsSaleKind(kind)) AddDayFigures(ctx, date, day);
}

Money AverageCostOf(const QList<StockLine>& lines)
{
    const QHash<QString, Money> average =
        ColumnByGoods(QStringLiteral("select g_sn, g_pjjj from kzm_goods where "), nullptr, DistinctGoods(lines));
    Money cost;
    for (const StockLine& l : lines) cost += l.qty * average.value(l.goods);
    return cost;
}

// ---- Stock entered outside documents ----

namespace {

const QString kOpeningPartner = QStringLiteral("期初建账");

// The journal row of an opening entry: flag "cj", no number, the opening partner.
const QString kOpeningJournalRow =
    QStringLiteral("g_sn=? and ck_sn=? and gl_flag='cj' and ghs_name=? and coalesce(gl_djh, '')=''");

void InsertStockRow(const QString& goods, const QString& warehouse, Money qty, Money cost)
{
    ExecSql(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (?, ?, 0, ?, ?)"),
            {qty, cost, goods, warehouse});
}

void MoveGoodsTotal(const QString& goods, Money qty)
{
    ExecSql(QStringLiteral("update kzm_goods set g_kc=round(coalesce(g_kc, 0)+?, 4) where g_sn=?"), {qty, goods});
}

// The goods' total moves by `qty`; the opening cost becomes its purchase prices.
void SetOpeningPrices(const OpeningStockRows& r, Money qty)
{
    ExecSql(QStringLiteral("update kzm_goods set g_kc=round(coalesce(g_kc, 0)+?, 4), g_jj=?, g_scjj=?, g_pjjj=? "
                           "where g_sn=?"),
            {qty, r.cost, r.cost, r.average, r.goods});
}

} // namespace

void AddOpeningStockRows(const PostingContext& ctx, const OpeningStockRows& r)
{
    SetOpeningPrices(r, r.qty);
    InsertStockRow(r.goods, r.warehouse, r.qty, r.cost);
    const GoodsLabel g = ReadGoodsLabels({r.goods}).value(r.goods);
    const QString warehouseName =
        QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=? order by id limit 1"), {r.warehouse});
    ExecSql(QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, "
                           "gg_name, color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_name, ck_sn, "
                           "ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_dzl) "
                           "values ('cj', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, '', ?, ?, '', 0, 1)"),
            {r.date, r.goods, g.name, g.shortCode, g.unit, g.spec, g.colour, r.cost, r.qty, r.qty * r.cost,
             DefaultStaffName(), ctx.operatorName, warehouseName, r.warehouse, kOpeningPartner, r.qty});
}

void ChangeOpeningStockRows(const OpeningStockRows& r, Money qtyChange, bool movesGoods)
{
    if (movesGoods) SetOpeningPrices(r, qtyChange);
    ExecSql(QStringLiteral("update kzm_kcsp set kc_cbj=?, kc_sl=? where g_sn=? and ck_sn=?"),
            {r.cost, r.qty, r.goods, r.warehouse});
    ExecSql(QStringLiteral("update kzm_goodslist set gl_dj=?, gl_sl=?, gl_zje=?, gl_sysl=? where ") + kOpeningJournalRow,
            {r.cost, r.qty, r.qty * r.cost, r.qty, r.goods, r.warehouse, kOpeningPartner});
}

void DeleteOpeningStockRows(const QString& goods, const QString& warehouse, Money qty)
{
    ExecSql(QStringLiteral("delete from kzm_kcsp where g_sn=? and ck_sn=?"), {goods, warehouse});
    MoveGoodsTotal(goods, -qty);
    ExecSql(QStringLiteral("delete from kzm_goodslist where ") + kOpeningJournalRow, {goods, warehouse, kOpeningPartner});
}

void AddNewGoodsStock(const QString& goods, const QString& warehouse, const QString& month, Money qty, Money cost)
{
    // The month's rows first: made afterwards they would open with the new
    // stock already in them and count it twice.
    MonthFigures f;
    f.stockQty = f.purchaseQty = qty;
    f.stockValue = f.purchaseAmount = qty * cost;
    AddMonthFigures(month, warehouse, f);
    InsertStockRow(goods, warehouse, qty, cost);
    MoveGoodsTotal(goods, qty);
}

int SetStockRowCost(const QString& goods, const QString& warehouse, Money cost)
{
    return ExecSql(QStringLiteral("update kzm_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"), {cost, goods, warehouse});
}

void SyncGoodsTotals(GoodsWithoutStockRows others)
{
    ExecSql(QStringLiteral("update kzm_goods set g_kc=coalesce((select sum(s.kc_sl) from kzm_kcsp s "
                           "where s.g_sn=kzm_goods.g_sn), 0)") +
            (others == GoodsWithoutStockRows::Kept ? QStringLiteral(" where g_sn in (select g_sn from kzm_kcsp)")
                                                   : QString()));
}
