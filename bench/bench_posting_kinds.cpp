// Posting a sale, a till sale and a customer receipt spread over open sales,
// each beside a bare SQLite program doing the same reads and writes.
//
//   benchmarks bench_posting_kinds [small-journal-rows [large-journal-rows [runs]]]
//   benchmarks bench_posting_kinds statements
//
// For each size: a new database with master data and a history of receipts
// and sales in equal parts (ReceiptsAndSalesOf), the program's connection
// opened anew after it. Then, kind by kind, `runs`
// rounds alternating the program's posting and the bare program's (which of
// the two goes first alternates too), each document made before the clock
// starts (the lines written under a reserved number, as the windows write
// them), the idle checkpoints of both between rounds:
//
//   sale        20 lines, half of them paid in full (PostSale);
//   till sale   10 lines paid in cash (PostPosSale);
//   spread      a receipt of the whole that a customer owes over 50 open
//               sales, spread over them automatically (PostCustomerReceipt).
//
// The bare program opens its own connection to the same file with the
// program's settings (WAL, synchronous=FULL, checkpoints out of the commits,
// the 64 MB page cache), keeps its statements prepared, binds texts as UTF-8
// and numbers as numbers, and runs the statements the program runs to read
// and write the same rows (their texts as the program's, the values it
// computes itself), without the reads whose answer it already has. Prints
// each kind's times and the ratio, median and quartiles (by processor time:
// of pairs of rounds, each side first in one of them), and for
// each side the page faults a posting took and its share of time spent in
// the kernel (paging and file writes count in a thread's time).
//
// "statements" prints the statements (with their values and the engine's
// steps each took) that one posting of each kind runs on a small history,
// the program's and the bare program's, for comparing the two.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/settlement.h"
#include "pos/engine/posxs_posting.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "sales/engine/namespace.h"

namespace bench_posting_kinds {

using namespace sales;

namespace {

constexpr int kSaleLines = 20;
constexpr int kTillLines = 10;
constexpr int kOpenSales = 50;

// ---- The bare program --------------------------------------------------------

// A value bound as the bare program binds it: texts as UTF-8, numbers as numbers.
struct Text {
    const char* data;
    int size;
};
Text T(const QByteArray& b)
{
    return {b.isNull() ? "" : b.constData(), int(b.size())};
}

struct Row {
    sqlite3_stmt* s;
    QByteArray text(int c) const
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
    }
    double real(int c) const { return sqlite3_column_double(s, c); }
    Money money(int c) const { return Money::fromDouble(sqlite3_column_double(s, c)); }
    qint64 integer(int c) const { return sqlite3_column_int64(s, c); }
    bool null(int c) const { return sqlite3_column_type(s, c) == SQLITE_NULL; }
};

class Bare {
public:
    explicit Bare(const QString& file)
    {
        check(sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), "open");
        sqlite3_busy_timeout(db_, 10000);
        // The program's connection settings (core/engine.cpp).
        exec("pragma journal_mode=WAL");
        exec("pragma synchronous=FULL");
        exec("pragma wal_autocheckpoint=10000");
        exec("pragma cache_size=-65536");
    }
    ~Bare()
    {
        for (auto& [key, s] : kept_) sqlite3_finalize(s);
        for (auto& [key, s] : listed_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void checkpoint() { exec("pragma wal_checkpoint(PASSIVE)"); }
    sqlite3* handle() const { return db_; }
    int changes() const { return sqlite3_changes(db_); }

    // Runs a statement given by its literal text (prepared the first time and
    // kept), calling `row` on every row.
    template <class OnRow, class... Values>
    void query(const char* sql, OnRow&& row, const Values&... values)
    {
        step(statement(sql), row, values...);
    }
    template <class... Values>
    void run(const char* sql, const Values&... values)
    {
        step(statement(sql), [](const Row&) {}, values...);
    }
    // A statement whose text ends in a list of `n` marks ("in (?, ?, …)").
    template <class OnRow>
    void queryList(const char* sql, const std::vector<Text>& list, const Text& first, OnRow&& row)
    {
        sqlite3_stmt*& s = listed_[{sql, int(list.size())}];
        if (!s) {
            std::string text(sql);
            for (size_t i = 0; i < list.size(); ++i) text += i ? ", ?" : "?";
            text += ") order by id";
            check(sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), sql);
        }
        int i = 0;
        if (first.data) bind(s, ++i, first);
        for (const Text& t : list) bind(s, ++i, t);
        rows(s, row);
    }

private:
    struct ListKey {
        const char* sql;
        int n;
        bool operator==(const ListKey& o) const { return sql == o.sql && n == o.n; }
    };
    struct ListHash {
        size_t operator()(const ListKey& k) const { return std::hash<const void*>()(k.sql) ^ size_t(k.n); }
    };

    void check(int rc, const char* what)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
    }
    void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    sqlite3_stmt* statement(const char* sql)
    {
        sqlite3_stmt*& s = kept_[sql];
        if (!s) check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), sql);
        return s;
    }
    void bind(sqlite3_stmt* s, int i, const Text& t) { sqlite3_bind_text(s, i, t.data, t.size, SQLITE_STATIC); }
    void bind(sqlite3_stmt* s, int i, const char* t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); }
    void bind(sqlite3_stmt* s, int i, Money m) { sqlite3_bind_double(s, i, m.toDouble()); }
    void bind(sqlite3_stmt* s, int i, int v) { sqlite3_bind_int64(s, i, v); }
    void bind(sqlite3_stmt* s, int i, qint64 v) { sqlite3_bind_int64(s, i, v); }
    void bind(sqlite3_stmt* s, int i, std::nullptr_t) { sqlite3_bind_null(s, i); }
    template <class OnRow, class... Values>
    void step(sqlite3_stmt* s, OnRow&& row, const Values&... values)
    {
        int i = 0;
        (bind(s, ++i, values), ...);
        rows(s, row);
    }
    template <class OnRow>
    void rows(sqlite3_stmt* s, OnRow&& row)
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(Row{s});
        sqlite3_reset(s);
        check(rc, sqlite3_sql(s));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> kept_;
    std::unordered_map<ListKey, sqlite3_stmt*, ListHash> listed_;
};

// A document as the bare program gets it: the codes it names, as UTF-8.
struct BareDoc {
    QByteArray no, partner, warehouse, handler, account, date, time, note, holder, month;
    Money paid;
    bool paidInFull = false;
};

BareDoc BareDocOf(const QString& no, const QString& partner, const QString& warehouse, const QString& handler,
                  const QString& account, const QString& date, const QString& time, const QString& note)
{
    return {no.toUtf8(),   partner.toUtf8(), warehouse.toUtf8(),          handler.toUtf8(),
            account.toUtf8(), date.toUtf8(), time.toUtf8(),               note.toUtf8(),
            ReservationHolder().toUtf8(), date.left(7).toUtf8(), Money(), false};
}

struct Parties {
    QByteArray warehouseName, handlerName, accountName, partnerName;
};

struct BareLine {
    QByteArray goods, operatorName, serials, batch, name, shortCode, unit, spec, colour;
    Money price, qty, amount, average, presetPrice;
    bool batchNull = true, serialsNull = true;
};

// The parties' read of RunPosting: the kind's header table and number
// column, and the kind's own further count (none when null).
const char* PartiesSql(const char* header, const char* extra)
{
    static std::unordered_map<std::string, std::string> texts;
    std::string& text = texts[std::string(header) + (extra ? extra : "")];
    if (text.empty()) {
        text = std::string("select (select count(*) from kzm_ckxx where ck_sn=?), (select count(*) from kzm_user where "
                           "u_sn=?), (select count(*) from ") +
               header +
               "=?), (select count(*) from kzm_djyl where yl_djh=? and yl_zj<>?), (select ck_name from kzm_ckxx "
               "where ck_sn=? order by id limit 1), (select u_name from kzm_user where u_sn=? order by id limit 1), "
               "(select yh_name from kzm_yhzh where yh_sn=? order by id limit 1), (select count(*) from kzm_khxx where "
               "kh_sn=?), (select kh_name from kzm_khxx where kh_sn=? order by id limit 1)";
        if (extra) text += std::string(", (") + extra + ")";
    }
    return text.c_str();
}
const char* const kSaleParties = PartiesSql("kzm_lsxsd where gl_djh", nullptr);
const char* const kTillParties = PartiesSql("kzm_lsxsd where gl_djh", "select count(*) from kzm_posxsd where gl_djh=?");
const char* const kReceiptParties = PartiesSql("kzm_khfk where kf_sn", nullptr);

// The checks every posting makes: handler and partner there, the number
// neither posted nor held elsewhere (the warehouse, when the kind needs one).
void CheckParties(const Row& r, bool till)
{
    if (!r.integer(1) || r.integer(2) || r.integer(3) || !r.integer(7) || (till && r.integer(9)))
        throw std::runtime_error("bare: parties refused");
}

Parties ReadParties(Bare& b, const char* sql, const BareDoc& d, bool till)
{
    Parties p;
    const auto row = [&](const Row& r) {
        CheckParties(r, till);
        p.warehouseName = r.text(4);
        p.handlerName = r.text(5);
        p.accountName = r.text(6);
        p.partnerName = r.text(8);
    };
    if (till)
        b.query(sql, row, T(d.warehouse), T(d.handler), T(d.no), T(d.no), T(d.holder), T(d.warehouse), T(d.handler),
                T(d.account), T(d.partner), T(d.partner), T(d.no));
    else
        b.query(sql, row, T(d.warehouse), T(d.handler), T(d.no), T(d.no), T(d.holder), T(d.warehouse), T(d.handler),
                T(d.account), T(d.partner), T(d.partner));
    return p;
}

QList<BareLine> ReadLines(Bare& b, const BareDoc& d)
{
    QList<BareLine> lines;
    b.query("select l.g_sn, l.ls_dj, l.ls_sl, l.ls_zje, l.a_name, l.g_xlh, l.t_ph, g.g_sn, g.g_pjjj, g.g_jj, g.g_name, "
            "g.g_jm, g.dw_name, g.gg_name, g.color_name from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
            "where l.gl_djh=? order by l.id",
            [&](const Row& r) {
                BareLine l;
                l.goods = r.text(0);
                l.price = r.money(1);
                l.qty = r.money(2);
                l.amount = r.money(3);
                l.operatorName = r.text(4);
                l.serialsNull = r.null(5);
                l.serials = r.text(5);
                l.batchNull = r.null(6);
                l.batch = r.text(6);
                l.average = r.money(8);
                l.presetPrice = r.money(9);
                l.name = r.text(10);
                l.shortCode = r.text(11);
                l.unit = r.text(12);
                l.spec = r.text(13);
                l.colour = r.text(14);
                lines.append(l);
            },
            T(d.no));
    return lines;
}

// The customer's balance before an entry of `date` (none later in these runs),
// through the program's own position read: the balance, whether later rows
// exist and whether the nearest of them hold together.
Money LedgerBalance(Bare& b, const QByteArray& customer, const QByteArray& date)
{
    Money balance;
    qint64 later = 0;
    b.query("select b.bal, (select count(*) from (select 1 from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq>? "
            "limit 1) t), ((select count(*) from (select k_ljje, sum(a) over (order by k_rq, id rows between "
            "unbounded preceding and current row) as run from (select k_rq, id, k_ljje, "
            "coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-coalesce(k_sfje, 0) as a from kzm_ysyfk "
            "where k_type=? and k_ghskh=? and k_rq>? order by k_rq, id limit 32) w) r "
            "where round(coalesce(b.bal, 0)+r.run-coalesce(r.k_ljje, 0), 4)<>0)"
            "+(select count(*) from kzm_khxx where kh_sn=? and round(coalesce(kh_lwje, 0)-coalesce((select k_ljje "
            "from kzm_ysyfk where k_type=? and k_ghskh=? order by k_rq desc, id desc limit 1), 0), 4)<>0)) "
            "from (select (select k_ljje from kzm_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
            "order by k_rq desc, id desc limit 1) as bal) b",
            [&](const Row& r) {
                balance = r.money(0);
                later = r.integer(1);
            },
            T("kh"), T(customer), T(date), T("kh"), T(customer), T(date), T(customer), T("kh"), T(customer),
            T("kh"), T(customer), T(date));
    if (later) throw std::runtime_error("bare: later ledger rows");
    return balance;
}

// What a sale moves after its header: the ledger, the figures, the journal,
// the daily changes, the stock and the goods, the handler, the log.
struct SaleMoves {
    Money due, paid, quantity, cost, profit;
    QByteArray ledgerText, ledgerNote, logNote, journalDate;
    bool countHandler = true;
};

void MoveSale(Bare& b, const BareDoc& d, const Parties& p, const QList<BareLine>& lines, const SaleMoves& m)
{
    const Money balance = LedgerBalance(b, d.partner, d.date) + m.due - m.paid;
    b.run("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
          "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, 'admin', ?, ?, ?, 0, 0, ?, ?, 'kh', 'XS', ?, ?, 1, "
          "?, ?)",
          T(d.partner), T(d.handler), T(p.accountName), m.paid, balance, m.due, T(m.ledgerText), T(m.ledgerNote),
          T(d.date), T(d.no));
    b.run("update kzm_khxx set kh_pl=coalesce(kh_pl, 0)+1, kh_lwje=? where kh_sn=?", balance, T(d.partner));
    b.run("update kzm_kcjs set js_sl=round(coalesce(js_sl, 0)+?, 4), js_zje=round(coalesce(js_zje, 0)+?, 4), "
          "js_xssl=round(coalesce(js_xssl, 0)+?, 4), js_xsje=round(coalesce(js_xsje, 0)+?, 4), "
          "js_xslr=round(coalesce(js_xslr, 0)+?, 4), js_xscb=round(coalesce(js_xscb, 0)+?, 4) "
          "where js_rq=? and ck_sn=?",
          -m.quantity, -m.cost, m.quantity, m.due, m.due - m.cost, m.cost, T(d.month), T(d.warehouse));
    if (b.changes() == 0) throw std::runtime_error("bare: no month row");
    b.run("update kzm_tempyyfx set yy_xssl=round(coalesce(yy_xssl, 0)+?, 4), yy_xsje=round(coalesce(yy_xsje, 0)+?, 4), "
          "yy_xscb=round(coalesce(yy_xscb, 0)+?, 4), yy_xslr=round(coalesce(yy_xslr, 0)+?, 4) where yy_rq=?",
          m.quantity, m.due, m.cost, m.due - m.cost, T(d.date));
    if (b.changes() == 0) throw std::runtime_error("bare: no day row");
    for (const BareLine& l : lines)
        b.run("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, "
              "gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, "
              "g_xlh, t_ph) values ('xs', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, ?, ?)",
              T(d.no), T(m.journalDate), T(l.goods), T(l.name), T(l.shortCode), T(l.unit), T(l.spec), T(l.colour),
              l.price, l.qty, l.amount, l.amount - l.qty * l.average, T(p.handlerName), T(l.operatorName),
              T(d.warehouse), T(p.warehouseName), T(d.partner), T(p.partnerName), l.qty, T(l.serials),
              T(l.batch));
    for (const BareLine& l : lines)
        b.run("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) "
              "values (?, ?, ?, 0, 0, 0, ?, 0, 0, 'admin')",
              T(d.date), T(l.goods), T(l.name), l.qty);

    // Stock: the warehouse's rows of the goods, each moved, a missing one made.
    std::vector<Text> goods;
    goods.reserve(size_t(lines.size()));
    for (const BareLine& l : lines) goods.push_back(T(l.goods));
    std::unordered_map<std::string, qint64> stockRow;
    b.queryList("select id, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp where ck_sn=? and g_sn in (", goods,
                T(d.warehouse), [&](const Row& r) { stockRow.emplace(r.text(1).toStdString(), r.integer(0)); });
    for (const BareLine& l : lines) {
        const auto it = stockRow.find(l.goods.toStdString());
        if (it != stockRow.end())
            b.run("update kzm_kcsp set kc_sl=round(coalesce(kc_sl, 0)-?, 4), kc_xssl=round(coalesce(kc_xssl, 0)+?, 4) "
                  "where id=?",
                  l.qty, l.qty, it->second);
        else
            b.run("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) values (?, ?, ?, ?, ?)", -l.qty, l.presetPrice, l.qty,
                  T(l.goods), T(d.warehouse));
    }
    std::unordered_map<std::string, qint64> goodsRow;
    b.queryList("select id, g_sn, g_kc, g_pjjj, g_cgpl, g_xspl, g_scjj, ghs_sn, g_jgpl, g_plpl, g_jj, g_cbj from "
                "kzm_goods where g_sn in (",
                goods, Text{nullptr, 0}, [&](const Row& r) { goodsRow.emplace(r.text(1).toStdString(), r.integer(0)); });
    for (const BareLine& l : lines)
        b.run("update kzm_goods set g_kc=round(coalesce(g_kc, 0)-?, 4), g_xspl=coalesce(g_xspl, 0)+1 where id=?", l.qty,
              goodsRow.at(l.goods.toStdString()));
    if (m.countHandler) b.run("update kzm_user set u_xspl=coalesce(u_xspl, 0)+1 where u_sn=?", T(d.handler));
    b.run("insert into kzm_log (log_time, a_name, log_note) values (?, 'admin', ?)", T(d.time), T(m.logNote));
}

// A sale as PostSale posts it (settled: the rest owed goes to the receivable).
void BareSale(Bare& b, const BareDoc& d)
{
    b.run("begin immediate");
    const Parties p = ReadParties(b, kSaleParties, d, false);
    b.run("delete from kzm_djyl where yl_djh=?", T(d.no));
    const QList<BareLine> lines = ReadLines(b, d);
    b.query("select cs_kc from kzm_xtcs order by id limit 1", [](const Row&) {});
    SaleMoves m;
    for (const BareLine& l : lines) {
        m.due += l.amount;
        m.quantity += l.qty;
        m.cost += l.qty * l.average;
    }
    m.paid = d.paidInFull ? m.due : Money();
    b.run("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
          "gl_djh2, ls_th, ls_qk, ls_ckrq) values (?, ?, ?, ?, ?, ?, 0, ?, ?, 'admin', '', 0, 0, '')",
          T(d.no), T(d.partner), T(d.warehouse), T(d.date), m.due, m.paid, T(d.handler), T(d.note));
    b.run("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, "
          "a_name) values (?, ?, '商品销售', ?, ?, ?, ?, ?, ?, ?, 'admin')",
          T(d.date), T(d.no), m.paid, T(p.handlerName), T(p.partnerName), T(d.partner), T(p.warehouseName),
          T(p.accountName), T(d.note));
    b.run("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?", m.paid, T(d.account));
    m.ledgerText = QByteArrayLiteral("商品销售单");
    m.ledgerNote = d.note;
    m.journalDate = d.date;
    m.logNote = QByteArrayLiteral("增加销售单") + d.no + QByteArrayLiteral("，共") + QByteArray::number(lines.size()) +
                QByteArrayLiteral("种商品");
    MoveSale(b, d, p, lines, m);
    b.run("commit");
}

// A till sale paid in cash as PostPosSale posts it.
void BareTillSale(Bare& b, const BareDoc& d)
{
    b.run("begin immediate");
    const Parties p = ReadParties(b, kTillParties, d, true);
    b.run("delete from kzm_djyl where yl_djh=?", T(d.no));
    const QList<BareLine> lines = ReadLines(b, d);
    b.query("select a_zreoje from kzm_admin where a_name=? order by id", [](const Row&) {}, "admin");
    b.query("select cs_kc from kzm_xtcs order by id limit 1", [](const Row&) {});
    SaleMoves m;
    Money discount;
    for (const BareLine& l : lines) {
        m.due += l.amount;
        m.quantity += l.qty;
        m.cost += l.qty * l.average;
        discount += l.price * l.qty - l.amount;
    }
    m.paid = m.due;
    const Money tendered(1000000);
    b.run("update kzm_user set u_xspl=coalesce(u_xspl, 0)+1 where u_sn=?", T(d.handler));
    b.run("insert into kzm_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, g_xlh) select "
          "gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, g_xlh from kzm_lsxssp where gl_djh=? order by id",
          T(d.no));
    b.run("insert into kzm_posxsd (gl_djh, hy_sn, pos_xsrq, kh_sn, ck_sn, pos_yfje, pos_sfje, pos_mlje, pos_yhje, "
          "pos_yhzkje, a_name, u_sn, pos_note, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_rjid, pos_bcjf, "
          "pos_jfye, pos_zlje, pos_zjf) values (?, '', ?, ?, ?, ?, ?, 0, 0, ?, 'admin', ?, ?, 1, ?, 0, 0, 0, '', 0, 0, ?, "
          "0)",
          T(d.no), T(d.time), T(d.partner), T(d.warehouse), m.due, m.due, discount, T(d.handler), T(d.note), tendered,
          tendered - m.due);
    b.run("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
          "ls_th, ls_qk, ls_ckrq, ls_lr, hy_sn, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_rjid) values (?, ?, ?, "
          "?, ?, ?, 0, ?, ?, 'admin', 0, 0, '', ?, '', 1, ?, 0, 0, 0, '')",
          T(d.no), T(d.partner), T(d.warehouse), T(d.date), m.due, m.due, T(d.handler), T(d.note), m.due - m.cost,
          tendered);
    b.run("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, "
          "a_name) values (?, ?, '前台销售', ?, ?, ?, ?, ?, ?, ?, 'admin')",
          T(d.date), T(d.no), m.due, T(p.handlerName), T(p.partnerName), T(d.partner), T(p.warehouseName),
          T(p.accountName), T(d.note));
    b.run("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?", m.due, T(d.account));
    m.ledgerText = QByteArrayLiteral("POS销售单");
    m.journalDate = d.time;
    m.countHandler = false;
    m.logNote = QByteArrayLiteral("增加POS销售单") + d.no + QByteArrayLiteral("，共") +
                QByteArray::number(lines.size()) + QByteArrayLiteral("种商品");
    MoveSale(b, d, p, lines, m);
    b.run("commit");
}

// The next receipt number of the date after the highest stored or reserved.
QByteArray NextReceiptNo(Bare& b, const QByteArray& date)
{
    const QByteArray prefix = QByteArrayLiteral("KF") + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2);
    const QByteArray low = prefix + "000000", high = prefix + "999999", pattern = prefix + "[0-9][0-9][0-9][0-9][0-9][0-9]";
    QByteArray last;
    const auto keep = [&](const Row& r) {
        const QByteArray no = r.text(0);
        if (no > last) last = no;
    };
    b.query("select kf_sn from kzm_khfk where kf_sn between ? and ? and glob(cast(? as text), kf_sn) "
            "order by kf_sn desc limit 1",
            keep, T(low), T(high), T(pattern));
    b.query("select yl_djh from kzm_djyl where yl_djh between ? and ? and glob(cast(? as text), yl_djh) "
            "order by yl_djh desc limit 1",
            keep, T(low), T(high), T(pattern));
    const int next = last.isEmpty() ? 10001 : last.right(6).toInt() + 1;
    return prefix + QByteArray::number(next).rightJustified(6, '0');
}

// A receipt of `amount` spread over the customer's open sales as
// PostCustomerReceipt spreads it (enough for all of them).
void BareSpread(Bare& b, BareDoc d, Money amount)
{
    b.run("begin immediate");
    d.no = NextReceiptNo(b, d.date);
    const Parties p = ReadParties(b, kReceiptParties, d, false);
    b.run("delete from kzm_djyl where yl_djh=?", T(d.no));
    Money owed;
    b.query("select coalesce(kh_lwje, 0) from kzm_khxx where kh_sn=? order by id limit 1",
            [&](const Row& r) { owed = r.money(0); }, T(d.partner));
    b.run("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, "
          "a_name) values (?, ?, '收款单收款', ?, ?, ?, ?, '', ?, '', 'admin')",
          T(d.date), T(d.no), amount, T(p.handlerName), T(p.partnerName), T(d.partner), T(p.accountName));
    b.run("update kzm_yhzh set yh_zje=round(coalesce(yh_zje, 0)+?, 4) where yh_sn=?", amount, T(d.account));
    struct Open {
        QByteArray no, note;
        Money rest;
    };
    QList<Open> open;
    b.query("select gl_djh, coalesce(ls_yfje, 0), coalesce(ls_sfje, 0), coalesce(ls_note, '') from kzm_lsxsd where "
            "kh_sn=? and round(coalesce(ls_yfje, 0)-coalesce(ls_sfje, 0), 4)>0 order by gl_djh",
            [&](const Row& r) { open.append({r.text(0), r.text(3), r.money(1) - r.money(2)}); }, T(d.partner));
    Money left = amount;
    for (const Open& o : open) {
        const Money credit = qMin(left, o.rest);
        if (credit <= Money()) break;
        left -= credit;
        const QByteArray line = QByteArrayLiteral("欠款") + d.date + ':' + d.no + QByteArrayLiteral("收款") +
                                credit.toString().toUtf8() + QByteArrayLiteral("元");
        b.run("update kzm_lsxsd set ls_sfje=round(coalesce(ls_sfje, 0)+?, 4), ls_note=? where gl_djh=?", credit,
              T(o.note + line), T(o.no));
        b.run("insert into kzm_fkmx (fk_sn, gl_djh, fk_je, fk_lx) values (?, ?, ?, 1)", T(d.no), T(o.no), credit);
    }
    const QByteArray total = QByteArrayLiteral("销售单合计收款") + amount.toString().toUtf8() + QByteArrayLiteral("元");
    b.run("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) values "
          "(?, ?, '现金', ?, ?, '', ?, ?, 'admin', ?)",
          T(d.no), T(d.date), left, T(total), amount, T(d.handler), T(d.partner));
    const Money balance = LedgerBalance(b, d.partner, d.date) - amount;
    b.run("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
          "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, 'admin', ?, '现金', ?, 0, 0, ?, 0, 'kh', 'KF', "
          "'收款单', '', -1, ?, ?)",
          T(d.partner), T(d.handler), amount, balance, T(d.date), T(d.no));
    b.run("update kzm_khxx set kh_lwje=? where kh_sn=?", balance, T(d.partner));
    b.run("insert into kzm_log (log_time, a_name, log_note) values (?, 'admin', ?)", T(d.time),
          QByteArrayLiteral("客户付款单") + d.no + QByteArrayLiteral("，付款金额：") + amount.toString().toUtf8() +
              QByteArrayLiteral("元"));
    (void)owed;
    b.run("commit");
}

// ---- The rounds ----------------------------------------------------------------

template <class T>
void OrThrow(const Outcome<T>& o)
{
    if (!o) throw DbError(o.refusal(), {});
}

BareDoc BareSaleOf(const Sale& s, const PostingContext& ctx)
{
    BareDoc d = BareDocOf(s.docNo, s.customerCode, s.warehouseCode, s.handlerCode, s.accountCode, s.date, ctx.time,
                          s.note);
    d.paidInFull = s.paid > Money();
    return d;
}

// Customer `code` owing `kOpenSales` open sales of 10 each, dated the day
// before `day` (one ledger row of their total).
void OpenSales(const QString& code, int k, const QDate& day)
{
    const QString before = day.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    RunInTransaction([&] {
        ExecSql(QStringLiteral("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                               "values (?, ?, 'FT', ?, 0, 0, 0)"),
                {code, QStringLiteral("分摊客户") + code, Money(10 * kOpenSales)});
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                               "insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
                               "ls_note, a_name, ls_qk) select printf('XSFT%04d%06d', ?, i), ?, '100001', ?, "
                               "10, 0, 0, '100001', '欠款', 'admin', 1 from n"),
                {kOpenSales, k, code, before});
        ExecSql(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                               "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, 'admin', "
                               "'100001', '', 0, 0, 0, ?, ?, 'kh', 'XS', '商品销售单', '', 1, ?, ?)"),
                {code, Money(10 * kOpenSales), Money(10 * kOpenSales), before, QStringLiteral("FT") + code});
    });
}

// The posting's own work and the bare program's: the wall time of each
// round (what the clerk waits, the commit's flush to disk included) and the
// processor time of the thread (the flush left out, which on a busy disk
// varies from round to round far more than the work itself).
// What the kernel did for a side over its measured rounds: the page faults
// it took and the time it spent in the kernel, and its time in all.
struct KernelShare {
    int postings = 0;
    long faults = 0;
    double systemMs = 0, userMs = 0;
};

struct KindFigures {
    Alternated rounds;
    // The ratio of each pair of rounds (one where the program goes first, one
    // where the bare program does): whichever goes second starts with its
    // page cache let go, as the other has written, and runs on processor
    // caches the other has filled, so the ratio of a single round depends on
    // the order and the rounds' ratios fall in two heaps; a pair has each
    // side once in each place. Beside it, the single rounds' ratio by order.
    Spread cpuOurs, cpuBare, cpuRatio, cpuOursFirst, cpuBareFirst;
    KernelShare kernelOurs, kernelBare;
};

struct SizeFigures {
    qint64 journalRows = 0;
    KindFigures sale, till, spread;
};

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// `runs` alternated rounds of the program's posting and the bare program's,
// after one of each unmeasured (the day's and the month's rows made).
KindFigures Rounds(int runs, const std::function<void()>& ours, const std::function<void()>& bare, Bare& b)
{
    ours();
    bare();
    CheckpointWhenIdle(0);
    b.checkpoint();
    QList<double> cpuOurs, cpuBare, ratio;
    KindFigures k;
    const auto counted = [](const std::function<void()>& f, QList<double>& cpu, KernelShare& kernel) {
        return [&f, &cpu, &kernel] {
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            const double start = ThreadCpuMs();
            f();
            cpu << ThreadCpuMs() - start;
            getrusage(RUSAGE_THREAD, &after);
            const auto ms = [](const timeval& a, const timeval& b) {
                return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_usec - a.tv_usec) / 1e3;
            };
            ++kernel.postings;
            kernel.faults += after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
            kernel.systemMs += ms(before.ru_stime, after.ru_stime);
            kernel.userMs += ms(before.ru_utime, after.ru_utime);
        };
    };
    k.rounds = Alternate(counted(ours, cpuOurs, k.kernelOurs), counted(bare, cpuBare, k.kernelBare), runs, [&](int) {
        CheckpointWhenIdle(0);
        b.checkpoint();
    });
    // (Alternate lets the program go first in the even rounds.)
    QList<double> oursFirst, bareFirst;
    for (int i = 0; i < runs; ++i) (i % 2 ? bareFirst : oursFirst) << cpuOurs.at(i) / cpuBare.at(i);
    for (int i = 0; i + 1 < runs; i += 2)
        ratio << (cpuOurs.at(i) + cpuOurs.at(i + 1)) / (cpuBare.at(i) + cpuBare.at(i + 1));
    k.cpuOurs = SpreadOf(cpuOurs);
    k.cpuBare = SpreadOf(cpuBare);
    k.cpuRatio = SpreadOf(ratio);
    k.cpuOursFirst = SpreadOf(oursFirst);
    k.cpuBareFirst = SpreadOf(bareFirst);
    return k;
}

void Print(const char* kind, const KindFigures& k)
{
    std::printf("  %-10s wall: program %s ms, bare %s ms, program / bare %s\n", kind, Shown(k.rounds.ours).constData(),
                Shown(k.rounds.raw).constData(), Shown(k.rounds.ratio, 2).constData());
    std::printf("  %-10s cpu:  program %s ms, bare %s ms, program / bare %s by pairs of rounds\n", "",
                Shown(k.cpuOurs).constData(), Shown(k.cpuBare).constData(), Shown(k.cpuRatio, 2).constData());
    std::printf("  %-10s      by round: %s with the program first, %s with the bare program first\n", "",
                Shown(k.cpuOursFirst, 2).constData(), Shown(k.cpuBareFirst, 2).constData());
    const auto kernel = [&](const KernelShare& s) {
        return QByteArray::number(double(s.faults) / std::max(s.postings, 1), 'f', 1) + " page faults a posting, " +
               QByteArray::number(s.systemMs + s.userMs > 0 ? 100 * s.systemMs / (s.systemMs + s.userMs) : 0, 'f', 0) +
               "% in the kernel";
    };
    std::printf("  %-10s kernel: program %s; bare %s\n", "", kernel(k.kernelOurs).constData(),
                kernel(k.kernelBare).constData());
}

SizeFigures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    const BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, false);
    SizeFigures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);
    // The program's connection wrote the history and holds its pages; it is
    // opened anew, so both connections start from an empty page cache (a
    // connection's cache is let go whenever the other one has written, and
    // letting go of a full one costs more than of a small one).
    DisconnectDatabase();
    ConnectDatabase(QStringLiteral("kzm.mdb"));
    Bare bare(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QRandomGenerator rng(7);
    const QDate day = d.lastDay.addDays(1);
    const int made = runs + 1;

    {
        QList<Sale> ours, raw;
        for (int i = 0; i < made; ++i) {
            ours << MakeBenchSale(d, rng, day, kSaleLines);
            raw << MakeBenchSale(d, rng, day, kSaleLines);
        }
        int a = 0, b = 0;
        f.sale = Rounds(
            runs, [&] { OrThrow(PostSale(PostingContext::Current(), ours.at(a++))); },
            [&] { BareSale(bare, BareSaleOf(raw.at(b++), PostingContext::Current())); }, bare);
        Print("sale", f.sale);
    }
    {
        const QDate today = QDate::currentDate();
        QList<pos::PosSale> ours;
        QList<Sale> raw;
        for (int i = 0; i < made; ++i) {
            ours << TillPaymentOf(MakeBenchSale(d, rng, today, kTillLines));
            raw << MakeBenchSale(d, rng, today, kTillLines);
        }
        int a = 0, b = 0;
        f.till = Rounds(
            runs, [&] { OrThrow(pos::PostPosSale(PostingContext::Current(), ours.at(a++))); },
            [&] {
                const PostingContext ctx = PostingContext::Current();
                BareDoc doc = BareSaleOf(raw.at(b++), ctx);
                doc.date = ctx.time.left(10).toUtf8();
                doc.month = doc.date.left(7);
                BareTillSale(bare, doc);
            },
            bare);
        Print("till sale", f.till);
    }
    {
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < 2 * made; ++i) OpenSales(QStringLiteral("%1").arg(300000 + i), i, day);
        ExecSql(QStringLiteral("analyze"));
        // The statistics read every page on the program's connection: opened
        // anew, as after the history (a connection's page cache keeps the
        // size it grew to, and it is let go whenever the other has written).
        DisconnectDatabase();
        ConnectDatabase(QStringLiteral("kzm.mdb"));
        int a = 0, b = 0;
        const Money amount(10 * kOpenSales);
        f.spread = Rounds(
            runs,
            [&] {
                const auto posted = PostCustomerReceipt(
                    PostingContext::Current(), {QStringLiteral("%1").arg(300000 + 2 * a++), QString(), date, amount,
                                                Shortfall::None, QStringLiteral("现金"), QStringLiteral("100001"),
                                                QStringLiteral("100001"), QString()});
                OrThrow(posted);
                if (posted->credited.size() != kOpenSales) throw DbError(QStringLiteral("not every sale credited"), {});
            },
            [&] {
                const PostingContext ctx = PostingContext::Current();
                BareSpread(bare,
                           BareDocOf(QString(), QStringLiteral("%1").arg(300000 + 2 * b++ + 1), QString(),
                                     QStringLiteral("100001"), QStringLiteral("100001"), date, ctx.time, QString()),
                           amount);
            },
            bare);
        Print("spread", f.spread);
    }
    std::printf("\n");
    return f;
}

// ---- The statements of one posting of each kind -----------------------------

sqlite3* ProgramHandle()
{
    const QVariant h = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Every kept statement's count of engine steps set back to nought.
void ResetSteps(sqlite3* db)
{
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
}

// A statement run: the engine's steps it took and its text with its values.
int Traced(unsigned, void*, void* statement, void*)
{
    auto* st = static_cast<sqlite3_stmt*>(statement);
    char* s = sqlite3_expanded_sql(st);
    std::printf("  %6d  %s\n", sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1), s);
    sqlite3_free(s);
    return 0;
}

void Traced(sqlite3* db, const char* title, const std::function<void()>& run)
{
    ResetSteps(db);
    std::printf("%s\n", title);
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, Traced, nullptr);
    run();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

BareDoc TillDocOf(const Sale& s)
{
    const PostingContext ctx = PostingContext::Current();
    BareDoc doc = BareSaleOf(s, ctx);
    doc.date = ctx.time.left(10).toUtf8();
    doc.month = doc.date.left(7);
    return doc;
}

void PrintStatements()
{
    BenchDatabase db;
    const BenchData d = GenerateBenchData(ReceiptsAndSalesOf(10000), false);
    QRandomGenerator rng(7);
    const QDate day = d.lastDay.addDays(1), today = QDate::currentDate();
    OpenSales(QStringLiteral("300000"), 0, day);
    Bare bare(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    // One of each first: the day's and the month's rows made, the statements prepared.
    OrThrow(PostSale(PostingContext::Current(), MakeBenchSale(d, rng, day, kSaleLines)));
    OrThrow(pos::PostPosSale(PostingContext::Current(), TillPaymentOf(MakeBenchSale(d, rng, today, kTillLines))));
    BareSale(bare, BareSaleOf(MakeBenchSale(d, rng, day, kSaleLines), PostingContext::Current()));
    BareTillSale(bare, TillDocOf(MakeBenchSale(d, rng, today, kTillLines)));
    const Sale s = MakeBenchSale(d, rng, day, kSaleLines), bs = MakeBenchSale(d, rng, day, kSaleLines);
    const pos::PosSale p = TillPaymentOf(MakeBenchSale(d, rng, today, kTillLines));
    const Sale bp = MakeBenchSale(d, rng, today, kTillLines);
    Traced(ProgramHandle(), "sale", [&] { OrThrow(PostSale(PostingContext::Current(), s)); });
    Traced(bare.handle(), "sale, bare", [&] { BareSale(bare, BareSaleOf(bs, PostingContext::Current())); });
    Traced(ProgramHandle(), "till sale", [&] { OrThrow(pos::PostPosSale(PostingContext::Current(), p)); });
    Traced(bare.handle(), "till sale, bare", [&] { BareTillSale(bare, TillDocOf(bp)); });
    Traced(ProgramHandle(), "spread receipt", [&] {
        OrThrow(PostCustomerReceipt(PostingContext::Current(),
                                    {QStringLiteral("300000"), QString(), day.toString(QStringLiteral("yyyy-MM-dd")),
                                     Money(10 * kOpenSales), Shortfall::None, QStringLiteral("现金"),
                                     QStringLiteral("100001"), QStringLiteral("100001"), QString()}));
    });
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (engine::IsServer()) {
        std::printf("bench_posting_kinds measures the embedded engine\n");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "statements") == 0) {
        PrintStatements();
        return 0;
    }
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    const SizeFigures a = Measure(small, runs);
    const SizeFigures b = Measure(large, runs);
    std::printf("program / bare, median (quartiles): wall of %d alternated rounds, cpu of their %d pairs\n", runs,
                runs / 2);
    std::printf("%-16s %20s %20s\n", "journal rows", QByteArray::number(a.journalRows).constData(),
                QByteArray::number(b.journalRows).constData());
    const auto line = [&](const char* kind, const KindFigures& x, const KindFigures& y) {
        std::printf("%-16s %20s %20s\n", (kind + QByteArrayLiteral(", wall")).constData(),
                    Shown(x.rounds.ratio, 2).constData(), Shown(y.rounds.ratio, 2).constData());
        std::printf("%-16s %20s %20s\n", (kind + QByteArrayLiteral(", cpu")).constData(), Shown(x.cpuRatio, 2).constData(),
                    Shown(y.cpuRatio, 2).constData());
    };
    line("sale", a.sale, b.sale);
    line("till sale", a.till, b.till);
    line("spread", a.spread, b.spread);
    std::printf("(target at most 1.10 each, by cpu)\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_posting_kinds
