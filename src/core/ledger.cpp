#include "core/ledger.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/period.h"
#include "core/query.h"
#include "core/textutil.h"


namespace {

// Digits where the shape has '9', the shape's own character elsewhere:
// "9999-99" a month, "9999-99-99" a day.
void CheckShape(const QString& text, QLatin1StringView shape, const QString& what)
{
    bool ok = text.size() == shape.size();
    for (qsizetype i = 0; ok && i < text.size(); ++i) {
        const QChar c = text.at(i);
        ok = shape.at(i) == QLatin1Char('9') ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c == shape.at(i);
    }
    if (!ok) throw DbError(QStringLiteral("无效的%1：%2").arg(what, text), {});
}

void CheckKind(const QString& kind)
{
    if (kind != QLatin1String("kh") && kind != QLatin1String("ghs"))
        throw DbError(QStringLiteral("无效的往来类型：") + kind, {});
}

// "On or before" a bare date takes in every time of that day.
QString EndOfDay(const QString& date)
{
    return date.size() == 10 ? Period::endOfDay(date) : date;
}

// How many rows from a place on the guard of the postings checks: all of
// them when the place is this near the partner's last row (the usual
// back-dated entry), the nearest this many otherwise, so that the guard costs
// a few index reads however many rows come after the place.
constexpr int kCheckedRows = 32;

// The partner's rows of the kind that do not hold together at a place, as a
// count (0 when they hold): of the nearest kCheckedRows rows from the place
// on (`from`, a condition on them), in date then id order, those whose
// stored balance is not the balance `before` the place plus what the rows
// up to and including it add (k_qcje + k_yfje − k_sfje); and 1 more when the
// partner's balance column is not the stored balance of its last row. Rows
// further on are not read: every writer of the ledger keeps them in line
// inside its own transaction, and moving them by a difference keeps any
// error they had as it was. Its values: kind and partner, those of `from`,
// those of `before`, partner, kind and partner.
QString BrokenRowsAt(const QString& kind, const QString& before, const QString& from)
{
    const bool customer = kind == QLatin1String("kh");
    // Table and column names come from the program.
    return QStringLiteral(
               "((select count(*) from (select k_ljje, sum(a) over (order by k_rq, id rows between unbounded "
               "preceding and current row) as run from (select k_rq, id, k_ljje, "
               "coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-coalesce(k_sfje, 0) as a from kzm_ysyfk "
               "where k_type=? and k_ghskh=? and %2 order by k_rq, id limit %3) w) r "
               "where round(coalesce(%1, 0)+r.run-coalesce(r.k_ljje, 0), 4)<>0)"
               "+(select count(*) from %4 where %5=? and round(coalesce(%6, 0)-coalesce((select k_ljje "
               "from kzm_ysyfk where k_type=? and k_ghskh=? order by k_rq desc, id desc limit 1), 0), 4)<>0))")
        .arg(before, from, QString::number(kCheckedRows),
             customer ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx"),
             customer ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn"),
             customer ? QStringLiteral("kh_lwje") : QStringLiteral("ghs_lwje"));
}

const DocumentKind& LedgerEntryKind(const char* prefix)
{
    return RegisterDocumentKind({QString::fromLatin1(prefix), {QStringLiteral("kzm_ysyfk"), QStringLiteral("gl_djh")}});
}

} // namespace

const DocumentKind& ReceivableEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("YS");
    return k;
}

const DocumentKind& ReceiptEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("SK");
    return k;
}

const DocumentKind& PayableEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("YF");
    return k;
}

const DocumentKind& PaymentEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("FK");
    return k;
}

const DocumentKind& OpeningEntryKind(const QString& ledgerKind)
{
    return ledgerKind == QLatin1String("ghs") ? PayableEntryKind() : ReceivableEntryKind();
}

void EnsureStockMonth(const QString& month)
{
    CheckShape(month, QLatin1StringView("9999-99"), QStringLiteral("月份"));
    if (RecordExists(QStringLiteral("kzm_kcjs"), QStringLiteral("js_rq"), QStringLiteral("where js_rq=?"), {month}))
        return;
    Transaction t;
    ExecSql(QStringLiteral("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                           "js_xslr, js_xscb, js_jgsl, js_jgcb, js_wfsl, js_wfcb) "
                           "select ?, ck_sn, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 from kzm_ckxx order by id"),
            {month});
    // The month opens with each warehouse's stock as it stands now.
    ExecSql(QStringLiteral("update kzm_kcjs set "
                           "js_sl=coalesce((select sum(k.kc_sl) from kzm_kcsp k where k.ck_sn=kzm_kcjs.ck_sn), 0), "
                           "js_zje=coalesce((select sum(k.kc_sl*k.kc_cbj) from kzm_kcsp k where k.ck_sn=kzm_kcjs.ck_sn), 0) "
                           "where js_rq=?"),
            {month});
    t.commit();
}

void EnsureStockMonthRow(const QString& month, const QString& warehouse)
{
    Transaction t;
    EnsureStockMonth(month);
    ExecSql(QStringLiteral("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                           "js_xslr, js_xscb, js_jgsl, js_jgcb, js_wfsl, js_wfcb) "
                           "select ?, ?, coalesce((select sum(kc_sl) from kzm_kcsp where ck_sn=?), 0), "
                           "coalesce((select sum(kc_sl*kc_cbj) from kzm_kcsp where ck_sn=?), 0), "
                           "0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "
                           "where not exists (select 1 from kzm_kcjs where js_rq=? and ck_sn=?)"),
            {month, warehouse, warehouse, warehouse, month, warehouse});
    t.commit();
}

void EnsureAnalysisDay(const QString& day)
{
    CheckShape(day, QLatin1StringView("9999-99-99"), QStringLiteral("日期"));
    ExecSql(QStringLiteral("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name) "
                           "select ?, 0, 0, 0, 0, 0, 0, ? where not exists (select 1 from kzm_tempyyfx where yy_rq=?)"),
            {day, CurrentOperatorName, day});
}

Money LedgerBalanceBefore(const QString& partnerCode, const QString& kind, qint64 limitId, const QString& date)
{
    QString sql = QStringLiteral("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=?");
    SqlParams params{kind, partnerCode, EndOfDay(date)};
    if (limitId > 0) {
        sql += QStringLiteral(" and id<?");
        params << SqlValue(limitId);
    }
    sql += QStringLiteral(" order by k_rq desc, id desc limit 1");
    return QueryMoney(sql, params);
}

LedgerPosition LedgerPositionOf(const QString& partnerCode, const QString& kind, const QString& date)
{
    const auto text = [](const QString& of) {
        return QStringLiteral("select b.bal, (select count(*) from (select 1 from kzm_ysyfk "
                              "where k_type=? and k_ghskh=? and k_rq>? limit 1) t), %1 "
                              "from (select (select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                              "order by k_rq desc, id desc limit 1) as bal) b")
            .arg(BrokenRowsAt(of, QStringLiteral("b.bal"), QStringLiteral("k_rq>?")));
    };
    // The text differs only between customers and suppliers.
    static const KeptSql customers(text(QStringLiteral("kh"))), suppliers(text(QStringLiteral("ghs")));
    Statement q(kind == QLatin1String("kh") ? customers : suppliers);
    q.values(kind, partnerCode, date, kind, partnerCode, date, partnerCode, kind, partnerCode, kind, partnerCode, date);
    LedgerPosition p;
    if (!q.next()) return p;
    p.balanceBefore = q.moneyAt(0);
    p.laterRows = q.int64At(1) > 0;
    p.laterRowsHold = q.int64At(2) == 0;
    return p;
}

bool LedgerHoldsFrom(const QString& partnerCode, const QString& kind, const QString& date, qint64 id)
{
    CheckKind(kind);
    const QString before = QStringLiteral("(select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                                          "and (k_rq<? or id<?) order by k_rq desc, id desc limit 1)");
    return QueryInt(QStringLiteral("select ") +
                        BrokenRowsAt(kind, before, QStringLiteral("k_rq>=? and (k_rq>? or id>=?)")),
                    {kind, partnerCode, date, date, SqlValue(id), kind, partnerCode, date, date, SqlValue(id),
                     partnerCode, kind, partnerCode}) == 0;
}

Money RecomputeLedgerFrom(const QString& partnerCode, const QString& kind, const QString& date)
{
    CheckKind(kind);
    Transaction t;
    const Money start = QueryMoney(QStringLiteral("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? "
                                                  "and k_rq<? order by k_rq desc, id desc limit 1"),
                                   {kind, partnerCode, date});
    // Every later row in one statement: the running sum over the rows from the
    // date on, in date then id order, added to the balance before them; only
    // rows whose stored balance differs are written.
    ExecSql(QStringLiteral(
                "update kzm_ysyfk set k_ljje=r.balance from ("
                "select id, round(?+sum(coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-coalesce(k_sfje, 0)) "
                "over (order by k_rq, id rows between unbounded preceding and current row), 4) as balance "
                "from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq>=?) r "
                "where kzm_ysyfk.id=r.id and (kzm_ysyfk.k_ljje is null or kzm_ysyfk.k_ljje<>r.balance)"),
            {start, kind, partnerCode, date});
    const QString last = QueryScalar(QStringLiteral("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? "
                                                    "and k_rq>=? order by k_rq desc, id desc limit 1"),
                                     {kind, partnerCode, date});
    const Money balance = last.isEmpty() ? start : Money::fromString(last);
    if (kind == QLatin1String("kh"))
        ExecSql(QStringLiteral("update kzm_khxx set kh_lwje=? where kh_sn=?"), {balance, partnerCode});
    else
        ExecSql(QStringLiteral("update kzm_ghsxx set ghs_lwje=? where ghs_sn=?"), {balance, partnerCode});
    t.commit();
    return balance;
}

Money ShiftLedgerAfter(const QString& partnerCode, const QString& kind, const QString& date, qint64 id, Money delta)
{
    CheckKind(kind);
    // The range on the date is the index's; the id only sorts out the rows of
    // that very date.
    if (!delta.isZero() && id == kAfterTheDate)
        ExecSql(QStringLiteral("update kzm_ysyfk set k_ljje=round(k_ljje+?, 4) where k_type=? and k_ghskh=? and k_rq>?"),
                {delta, kind, partnerCode, date});
    else if (!delta.isZero())
        ExecSql(QStringLiteral("update kzm_ysyfk set k_ljje=round(k_ljje+?, 4) "
                               "where k_type=? and k_ghskh=? and k_rq>=? and (k_rq>? or id>?)"),
                {delta, kind, partnerCode, date, date, SqlValue(id)});
    const Money balance = QueryMoney(QStringLiteral("select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? "
                                                    "order by k_rq desc, id desc limit 1"),
                                     {kind, partnerCode});
    if (kind == QLatin1String("kh"))
        ExecSql(QStringLiteral("update kzm_khxx set kh_lwje=? where kh_sn=?"), {balance, partnerCode});
    else
        ExecSql(QStringLiteral("update kzm_ghsxx set ghs_lwje=? where ghs_sn=?"), {balance, partnerCode});
    return balance;
}

bool AdjustBankAccount(const QString& accountCode, Money amount, const QString& kind)
{
    Money delta;
    if (kind == QLatin1String("cg")) delta = -amount;
    else if (kind == QLatin1String("xs")) delta = amount;
    else return false;
    return ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?"),
                   {delta, accountCode}) > 0;
}

namespace {

// The three sums of a partner's ledger rows dated up to the end of a period,
// named qcje, yfje and sfje (their parameters: the period's start three
// times): the balance before the start, the openings and amounts due from
// the start on, the money from the start on. An empty start is before every
// date.
const QString kFiguresSums = QStringLiteral(
    "coalesce(sum(case when k_rq<? then coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) else 0 end),0) "
    "as qcje, coalesce(sum(case when k_rq>=? then coalesce(k_qcje,0)+coalesce(k_yfje,0) else 0 end),0) as yfje, "
    "coalesce(sum(case when k_rq>=? then coalesce(k_sfje,0) else 0 end),0) as sfje");

// The start of a period as bound: before every date when there is none.
QString PeriodStart(const QString& from)
{
    return from.isEmpty() ? QStringLiteral("0000-00-00") : from;
}

} // namespace

LedgerFigures PartnerLedgerFigures(const QString& kind, const QString& partnerCode, const QString& from,
                                   const QString& to)
{
    CheckKind(kind);
    QString sql = QStringLiteral("select ") + kFiguresSums + QStringLiteral(" from kzm_ysyfk where k_type=? and k_ghskh=?");
    SqlParams params{PeriodStart(from), PeriodStart(from), PeriodStart(from), kind, partnerCode};
    if (!to.isEmpty()) {
        sql += QStringLiteral(" and k_rq<=?");
        params << EndOfDay(to);
    }
    Query q(QStringLiteral("LedgerFigures"));
    q.setSql(sql, params);
    q.open();
    LedgerFigures f;
    if (q.isEmpty()) return f;
    f.opening = Money::fromVariant(q.value(0, 0));
    f.due = Money::fromVariant(q.value(0, 1));
    f.paid = Money::fromVariant(q.value(0, 2));
    f.closing = f.opening + f.due - f.paid;
    return f;
}

namespace {

// A column of a partner's latest row whose date passes each of `dateBounds`
// ("<", "<=" ..., a value bound after the kind for each), by default its
// running balance: one seek down the ledger's partner index, whatever the
// history. The columns come from the program.
QString LatestRunningBalanceSql(const QString& codeColumn, const QStringList& dateBounds,
                                const QString& column = QStringLiteral("b.k_ljje"))
{
    const QString date = engine::TextKeySql(QStringLiteral("b.k_rq"));
    QString bounds;
    for (const QString& op : dateBounds) bounds += QStringLiteral(" and %1%2?").arg(date, op);
    return QStringLiteral("(select %6 from kzm_ysyfk b where %1=? and %2=%3%4 order by %5 desc, b.id desc limit 1)")
        .arg(engine::CaselessKeySql(QStringLiteral("b.k_type")), engine::CaselessKeySql(QStringLiteral("b.k_ghskh")),
             engine::CaselessKeySql(codeColumn), bounds, date, column);
}

// The server's joins of a period to its partners: each partner's latest row
// before the period sought once (lateral: read once, used twice), the period's
// rows read by date and summed by partner key. With a flat join the server
// plans a list's partners once; it read the one-seek-a-partner join into the
// period's rows as a parallel scan of the whole table.
LedgerFiguresJoin ServerPeriodJoins(const QString& kind, const QString& from, const QString& to,
                                    const QString& codeColumn)
{
    const QString end = EndOfDay(to);
    const QString key = engine::CaselessKeySql(codeColumn);
    return {QStringLiteral(" left join lateral %1 lo on true left join (select %2 as k, "
                           "coalesce(sum(r.k_qcje),0)+coalesce(sum(r.k_yfje),0) as yfje, coalesce(sum(r.k_sfje),0) as sfje "
                           "from kzm_ysyfk r where r.k_type=? and r.k_rq>=? and r.k_rq<=? group by %2) ls on ls.k=%3")
                .arg(LatestRunningBalanceSql(codeColumn, {QStringLiteral("<"), QStringLiteral("<=")}),
                     engine::CaselessKeySql(QStringLiteral("r.k_ghskh")), key),
            {kind, from, end, kind, from, end},
            QStringLiteral("coalesce(lo.k_ljje,0)"),
            QStringLiteral("coalesce(ls.yfje,0)"),
            QStringLiteral("coalesce(ls.sfje,0)"),
            QStringLiteral("coalesce(lo.k_ljje,0)+coalesce(ls.yfje,0)-coalesce(ls.sfje,0)"),
            QStringLiteral("(lo.k_ljje is not null or ls.k is not null)")};
}

} // namespace

SqlText LedgerFiguresByPartnerSql(const QString& kind, const QString& from, const QString& to)
{
    CheckKind(kind);
    const QString end = EndOfDay(to);
    // All time: the sums of every partner's rows, read in the order of the
    // ledger's partner index that holds the amounts (no row is fetched). Each
    // column is summed alone and the sums added: a sum of each row's
    // expression costs an evaluation a row.
    if (from.isEmpty())
        return {QStringLiteral("select k_ghskh, cast(0 as numeric(19,4)) as qcje, "
                               "coalesce(sum(k_qcje),0)+coalesce(sum(k_yfje),0) as yfje, coalesce(sum(k_sfje),0) as sfje, "
                               "coalesce(sum(k_qcje),0)+coalesce(sum(k_yfje),0)-coalesce(sum(k_sfje),0) as ljje "
                               "from kzm_ysyfk where k_type=? and k_rq<=? group by k_ghskh"),
                {kind, end}};
    // A period costs its own rows, not the history before it: for each
    // partner the balance brought forward is the running balance of its
    // latest row before the period (every writer of the ledger keeps it the
    // sum of the rows up to it, in date then id order), one seek a partner;
    // what the period added and took off are the sums of the period's rows.
    // The balance is null for a partner without rows before the period: a
    // partner with no rows in the period either is left out, as it has no
    // rows up to the end.
    const bool customers = kind == QLatin1String("kh");
    const QString partners = customers ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx");
    const QString code = QStringLiteral("p.") + (customers ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn"));
    if (engine::IsServer()) {
        const LedgerFiguresJoin j = ServerPeriodJoins(kind, from, to, code);
        return {QStringLiteral("select %1 as k_ghskh, %2 as qcje, %3 as yfje, %4 as sfje, %5 as ljje from %6 p%7 where %8")
                    .arg(code, j.opening, j.due, j.paid, j.closing, partners, j.joins, j.hasRows),
                j.params};
    }
    // SQLite joins each partner to its period rows through the ledger's
    // partner index, which holds the amounts. The figures are worked out
    // once per partner (materialized) before they are read several times
    // over.
    const QString opening = LatestRunningBalanceSql(code, {QStringLiteral("<"), QStringLiteral("<=")});
    return {QStringLiteral("with f as materialized (select %1 as k_ghskh, %2 as opening, "
                           "coalesce(sum(r.k_qcje),0)+coalesce(sum(r.k_yfje),0) as yfje, coalesce(sum(r.k_sfje),0) as sfje, "
                           "count(r.k_rq) as n from %3 p left join kzm_ysyfk r on r.k_type=? and r.k_ghskh=%1 "
                           "and r.k_rq>=? and r.k_rq<=? group by p.id, %1) "
                           "select k_ghskh, coalesce(opening,0) as qcje, yfje, sfje, coalesce(opening,0)+yfje-sfje as ljje "
                           "from f where opening is not null or n>0")
                .arg(code, opening, partners),
            {kind, from, end, kind, from, end}};
}

LedgerFiguresJoin LedgerFiguresOfPartners(const QString& kind, const QString& from, const QString& to,
                                          const QString& codeColumn)
{
    CheckKind(kind);
    if (engine::IsServer() && !from.isEmpty()) return ServerPeriodJoins(kind, from, to, codeColumn);
    // Elsewhere the list's own statement, joined by code.
    const SqlText list = LedgerFiguresByPartnerSql(kind, from, to);
    return {QStringLiteral(" left join (%1) lf on lf.k_ghskh=%2").arg(list.sql, codeColumn),
            list.params,
            QStringLiteral("coalesce(lf.qcje,0)"),
            QStringLiteral("coalesce(lf.yfje,0)"),
            QStringLiteral("coalesce(lf.sfje,0)"),
            QStringLiteral("coalesce(lf.ljje,0)"),
            QStringLiteral("lf.k_ghskh is not null")};
}

SqlText LedgerBalanceColumn(const QString& kind, const QString& codeColumn, const QString& to)
{
    CheckKind(kind);
    // The running balance of the partner's latest row up to the end of the day.
    return {LatestRunningBalanceSql(codeColumn, {QStringLiteral("<=")}), {kind, EndOfDay(to)}};
}

LedgerBalanceJoin LedgerBalanceOfPartners(const QString& kind, const QString& codeColumn, const QString& to)
{
    CheckKind(kind);
    const SqlParams params{kind, EndOfDay(to)};
    // The server reads the balance from its partner keys alone, once a
    // partner (lateral).
    if (engine::IsServer())
        return {QStringLiteral(" left join lateral %1 lb on true")
                    .arg(LatestRunningBalanceSql(codeColumn, {QStringLiteral("<=")})),
                params, QStringLiteral("lb.k_ljje")};
    // SQLite finds the latest row's id in its partner index, which holds
    // the ids, and reads the row by it.
    return {QStringLiteral(" left join kzm_ysyfk lb on lb.id=%1")
                .arg(LatestRunningBalanceSql(codeColumn, {QStringLiteral("<=")}, QStringLiteral("b.id"))),
            params, QStringLiteral("lb.k_ljje")};
}

SqlText LedgerRowsSql(const QString& kind, const QString& from, const QString& to, const QString& partnerCode)
{
    CheckKind(kind);
    SqlText s{QStringLiteral("select k_ghskh, gl_djh as djh, k_rq as rq, k_djlx, k_djtxt, k_fkfs, "
                             "coalesce(k_qcje,0)+coalesce(k_yfje,0) as yfje, coalesce(k_sfje,0) as sfje, "
                             "coalesce(k_qcje,0) as qcje, k_note as dnote, u_sn, a_name, id from kzm_ysyfk "
                             "where k_type=? and k_rq>=?"),
              {kind, PeriodStart(from)}};
    if (!to.isEmpty()) {
        s.sql += QStringLiteral(" and k_rq<=?");
        s.params << EndOfDay(to);
    }
    if (!partnerCode.isEmpty()) {
        s.sql += QStringLiteral(" and k_ghskh=?");
        s.params << partnerCode;
    }
    return s;
}

std::optional<PartnerBalance> PartnerBalanceOf(const QString& kind, const QString& partnerCode)
{
    const bool customer = kind == QLatin1String("kh");
    if (!customer && kind != QLatin1String("ghs")) return std::nullopt;
    const QString partners = customer ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx");
    const QString code = customer ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    if (!RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(partners, code), {partnerCode}))
        return std::nullopt;
    const LedgerFigures f = PartnerLedgerFigures(kind, partnerCode, QString(), QString());
    return PartnerBalance{f.due, f.paid, f.closing};
}

SqlText PartnerOwedColumn(const QString& kind, const QString& codeColumn)
{
    CheckKind(kind);
    // The column's name comes from the program.
    return {QStringLiteral("(select coalesce(sum(coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)),0) "
                           "from kzm_ysyfk where k_type=? and k_ghskh=%1)")
                .arg(codeColumn),
            {kind}};
}

void CountStaffPurchase(const QString& staffCode)
{
    ExecSql(QStringLiteral("update kzm_user set u_cgpl=coalesce(u_cgpl, 0)+1 where u_sn=?"), {staffCode});
}

void CountStaffSale(const QString& staffCode)
{
    static const KeptSql update(u"update kzm_user set u_xspl=coalesce(u_xspl, 0)+1 where u_sn=?");
    Statement(update).bind(staffCode).exec();
}

namespace {

QString WarehouseQty(const QString& warehouseCode, const QString& goodsCode)
{
    return QueryScalar(QStringLiteral("select kc_sl from kzm_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                       {goodsCode, warehouseCode});
}

QString GoodsTotalQty(const QString& goodsCode)
{
    return QueryScalar(QStringLiteral("select g_kc from kzm_goods where g_sn=? order by id limit 1"), {goodsCode});
}

QString OrZero(const QString& qty)
{
    return qty.isEmpty() ? QStringLiteral("0") : qty;
}

} // namespace

QString StockQtyText(const QString& warehouseCode, const QString& goodsCode)
{
    const QString q = WarehouseQty(warehouseCode, goodsCode);
    return OrZero(q.isEmpty() ? GoodsTotalQty(goodsCode) : q);
}

QString StockQtyTextOrAll(const QString& warehouseCode, const QString& goodsCode, const QString& mode)
{
    return OrZero(mode == QLatin1String("all") ? GoodsTotalQty(goodsCode) : WarehouseQty(warehouseCode, goodsCode));
}

void ResetExpiredSpecialPrices()
{
    ExecSql(QStringLiteral("update kzm_goods set g_tjsp=0, g_tjqx=0, g_ks=null, g_js=null "
                           "where coalesce(g_tjsp, 0)<>0 and coalesce(g_tjqx, 0)<>0 and g_js<?"),
            {TodayText()});
}
