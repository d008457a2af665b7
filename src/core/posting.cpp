#include "core/posting.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/period.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/textutil.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// "?, ?, ?" for n values.
QString Placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i) s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

QStringList DistinctGoods(const auto& lines)
{
    QStringList goods;
    QSet<QString> seen;
    goods.reserve(lines.size());
    seen.reserve(lines.size());
    for (const auto& l : lines) {
        const qsizetype before = seen.size();
        seen.insert(l.goods);
        if (seen.size() != before) goods << l.goods;
    }
    return goods;
}

// Statement texts made from a head and a count, kept: found again by where
// the head's characters are, which cannot be taken by another text while the
// kept copy holds them.
QString MadeOnce(const QString& head, qsizetype n, const std::function<QString()>& make)
{
    struct Made {
        QString head, text;
    };
    static QHash<QPair<const QChar*, qsizetype>, Made> made;
    const auto key = qMakePair(head.constData(), n);
    auto it = made.find(key);
    if (it == made.end() || it->head.size() != head.size()) {
        if (made.size() > 256) made.clear();
        it = made.insert(key, {head, make()});
    }
    return it->text;
}

// The same for statements run as kept statements: the kept statement of the
// head and count, or null once very many are kept (the caller then runs its
// text for one run).
const KeptSql* KeptOnce(const QString& head, qsizetype n, const std::function<QString()>& make)
{
    struct Made {
        QString head;
        std::shared_ptr<KeptSql> sql;
    };
    static QHash<QPair<const QChar*, qsizetype>, Made> made;
    const auto key = qMakePair(head.constData(), n);
    const auto it = made.constFind(key);
    if (it != made.constEnd()) return it->head.size() == head.size() ? it->sql.get() : nullptr;
    if (made.size() >= 512) return nullptr;
    return made.insert(key, {head, std::make_shared<KeptSql>(make())})->sql.get();
}

std::optional<Money> OptionalMoney(const Statement& q, int column)
{
    if (q.isNullAt(column)) return std::nullopt;
    return q.moneyAt(column);
}

// A value as the general path binds it; an absent amount NULL.
SqlValue AsValue(const std::optional<Money>& m)
{
    return m ? SqlValue(*m) : SqlValue::null();
}
SqlValue AsValue(const RepeatedText& t)
{
    return SqlValue(t.text());
}
template <class T>
SqlValue AsValue(const T& v)
{
    return SqlValue(v);
}

// x / d rounded to the nearest integer, an exact half to the even one.
__int128 DivideHalfEven(__int128 x, __int128 d)
{
    if (d < 0) {
        x = -x;
        d = -d;
    }
    __int128 q = x / d;
    __int128 r = x % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q % 2 != 0))) ++q;
    return q;
}

// Inserts many rows, as many to a statement as the engine takes best: `head`
// is "insert into t (c1, …, cn) values " and each row's n values are handed
// over with add(…); the rows left go with finish(). Where the engine takes a
// row a statement, a row runs at once as the kept one-row insert.
class RowInserts {
public:
    // `one`: the kept statement of one row (OneRowInsert).
    RowInserts(const QString& head, int width, const KeptSql& one)
        : head_(head), width_(width), perStatement_(engine::RowsPerStatement()), one_(one)
    {
        if (perStatement_ > 1) values_.reserve(qsizetype(width) * std::min(perStatement_, 64));
    }
    // A row of `width` values.
    template <class... V>
    void add(const V&... v)
    {
        if (perStatement_ == 1) {
            dcomm_detail::EngineStatements own;
            Statement(one_).values(v...).exec();
            return;
        }
        (values_.append(AsValue(v)), ...);
        if (++rows_ >= perStatement_) finish();
    }
    void finish()
    {
        if (rows_ == 0) return;
        // How many rows go to a statement is the engine's choice.
        dcomm_detail::EngineStatements own;
        const qsizetype n = rows_;
        const QString sql = MadeOnce(head_, n * 4096 + width_, [&] {
            const QString row = QLatin1Char('(') + Placeholders(width_) + QLatin1Char(')');
            QString text = head_;
            for (qsizetype i = 0; i < n; ++i) text += (i ? QStringLiteral(", ") : QString()) + row;
            return text;
        });
        ExecSql(sql, values_);
        values_.clear(); // keeps its room
        rows_ = 0;
    }

private:
    const QString& head_;
    int width_;
    int perStatement_;
    const KeptSql& one_;
    int rows_ = 0;
    SqlParams values_;
};

// The text of a one-row insert of RowInserts.
QString OneRowInsert(const QString& head, int width)
{
    return head + QLatin1Char('(') + Placeholders(width) + QLatin1Char(')');
}

// A column that UpdateRowsById writes; numeric ones get their values cast, so
// that the server knows their type as SQLite does.
struct SetColumn {
    const char* name;
    bool numeric;
};

// Where the values of a row go: bound to a kept statement as they are, or
// kept as general values; only those of the columns written.
class RowValues {
public:
    RowValues(Statement& s, quint32 written) : statement_(&s), written_(written) {}
    RowValues(SqlParams& p, quint32 written) : params_(&p), written_(written) {}
    // The values of all the columns, in their order.
    template <class... V>
    void values(const V&... v)
    {
        (value(v), ...);
    }

private:
    template <class V>
    void value(const V& v)
    {
        if (!(written_ >> column_++ & 1)) return;
        if (statement_) statement_->bind(v);
        else params_->append(AsValue(v));
    }

    Statement* statement_ = nullptr;
    SqlParams* params_ = nullptr;
    quint32 written_;
    int column_ = 0;
};

// The columns of a table whose bit is set in `written`.
QList<SetColumn> WrittenColumns(std::initializer_list<SetColumn> columns, quint32 written)
{
    QList<SetColumn> set;
    for (qsizetype c = 0; c < qsizetype(columns.size()); ++c)
        if (written >> c & 1) set << columns.begin()[c];
    return set;
}

// One update of many rows by id, each of the columns whose bit is set in its
// `written` (the others keep what they hold; a row with none is left as it
// is): values(i, row) gives the new values of all the columns for ids[i].
// Where the engine takes a row a statement, one update by id a row; else
// one update of the rows that write the same columns.
void UpdateRowsById(const char* table, std::initializer_list<SetColumn> columns, const QList<qint64>& ids,
                    const QList<quint32>& written, const std::function<void(qsizetype, RowValues&)>& values)
{
    if (ids.isEmpty()) return;
    // How many rows go to a statement is the engine's choice.
    dcomm_detail::EngineStatements own;
    if (engine::RowsPerStatement() == 1) {
        // The text of the update a row, made once for the table and columns
        // (the rows of one posting most often write the same ones).
        quint32 madeFor = 0;
        std::shared_ptr<KeptSql> made;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (written[i] == 0) continue;
            if (!made || madeFor != written[i]) {
                const QList<SetColumn> set = WrittenColumns(columns, written[i]);
                QString key = QStringLiteral("update ") + QLatin1StringView(table);
                for (const SetColumn& col : set) key += QLatin1Char(' ') + QLatin1StringView(col.name);
                made = KeptFor(key, [&] {
                    QString sql = QStringLiteral("update %1 set ").arg(QLatin1StringView(table));
                    int c = 0;
                    for (const SetColumn& col : set)
                        sql += (c++ ? QStringLiteral(", ") : QString()) + QLatin1StringView(col.name) +
                               (col.numeric ? QStringLiteral("=cast(? as numeric)") : QStringLiteral("=?"));
                    return sql + QStringLiteral(" where id=?");
                });
                madeFor = written[i];
            }
            Statement update(*made);
            RowValues row(update, written[i]);
            values(i, row);
            update.bind(ids[i]).exec();
        }
        return;
    }
    // The rows that write the same columns, in the order of their first row.
    QList<quint32> kinds;
    for (quint32 w : written)
        if (w != 0 && !kinds.contains(w)) kinds << w;
    for (quint32 w : std::as_const(kinds)) {
        QList<qsizetype> rows;
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (written[i] == w) rows << i;
        const QList<SetColumn> set = WrittenColumns(columns, w);
        // The text, made once for the table, columns written and number of
        // rows (the callers name the table and columns with literals), so
        // that the engine finds its prepared statement without reading the
        // whole text.
        static QHash<QPair<QPair<const char*, quint32>, qsizetype>, QString> texts;
        const auto key = qMakePair(qMakePair(table, w), rows.size());
        if (texts.size() > 256 && !texts.contains(key)) texts.clear();
        QString& made = texts[key];
        if (made.isEmpty()) {
            QString& sql = made;
            sql = QStringLiteral("update %1 set ").arg(QLatin1StringView(table));
            int c = 0;
            for (const SetColumn& col : set) {
                sql += (c++ ? QStringLiteral(", ") : QString()) + QLatin1StringView(col.name) + QStringLiteral("=case id");
                for (qsizetype i = 0; i < rows.size(); ++i)
                    sql += col.numeric ? QStringLiteral(" when ? then cast(? as numeric)") : QStringLiteral(" when ? then ?");
                sql += QStringLiteral(" end");
            }
            sql += QStringLiteral(" where id in (") + Placeholders(rows.size()) + QLatin1Char(')');
        }
        // (A copy: the engine finds a text again by its place only while
        // someone else holds it too.)
        const QString sql = made;
        QList<SqlParams> rowValues(rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            RowValues row(rowValues[r], w);
            values(rows[r], row);
        }
        SqlParams params;
        params.reserve(rows.size() * (2 * set.size() + 1));
        for (qsizetype c = 0; c < set.size(); ++c)
            for (qsizetype r = 0; r < rows.size(); ++r) params << SqlValue(ids[rows[r]]) << rowValues[r][c];
        for (qsizetype i : std::as_const(rows)) params << SqlValue(ids[i]);
        ExecSql(sql, params);
    }
}

} // namespace

void ReadForGoods(const QString& selectWhere, const QString* first, const QStringList& goods,
                  const std::function<void(const Statement&)>& row)
{
    const auto make = [&] {
        return selectWhere + QStringLiteral("g_sn in (%1) order by id").arg(Placeholders(goods.size()));
    };
    const KeptSql* kept = KeptOnce(selectWhere, goods.size(), make);
    std::optional<KeptSql> once;
    if (!kept) kept = &once.emplace(make(), KeptSql::ForOneRun);
    Statement q(*kept);
    if (first) q.bind(*first);
    for (const QString& g : goods) q.bind(g);
    while (q.next()) row(q);
}

const PartnerTable& SupplierTable()
{
    static const PartnerTable t{QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                                QStringLiteral("供货商不存在，请重新选择供货商！"), QStringLiteral("ghs_jm")};
    return t;
}

const PartnerTable& CustomerTable()
{
    static const PartnerTable t{QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
                                QStringLiteral("客户不存在，请重新选择客户！"), QStringLiteral("kh_jm")};
    return t;
}

DocumentParties ReadDocumentParties(const DocumentToCheck& d)
{
    // Table and column names come from the program, never from input. The
    // text is made once for each kind of document.
    const QChar apart(0x1f); // in no name or statement
    // While cash and bank are kept the window's account is the posting's,
    // else the first account: decided in the statement itself (no round
    // trips of their own for the setting and the first account).
    const bool accountByBooks = d.accountOffer == AccountOffer::WhileCashBankKept;
    QString key = d.headerTable + apart + d.headerNoColumn + apart + d.headerSaved + apart + QChar(accountByBooks ? '1' : '0');
    if (d.partner) key += apart + d.partner->table + apart + d.partner->codeColumn + apart + d.partner->nameColumn;
    for (const SqlText& e : d.extraCounts) key += apart + e.sql;
    // (Held while it runs: a later kind may empty the file.)
    const std::shared_ptr<KeptSql> sql = KeptFor(QStringLiteral("parties") + apart + key, [&] {
        QString text;
        const QString account =
            accountByBooks ? QStringLiteral("(case when cast((select cs_xjyh from kzm_xtcs order by id limit 1) as text) in ('0', 'False') "
                                            "then (select yh_sn from kzm_yhzh order by id limit 1) else ? end)")
                           : QStringLiteral("?");
        text = QStringLiteral("select (select count(*) from kzm_ckxx where ck_sn=?), "
                              "(select count(*) from kzm_user where u_sn=?), "
                              "(select count(*) from %1 where %2=?%3), "
                              "(select count(*) from kzm_djyl where yl_djh=? and yl_zj<>?), "
                              "(select ck_name from kzm_ckxx where ck_sn=? order by id limit 1), "
                              "(select u_name from kzm_user where u_sn=? order by id limit 1), "
                              "(select yh_name from kzm_yhzh where yh_sn=%4 order by id limit 1), %4")
                   .arg(d.headerTable, d.headerNoColumn,
                        d.headerSaved.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(d.headerSaved), account);
        if (d.partner)
            text += QStringLiteral(", (select count(*) from %1 where %2=?), (select %3 from %1 where %2=? order by id limit 1)")
                        .arg(d.partner->table, d.partner->codeColumn, d.partner->nameColumn);
        for (const SqlText& e : d.extraCounts) text += QStringLiteral(", (") + e.sql + QStringLiteral(")");
        return text;
    });
    Statement q(*sql);
    q.values(d.warehouseCode, d.handlerCode, d.docNo, d.docNo, ReservationHolder(), d.warehouseCode, d.handlerCode,
             d.accountCode, d.accountCode);
    if (d.partner) q.values(d.partnerCode, d.partnerCode);
    for (const SqlText& e : d.extraCounts)
        for (const SqlValue& v : e.params) q.bind(v);
    DocumentParties p;
    if (!q.next()) return p;
    auto exists = [&](int c) { return q.int64At(c) > 0; };
    p.warehouse = exists(0);
    p.handler = exists(1);
    p.posted = exists(2);
    p.heldElsewhere = exists(3);
    p.warehouseName = q.textAt(4);
    p.handlerName = q.textAt(5);
    p.accountName = q.textAt(6);
    if (!p.accountName.isEmpty()) p.accountCode = q.textAt(7);
    int c = 8;
    if (d.partner) {
        p.partner = exists(c);
        p.partnerName = q.textAt(c + 1);
        c += 2;
    }
    for (int i = 0; i < d.extraCounts.size(); ++i) p.extra << exists(c + i);
    return p;
}

Outcome<> CheckDocumentParties(const DocumentToCheck& d, const DocumentParties& p)
{
    if (d.checkFirst)
        if (Outcome<> ok = d.checkFirst(p); !ok) return ok;
    const bool dateOk = IsoDate(d.date).isValid();
    if (!dateOk) return Outcome<>::Refused(QStringLiteral("无效的日期：") + d.date);
    if (d.docNo.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("单据号为空"));
    if (d.partner && !p.partner) return Outcome<>::Refused(d.partner->missing);
    if (d.warehouseNeeded && !p.warehouse) return Outcome<>::Refused(QStringLiteral("仓库不存在，请重新选择仓库！"));
    if (!d.handlerMissing.isEmpty() && !p.handler) return Outcome<>::Refused(d.handlerMissing);
    if (d.accountOffer && p.accountName.isEmpty())
        return Outcome<>::Refused(d.accountMissing.isEmpty() ? QStringLiteral("请选择付款账户！") : d.accountMissing);
    if (p.posted) return Outcome<>::Refused(QStringLiteral("单据号%1已经保存过了").arg(d.docNo));
    if (p.heldElsewhere) return Outcome<>::Refused(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(d.docNo));
    return Outcome<>::Ok();
}

bool CashBankKept()
{
    return FlagOn(QueryScalar(QStringLiteral("select cs_xjyh from kzm_xtcs order by id limit 1")));
}

QString PostingAccount(const QString& chosen, AccountOffer offer)
{
    if (offer == AccountOffer::Always || CashBankKept()) return chosen;
    return QueryScalar(QStringLiteral("select yh_sn from kzm_yhzh order by id limit 1"));
}

PostingContext PostingContext::Current()
{
    return OnBehalfOf(CurrentOperatorName);
}

PostingContext PostingContext::OnBehalfOf(const QString& rowsOperator)
{
    return {rowsOperator, CurrentOperatorName,
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

GoodsLabels ReadGoodsLabels(const QStringList& goods)
{
    GoodsLabels out;
    if (goods.isEmpty()) return out;
    ReadForGoods(QStringLiteral("select g_sn, g_name, g_jm, dw_name, gg_name, color_name from kzm_goods where "), nullptr,
                 goods, [&](const Statement& q) {
                     const QString code = q.textAt(0);
                     if (!out.contains(code))
                         out.insert(code, {q.textAt(1), q.textAt(2), q.textAt(3), q.textAt(4), q.textAt(5)});
                 });
    return out;
}

Money MovingAverage(Money stockQty, Money cost, Money qty, Money price, Money amount)
{
    const Money total = stockQty + qty;
    if (total.isZero()) return price;
    // In ten-thousandths of ten-thousandths: stock × cost + amount.
    const __int128 value = __int128(stockQty.raw()) * cost.raw() + __int128(amount.raw()) * Money::Scale;
    // value / total is in ten-thousandths; + 0.0005 is 5 of them; cents are 100.
    const __int128 cents = DivideHalfEven(value + __int128(5) * total.raw(), __int128(total.raw()) * 100);
    return Money::fromRaw(int64_t(cents * 100));
}

void MoveWarehouseStock(const QString& warehouse, const QList<StockMove>& lines)
{
    if (lines.isEmpty()) return;
    // The columns, in the order UpdateRowsById is given them; a row writes
    // its quantity and the columns its lines moved.
    enum : quint32 {
        Qty = 1 << 0,  // kc_sl
        Cost = 1 << 1, // kc_cbj
        Sold = 1 << 2, // kc_xssl
    };
    struct Row {
        qint64 id = 0; // 0: a row to make
        Money qty;
        std::optional<Money> cost;
        std::optional<Money> sold;
        quint32 written = Qty; // (the quantity always, a NULL one becoming 0)
    };
    // Every goods gets its row written, in the order the lines first name it.
    const QStringList order = DistinctGoods(lines);
    QHash<QString, Row> rows;
    ReadForGoods(QStringLiteral("select id, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp where ck_sn=? and "), &warehouse,
                 order, [&](const Statement& q) {
                     const QString g = q.textAt(1);
                     if (rows.contains(g)) return; // the first row of a goods is its stock
                     rows.insert(g, {q.int64At(0), q.moneyAt(2), OptionalMoney(q, 3), OptionalMoney(q, 4)});
                 });
    // The preset purchase price of the goods that get a new row at it: as
    // the caller read it, else read for those goods alone.
    QStringList unstocked;
    QHash<QString, Money> preset;
    for (const StockMove& l : lines) {
        if (!l.presetCost || l.averaged || rows.contains(l.goods) || preset.contains(l.goods)) continue;
        if (l.preset) preset.insert(l.goods, *l.preset);
        else if (!unstocked.contains(l.goods)) unstocked << l.goods;
    }
    if (!unstocked.isEmpty())
        ReadForGoods(QStringLiteral("select g_sn, g_jj from kzm_goods where "), nullptr, unstocked,
                     [&](const Statement& p) {
                         const QString g = p.textAt(0);
                         if (!preset.contains(g)) preset.insert(g, p.moneyAt(1));
                     });
    for (const StockMove& l : lines) {
        auto it = rows.find(l.goods);
        if (it == rows.end()) {
            const Money cost = l.averaged ? l.price : l.presetCost ? preset.value(l.goods) : l.newRowCost;
            it = rows.insert(l.goods, {0, l.qty, cost, l.sold});
        } else {
            Row& r = *it;
            if (l.averaged) r.cost = MovingAverage(r.qty, r.cost.value_or(Money()), l.qty, l.price, l.amount);
            else if (l.replacesCost) r.cost = l.price;
            if (l.averaged || l.replacesCost) r.written |= Cost;
            r.qty += l.qty;
            if (!l.sold.isZero()) {
                r.sold = r.sold.value_or(Money()) + l.sold;
                r.written |= Sold;
            }
        }
    }
    QStringList added;
    QList<qint64> ids;
    QList<quint32> written;
    QList<const Row*> updated;
    for (const QString& g : std::as_const(order)) {
        const Row& r = rows[g];
        if (r.id == 0) {
            added << g;
        } else {
            ids << r.id;
            written << r.written;
            updated << &r;
        }
    }
    UpdateRowsById("kzm_kcsp", {{"kc_sl", true}, {"kc_cbj", true}, {"kc_xssl", true}}, ids, written,
                   [&](qsizetype i, RowValues& row) { row.values(updated[i]->qty, updated[i]->cost, updated[i]->sold); });
    static const QString head = QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values ");
    static const KeptSql one(OneRowInsert(head, 5));
    RowInserts inserts(head, 5, one);
    for (const QString& g : std::as_const(added)) {
        const Row& r = rows[g];
        inserts.add(r.qty, r.cost, r.sold.value_or(Money()), g, warehouse);
    }
    inserts.finish();
}

void MoveGoodsTotals(const QList<GoodsMove>& lines)
{
    if (lines.isEmpty()) return;
    // The columns, in the order UpdateRowsById is given them; a row writes
    // its quantity and the columns its lines moved, the others keep what
    // they hold, null included.
    enum : quint32 {
        Qty = 1 << 0,            // g_kc
        Average = 1 << 1,        // g_pjjj
        PurchaseUses = 1 << 2,   // g_cgpl
        SaleUses = 1 << 3,       // g_xspl
        LastPrice = 1 << 4,      // g_scjj
        Supplier = 1 << 5,       // ghs_sn
        ProducedUses = 1 << 6,   // g_jgpl
        ConsumedUses = 1 << 7,   // g_plpl
        PresetPrice = 1 << 8,    // g_jj
        CostPrice = 1 << 9,      // g_cbj
    };
    struct Row {
        qint64 id = 0;
        Money qty;
        std::optional<Money> average;
        qint64 purchaseUses = 0, saleUses = 0, producedUses = 0, consumedUses = 0;
        std::optional<Money> lastPrice;
        QString supplier;
        std::optional<Money> presetPrice, costPrice; // g_jj, g_cbj
        quint32 written = Qty; // (the quantity always, a NULL one becoming 0)
    };
    const QStringList goods = DistinctGoods(lines);
    QHash<QString, Row> rows;
    ReadForGoods(QStringLiteral("select id, g_sn, g_kc, g_pjjj, g_cgpl, g_xspl, g_scjj, g_jgpl, g_plpl, g_jj, g_cbj "
                                "from kzm_goods where "),
                 nullptr, goods, [&](const Statement& q) {
                     const QString g = q.textAt(1);
                     if (rows.contains(g)) return;
                     Row r;
                     r.id = q.int64At(0);
                     r.qty = q.moneyAt(2);
                     r.average = OptionalMoney(q, 3);
                     // (A count held as anything but a whole number counts on
                     // from what it reads as.)
                     r.purchaseUses = q.int64At(4);
                     r.saleUses = q.int64At(5);
                     r.lastPrice = OptionalMoney(q, 6);
                     r.producedUses = q.int64At(7);
                     r.consumedUses = q.int64At(8);
                     r.presetPrice = OptionalMoney(q, 9);
                     r.costPrice = OptionalMoney(q, 10);
                     rows.insert(g, r);
                 });
    for (const GoodsMove& l : lines) {
        auto it = rows.find(l.goods);
        if (it == rows.end()) continue; // goods that no longer exist have no totals
        Row& r = *it;
        if (l.averaged) {
            r.average = MovingAverage(r.qty, r.average.value_or(Money()), l.qty, l.price, l.amount);
            r.written |= Average;
        }
        r.qty += l.qty;
        r.purchaseUses += l.purchaseUses;
        r.saleUses += l.saleUses;
        r.producedUses += l.producedUses;
        r.consumedUses += l.consumedUses;
        if (l.purchaseUses) r.written |= PurchaseUses;
        if (l.saleUses) r.written |= SaleUses;
        if (l.producedUses) r.written |= ProducedUses;
        if (l.consumedUses) r.written |= ConsumedUses;
        if (!l.supplier.isEmpty()) {
            r.lastPrice = l.price;
            r.supplier = l.supplier;
            r.written |= LastPrice | Supplier;
        }
        if (l.replacesPrices) {
            r.presetPrice = r.costPrice = l.price;
            r.written |= PresetPrice | CostPrice;
        }
        if (l.replacesPresetPrice) {
            r.presetPrice = l.price;
            r.written |= PresetPrice;
        }
    }
    // In the order the lines first name them; goods that no longer exist have no totals.
    QList<qint64> ids;
    QList<quint32> written;
    QList<const Row*> updated;
    for (const QString& g : goods) {
        const auto it = rows.constFind(g);
        if (it == rows.constEnd()) continue;
        ids << it->id;
        written << it->written;
        updated << &*it;
    }
    UpdateRowsById("kzm_goods",
                   {{"g_kc", true}, {"g_pjjj", true}, {"g_cgpl", true}, {"g_xspl", true}, {"g_scjj", true},
                    {"ghs_sn", false}, {"g_jgpl", true}, {"g_plpl", true}, {"g_jj", true}, {"g_cbj", true}},
                   ids, written, [&](qsizetype i, RowValues& row) {
                       const Row& r = *updated[i];
                       row.values(r.qty, r.average, r.purchaseUses, r.saleUses, r.lastPrice, r.supplier,
                                  r.producedUses, r.consumedUses, r.presetPrice, r.costPrice);
                   });
}

void AddMovementRows(const MovementDocument& doc, const QList<MovementLine>& lines, const GoodsLabels& labels)
{
    static const QString head = QStringLiteral(
        "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
        "color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, "
        "gl_sysl, gl_fdmc, gl_dqkc, g_xlh, t_ph) values ");
    static const KeptSql one(OneRowInsert(head, 24));
    RowInserts rows(head, 24, one);
    // The document's texts are the same on every line: converted once.
    const RepeatedText flag(doc.flag), docNo(doc.docNo), date(doc.date), handler(doc.handlerName),
        warehouse(doc.warehouseCode), warehouseName(doc.warehouseName), partner(doc.partnerCode),
        partnerName(doc.partnerName), empty{QString()};
    // (The lines' operator is most often the one text for all of them.)
    const RepeatedText firstOperator(lines.isEmpty() ? QString() : lines.first().operatorName);
    for (const MovementLine& l : lines) {
        const auto it = labels.constFind(l.goods);
        if (it == labels.constEnd()) continue;
        const SqlValue batch = l.batch.isEmpty() ? SqlValue::null() : SqlValue(l.batch);
        const Money remaining = l.remaining.value_or(l.qty);
        const auto add = [&](const auto& operatorName) {
            rows.add(flag, docNo, date, l.goods, it->name, it->shortCode, it->unit, it->spec, it->colour, l.price,
                     l.qty, l.amount, l.profit, handler, operatorName, warehouse, warehouseName, partner, partnerName,
                     remaining, empty, 0, l.serials, batch);
        };
        if (firstOperator.holds(l.operatorName)) add(firstOperator);
        else add(l.operatorName);
    }
    rows.finish();
}

void AddDailyChanges(const PostingContext& ctx, const QString& date, const QList<DailyChange>& changes,
                     const GoodsLabels& labels)
{
    static const QString head =
        QStringLiteral("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) values ");
    static const KeptSql one(OneRowInsert(head, 10));
    RowInserts rows(head, 10, one);
    const RepeatedText day(date), operatorName(ctx.operatorName);
    for (const DailyChange& c : changes) {
        const auto it = labels.constFind(c.goods);
        if (it == labels.constEnd()) continue;
        rows.add(day, c.goods, it->name, c.purchased, c.purchaseReturned, c.processed, c.sold, c.saleReturned,
                 c.counterSold, operatorName);
    }
    rows.finish();
}

namespace {

// The name of the account a cash row is booked on; nullopt when the code
// names no account. The name the parties read comes without a round trip.
std::optional<QString> CashAccountName(const CashEntry& e)
{
    const QString& accountCode = e.accountCode;
    if (accountCode.isEmpty()) return std::nullopt;
    if (!e.accountName.isEmpty()) return e.accountName;
    Query q(QStringLiteral("CashAccount"));
    q.setSql(QStringLiteral("select yh_name from kzm_yhzh where yh_sn=? order by id limit 1"), {accountCode});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.text(0, 0);
}

Outcome<> NoCashAccount(const CashEntry& e)
{
    const QString what = e.docNo.isEmpty() ? e.kind : QStringLiteral("单据") + e.docNo;
    return Outcome<>::Refused(what + QStringLiteral("的收付款账户不存在，不能保存！"));
}

void WriteCashRow(const PostingContext& ctx, const CashEntry& e, const QString& accountName)
{
    static const KeptSql insert(u"insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, "
                                u"ck_name, xj_kmmc, xj_note, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement(insert)
        .values(e.date, e.docNo, e.kind, e.amount, e.handlerName, e.partnerName, e.partnerCode, e.warehouseName,
                accountName, e.note, ctx.operatorName)
        .exec();
}

void MoveCashAccount(const CashEntry& e)
{
    static const KeptSql update(u"update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?");
    Statement(update).values(e.amount, e.accountCode).exec();
}

} // namespace

Outcome<> PostCashEntry(const PostingContext& ctx, const CashEntry& e)
{
    const std::optional<QString> account = CashAccountName(e);
    if (!account) return NoCashAccount(e);
    WriteCashRow(ctx, e, *account);
    MoveCashAccount(e);
    return Outcome<>::Ok();
}

namespace {

// Takes each of the document's cash rows' amounts off the account it was
// booked on (the first account of the row's name); gives how many rows.
int TakeBackCashAmounts(const QString& docNo)
{
    if (docNo.isEmpty()) return 0;
    Query q(QStringLiteral("CashRowsToTakeBack"));
    q.setSql(QStringLiteral("select xj_je, xj_kmmc from kzm_xjyh where gl_djh=? order by id"), {docNo});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
        ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)-?, 4) where yh_sn="
                               "(select yh_sn from kzm_yhzh where yh_name=? order by id limit 1)"),
                {Money::fromVariant(q.value(i, 0)), q.text(i, 1)});
    return q.recordCount();
}

// Gives back what an entry without journal rows put on the account it named.
void GiveBackUnjournaled(const std::optional<UnjournaledCash>& unjournaled)
{
    if (!unjournaled || unjournaled->accountName.isEmpty() || unjournaled->amount.isZero()) return;
    ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)-?, 4) "
                           "where id=(select min(id) from kzm_yhzh where yh_name=?)"),
            {unjournaled->amount, unjournaled->accountName});
}

} // namespace

Outcome<> RepostCashEntry(const PostingContext& ctx, const CashEntry& e,
                          const std::optional<UnjournaledCash>& unjournaled)
{
    const std::optional<QString> account = CashAccountName(e);
    if (!account) return NoCashAccount(e);
    if (TakeBackCashAmounts(e.docNo) == 0) GiveBackUnjournaled(unjournaled);
    const int updated =
        e.docNo.isEmpty()
            ? 0
            : ExecSql(QStringLiteral("update kzm_xjyh set xj_rq=?, xj_dlx=?, xj_je=?, u_name=?, ghs_name=?, "
                                     "ghs_sn=?, xj_kmmc=?, xj_note=?, a_name=? where gl_djh=?"),
                      {e.date, e.kind, e.amount, e.handlerName, e.partnerName, e.partnerCode, *account, e.note,
                       ctx.operatorName, e.docNo});
    if (updated == 0) WriteCashRow(ctx, e, *account);
    MoveCashAccount(e);
    return Outcome<>::Ok();
}

void DeleteCashEntries(const QString& docNo)
{
    if (docNo.isEmpty()) return;
    ExecSql(QStringLiteral("delete from kzm_xjyh where gl_djh=?"), {docNo});
}

void TakeBackCashRows(const QString& docNo, const std::optional<UnjournaledCash>& unjournaled)
{
    if (TakeBackCashAmounts(docNo) > 0)
        DeleteCashEntries(docNo);
    else
        GiveBackUnjournaled(unjournaled);
}

Money TakeBackLedgerRows(const QString& kind, const QString& partnerCode, const QString& docNo,
                         const QString& docKind, const QString& date, PartnerCount count)
{
    // Each row taken off lowers the balances after it by what it added.
    Query q(QStringLiteral("LedgerRowsToTakeBack"));
    q.setSql(QStringLiteral("select id, k_rq, coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-coalesce(k_sfje, 0) "
                            "from kzm_ysyfk where gl_djh=? and k_type=? and k_ghskh=? and k_djlx=? order by id"),
             {docNo, kind, partnerCode, docKind});
    q.open();
    const int rows = q.recordCount();
    // The rows from the earliest one taken off on must hold together to be
    // moved by differences; otherwise they are recomputed.
    QString from;
    qint64 fromId = 0;
    for (int i = 0; i < rows; ++i)
        if (from.isEmpty() || q.text(i, 1) < from) {
            from = q.text(i, 1);
            fromId = q.value(i, 0).toLongLong();
        }
    const bool held = rows == 0 || LedgerHoldsFrom(partnerCode, kind, from, fromId);
    if (rows > 0)
        ExecSql(QStringLiteral("delete from kzm_ysyfk where gl_djh=? and k_type=? and k_ghskh=? and k_djlx=?"),
                {docNo, kind, partnerCode, docKind});
    if (rows > 0 && count == PartnerCount::Lowered) {
        // Table and column names come from the program.
        const bool customer = kind == QLatin1String("kh");
        ExecSql(customer ? QStringLiteral("update kzm_khxx set kh_pl=coalesce(kh_pl, 0)-? where kh_sn=?")
                         : QStringLiteral("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)-? where ghs_sn=?"),
                {rows, partnerCode});
    }
    if (!held) return RecomputeLedgerFrom(partnerCode, kind, from);
    Money balance;
    for (int i = 0; i < rows; ++i)
        balance = ShiftLedgerAfter(partnerCode, kind, q.text(i, 1), q.value(i, 0).toLongLong(),
                                   -Money::fromVariant(q.value(i, 2)));
    return rows > 0 ? balance : RecomputeLedgerFrom(partnerCode, kind, date);
}

namespace {
// The journal rows of one document are found by its number; written as an
// expression, the kind is no index condition, so that the engine never walks
// the index of every row of the kind instead of the number's few rows.
const QString kMovementFlag = QStringLiteral("coalesce(gl_flag, '')");
} // namespace

void DeleteMovementRows(const QString& flag, const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_goodslist where gl_djh=? and %1=?").arg(kMovementFlag), {docNo, flag});
}

void DeleteOrderMovementRows(const QString& flag, const QString& orderNo)
{
    ExecSql(QStringLiteral("delete from kzm_goodslist where t_ph=? and %1=?").arg(kMovementFlag), {orderNo, flag});
}

DatedRows DatedRows::UpToYear(const QString& year)
{
    DatedRows r;
    r.upToYear_ = true;
    r.first_ = year;
    return r;
}

DatedRows DatedRows::Between(const QString& from, const QString& to)
{
    DatedRows r;
    r.first_ = from;
    r.last_ = Period::endOfDay(to);
    const QDate first = QDate::fromString(from, Qt::ISODate);
    const QDate last = QDate::fromString(to, Qt::ISODate);
    if (!first.isValid() || !last.isValid()) return r;
    // The first whole month starts on or after the first day; the last whole
    // month ends on or before the last day.
    const QDate firstMonth = first.day() == 1 ? first : first.addMonths(1);
    const QDate lastMonth = last.day() == last.daysInMonth() ? last : last.addMonths(-1);
    const auto month = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); };
    if (month(firstMonth) > month(lastMonth)) return r;
    r.firstMonth_ = month(firstMonth);
    r.lastMonth_ = month(lastMonth);
    return r;
}

SqlText DatedRows::on(const char* dateColumn) const
{
    const QLatin1String c(dateColumn);
    if (upToYear_) return {QStringLiteral("substr(%1,1,4)<=?").arg(c), {first_}};
    return {QStringLiteral("%1>=? and %1<=?").arg(c), {first_, last_}};
}

std::optional<SqlText> DatedRows::onMonths(const char* monthColumn) const
{
    if (upToYear_) return on(monthColumn);
    if (firstMonth_.isEmpty()) return std::nullopt;
    return SqlText{QStringLiteral("%1>=? and %1<=?").arg(QLatin1String(monthColumn)), {firstMonth_, lastMonth_}};
}

void DeleteDatedMovementRows(const DatedRows& rows)
{
    const SqlText w = rows.on("gl_kdrq");
    ExecSql(QStringLiteral("delete from kzm_goodslist where ") + w.sql, w.params);
}

RecordedMovement ReadRecordedMovement(const QString& flag, const QString& docNo)
{
    Query q(QStringLiteral("RecordedMovement"));
    q.setSql(QStringLiteral("select gl_sl, gl_zje, gl_lr, g_sn from kzm_goodslist where gl_djh=? and %1=? order by id")
                 .arg(kMovementFlag),
             {docNo, flag});
    q.open();
    RecordedMovement m;
    for (int i = 0; i < q.recordCount(); ++i) {
        const Money amount = Money::fromVariant(q.value(i, 1));
        m.qty += Money::fromVariant(q.value(i, 0));
        m.cost += amount - Money::fromVariant(q.value(i, 2));
        if (q.text(i, 3) != kDiscountGoodsSn) m.goodsAmount += amount;
    }
    return m;
}

Money PostLedgerEntry(const PostingContext& ctx, const LedgerEntry& e)
{
    // Rows dated after the entry are moved by it; without them the new row is
    // the partner's last and its balance is the partner's balance.
    const LedgerPosition at = LedgerPositionOf(e.partnerCode, e.kind, e.date);
    const bool later = at.laterRows;
    const Money amount = e.opening + e.due - e.paid;
    const Money balance = at.balanceBefore + amount;
    static const KeptSql insert(u"insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, "
                                u"k_ljje, k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
                                u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement(insert)
        .values(e.partnerCode, ctx.operatorName, e.handlerCode, e.account, e.paid, e.discount, e.opening, balance,
                e.due, e.kind, e.docKind, e.docText, e.note.trimmed(), e.flag, e.date, e.docNo)
        .exec();
    const bool customer = e.kind == QLatin1String("kh");
    if (later) {
        // The new row's id is the largest: every row after it is dated later.
        if (e.countPartner)
            ExecSql(customer ? QStringLiteral("update kzm_khxx set kh_pl=coalesce(kh_pl, 0)+1 where kh_sn=?")
                             : QStringLiteral("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)+1 where ghs_sn=?"),
                    {e.partnerCode});
        // Rows that did not hold together are mended by the full recomputation.
        return at.laterRowsHold
                   ? ShiftLedgerAfter(e.partnerCode, e.kind, e.date, kAfterTheDate, amount)
                   : RecomputeLedgerFrom(e.partnerCode, e.kind, e.date);
    }
    // The partner's balance, and its count of entries when the entry counts.
    static const KeptSql customerBalance(u"update kzm_khxx set kh_lwje=? where kh_sn=?");
    static const KeptSql customerCounted(u"update kzm_khxx set kh_pl=coalesce(kh_pl, 0)+1, kh_lwje=? where kh_sn=?");
    static const KeptSql supplierBalance(u"update kzm_ghsxx set ghs_lwje=? where ghs_sn=?");
    static const KeptSql supplierCounted(
        u"update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)+1, ghs_lwje=? where ghs_sn=?");
    const KeptSql& update = customer ? (e.countPartner ? customerCounted : customerBalance)
                                     : (e.countPartner ? supplierCounted : supplierBalance);
    Statement(update).values(balance, e.partnerCode).exec();
    return balance;
}

std::optional<LedgerRow> ReadLedgerRow(qint64 id)
{
    Query q(QStringLiteral("LedgerRow"));
    q.setSql(QStringLiteral("select id, k_type, k_ghskh, gl_djh, k_djlx, k_rq, k_fkfs, u_sn, k_note, k_yfje, k_sfje, "
                            "k_yhje, k_qcje, k_ljje from kzm_ysyfk where id=?"),
             {SqlValue(id)});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    auto money = [&](int c) { return Money::fromVariant(q.value(0, c)); };
    return LedgerRow{id,       q.text(0, 1), q.text(0, 2), q.text(0, 3), q.text(0, 4), q.text(0, 5), q.text(0, 6),
                     q.text(0, 7), q.text(0, 8), money(9), money(10), money(11), money(12), money(13)};
}

std::optional<Money> ChangeLedgerEntry(const PostingContext& ctx, qint64 id, const LedgerRowChange& c)
{
    const std::optional<LedgerRow> row = ReadLedgerRow(id);
    if (!row) return std::nullopt;
    const Money before = row->opening + row->due - row->paid;
    const Money after = c.opening + c.due - c.paid;
    const QString from = std::min(row->date, c.date);
    if (!LedgerHoldsFrom(row->partnerCode, row->kind, from, id)) {
        // Rows that did not hold together are mended by the full recomputation.
        ExecSql(QStringLiteral("update kzm_ysyfk set a_name=?, u_sn=?, k_fkfs=?, k_yfje=?, k_sfje=?, k_yhje=?, "
                               "k_qcje=?, k_note=?, k_rq=? where id=?"),
                {ctx.operatorName, c.handlerCode, c.account, c.due, c.paid, c.discount, c.opening, c.note.trimmed(),
                 c.date, SqlValue(id)});
        return RecomputeLedgerFrom(row->partnerCode, row->kind, from);
    }
    if (c.date == row->date) {
        // In its place: the row and every row after it move by the difference.
        ExecSql(QStringLiteral("update kzm_ysyfk set a_name=?, u_sn=?, k_fkfs=?, k_yfje=?, k_sfje=?, k_yhje=?, "
                               "k_qcje=?, k_note=?, k_ljje=round(k_ljje+?, 4) where id=?"),
                {ctx.operatorName, c.handlerCode, c.account, c.due, c.paid, c.discount, c.opening, c.note.trimmed(),
                 after - before, SqlValue(id)});
        return ShiftLedgerAfter(row->partnerCode, row->kind, row->date, id, after - before);
    }
    // Moved: taken out of its old place, then entered at the new one after the
    // balance of the row now before it.
    ShiftLedgerAfter(row->partnerCode, row->kind, row->date, id, -before);
    const Money start = QueryMoney(QStringLiteral("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                                                  "and (k_rq<? or id<?) and id<>? order by k_rq desc, id desc limit 1"),
                                   {row->kind, row->partnerCode, c.date, c.date, SqlValue(id), SqlValue(id)});
    ExecSql(QStringLiteral("update kzm_ysyfk set a_name=?, u_sn=?, k_fkfs=?, k_yfje=?, k_sfje=?, k_yhje=?, k_qcje=?, "
                           "k_note=?, k_rq=?, k_ljje=? where id=?"),
            {ctx.operatorName, c.handlerCode, c.account, c.due, c.paid, c.discount, c.opening, c.note.trimmed(), c.date,
             start + after, SqlValue(id)});
    return ShiftLedgerAfter(row->partnerCode, row->kind, c.date, id, after);
}

std::optional<Money> DeleteLedgerEntry(qint64 id)
{
    const std::optional<LedgerRow> row = ReadLedgerRow(id);
    if (!row) return std::nullopt;
    const bool held = LedgerHoldsFrom(row->partnerCode, row->kind, row->date, id);
    ExecSql(QStringLiteral("delete from kzm_ysyfk where id=?"), {SqlValue(id)});
    if (!held) return RecomputeLedgerFrom(row->partnerCode, row->kind, row->date);
    return ShiftLedgerAfter(row->partnerCode, row->kind, row->date, id, -(row->opening + row->due - row->paid));
}

QString AddToLedgerDue(const QString& kind, const QString& partnerCode, const QString& docNo, const QString& docKind,
                       Money amount)
{
    const QString date = QueryScalar(QStringLiteral("select k_rq from kzm_ysyfk where gl_djh=? and k_type=? and k_djlx=? "
                                                    "order by id limit 1"),
                                     {docNo, kind, docKind});
    ExecSql(QStringLiteral("update kzm_ysyfk set k_yfje=round(coalesce(k_yfje, 0)+?, 4) "
                           "where gl_djh=? and k_type=? and k_djlx=?"),
            {amount, docNo, kind, docKind});
    if (!date.isEmpty()) RecomputeLedgerFrom(partnerCode, kind, date);
    return date;
}

void CarryLedgerForward(const QString& operatorName)
{
    ExecSql(QStringLiteral("delete from kzm_ysyfk"));
    const QString insert = QStringLiteral(
        "insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, k_djlx, "
        "k_djtxt, k_note, k_flag, k_rq, gl_djh) "
        "select %1, ?, '', '期初金额', 0, 0, 0, %2, %2, ?, 'QC', '期初金额', '', 1, '2013-01-01', '' from %3 "
        "where %2<>0 order by id");
    // Table and column names come from the program.
    ExecSql(insert.arg(QStringLiteral("ghs_sn"), QStringLiteral("ghs_lwje"), QStringLiteral("kzm_ghsxx")),
            {operatorName, QStringLiteral("ghs")});
    ExecSql(insert.arg(QStringLiteral("kh_sn"), QStringLiteral("kh_lwje"), QStringLiteral("kzm_khxx")),
            {operatorName, QStringLiteral("kh")});
    Query q(QStringLiteral("LedgerOpening"));
    q.setSql(QStringLiteral("select id, k_type from kzm_ysyfk order by id"));
    q.open();
    for (; !q.eof(); q.next()) {
        const DocumentKind& kind = OpeningEntryKind(q.str(QStringLiteral("k_type")));
        ExecSql(QStringLiteral("update kzm_ysyfk set gl_djh=?, k_djlx=? where id=?"),
                {NextDocNo(kind), kind.prefix, q.str(QStringLiteral("id")).toLongLong()});
    }
}

void AddDayFigures(const PostingContext&, const QString& date, const DayFigures& f)
{
    static const KeptSql update(
        u"update kzm_tempyyfx set yy_cgsl=round(coalesce(yy_cgsl, 0)+?, 4), yy_cgje=round(coalesce(yy_cgje, 0)+?, 4), "
        u"yy_xssl=round(coalesce(yy_xssl, 0)+?, 4), yy_xsje=round(coalesce(yy_xsje, 0)+?, 4), "
        u"yy_xscb=round(coalesce(yy_xscb, 0)+?, 4), yy_xslr=round(coalesce(yy_xslr, 0)+?, 4) where yy_rq=?");
    Statement day(update);
    day.values(f.purchaseQty, f.purchaseAmount, f.saleQty, f.saleAmount, f.saleCost, f.saleProfit, date);
    if (day.exec() > 0) return;
    EnsureAnalysisDay(date);
    day.exec();
}

void AddMonthFigures(const QString& month, const QString& warehouse, const MonthFigures& f)
{
    static const KeptSql update(
        u"update kzm_kcjs set js_sl=round(coalesce(js_sl, 0)+?, 4), js_zje=round(coalesce(js_zje, 0)+?, 4), "
        u"js_cgsl=round(coalesce(js_cgsl, 0)+?, 4), js_cgje=round(coalesce(js_cgje, 0)+?, 4), "
        u"js_xssl=round(coalesce(js_xssl, 0)+?, 4), js_xsje=round(coalesce(js_xsje, 0)+?, 4), "
        u"js_xslr=round(coalesce(js_xslr, 0)+?, 4), js_xscb=round(coalesce(js_xscb, 0)+?, 4), "
        u"js_jgsl=round(coalesce(js_jgsl, 0)+?, 4), js_jgcb=round(coalesce(js_jgcb, 0)+?, 4), "
        u"js_wfsl=round(coalesce(js_wfsl, 0)+?, 4), js_wfcb=round(coalesce(js_wfcb, 0)+?, 4) "
        u"where js_rq=? and ck_sn=?");
    Statement row(update);
    row.values(f.stockQty, f.stockValue, f.purchaseQty, f.purchaseAmount, f.saleQty, f.saleAmount, f.saleProfit,
               f.saleCost, f.producedQty, f.producedCost, f.outsourcedQty, f.outsourcedCost, month, warehouse);
    if (row.exec() > 0) return;
    EnsureStockMonthRow(month, warehouse);
    row.exec();
}

void DeleteDatedMonthFigures(const DatedRows& rows)
{
    const std::optional<SqlText> w = rows.onMonths("js_rq");
    if (!w) return;
    ExecSql(QStringLiteral("delete from kzm_kcjs where ") + w->sql, w->params);
}

void CountHandler(const QString& staffCode, HandlerCounter counter)
{
    if (counter == HandlerCounter::Purchase) CountStaffPurchase(staffCode);
    else CountStaffSale(staffCode);
}

void UncountHandler(const QString& staffCode, HandlerCounter counter)
{
    ExecSql(counter == HandlerCounter::Purchase
                ? QStringLiteral("update kzm_user set u_cgpl=coalesce(u_cgpl, 0)-1 where u_sn=?")
                : QStringLiteral("update kzm_user set u_xspl=coalesce(u_xspl, 0)-1 where u_sn=?"),
            {staffCode});
}

void LogPosting(const PostingContext& ctx, const QString& text)
{
    static const KeptSql insert(u"insert into kzm_log (log_time, a_name, log_note) values (?, ?, ?)");
    Statement(insert).values(ctx.time, ctx.logOperator, text).exec();
}

void AddExpenseEntry(const PostingContext& ctx, const ExpenseEntry& e)
{
    if (e.amount.isZero()) return;
    ExecSql(QStringLiteral("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {e.date, e.type, e.amount, e.handler, e.note, ctx.operatorName, e.side});
}
