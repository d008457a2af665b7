/*
 * Posts one purchase receipt through plain libpq calls and returns what it cost in wall-clock and
 * client CPU time. The constructor opens the connection and applies the session settings, which
 * the later statements rely on because they name their tables without a schema. post() reads what
 * it needs into strings and Money values, builds flat lists of Text values from them, and hands
 * each list with its SQL to Impl::run. run() turns the marks into numbered parameters, prepares a
 * new statement text once and executes it by name. Server errors surface as std::runtime_error.
 */
#include "rawserver.h"

#include "core/posting.h"
#include "core/settings.h"

#include <libpq-fe.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// Adds user and system time, seconds scaled up and microseconds scaled down to milliseconds: 1 s
// with 300000 µs gives 1000 + 300 = 1300. RUSAGE_THREAD is a Linux extension that leaves out the
// other threads of the process.
double ThreadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

namespace {

// A value as the text the server reads: texts as UTF-8, amounts with their
// four places, or SQL NULL.
struct Text {
    std::string s;
    bool null = false;
    Text() = default;
    Text(std::string t) : s(std::move(t)) {}
    Text(const char* t) : s(t) {}
    Text(Money m)
    {
        // raw counts units of 1/Money::Scale, and the four printed digits fit a scale of 10000:
        // raw -125000 becomes "-12.5000". The sign is printed separately because the whole part of
        // -0.5 is 0 and would lose it.
        const int64_t raw = m.raw();
        const uint64_t a = raw < 0 ? uint64_t(-raw) : uint64_t(raw);
        char buf[32];
        // The buffer holds the longest case: a sign, 20 digits, the point, four places and the
        // closing zero byte make 27 characters.
        const int n = std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "",
                                    (unsigned long long)(a / Money::Scale), (unsigned long long)(a % Money::Scale));
        s.assign(buf, size_t(n));
    }
    // The flag alone marks NULL. The string stays empty, so without the flag a NULL could not be
    // told from an empty text.
    static Text Null()
    {
        Text t;
        t.null = true;
        return t;
    }
};

Text Id(long long id)
{
    return Text(std::to_string(id));
}

// A numeric cell read as an amount (empty or NULL: zero).
Money MoneyOf(const char* v)
{
    if (!v || !*v) return Money();
    bool negative = false;
    if (*v == '-') {
        negative = true;
        ++v;
    }
    // Digits are collected as integers, so no binary rounding enters. "-12.34567" gives whole 12
    // and part 3456, hence raw -123456 at a scale of 10000.
    int64_t whole = 0, part = 0;
    while (*v >= '0' && *v <= '9') whole = whole * 10 + (*v++ - '0');
    int places = 0;
    // Digits after the fourth place are passed over, so longer fractions are cut and not rounded.
    if (*v == '.')
        for (++v; *v >= '0' && *v <= '9'; ++v)
            if (places < 4) {
                part = part * 10 + (*v - '0');
                ++places;
            }
    // Pads short fractions to four places: "3.5" leaves part 5 after one place, and three more
    // turns make it 5000.
    for (; places < 4; ++places) part *= 10;
    const int64_t raw = whole * Money::Scale + part;
    return Money::fromRaw(negative ? -raw : raw);
}

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// "(?, ?, ?)" rows for an insert of `rows` rows of `width` values.
std::string Rows(int rows, int width)
{
    std::string row = "(";
    for (int i = 0; i < width; ++i) row += i ? ", ?" : "?";
    row += ")";
    std::string out;
    // Rows(2, 3) gives "(?, ?, ?), (?, ?, ?)". The marks are filled from left to right, so the
    // value list must hold one whole row after another.
    for (int i = 0; i < rows; ++i) out += (i ? ", " : "") + row;
    return out;
}

std::string Marks(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

// "update t set c=case id when ? then cast(? as numeric) … end, … where id in (…)"
// for `rows` rows, the columns as the program's stock book writes them.
std::string UpdateById(const char* table, const std::vector<std::pair<const char*, bool>>& columns, int rows)
{
    // For columns a (numeric) and b (text) and two rows this builds "a=case id when ? then cast(?
    // as numeric) when ? then cast(? as numeric) end, b=case id when ? then ? when ? then ? end
    // where id in (?, ?)". The values must follow the same order: the id and value pairs of the
    // first column, those of the next, and the ids once more at the end.
    std::string sql = std::string("update ") + table + " set ";
    int c = 0;
    for (const auto& [name, numeric] : columns) {
        sql += (c++ ? ", " : "") + std::string(name) + "=case id";
        // The marks carry no type, and a case made of untyped values comes out as text, which
        // PostgreSQL does not assign to a numeric column. The cast settles the type.
        for (int i = 0; i < rows; ++i) sql += numeric ? " when ? then cast(? as numeric)" : " when ? then ?";
        sql += " end";
    }
    // A case without a matching branch yields NULL, so the list of ids is what keeps the other
    // rows of the table from being overwritten.
    return sql + " where id in (" + Marks(rows) + ")";
}

} // namespace

// The connection and the names of its prepared statements belong together: the server keeps
// prepared statements per session, so the map means nothing on another connection.
struct RawServerBaseline::Impl {
    PGconn* conn = nullptr;
    std::unordered_map<std::string, std::string> names; // statement text → prepared name
    // Compared with yl_zj in post(), so that a reservation under this holder does not count as
    // another's.
    std::string holder;

    // Takes the message from the result, or from the connection when libpq returned no result at
    // all, and does not return.
    void fail(const PGresult* r, const std::string& what)
    {
        const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
        throw std::runtime_error(what + ": " + message);
    }
    // For statements without values. Rows are accepted as success as well but thrown away.
    void exec(const char* sql)
    {
        PGresult* r = PQexec(conn, sql);
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            // The message text belongs to the result, so it is copied before PQclear frees it.
            const std::string m = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(std::string(sql) + ": " + m);
        }
        PQclear(r);
    }
    // Runs the statement ("?" marks) with its values: prepared the first time
    // and kept. The caller clears the result.
    PGresult* run(const std::string& sql, const std::vector<Text>& values)
    {
        // The key is the whole SQL text. Batched statements differ with their row count, so
        // receipts of 3 and of 5 lines each prepare a journal insert of their own.
        auto it = names.find(sql);
        if (it == names.end()) {
            std::string numbered;
            int n = 0;
            // A mark inside a quoted literal stays as it is: "a=? and b='?' and c=?" becomes "a=$1
            // and b='?' and c=$2". A doubled quote flips the flag twice and so leaves it
            // unchanged.
            bool quoted = false;
            for (char ch : sql) {
                if (ch == '?' && !quoted) {
                    numbered += '$' + std::to_string(++n);
                } else {
                    if (ch == '\'') quoted = !quoted;
                    numbered += ch;
                }
            }
            // Entries are not removed from the map, so its size plus one gives a fresh name each
            // time: raw1, raw2 and so on.
            const std::string name = "raw" + std::to_string(names.size() + 1);
            // No parameter types are given, so the server infers them from where each parameter
            // stands in the statement.
            PGresult* p = PQprepare(conn, name.c_str(), numbered.c_str(), 0, nullptr);
            if (PQresultStatus(p) != PGRES_COMMAND_OK) fail(p, sql);
            PQclear(p);
            // Remembered only after the server accepted it, so a failed statement is not later run
            // under a name that does not exist.
            it = names.emplace(sql, name).first;
        }
        std::vector<const char*> v(values.size());
        std::vector<int> lengths(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // These pointers lead into the caller's strings, which must stay unchanged until
            // PQexecPrepared returns. A null pointer is how libpq is told of SQL NULL.
            v[i] = values[i].null ? nullptr : values[i].s.c_str();
            lengths[i] = int(values[i].s.size());
        }
        // Without a format array the parameters go as text ended by a zero byte, and libpq ignores
        // the lengths. The last 0 asks for text results, which MoneyOf and the other readers need.
        PGresult* r = PQexecPrepared(conn, it->second.c_str(), int(values.size()), v.data(), lengths.data(), nullptr, 0);
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) fail(r, sql);
        return r;
    }
    // For statements whose result is not needed; it is cleared at once.
    void write(const std::string& sql, const std::vector<Text>& values) { PQclear(run(sql, values)); }
};

RawServerBaseline::RawServerBaseline(const QString& database, const QString& holder) : d_(std::make_unique<Impl>())
{
    // The strings are kept in locals because the arrays below hold pointers into them during the
    // connect call.
    const std::string host = Utf8(DatabaseHost()), port = std::to_string(DatabasePort()), user = Utf8(DatabaseUser()),
                      password = Utf8(DatabasePassword()), db = Utf8(database);
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), user.c_str(), password.c_str(), db.c_str(), nullptr};
    // The 0 makes libpq take the database name literally, not as a connection string to be
    // expanded.
    d_->conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(d_->conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(d_->conn));
    // The program's session settings (core/engine.cpp).
    d_->exec("set client_min_messages to warning");
    // A statement that waits longer than this for a lock fails, and so ends in an exception here.
    d_->exec("set lock_timeout to '10s'");
    d_->exec("set random_page_cost to 1.1");
    // The tables in post() are named without a schema and are found in kzm through this path.
    d_->exec("set search_path to kzm, pg_catalog");
    d_->holder = Utf8(holder);
}

RawServerBaseline::~RawServerBaseline()
{
    // Closing the session also drops the statements prepared in it.
    if (d_->conn) PQfinish(d_->conn);
}

// Runs its reads and writes between one begin and one commit, so other sessions see the whole
// receipt at once. Values are copied out of each result before it is cleared, and later steps work
// on those copies.
PostingCost RawServerBaseline::post(const RawReceipt& receipt)
{
    Impl& d = *d_;
    // The document as a bare program holds it: UTF-8 texts.
    struct Line {
        std::string goods;
        Money price, qty, amount;
    };
    // The order of the declarations matters, since month and time are made from date. The first
    // seven characters of a yyyy-mm-dd date are its yyyy-mm, the key of the monthly totals below.
    const std::string no = Utf8(receipt.docNo), supplier = Utf8(receipt.supplier), warehouse = Utf8(receipt.warehouse),
                      handler = Utf8(receipt.handler), date = Utf8(receipt.date), account = Utf8(receipt.account),
                      month = date.substr(0, 7), operatorName = "admin", note = "bench", time = date + " 12:00:00";

    // The UTF-8 conversions above are finished before the clocks start and do not count in the
    // cost.
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    d.exec("begin");
    PGresult* r = d.run("select pg_try_advisory_xact_lock(7355608)", {});
    PQclear(r);

    // The parties, their names, the number not yet posted nor held by another copy.
    r = d.run("select (select count(*) from kzm_ckxx where ck_sn=?), (select count(*) from kzm_user where u_sn=?), "
              "(select count(*) from kzm_jhd where j_sn=?), (select count(*) from kzm_djyl where yl_djh=? and yl_zj<>?), "
              "(select ck_name from kzm_ckxx where ck_sn=? order by id limit 1), "
              "(select u_name from kzm_user where u_sn=? order by id limit 1), "
              "(select yh_name from kzm_yhzh where yh_sn=? order by id limit 1), "
              "(select count(*) from kzm_ghsxx where ghs_sn=?), "
              "(select ghs_name from kzm_ghsxx where ghs_sn=? order by id limit 1)",
              {warehouse, handler, no, no, d.holder, warehouse, handler, account, supplier, supplier});
    // Columns are counted from 0 in the order of the select list, so a new sub-select in the
    // middle shifts these numbers. A party that is not found gives NULL, which PQgetvalue returns
    // as an empty string.
    const std::string warehouseName = PQgetvalue(r, 0, 4), handlerName = PQgetvalue(r, 0, 5),
                      accountName = PQgetvalue(r, 0, 6), supplierName = PQgetvalue(r, 0, 8);
    PQclear(r);
    // The reservation goes in the same transaction that writes the receipt under this number.
    d.write("delete from kzm_djyl where yl_djh=?", {no});

    // The lines with their goods' names and prices.
    r = d.run("select l.g_sn, l.jh_dj, l.jh_sl, l.jh_zje, l.a_name, l.g_xlh, '', g.g_sn, g.g_pjjj, g.g_jj, g.g_name, "
              "g.g_jm, g.dw_name, g.gg_name, g.color_name from kzm_jhsp l left join kzm_goods g on g.g_sn=l.g_sn "
              "where l.j_sn=? order by l.id",
              {no});
    // n sizes the batched inserts below, so the loop must add exactly one row to journal and one
    // to changes for each result row. The left join keeps lines whose goods code is unknown; their
    // names come out empty.
    const int n = PQntuples(r);
    Money total, quantity;
    std::vector<Text> journal, changes;
    std::vector<Line> lines;
    for (int i = 0; i < n; ++i) {
        Line l{PQgetvalue(r, i, 0), MoneyOf(PQgetvalue(r, i, 1)), MoneyOf(PQgetvalue(r, i, 2)),
               MoneyOf(PQgetvalue(r, i, 3))};
        const Money preset = MoneyOf(PQgetvalue(r, i, 9));
        total += l.amount;
        quantity += l.qty;
        // The 24 values follow the column list of the kzm_goodslist insert. The thirteenth is the
        // amount less quantity times g_jj; the product of two raw values carries the scale twice,
        // so it is divided once. Quantity 3 and price 2.5 give 30000 * 25000 / 10000 = 75000, or
        // 7.5, and an amount of 9 leaves 1.5.
        journal.insert(journal.end(),
                       {"cj", no, date, l.goods, PQgetvalue(r, i, 10), PQgetvalue(r, i, 11), PQgetvalue(r, i, 12),
                        PQgetvalue(r, i, 13), PQgetvalue(r, i, 14), l.price, l.qty, l.amount,
                        l.amount - Money::fromRaw(l.qty.raw() * preset.raw() / Money::Scale), handlerName,
                        PQgetvalue(r, i, 4), warehouse, warehouseName, supplier, supplierName, l.qty, "", "0",
                        PQgetvalue(r, i, 5), Text::Null()});
        // Ten values per row: the quantity goes to t_cg, and the other five movement columns are
        // zero.
        changes.insert(changes.end(), {date, l.goods, PQgetvalue(r, i, 10), l.qty, Money(), Money(), Money(), Money(),
                                       Money(), operatorName});
        // Moved last, because the value lists above still read from l.
        lines.push_back(std::move(l));
    }
    PQclear(r);

    d.write("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, j_yhje, "
            "j_th, j_qk) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
            {no, supplier, warehouse, date, total, total, handler, note, operatorName, "", Money()});
    // The receipt's total leaves the account: it is entered here as a negative amount and taken
    // off yh_zje by the next statement.
    d.write("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, "
            "a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {date, no, "采购进货", -total, handlerName, supplierName, supplier, warehouseName, accountName, note,
             operatorName});
    d.write("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?", {-total, account});

    // The supplier's balance before the receipt, whether later rows exist and hold together.
    r = d.run("select b.bal, (select count(*) from (select 1 from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq>? "
              "limit 1) t), ((select count(*) from (select k_ljje, sum(a) over (order by k_rq, id rows between "
              "unbounded preceding and current row) as run from (select k_rq, id, k_ljje, coalesce(k_qcje, 0)"
              "+coalesce(k_yfje, 0)-coalesce(k_sfje, 0) as a from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq>? "
              "order by k_rq, id limit 32) w) r where round(coalesce(b.bal, 0)+r.run-coalesce(r.k_ljje, 0), 4)<>0)"
              "+(select count(*) from kzm_ghsxx where ghs_sn=? and round(coalesce(ghs_lwje, 0)-coalesce((select "
              "k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? order by k_rq desc, id desc limit 1), 0), 4)<>0)) "
              "from (select (select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
              "order by k_rq desc, id desc limit 1) as bal) b",
              {"ghs", supplier, date, "ghs", supplier, date, supplier, "ghs", supplier, "ghs", supplier, date});
    // The k_ljje of the supplier's last row up to and including the receipt's date, or zero when
    // there is none.
    const Money balance = MoneyOf(PQgetvalue(r, 0, 0));
    PQclear(r);
    // The query above adds up a row as k_qcje + k_yfje - k_sfje. Here that is 0 + total - total,
    // so the balance is carried on unchanged: with 120 before and a total of 500 it stays 120.
    d.write("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
            "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {supplier, operatorName, handler, accountName, total, Money(), Money(), balance, total, "ghs", "CJ",
             "采购进货单", note, "1", date, no});
    d.write("update kzm_ghsxx set ghs_pl=coalesce(ghs_pl, 0)+1, ghs_lwje=? where ghs_sn=?", {balance, supplier});

    // Changes the row of the receipt's date, if there is one; an update that matches no row is not
    // an error. The coalesce lets a NULL total start from zero.
    d.write("update kzm_tempyyfx set yy_cgsl=round(coalesce(yy_cgsl, 0)+?, 4), yy_cgje=round(coalesce(yy_cgje, 0)+?, 4), "
            "yy_xssl=round(coalesce(yy_xssl, 0)+?, 4), yy_xsje=round(coalesce(yy_xsje, 0)+?, 4), "
            "yy_xscb=round(coalesce(yy_xscb, 0)+?, 4), yy_xslr=round(coalesce(yy_xslr, 0)+?, 4) where yy_rq=?",
            {quantity, total, Money(), Money(), Money(), Money(), date});
    // The same for the month and warehouse. Quantity and total are each added twice, to the
    // overall and to the js_cg columns, and the remaining eight get zero.
    d.write("update kzm_kcjs set js_sl=round(coalesce(js_sl, 0)+?, 4), js_zje=round(coalesce(js_zje, 0)+?, 4), "
            "js_cgsl=round(coalesce(js_cgsl, 0)+?, 4), js_cgje=round(coalesce(js_cgje, 0)+?, 4), "
            "js_xssl=round(coalesce(js_xssl, 0)+?, 4), js_xsje=round(coalesce(js_xsje, 0)+?, 4), "
            "js_xslr=round(coalesce(js_xslr, 0)+?, 4), js_xscb=round(coalesce(js_xscb, 0)+?, 4), "
            "js_jgsl=round(coalesce(js_jgsl, 0)+?, 4), js_jgcb=round(coalesce(js_jgcb, 0)+?, 4), "
            "js_wfsl=round(coalesce(js_wfsl, 0)+?, 4), js_wfcb=round(coalesce(js_wfcb, 0)+?, 4) "
            "where js_rq=? and ck_sn=?",
            {quantity, total, quantity, total, Money(), Money(), Money(), Money(), Money(), Money(), Money(), Money(),
             month, warehouse});

    // The journal rows and the daily changes, each in one statement.
    d.write("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, "
            "gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, "
            "g_xlh, t_ph) values " + Rows(n, 24),
            journal);
    d.write("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) values " +
                Rows(n, 10),
            changes);

    // Stock and average cost in the warehouse: its rows read, changed in one
    // statement, the missing ones added in another.
    std::vector<Text> goods;
    for (const Line& l : lines) goods.push_back(l.goods);
    // The warehouse comes first because its mark stands before the list of goods codes.
    std::vector<Text> stockRead{warehouse};
    stockRead.insert(stockRead.end(), goods.begin(), goods.end());
    r = d.run("select id, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp where ck_sn=? and g_sn in (" + Marks(n) +
                  ") order by id",
              stockRead);
    // sold stays a Text so that a NULL is written back as NULL.
    struct Row {
        long long id = 0;
        Money qty, cost;
        Text sold;
    };
    // emplace keeps the entry already there, and the rows come ordered by id, so the lowest id
    // wins when a goods code has several rows.
    std::unordered_map<std::string, Row> stock;
    for (int i = 0; i < PQntuples(r); ++i)
        stock.emplace(PQgetvalue(r, i, 1),
                      Row{std::atoll(PQgetvalue(r, i, 0)), MoneyOf(PQgetvalue(r, i, 2)), MoneyOf(PQgetvalue(r, i, 3)),
                          PQgetisnull(r, i, 4) ? Text::Null() : Text(PQgetvalue(r, i, 4))});
    PQclear(r);
    std::vector<Text> ids, qtys, costs, solds, inserts;
    for (const Line& l : lines) {
        auto it = stock.find(l.goods);
        if (it == stock.end()) {
            // Goods new to the warehouse start with the line's quantity and with its price as the
            // average cost.
            inserts.insert(inserts.end(), {l.qty, l.price, Money(), l.goods, warehouse});
            continue;
        }
        const Row& s = it->second;
        ids.push_back(Id(s.id));
        qtys.push_back(s.qty + l.qty);
        // Takes the quantity and cost from before the receipt, not the sum pushed just above.
        costs.push_back(MovingAverage(s.qty, s.cost, l.qty, l.price, l.amount));
        solds.push_back(s.sold);
    }
    // With no ids the statement would end in an empty "in ()", which is not valid SQL.
    if (!ids.empty()) {
        std::vector<Text> v;
        // Laid out as UpdateById numbers its marks. For ids 7 and 9 the list runs 7, qty, 9, qty,
        // then the same for cost and sold, then 7, 9: 14 values.
        for (const auto* column : {&qtys, &costs, &solds})
            for (size_t i = 0; i < ids.size(); ++i) v.insert(v.end(), {ids[i], (*column)[i]});
        v.insert(v.end(), ids.begin(), ids.end());
        d.write(UpdateById("kzm_kcsp", {{"kc_sl", true}, {"kc_cbj", true}, {"kc_xssl", true}}, int(ids.size())), v);
    }
    if (!inserts.empty())
        d.write("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values " + Rows(int(inserts.size() / 5), 5),
                inserts);

    // The goods' totals, average price, purchase count and last supplier and price.
    r = d.run("select id, g_sn, g_kc, g_pjjj, g_cgpl, g_xspl, g_scjj, ghs_sn, g_jgpl, g_plpl, g_jj, g_cbj from kzm_goods "
              "where g_sn in (" + Marks(n) + ") order by id",
              goods);
    // Maps a goods code to its row number in r, so r must stay uncleared until the loop below is
    // done.
    std::unordered_map<std::string, int> goodsRow;
    for (int i = 0; i < PQntuples(r); ++i) goodsRow.emplace(PQgetvalue(r, i, 1), i);
    // Keeps NULL apart from an empty string, which the cast to numeric in UpdateById would reject.
    const auto cell = [&](int row, int col) { return PQgetisnull(r, row, col) ? Text::Null() : Text(PQgetvalue(r, row, col)); };
    // One list per updated column, in the order of the names given to UpdateById below; entry i of
    // each list belongs to ids[i].
    std::vector<std::vector<Text>> columns(10);
    ids.clear();
    for (const Line& l : lines) {
        const auto it = goodsRow.find(l.goods);
        // Goods without a master row are left out here; unlike the stock above, no row is added
        // for them.
        if (it == goodsRow.end()) continue;
        const int i = it->second;
        const Money qty = MoneyOf(PQgetvalue(r, i, 2));
        ids.push_back(Text(PQgetvalue(r, i, 0)));
        columns[0].push_back(qty + l.qty);
        columns[1].push_back(MovingAverage(qty, MoneyOf(PQgetvalue(r, i, 3)), l.qty, l.price, l.amount));
        // atoll reads an empty cell as 0, so a NULL count becomes 1.
        columns[2].push_back(Id(std::atoll(PQgetvalue(r, i, 4)) + 1));
        // This column and the last four go back as they were read.
        columns[3].push_back(cell(i, 5));
        columns[4].push_back(l.price);
        columns[5].push_back(supplier);
        columns[6].push_back(cell(i, 8));
        columns[7].push_back(cell(i, 9));
        columns[8].push_back(cell(i, 10));
        columns[9].push_back(cell(i, 11));
    }
    PQclear(r);
    if (!ids.empty()) {
        std::vector<Text> v;
        for (const auto& column : columns)
            for (size_t i = 0; i < ids.size(); ++i) v.insert(v.end(), {ids[i], column[i]});
        v.insert(v.end(), ids.begin(), ids.end());
        // ghs_sn holds a code and is the one column without the numeric cast.
        d.write(UpdateById("kzm_goods",
                           {{"g_kc", true}, {"g_pjjj", true}, {"g_cgpl", true}, {"g_xspl", true}, {"g_scjj", true},
                            {"ghs_sn", false}, {"g_jgpl", true}, {"g_plpl", true}, {"g_jj", true}, {"g_cbj", true}},
                           int(ids.size())),
                v);
    }

    d.write("update kzm_user set u_cgpl=coalesce(u_cgpl, 0)+1 where u_sn=?", {handler});
    d.write("insert into kzm_log (log_time, a_name, log_note) values (?, ?, ?)",
            {time, operatorName, "增加进货单" + no + "，共" + std::to_string(n) + "种商品"});
    d.exec("commit");
    // Read after the commit, so its round trip is part of the cost.
    return {clock.nsecsElapsed() / 1e6, ThreadCpuMs() - cpu};
}
