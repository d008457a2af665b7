#include "rawbaseline.h"

#include <QElapsedTimer>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// The connection and its statements. The `statements` list owns every prepared statement, the kept
// ones included; the named pointers and the `kept` map only refer to them, so nothing else may
// finalize one.
struct RawBaseline::Impl {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;

    // OK, DONE and ROW are SQLite's three codes of success; any other code throws. The message is
    // the connection's latest error, so check() has to come before another call on the same
    // connection can replace it.
    void check(int rc, const char* what)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
    // The persistent flag tells SQLite that the statement will be held for long and used often. A
    // failed prepare throws before the list is touched, so the list holds no null from it.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), sql);
        statements.push_back(s);
        return s;
    }
    void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }
    // A statement given by its text, prepared the first time and kept, as the
    // program keeps the statements it runs again.
    std::unordered_map<std::string, sqlite3_stmt*> kept;
    // The exact text is the key: the same query with another literal written into it is prepared
    // and kept as a second statement, so values that change belong in placeholders. If preparing
    // throws, the map entry stays null and the next call tries again.
    sqlite3_stmt* keptStatement(const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt*& s = kept[text.toStdString()];
        if (!s) s = prepare(text.constData());
        return s;
    }

    // These pointers have no value until the constructor sets them. Some serve several postings:
    // `log` is run by all four row writers, and `jgJournal`, `plStock`, `plGoods` and `plMonth` by
    // both processing and outsourcing, so a change to their SQL or placeholders must fit each
    // caller.
    sqlite3_stmt *begin, *commit, *header, *cash, *account, *ledger, *supplier, *day, *month, *journal, *change,
        *stock, *goods, *handler, *log;
    sqlite3_stmt *saleHeader, *saleCash, *saleAccount, *saleLedger, *customer, *saleDay, *saleMonth, *saleJournal,
        *saleChange, *saleStock, *saleGoods, *saleHandler;
    sqlite3_stmt *posHeader, *posLine;
    sqlite3_stmt *jgHeader, *jgJournal, *jgMonth, *jgStock, *jgGoods, *plStock, *plGoods, *plMonth;
    sqlite3_stmt *wfHeader, *wfLine, *wfStaged;
    sqlite3_stmt *parties, *receiptLines, *goodsRow, *stockRow, *lastBalance, *reservation;
};

namespace {

// The UTF-8 bytes live only until this function returns, so SQLITE_TRANSIENT makes SQLite take its
// own copy. The length is passed in bytes, not characters, which matters for Chinese names.
void Bind(sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray u = text.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// This overload lets Read() and Run() take texts and amounts mixed in one argument list, in the
// order of the placeholders.
void Bind(sqlite3_stmt* s, int i, Money m)
{
    sqlite3_bind_double(s, i, m.toDouble());
}

// Runs a select, every row stepped through and every column read.
template <class... Values>
void Read(RawBaseline::Impl& d, sqlite3_stmt* s, const Values&... values)
{
    // The fold below binds from left to right, and SQLite numbers placeholders from 1, hence the
    // increment before use.
    int i = 0;
    (Bind(s, ++i, values), ...);
    const int columns = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) (void)sqlite3_column_text(s, c);
    // The reset ends the read, so a finished select does not hold its snapshot open. The code of
    // the last step is kept and checked afterwards: DONE after the last row, or an error.
    sqlite3_reset(s);
    d.check(rc, sqlite3_sql(s));
}

// One step is enough, because the statements run here return no rows. Bindings survive the reset,
// so a call must pass a value for every placeholder; one left out would keep the value of the
// previous call. An update that matches no row also ends in DONE and raises no error.
template <class... Values>
void Run(RawBaseline::Impl& d, sqlite3_stmt* s, const Values&... values)
{
    int i = 0;
    (Bind(s, ++i, values), ...);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    d.check(rc, sqlite3_sql(s));
}

} // namespace

RawBaseline::RawBaseline(const QString& databaseFile) : d_(std::make_unique<Impl>())
{
    Impl& d = *d_;
    // Without the create flag a missing file is an error, instead of a new empty database.
    d.check(sqlite3_open_v2(databaseFile.toUtf8().constData(), &d.db, SQLITE_OPEN_READWRITE, nullptr), "open");
    // Waits up to ten seconds for a lock held by another connection to the same file before a step
    // fails as busy.
    sqlite3_busy_timeout(d.db, 10000);
    d.exec("pragma journal_mode=WAL");
    // In WAL mode this level syncs the write-ahead file at each commit, so the measured times
    // include the disk.
    d.exec("pragma synchronous=FULL");
    // The limit is in pages and ten times SQLite's default of 1000. Commits below it do no copying
    // into the database; checkpoint() does that outside the timed part.
    d.exec("pragma wal_autocheckpoint=10000");
    // The program's page cache (core/engine.cpp), so that both read the same pages from memory.
    d.exec("pragma cache_size=-65536");
    // Takes the write lock at once. A plain begin would start as a reader in the receipt posting
    // and could fail when its first write has to upgrade the lock.
    d.begin = d.prepare("begin immediate");
    d.commit = d.prepare("commit");
    d.header = d.prepare("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                         "j_sn2, j_yhje, j_th, j_qk) values (?, ?, ?, ?, ?, ?, ?, 'bench', 'admin', '', 0, 0, 0)");
    d.cash = d.prepare("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, "
                       "xj_note, a_name) values (?, ?, '采购进货', ?, ?, ?, ?, ?, ?, 'bench', 'admin')");
    // The subtraction is in the SQL, so the amount is passed as a positive number, unlike the cash
    // row, whose sign the caller sets.
    d.account = d.prepare("update kzm_yhzh set yh_zje=yh_zje-? where yh_sn=?");
    d.ledger = d.prepare("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, "
                         "k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
                         "values (?, 'admin', ?, ?, 0, 0, 0, ?, ?, 'ghs', 'CJ', '采购进货单', 'bench', 1, ?, ?)");
    d.supplier = d.prepare("update kzm_ghsxx set ghs_pl=ghs_pl+1, ghs_lwje=? where ghs_sn=?");
    d.day = d.prepare("update kzm_tempyyfx set yy_cgsl=yy_cgsl+?, yy_cgje=yy_cgje+? where yy_rq=?");
    d.month = d.prepare("update kzm_kcjs set js_sl=js_sl+?, js_zje=js_zje+?, js_cgsl=js_cgsl+?, js_cgje=js_cgje+? "
                        "where js_rq=? and ck_sn=?");
    d.journal = d.prepare("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
                          "color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, "
                          "gl_sysl, gl_fdmc, gl_dqkc, g_xlh) "
                          "values ('cj', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'admin', ?, ?, ?, ?, ?, '', 0, '')");
    d.change = d.prepare("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) "
                         "values (?, ?, ?, ?, 0, 0, 0, 0, 0, 'admin')");
    d.stock = d.prepare("update kzm_kcsp set kc_sl=kc_sl+?, kc_cbj=? where ck_sn=? and g_sn=?");
    // The quantity is added to the stored one, but both prices are overwritten with what the
    // caller passes; no average is worked out here.
    d.goods = d.prepare("update kzm_goods set g_kc=g_kc+?, g_pjjj=?, g_cgpl=g_cgpl+1, g_scjj=?, ghs_sn=? where g_sn=?");
    d.handler = d.prepare("update kzm_user set u_cgpl=u_cgpl+1 where u_sn=?");
    d.log = d.prepare("insert into kzm_log (log_time, a_name, log_note) values (?, 'admin', ?)");
    d.saleHeader = d.prepare("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
                             "ls_note, a_name, gl_djh2, ls_th, ls_qk, ls_ckrq) "
                             "values (?, ?, ?, ?, ?, ?, 0, ?, 'bench', 'admin', '', 0, 0, '')");
    d.saleCash = d.prepare("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                           "xj_kmmc, xj_note, a_name) values (?, ?, '商品销售', ?, ?, ?, ?, ?, ?, 'bench', 'admin')");
    d.saleAccount = d.prepare("update kzm_yhzh set yh_zje=yh_zje+? where yh_sn=?");
    d.saleLedger = d.prepare("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                             "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
                             "values (?, 'admin', ?, ?, ?, 0, 0, 0, ?, 'kh', 'XS', '商品销售单', 'bench', 1, ?, ?)");
    d.customer = d.prepare("update kzm_khxx set kh_pl=kh_pl+1 where kh_sn=?");
    d.saleDay = d.prepare("update kzm_tempyyfx set yy_xssl=yy_xssl+?, yy_xsje=yy_xsje+?, yy_xscb=yy_xscb+?, "
                          "yy_xslr=yy_xslr+? where yy_rq=?");
    d.saleMonth = d.prepare("update kzm_kcjs set js_sl=js_sl-?, js_zje=js_zje-?, js_xssl=js_xssl+?, js_xsje=js_xsje+?, "
                            "js_xslr=js_xslr+?, js_xscb=js_xscb+? where js_rq=? and ck_sn=?");
    d.saleJournal = d.prepare("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
                              "color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, "
                              "gl_sysl, gl_fdmc, gl_dqkc, g_xlh, t_ph) "
                              "values ('xs', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'admin', ?, ?, ?, ?, ?, '', 0, '', '')");
    d.saleChange = d.prepare("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name) "
                             "values (?, ?, ?, 0, 0, 0, ?, 0, 0, 'admin')");
    // The quantity is bound twice: once taken off kc_sl, once added to kc_xssl.
    d.saleStock = d.prepare("update kzm_kcsp set kc_sl=kc_sl-?, kc_xssl=kc_xssl+? where ck_sn=? and g_sn=?");
    d.saleGoods = d.prepare("update kzm_goods set g_kc=g_kc-?, g_xspl=g_xspl+1 where g_sn=?");
    d.saleHandler = d.prepare("update kzm_user set u_xspl=u_xspl+1 where u_sn=?");
    d.posHeader = d.prepare("insert into kzm_posxsd (gl_djh, hy_sn, pos_xsrq, kh_sn, ck_sn, pos_yfje, pos_sfje, pos_mlje, "
                            "pos_yhje, pos_yhzkje, a_name, u_sn, pos_note, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, "
                            "pos_rjid, pos_bcjf, pos_jfye, pos_zlje, pos_zjf) "
                            "values (?, '', ?, ?, ?, ?, ?, 0, 0, 0, 'admin', ?, 'bench', 1, ?, 0, 0, 0, '', 0, 0, 0, 0)");
    d.posLine = d.prepare("insert into kzm_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name) "
                          "values (?, ?, ?, ?, ?, 1, ?, 'admin')");
    d.jgHeader = d.prepare("insert into kzm_scjgd (gl_djh, ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note) "
                           "values (?, ?, ?, ?, 'admin', ?, 'bench')");
    // The flag and the descriptive text are parameters here, where the receipt and sale journals
    // have their flag fixed in the SQL. That lets one statement write both product and material
    // rows.
    d.jgJournal = d.prepare("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
                            "color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, "
                            "gl_sysl, gl_fdmc, gl_dqkc, g_xlh) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'admin', ?, ?, '', ?, ?, '', 0, '')");
    d.jgMonth = d.prepare("update kzm_kcjs set js_sl=js_sl+?, js_zje=js_zje+?, js_jgsl=js_jgsl+?, js_jgcb=js_jgcb+? "
                          "where js_rq=? and ck_sn=?");
    d.jgStock = d.prepare("update kzm_kcsp set kc_sl=kc_sl+?, kc_cbj=? where ck_sn=? and g_sn=?");
    d.jgGoods = d.prepare("update kzm_goods set g_kc=g_kc+?, g_jgpl=g_jgpl+1, g_jj=?, g_cbj=? where g_sn=?");
    d.plStock = d.prepare("update kzm_kcsp set kc_sl=kc_sl-? where ck_sn=? and g_sn=?");
    d.plGoods = d.prepare("update kzm_goods set g_kc=g_kc-?, g_plpl=g_plpl+1 where g_sn=?");
    d.plMonth = d.prepare("update kzm_kcjs set js_sl=js_sl-?, js_zje=js_zje-? where js_rq=? and ck_sn=?");
    // The reads a receipt posting needs: its parties and their names, its
    // lines, each goods item's names and figures and its stock row (for the
    // average cost), the supplier's balance before it; and its reservation
    // given up.
    d.parties = d.prepare("select (select count(*) from kzm_ckxx where ck_sn=?), (select count(*) from kzm_user "
                          "where u_sn=?), (select count(*) from kzm_jhd where j_sn=?), (select count(*) from kzm_djyl "
                          "where yl_djh=?), (select ck_name from kzm_ckxx where ck_sn=? order by id limit 1), "
                          "(select u_name from kzm_user where u_sn=? order by id limit 1), (select yh_name from kzm_yhzh "
                          "where yh_sn=? order by id limit 1), (select count(*) from kzm_ghsxx where ghs_sn=?), "
                          "(select ghs_name from kzm_ghsxx where ghs_sn=? order by id limit 1)");
    d.receiptLines = d.prepare("select j_sn, g_sn, jh_dj, jh_sl, jh_zje from kzm_jhsp where j_sn=? order by id");
    d.goodsRow = d.prepare("select g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc, g_pjjj, g_cgpl, g_scjj "
                           "from kzm_goods where g_sn=?");
    d.stockRow = d.prepare("select id, kc_sl, kc_cbj from kzm_kcsp where ck_sn=? and g_sn=?");
    // The newest row up to the given date, the higher id deciding between rows of the same date.
    d.lastBalance = d.prepare("select k_ljje from kzm_ysyfk where k_type='ghs' and k_ghskh=? and k_rq<=? "
                              "order by k_rq desc, id desc limit 1");
    d.reservation = d.prepare("delete from kzm_djyl where yl_djh=?");
    d.wfHeader = d.prepare("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, de_sn, ck_sn, wf_fdrq, wf_wcrq, wf_sl, wf_dj, "
                           "wf_yfje, wf_sfje, wf_shsl, wf_flag, wf_note, u_sn, a_name) "
                           "values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, 0, 0, '0', 'bench', ?, ?)");
    d.wfLine = d.prepare("insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, "
                         "ck_sn, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)");
    d.wfStaged = d.prepare("delete from kzm_scjgdpltmp where a_name=?");
}

void RawBaseline::checkpoint()
{
    // A passive checkpoint waits for no reader or writer. It copies what it can, so pages still
    // needed by another connection may stay in the write-ahead file.
    d_->exec("pragma wal_checkpoint(PASSIVE)");
}

int RawBaseline::pagesWritten()
{
    int current = 0, highest = 0;
    // The last argument resets the counter after it is read, which makes the result a count since
    // the previous call. The highest value is required by the interface but not used.
    sqlite3_db_status(d_->db, SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);
    return current;
}

RawBaseline::~RawBaseline()
{
    // Statements go before the connection: sqlite3_close() refuses to close while one is still
    // open.
    for (sqlite3_stmt* s : d_->statements) sqlite3_finalize(s);
    sqlite3_close(d_->db);
}

namespace {

// Reads first, then writes, and throws the read values away: what is written comes from `r` alone.
// Totals are sums of the given line amounts, not price times quantity worked out again. Lines of 2
// for 20 and 3 for 60 give a quantity of 5 and a total of 80: the header gets 80 twice, the cash
// row -80, and the day and month rows rise by 5 and 80.
void WriteReceiptRows(RawBaseline::Impl& d, const RawReceipt& r)
{
    Money total, quantity;
    for (const RawLine& l : r.lines) {
        total += l.amount;
        quantity += l.qty;
    }
    // The month rows are keyed by the first seven characters, so 2024-03-15 gives 2024-03. Dates
    // have to come in that form.
    const QString month = r.date.left(7);
    Read(d, d.parties, r.warehouse, r.handler, r.docNo, r.docNo, r.warehouse, r.handler, r.account, r.supplier,
         r.supplier);
    Read(d, d.receiptLines, r.docNo);
    for (const RawLine& l : r.lines) {
        Read(d, d.goodsRow, l.goods);
        Read(d, d.stockRow, r.warehouse, l.goods);
    }
    Read(d, d.lastBalance, r.supplier, r.date);
    Run(d, d.header, r.docNo, r.supplier, r.warehouse, r.date, total, total, r.handler);
    Run(d, d.cash, r.date, r.docNo, -total, r.handlerName, r.supplierName, r.supplier, r.warehouseName, r.accountName);
    Run(d, d.account, total, r.account);
    Run(d, d.ledger, r.supplier, r.handler, r.accountName, total, total, r.date, r.docNo);
    Run(d, d.supplier, total, r.supplier);
    // The day and month rows are updated, not inserted. They must exist beforehand; otherwise the
    // update changes nothing and the run does less work than it should measure.
    Run(d, d.day, quantity, total, r.date);
    Run(d, d.month, quantity, total, quantity, total, month, r.warehouse);
    for (const RawLine& l : r.lines) {
        Run(d, d.journal, r.docNo, r.date, l.goods, l.name, l.shortCode, l.unit, l.spec, l.colour, l.price, l.qty,
            l.amount, r.handlerName, r.warehouse, r.warehouseName, r.supplier, r.supplierName, l.qty);
        Run(d, d.change, r.date, l.goods, l.name, l.qty);
    }
    // The journal rows of all lines are written before any stock figure changes. When two lines
    // name the same goods, their quantities add up, but the price of the later line is the one
    // that stays.
    for (const RawLine& l : r.lines) {
        Run(d, d.stock, l.qty, l.price, r.warehouse, l.goods);
        Run(d, d.goods, l.qty, l.price, l.price, r.supplier, l.goods);
    }
    Run(d, d.handler, r.handler);
    Run(d, d.log, r.date, r.docNo);
    Run(d, d.reservation, r.docNo);
}

// Products go into the order's one warehouse and their sums into a single month row. Materials
// leave their own warehouses, so each carries its warehouse with it.
void WriteProcessingRows(RawBaseline::Impl& d, const RawProcessing& p)
{
    Money qty, cost;
    for (const RawLine& l : p.products) {
        qty += l.qty;
        cost += l.amount;
    }
    const QString month = p.date.left(7);
    Run(d, d.jgHeader, p.docNo, p.warehouse, p.dept, p.handler, p.date);
    for (const RawLine& l : p.products)
        Run(d, d.jgJournal, QStringLiteral("jg"), p.docNo, p.date, l.goods, l.name, l.shortCode, l.unit, l.spec, l.colour,
            l.price, l.qty, l.amount, p.handlerName, p.warehouse, p.warehouseName, QStringLiteral("生产入库"), l.qty);
    Run(d, d.jgMonth, qty, cost, qty, cost, month, p.warehouse);
    for (const RawLine& l : p.products) {
        Run(d, d.jgStock, l.qty, l.price, p.warehouse, l.goods);
        Run(d, d.jgGoods, l.qty, l.price, l.price, l.goods);
    }
    for (const RawMaterial& m : p.materials) {
        const RawLine& l = m.line;
        // The last value is the material's quantity per product; the product rows above put their
        // own quantity in that column.
        Run(d, d.jgJournal, QStringLiteral("pl"), p.docNo, p.date, l.goods, l.name, l.shortCode, l.unit, l.spec, l.colour,
            l.price, l.qty, l.amount, p.handlerName, m.warehouse, m.warehouseName, QStringLiteral("配料消耗"), m.productQty);
    }
    for (const RawMaterial& m : p.materials) {
        Run(d, d.plStock, m.line.qty, m.warehouse, m.line.goods);
        Run(d, d.plGoods, m.line.qty, m.line.goods);
        // Runs once per material, even when several share a warehouse: three materials from one
        // warehouse make three updates of the same row. Outsourcing adds them up first.
        Run(d, d.plMonth, m.line.qty, m.line.amount, month, m.warehouse);
    }
    Run(d, d.log, p.date, p.docNo);
}

// Only materials move here. The product is named in the header and the material lines, but no
// stock of it is added.
void WriteOutsourcingRows(RawBaseline::Impl& d, const RawOutsourcing& o)
{
    const QString month = o.date.left(7);
    // The fee due is quantity times unit fee, so 100 at 2.5 gives 250; the amount paid is fixed at
    // 0 in the SQL.
    Run(d, d.wfHeader, o.docNo, o.product, o.processor, o.dept, o.date, o.completion, o.qty, o.fee, o.qty * o.fee,
        o.handler, o.operatorName);
    for (const RawMaterial& m : o.materials) {
        const RawLine& l = m.line;
        // The price is passed twice because the line has two price columns, pl_dj and pl_cb, and
        // both get the same value.
        Run(d, d.wfLine, o.docNo, o.product, l.goods, m.productQty, l.price, l.price, l.qty, l.amount, m.warehouse,
            o.operatorName);
    }
    for (const RawMaterial& m : o.materials) {
        const RawLine& l = m.line;
        Run(d, d.jgJournal, QStringLiteral("pl"), o.docNo, o.date, l.goods, l.name, l.shortCode, l.unit, l.spec, l.colour,
            l.price, l.qty, l.amount, o.handlerName, m.warehouse, m.warehouseName, QStringLiteral("外发配料消耗"),
            m.productQty);
    }
    // Collects each warehouse once, in order of first use, so that its month row is updated once.
    // Materials of 2 from A, 3 from B and 4 from A give two updates: A by 6 and B by 3.
    QStringList warehouses;
    for (const RawMaterial& m : o.materials)
        if (!warehouses.contains(m.warehouse)) warehouses << m.warehouse;
    for (const QString& w : std::as_const(warehouses)) {
        Money qty, cost;
        for (const RawMaterial& m : o.materials) {
            if (m.warehouse != w) continue;
            qty += m.line.qty;
            cost += m.line.amount;
        }
        Run(d, d.plMonth, qty, cost, month, w);
    }
    for (const RawMaterial& m : o.materials) {
        Run(d, d.plStock, m.line.qty, m.warehouse, m.line.goods);
        Run(d, d.plGoods, m.line.qty, m.line.goods);
    }
    Run(d, d.log, o.date, o.docNo);
    // Deletes all the staged lines under the operator's name, not just those of this order, so the
    // name has to be the one they were staged under.
    Run(d, d.wfStaged, o.operatorName);
}

// Writes without the reads that a receipt does first. The partner fields of `r` go into the
// customer columns, and the cash row and account rise by the total where a receipt lowers them.
void WriteSaleRows(RawBaseline::Impl& d, const RawReceipt& r)
{
    Money total, quantity;
    for (const RawLine& l : r.lines) {
        total += l.amount;
        quantity += l.qty;
    }
    const QString month = r.date.left(7);
    Run(d, d.saleHeader, r.docNo, r.supplier, r.warehouse, r.date, total, total, r.handler);
    Run(d, d.saleCash, r.date, r.docNo, total, r.handlerName, r.supplierName, r.supplier, r.warehouseName, r.accountName);
    Run(d, d.saleAccount, total, r.account);
    Run(d, d.saleLedger, r.supplier, r.handler, r.accountName, total, total, r.date, r.docNo);
    Run(d, d.customer, r.supplier);
    // No cost is worked out: the total stands for both the sales amount and the cost, and the
    // profit is an empty Money. The month row below follows the same rule, so its stock value
    // falls by the full total.
    Run(d, d.saleDay, quantity, total, total, Money(), r.date);
    Run(d, d.saleMonth, quantity, total, quantity, total, Money(), total, month, r.warehouse);
    for (const RawLine& l : r.lines) {
        Run(d, d.saleJournal, r.docNo, r.date, l.goods, l.name, l.shortCode, l.unit, l.spec, l.colour, l.price, l.qty,
            l.amount, r.handlerName, r.warehouse, r.warehouseName, r.supplier, r.supplierName, l.qty);
        Run(d, d.saleChange, r.date, l.goods, l.name, l.qty);
    }
    for (const RawLine& l : r.lines) {
        Run(d, d.saleStock, l.qty, l.qty, r.warehouse, l.goods);
        Run(d, d.saleGoods, l.qty, l.goods);
    }
    Run(d, d.saleHandler, r.handler);
    Run(d, d.log, r.date, r.docNo);
}

// Runs `write` in one transaction; returns the milliseconds taken.
template <class Write>
double TimedTransaction(RawBaseline::Impl& d, Write&& write)
{
    // The clock starts before the begin and stops after the commit, so waiting for the write lock
    // and syncing the write-ahead file both count.
    QElapsedTimer clock;
    clock.start();
    Run(d, d.begin);
    write();
    Run(d, d.commit);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

double RawBaseline::post(const RawReceipt& r)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] { WriteReceiptRows(d, r); });
}

double RawBaseline::postSale(const RawReceipt& r)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] { WriteSaleRows(d, r); });
}

double RawBaseline::postCounterSale(const RawReceipt& r)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] {
        WriteSaleRows(d, r);
        // Summed again because WriteSaleRows() keeps its total to itself. For the counter bill it
        // is bound three times: as the amount due, the amount paid and the cash part.
        Money total;
        for (const RawLine& l : r.lines) total += l.amount;
        // The bill's column holds a date with a time, so a fixed noon is added to the plain date.
        Run(d, d.posHeader, r.docNo, r.date + QStringLiteral(" 12:00:00"), r.supplier, r.warehouse, total, total, r.handler,
            total);
        for (const RawLine& l : r.lines) Run(d, d.posLine, r.docNo, l.goods, l.price, l.qty, l.amount, l.amount);
    });
}

double RawBaseline::postProcessing(const RawProcessing& p)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] { WriteProcessingRows(d, p); });
}

double RawBaseline::postOutsourcing(const RawOutsourcing& o)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] { WriteOutsourcingRows(d, o); });
}

double RawBaseline::postTransferSale(const RawReceipt& sale, const QList<RawReceipt>& receipts)
{
    Impl& d = *d_;
    return TimedTransaction(d, [&] {
        // The receipts come first, so the stock they bring in is there before the sale takes from
        // it. Everything shares one commit and so pays for one sync, whatever the number of
        // receipts.
        for (const RawReceipt& r : receipts) WriteReceiptRows(d, r);
        WriteSaleRows(d, sale);
    });
}

namespace {

// Integers and doubles keep their type, so SQLite compares them as numbers. All other types go in
// as text: a bool becomes "true" or "false", and an invalid QVariant becomes an empty text, not
// NULL.
void BindValue(sqlite3_stmt* s, int i, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

double RawBaseline::select(const QString& sql, const QList<QVariant>& values, qint64* rows)
{
    Impl& d = *d_;
    QElapsedTimer clock;
    clock.start();
    // The lookup is inside the timed part, so the first call with a given text also pays for
    // preparing it. Run a query once beforehand to measure its repeated cost.
    sqlite3_stmt* s = d.keptStatement(sql);
    for (int i = 0; i < values.size(); ++i) BindValue(s, i + 1, values[i]);
    qint64 n = 0;
    const int columns = sqlite3_column_count(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) (void)sqlite3_column_text(s, c);
        ++n;
    }
    sqlite3_reset(s);
    // The statement is kept and the number of values is up to the caller. Cleared bindings make a
    // placeholder without a value read as NULL, not as the value of an earlier call.
    sqlite3_clear_bindings(s);
    d.check(rc, sqlite3_sql(s));
    // Set only after the check, so a failed query throws and leaves the caller's count as it was.
    if (rows) *rows = n;
    return clock.nsecsElapsed() / 1e6;
}

double RawBaseline::run(const QList<Statement>& statements)
{
    Impl& d = *d_;
    // An empty list still runs the begin and the commit, which gives the bare cost of a
    // transaction.
    return TimedTransaction(d, [&] {
        for (const Statement& st : statements) {
            sqlite3_stmt* s = d.keptStatement(st.first);
            for (int i = 0; i < st.second.size(); ++i) BindValue(s, i + 1, st.second[i]);
            // Each statement gets a single step, which completes an insert, update or delete. A
            // select would stop at its first row without an error; select() is the one that reads
            // them all.
            const int rc = sqlite3_step(s);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            d.check(rc, sqlite3_sql(s));
        }
    });
}

void RawBaseline::setCacheKiB(int kib)
{
    // The minus sign makes SQLite read the number as KiB instead of pages, so 2048 gives a cache
    // of 2 MiB. The setting holds for this connection only and replaces the one made in the
    // constructor.
    d_->exec(QStringLiteral("pragma cache_size=-%1").arg(kib).toUtf8().constData());
}
