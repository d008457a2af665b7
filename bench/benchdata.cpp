/*
 * Makes the throwaway databases the benchmarks run on and times the program's statements against
 * bare ones. With a BenchDatabase open, GenerateBenchData writes master data, bulk receipts and
 * bulk sales straight into the tables, then posts further documents through the engine; the stages
 * hand on the codes and the last day used in a BenchData. One random generator runs through those
 * stages, so the order of its draws decides the data. On the measuring side the program's way and
 * the bare way run in changing order, and their times are reduced to medians and quartiles.
 */
#include "benchdata.h"
#include "benchserver.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/settings.h"
#include "finance/engine/cwbb_rules.h"
#include "purchasing/engine/cgjh_rules.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/xsth_rules.h"

#include <QDir>
#include <libpq-fe.h>
#include <QElapsedTimer>
#include <QLocale>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "sales/engine/namespace.h"

using namespace sales;

namespace {

// Index 0 gives 100001, the code AddMasterData takes as already present for suppliers, customers,
// warehouses and staff; index 7 gives 100008.
QString Code(int n)
{
    return QString::number(100001 + n);
}

// The running number is padded to seven digits behind a leading 2, so index 0 gives 20000001 and
// index 41 gives 20000042. The equal length makes text order the same as number order.
QString GoodsCode(int n)
{
    return QStringLiteral("2%1").arg(n + 1, 7, 10, QLatin1Char('0'));
}

// The upper bound of bounded() is excluded: the raw value is a multiple of 100 from 10000 to
// 1999900, and never zero.
Money RandomPrice(QRandomGenerator& rng)
{
    return Money::fromRaw(qint64(rng.bounded(100, 20000)) * 100); // 0.01 .. 200.00
}

// Whole units from 1 to 99, as the upper bound is excluded. That it never gives 0 matters to
// AddBulkHistory, which divides by sums of these quantities.
Money RandomQty(QRandomGenerator& rng)
{
    return Money(int(rng.bounded(1, 100)));
}

// Distinct random goods for the lines of one receipt.
QList<int> PickGoods(QRandomGenerator& rng, int goods, int lines)
{
    QList<int> picked;
    // The second condition ends the loop when the catalogue is smaller than the wish: with 10
    // goods and 20 lines it gives 10 goods, where it would otherwise search for an eleventh for
    // ever.
    while (picked.size() < lines && picked.size() < goods) {
        const int g = int(rng.bounded(goods));
        // A good drawn twice is thrown away and drawn again, so the number of draws taken from the
        // generator depends on the collisions, though the same seed still repeats them.
        if (!picked.contains(g)) picked << g;
    }
    return picked;
}

// Goes to stderr, so the figures the benchmarks print on stdout can be redirected without these
// lines among them.
void Progress(bool verbose, const char* what, qint64 done, qint64 total, const QElapsedTimer& t)
{
    if (verbose) std::fprintf(stderr, "  %s: %lld / %lld (%.1f s)\n", what, (long long)done, (long long)total, t.elapsed() / 1000.0);
}

// Rows of one table written many to a statement ("insert ... values (...),
// (...), ..."): on the server every statement is a round trip, which would
// otherwise be what the bulk history spends its time on. Rows keep their order.
class BulkRows {
public:
    // `params` counts the question marks of one row, not its columns, and must not be 0. A
    // statement is filled up to about 16000 bound values: 15 per row give 1066 rows, 5 give 3200.
    // That stays well under the 65535 parameters PostgreSQL accepts in one statement.
    BulkRows(QString head, QString row, int params)
        : head_(std::move(head)), row_(std::move(row)), params_(params), perStatement_(std::max(1, 16000 / params))
    {
    }
    // Takes one row's values in the order of the question marks in `row`. The row may stay in
    // memory until the batch is full, so a query on the table does not see it before flush().
    void add(const SqlParams& values)
    {
        // The values of all waiting rows stand in one flat list. One too many or too few would
        // push the values of the following rows into the wrong columns.
        Q_ASSERT(values.size() == params_);
        pending_ += values;
        if (++rows_ == perStatement_) flush();
    }
    // Writes what is waiting and empties the batch. There is no destructor that does it, so
    // whoever fills a BulkRows must call this before the transaction is committed, or the last
    // part batch is lost.
    void flush()
    {
        // Without a row there would still be one row of question marks in the statement, with no
        // values to bind to them.
        if (rows_ == 0) return;
        QString sql = head_ + QStringLiteral(" values ") + row_;
        // Starts at 1 because the first row is already in the text: three waiting rows give
        // "values (..),(..),(..)".
        for (int i = 1; i < rows_; ++i) sql += QLatin1Char(',') + row_;
        ExecSql(sql, pending_);
        pending_.clear();
        rows_ = 0;
    }

private:
    // head_ is the statement up to the column list, row_ the bracketed values of one row with
    // constants and question marks mixed.
    QString head_, row_;
    int params_;
    int perStatement_;
    // Rows waiting in pending_; pending_ therefore holds rows_ times params_ values between calls.
    int rows_ = 0;
    SqlParams pending_;
};

// Inserts the goods and partners in index order, so d.suppliers[i] and the other partner lists
// hold Code(i) at place i. The names carry the index plus one where the bulk writers rebuild them
// from an index, as for goods and staff; the two sides must keep the same pattern.
void AddMasterData(const BenchDataOptions& o, BenchData& d)
{
    Transaction t;
    const QStringList units{QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("套"), QStringLiteral("箱")};
    for (int i = 0; i < o.goods; ++i) {
        const QString sn = GoodsCode(i);
        // The purchase price g_jj of 10 is the figure AddBulkHistory subtracts per unit for gl_lr,
        // so the two belong together. Stock, average price and counters start at 0, which lets the
        // bulk stages set some of them outright. The barcode is 69 and eleven digits, 13 in all,
        // and the four units are dealt out in turn: the sixth good gets the second unit.
        ExecSql(QStringLiteral("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, "
                               "g_xspl, g_jy, g_sptm, dw_name, gg_name, color_name, gc_cid, gc_sn, ghs_sn) "
                               "values (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, '', '', 2, '1000', '')"),
                {sn, QStringLiteral("商品%1").arg(i + 1), QStringLiteral("SP%1").arg(i + 1), Money(10), Money(15),
                 QStringLiteral("69%1").arg(i + 1, 11, 10, QLatin1Char('0')), units[i % units.size()]});
        d.goods << sn;
    }
    // The first supplier is listed but not inserted: the new database has to hold 100001 already,
    // and inserting it again would make a second one. The loop therefore starts at 1.
    d.suppliers << QStringLiteral("100001");
    for (int i = 1; i < o.suppliers; ++i) {
        ExecSql(QStringLiteral("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, "
                               "ghs_default, ghs_pl, ghs_forbid) values (?, ?, ?, '', '', '', 0, 0, 0, 0)"),
                {Code(i), QStringLiteral("供货商%1").arg(i), QStringLiteral("GHS%1").arg(i)});
        d.suppliers << Code(i);
    }
    // As with the suppliers, customer 100001 is taken from the new database and the loop makes
    // those from index 1 on.
    d.customers << QStringLiteral("100001");
    for (int i = 1; i < o.customers; ++i) {
        ExecSql(QStringLiteral("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, "
                               "kh_default, kh_pl, kh_forbid) values (?, ?, ?, '', '', '', 0, 0, 0, 0)"),
                {Code(i), QStringLiteral("客户%1").arg(i), QStringLiteral("KH%1").arg(i)});
        d.customers << Code(i);
    }
    // Two warehouses are taken as present, so the loop starts at 2 and the list has at least two
    // entries even when the options ask for one.
    d.warehouses << QStringLiteral("100001") << QStringLiteral("100002");
    for (int i = 2; i < o.warehouses; ++i) {
        ExecSql(QStringLiteral("insert into kzm_ckxx (ck_sn, ck_name, ck_jm, ck_default, ck_pos) values (?, ?, ?, 0, 0)"),
                {Code(i), QStringLiteral("仓库%1").arg(i + 1), QStringLiteral("CK%1").arg(i + 1)});
        d.warehouses << Code(i);
    }
    // Staff member 100001 is renamed to fit the pattern of the rest, because the bulk writers put
    // the name of index 0 into their rows as 经办人1 without looking it up.
    ExecSql(QStringLiteral("update kzm_user set u_name='经办人1' where u_sn='100001'"));
    d.staff << QStringLiteral("100001");
    for (int i = 1; i < o.staff; ++i) {
        ExecSql(QStringLiteral("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                               "values (?, ?, 0, 0, 1, 1, 1)"),
                {Code(i), QStringLiteral("经办人%1").arg(i + 1)});
        d.staff << Code(i);
    }
    t.commit();
}

// A quantity with the amount that belongs to it, added up per good, per warehouse or per month;
// value divided by quantity is the average purchase price.
struct StockSum {
    Money qty;
    Money value;
};

// The history written straight into the tables, as postings would have left them.
void AddBulkHistory(const BenchDataOptions& o, BenchData& d, QRandomGenerator& rng, bool verbose)
{
    // Leaves d.lastDay unset, which the later stages take as the sign to begin at o.firstDay.
    if (o.bulkReceipts <= 0) return;
    QElapsedTimer timer;
    timer.start();
    // The two lists run side by side: one index picks the code used for the account's total and
    // the name written into the journal rows.
    const QStringList accounts{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")};
    const QStringList accountNames{QStringLiteral("现金"), QStringLiteral("工行帐号"), QStringLiteral("建行帐号")};

    // What is owed to the supplier after the receipts so far. It is carried from receipt to
    // receipt, since each ledger row stores the balance reached with it.
    QHash<QString, Money> supplierBalance;
    QHash<QString, int> supplierCount, staffCount;
    QHash<QString, Money> accountPaid;
    // A sorted map rather than a hash: the stock rows are written while walking it, and the order
    // of a QHash can differ from run to run, which would give the rows other ids.
    QMap<QPair<QString, QString>, StockSum> stock; // (warehouse, goods)
    QHash<QString, StockSum> goodsTotal;
    QHash<QString, int> goodsCount;
    // Overwritten by each later line of the good, so what remains at the end is the price and
    // supplier of its latest receipt.
    QHash<QString, QPair<Money, QString>> goodsLast; // last price and supplier
    // Runs on through the whole history, unlike monthIn, which is emptied at the end of a month.
    QHash<QString, StockSum> warehouseStock;

    BulkRows lines(QStringLiteral("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name)"),
                   QStringLiteral("(?, ?, ?, ?, ?, 'admin')"), 5);
    BulkRows journal(QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, "
                                    "gg_name, color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, "
                                    "ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc)"),
                     QStringLiteral("('cj', ?, ?, ?, ?, ?, '个', '', '', ?, ?, ?, ?, ?, 'admin', ?, ?, ?, ?, ?, '', 0)"), 15);
    BulkRows changes(QStringLiteral("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name)"),
                     QStringLiteral("(?, ?, ?, ?, 0, 0, 0, 0, 0, 'admin')"), 4);
    BulkRows headers(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                                    "j_sn2, j_yhje, j_th, j_qk)"),
                     QStringLiteral("(?, ?, ?, ?, ?, ?, ?, '', 'admin', '', 0, 0, 0)"), 7);
    BulkRows cash(QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                                 "xj_kmmc, xj_note, a_name)"),
                  QStringLiteral("(?, ?, '采购进货', ?, ?, '供货商', ?, '仓库', ?, '', 'admin')"), 6);
    // The values are bound in the order partner, staff, account name, paid, balance, due, date,
    // number; the balance goes into k_ljje, which the statements further down read as the balance
    // reached at that row.
    BulkRows ledger(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                                   "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh)"),
                    QStringLiteral("(?, 'admin', ?, ?, ?, 0, 0, ?, ?, 'ghs', 'CJ', '采购进货单', '', 1, ?, ?)"), 8);
    BulkRows days(QStringLiteral("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name)"),
                  QStringLiteral("(?, ?, ?, 0, 0, 0, 0, 'admin')"), 3);
    BulkRows months(QStringLiteral("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                                   "js_xslr, js_xscb, js_jgsl, js_jgcb, js_wfsl, js_wfcb)"),
                    QStringLiteral("(?, ?, ?, ?, 0, 0, ?, ?, 0, 0, 0, 0, 0, 0)"), 6);
    BulkRows stockRows(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn)"),
                       QStringLiteral("(?, ?, 0, ?, ?)"), 4);

    // Opened before the first add(), because a BulkRows writes on its own whenever a batch fills
    // up, and those writes belong to the same transaction as the totals at the end.
    Transaction t;
    QDate day;
    Money dayQty, dayAmount;
    QString month;
    QHash<QString, StockSum> monthIn; // per warehouse: purchase qty and amount of the month
    // Writes the totals of the day just left and starts the next at zero. Called before `day`
    // moves on, as it labels the row with `day`; at the first receipt `day` is still invalid and
    // there is nothing to write.
    auto closeDay = [&] {
        if (!day.isValid()) return;
        days.add({day.toString(QStringLiteral("yyyy-MM-dd")), dayQty, dayAmount});
        dayQty = dayAmount = Money();
    };
    // Writes one row for each warehouse, with zeros for the month's purchases where it received
    // nothing. The stock columns show the stock reached, the purchase columns the month alone: 30
    // units bought in January and 20 in February give a February row with stock 50 and purchases
    // 20.
    auto closeMonth = [&] {
        if (month.isEmpty()) return;
        for (const QString& w : std::as_const(d.warehouses)) {
            const StockSum in = monthIn.value(w);
            const StockSum now = warehouseStock.value(w);
            months.add({month, w, now.qty, now.value, in.qty, in.value});
        }
        monthIn.clear();
    };

    // The date follows from the receipt's position: with 50 receipts a day, receipt 120 (counted
    // from 0) falls two days after firstDay. receiptsPerDay must therefore be above 0, and the
    // dates never go backwards.
    for (int r = 0; r < o.bulkReceipts; ++r) {
        const QDate date = o.firstDay.addDays(r / o.receiptsPerDay);
        if (date != day) {
            closeDay();
            day = date;
        }
        const QString m = date.toString(QStringLiteral("yyyy-MM"));
        // The month has to be closed before the lines of this receipt are added, or the stock
        // written for the old month would already contain goods of the new one.
        if (m != month) {
            closeMonth();
            month = m;
        }
        const QString ds = date.toString(QStringLiteral("yyyy-MM-dd"));
        // The number starts again each day: with 50 a day, receipt 120 has the remainder 20 and
        // ends in 010021, behind CJ and the date as six digits.
        const QString no = QStringLiteral("CJ%1%2").arg(date.toString(QStringLiteral("yyMMdd"))).arg(10001 + r % o.receiptsPerDay, 6, 10, QLatin1Char('0'));
        // Supplier, warehouse, handler, account, then the goods and their prices: another draw put
        // in between, or a changed order, gives every later receipt other data for the same seed.
        const QString supplier = d.suppliers[int(rng.bounded(d.suppliers.size()))];
        const QString warehouse = d.warehouses[int(rng.bounded(d.warehouses.size()))];
        const int staffIx = int(rng.bounded(d.staff.size()));
        const QString handler = d.staff[staffIx];
        const int accountIx = int(rng.bounded(accounts.size()));

        Money payable;
        Money qtyTotal;
        for (int g : PickGoods(rng, d.goods.size(), o.linesPerReceipt)) {
            const QString goods = d.goods[g];
            const Money price = RandomPrice(rng);
            const Money qty = RandomQty(rng);
            const Money amount = price * qty;
            payable += amount;
            qtyTotal += qty;
            lines.add({no, price, qty, amount, goods});
            // gl_lr is the amount less 10 a unit, the goods' standing purchase price: 5 units at
            // 12 give 60 - 50 = 10.
            journal.add({no, ds, goods, QStringLiteral("商品%1").arg(g + 1), QStringLiteral("SP%1").arg(g + 1), price, qty,
                         amount, amount - qty * Money(10), QStringLiteral("经办人%1").arg(staffIx + 1), warehouse,
                         QStringLiteral("仓库"), supplier, QStringLiteral("供货商"), qty});
            changes.add({ds, goods, QStringLiteral("商品%1").arg(g + 1), qty});
            // The same line is added to four sums (warehouse and good, good, warehouse, and the
            // receipt's own totals), from which stock, goods and month rows are later written;
            // they agree only while all are fed here.
            StockSum& s = stock[{warehouse, goods}];
            s.qty += qty;
            s.value += amount;
            StockSum& gt = goodsTotal[goods];
            gt.qty += qty;
            gt.value += amount;
            goodsCount[goods] += 1;
            goodsLast[goods] = {price, supplier};
            StockSum& ws = warehouseStock[warehouse];
            ws.qty += qty;
            ws.value += amount;
        }
        // Paid in full or not at all, at even odds.
        const Money paid = rng.bounded(2) ? payable : Money();
        headers.add({no, supplier, warehouse, ds, payable, paid, handler});
        // Money going out is negative in the journal. An unpaid receipt gets a row too, with
        // amount 0, so every receipt has its journal row.
        cash.add({ds, no, -paid, QStringLiteral("经办人%1").arg(staffIx + 1), supplier, accountNames[accountIx]});
        Money& balance = supplierBalance[supplier];
        // The balance is moved before the ledger row is added, as the row shows the balance
        // including itself: 100 owed and an unpaid receipt of 60 give 160.
        balance += payable - paid;
        ledger.add({supplier, handler, accountNames[accountIx], paid, balance, payable, ds, no});
        supplierCount[supplier] += 1;
        staffCount[handler] += 1;
        accountPaid[accounts[accountIx]] += paid;
        dayQty += qtyTotal;
        dayAmount += payable;
        // Added per receipt, not per line, since all lines of a receipt go to one warehouse.
        StockSum& mi = monthIn[warehouse];
        mi.qty += qtyTotal;
        mi.value += payable;
        if ((r + 1) % 10000 == 0) Progress(verbose, "bulk receipts", r + 1, o.bulkReceipts, timer);
    }
    // The loop closes a day or month only when the next one begins, so the last of each is still
    // open here and would otherwise have no row.
    closeDay();
    closeMonth();

    // An entry exists only after a line was added to it, so the quantity is at least 1 and can be
    // divided by. The average is rounded: an amount of 10 for 3 units gives 3.33.
    for (auto it = stock.begin(); it != stock.end(); ++it)
        stockRows.add({it->qty, (it->value / it->qty).rounded(2), it.key().second, it.key().first});
    // The part batches left over must be written before the commit. A further BulkRows in this
    // function has to join this list.
    for (BulkRows* b : {&lines, &journal, &changes, &headers, &cash, &ledger, &days, &months, &stockRows}) b->flush();
    // Quantity, average and counter are set, not added to: this counts on the zeros AddMasterData
    // wrote. Goods that were never drawn are not touched.
    for (auto it = goodsTotal.begin(); it != goodsTotal.end(); ++it)
        ExecSql(QStringLiteral("update kzm_goods set g_kc=?, g_pjjj=?, g_cgpl=?, g_scjj=?, ghs_sn=? where g_sn=?"),
                {it->qty, (it->value / it->qty).rounded(2), goodsCount.value(it.key()), goodsLast.value(it.key()).first,
                 goodsLast.value(it.key()).second, it.key()});
    // The final balance equals k_ljje in the supplier's last ledger row, so the partner table and
    // the ledger agree.
    for (auto it = supplierBalance.begin(); it != supplierBalance.end(); ++it)
        ExecSql(QStringLiteral("update kzm_ghsxx set ghs_lwje=?, ghs_pl=? where ghs_sn=?"),
                {it.value(), supplierCount.value(it.key()), it.key()});
    for (auto it = staffCount.begin(); it != staffCount.end(); ++it)
        ExecSql(QStringLiteral("update kzm_user set u_cgpl=? where u_sn=?"), {it.value(), it.key()});
    // Set to the negative of all payments, the same sum as the account's journal rows.
    // AddBulkSales adds to it later and so has to run after this.
    for (auto it = accountPaid.begin(); it != accountPaid.end(); ++it)
        ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=? where yh_sn=?"), {-it.value(), it.key()});
    t.commit();
    // Where the next stage takes up the calendar; set after the commit, so it stands for days
    // really written.
    d.lastDay = day;
    Progress(verbose, "bulk receipts written", o.bulkReceipts, o.bulkReceipts, timer);
}

// Sales written straight into the tables, as postings would have left them,
// from the first day of the month after the last receipt: they take the goods
// out of the stock the receipts left.
void AddBulkSales(const BenchDataOptions& o, BenchData& d, QRandomGenerator& rng, bool verbose)
{
    // Returns with d.lastDay as the receipts left it, so the posted documents follow those
    // directly.
    if (o.bulkSales <= 0) return;
    QElapsedTimer timer;
    timer.start();
    const QStringList accounts{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")};
    const QStringList accountNames{QStringLiteral("现金"), QStringLiteral("工行帐号"), QStringLiteral("建行帐号")};

    // A stock row as read at the start: cost stays as it was, qty falls and sold grows with the
    // sales.
    struct StockRow {
        qint64 id = 0; // 0: made by a sale
        Money qty, cost, sold;
    };
    // Sorted, so the rows the sales add to the stock table are written in the same order on each
    // run.
    QMap<QPair<QString, QString>, StockRow> stock; // (warehouse, goods)
    QHash<QString, StockSum> warehouseStock;
    {
        // The stock is read back from the table, not handed over by AddBulkHistory, so the ids
        // needed for the updates come with it and the function also works when there were no bulk
        // receipts.
        Query q(QStringLiteral("BenchStock"));
        q.setSql(QStringLiteral("select id, ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp order by id"));
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) {
            StockRow r{q.value(i, 0).toLongLong(), Money::fromVariant(q.value(i, 3)), Money::fromVariant(q.value(i, 4)), {}};
            stock.insert({q.text(i, 1), q.text(i, 2)}, r);
            StockSum& w = warehouseStock[q.text(i, 1)];
            w.qty += r.qty;
            // The value is worked out anew from the rounded cost, so it can differ a little from
            // the receipts' own sum: 3 units bought for 10 count as 3 x 3.33 = 9.99.
            w.value += r.qty * r.cost;
        }
    }
    // The average price per good over all warehouses, read once: sales take goods out at this
    // price and leave it as it is.
    QHash<QString, Money> average;
    {
        Query q(QStringLiteral("BenchAverage"));
        q.setSql(QStringLiteral("select g_sn, g_pjjj from kzm_goods"));
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) average.insert(q.text(i, 0), Money::fromVariant(q.value(i, 1)));
    }
    QHash<QString, Money> customerBalance, accountPaid, goodsOut;
    QHash<QString, int> customerCount, staffCount, goodsCount;

    BulkRows lines(QStringLiteral("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name)"),
                   QStringLiteral("(?, ?, ?, ?, ?, 1, ?, 'admin')"), 6);
    BulkRows journal(QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, "
                                    "gg_name, color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, "
                                    "ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc)"),
                     QStringLiteral("('xs', ?, ?, ?, ?, ?, '个', '', '', ?, ?, ?, ?, ?, 'admin', ?, '仓库', ?, '客户', ?, '', 0)"),
                     14);
    BulkRows changes(QStringLiteral("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name)"),
                     QStringLiteral("(?, ?, ?, 0, 0, 0, ?, 0, 0, 'admin')"), 4);
    BulkRows headers(QStringLiteral("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
                                    "ls_note, a_name, gl_djh2, ls_th, ls_qk, ls_ckrq)"),
                     QStringLiteral("(?, ?, ?, ?, ?, ?, 0, ?, '', 'admin', '', 0, 0, '')"), 7);
    BulkRows cash(QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                                 "xj_kmmc, xj_note, a_name)"),
                  QStringLiteral("(?, ?, '商品销售', ?, ?, '客户', ?, '仓库', ?, '', 'admin')"), 6);
    BulkRows ledger(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                                   "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh)"),
                    QStringLiteral("(?, 'admin', ?, ?, ?, 0, 0, ?, ?, 'kh', 'XS', '商品销售单', '', 1, ?, ?)"), 8);
    BulkRows days(QStringLiteral("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name)"),
                  QStringLiteral("(?, 0, 0, ?, ?, ?, ?, 'admin')"), 5);
    BulkRows months(QStringLiteral("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                                   "js_xslr, js_xscb, js_jgsl, js_jgcb, js_wfsl, js_wfcb)"),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, 0, 0, 0)"), 8);
    // The cost of 10 for stock rows made by a sale stands in the statement and again as Money(10)
    // where the map entry is made; both have to be changed together.
    BulkRows newStock(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn)"),
                      QStringLiteral("(?, 10, ?, ?, ?)"), 4);

    struct MonthSales {
        Money qty, amount, cost;
    };
    Transaction t;
    // Begins a fresh month: a last receipt on 17 March gives 1 April. The receipts have already
    // written their day and month rows, and sales in the same month would add a second month row
    // for each warehouse. With no receipts before, firstDay is used.
    const QDate start = d.lastDay.isValid() ? QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(1) : o.firstDay;
    QDate day;
    MonthSales daySales;
    QString month;
    QHash<QString, MonthSales> monthSales;
    // Like the receipts' closing of a day, but with sales, their cost and the difference of the
    // two as profit.
    auto closeDay = [&] {
        if (!day.isValid()) return;
        days.add({day.toString(QStringLiteral("yyyy-MM-dd")), daySales.qty, daySales.amount, daySales.cost,
                  daySales.amount - daySales.cost});
        daySales = {};
    };
    // Stock after all sales so far beside the sales of the month alone; profit comes before cost
    // here, as js_xslr stands before js_xscb in the column list.
    auto closeMonth = [&] {
        if (month.isEmpty()) return;
        for (const QString& w : std::as_const(d.warehouses)) {
            const MonthSales m = monthSales.value(w);
            const StockSum now = warehouseStock.value(w);
            months.add({month, w, now.qty, now.value, m.qty, m.amount, m.amount - m.cost, m.cost});
        }
        monthSales.clear();
    };

    for (int r = 0; r < o.bulkSales; ++r) {
        const QDate date = start.addDays(r / o.receiptsPerDay);
        if (date != day) {
            closeDay();
            day = date;
        }
        const QString m = date.toString(QStringLiteral("yyyy-MM"));
        // Closed before this sale's lines reduce the stock, so the old month keeps its own closing
        // stock.
        if (m != month) {
            closeMonth();
            month = m;
        }
        const QString ds = date.toString(QStringLiteral("yyyy-MM-dd"));
        const QString no = QStringLiteral("XS%1%2").arg(date.toString(QStringLiteral("yyMMdd"))).arg(10001 + r % o.receiptsPerDay, 6, 10, QLatin1Char('0'));
        const QString customer = d.customers[int(rng.bounded(d.customers.size()))];
        const QString warehouse = d.warehouses[int(rng.bounded(d.warehouses.size()))];
        const int staffIx = int(rng.bounded(d.staff.size()));
        const QString handler = d.staff[staffIx];
        const int accountIx = int(rng.bounded(accounts.size()));

        Money due, qtyTotal, cost;
        for (int g : PickGoods(rng, d.goods.size(), o.linesPerReceipt)) {
            const QString goods = d.goods[g];
            const Money price = RandomPrice(rng);
            // From 1 to 19 units, fewer than a receipt line may have, so sales draw the stock down
            // more slowly than the receipts filled it.
            const Money qty(int(rng.bounded(1, 20)));
            const Money amount = price * qty;
            // The cost uses the average of the good over all warehouses, not the cost kept in the
            // warehouse's stock row. With an average of 8, 5 units sold for 60 cost 40, and gl_lr
            // becomes 20.
            const Money lineCost = qty * average.value(goods);
            due += amount;
            qtyTotal += qty;
            cost += lineCost;
            lines.add({no, goods, price, qty, amount, amount});
            journal.add({no, ds, goods, QStringLiteral("商品%1").arg(g + 1), QStringLiteral("SP%1").arg(g + 1), price, qty,
                         amount, amount - lineCost, QStringLiteral("经办人%1").arg(staffIx + 1), warehouse, customer, qty});
            changes.add({ds, goods, QStringLiteral("商品%1").arg(g + 1), qty});
            auto it = stock.find({warehouse, goods});
            // A sale may take a good from a warehouse that has none. The entry then begins at 0
            // with id 0 and goes below zero with the next line; nothing here holds the stock at
            // zero.
            if (it == stock.end()) it = stock.insert({warehouse, goods}, {0, Money(), Money(10), Money()});
            it->qty -= qty;
            it->sold += qty;
            StockSum& ws = warehouseStock[warehouse];
            ws.qty -= qty;
            ws.value -= lineCost;
            goodsOut[goods] += qty;
            goodsCount[goods] += 1;
        }
        const Money paid = rng.bounded(2) ? due : Money();
        headers.add({no, customer, warehouse, ds, due, paid, handler});
        // Money coming in is positive, the opposite sign to the receipts' rows.
        cash.add({ds, no, paid, QStringLiteral("经办人%1").arg(staffIx + 1), customer, accountNames[accountIx]});
        Money& balance = customerBalance[customer];
        // What the customer owes grows by the unpaid part; as with the suppliers, the ledger row
        // below must see the balance already moved.
        balance += due - paid;
        ledger.add({customer, handler, accountNames[accountIx], paid, balance, due, ds, no});
        customerCount[customer] += 1;
        staffCount[handler] += 1;
        accountPaid[accounts[accountIx]] += paid;
        daySales.qty += qtyTotal;
        daySales.amount += due;
        daySales.cost += cost;
        MonthSales& ms = monthSales[warehouse];
        ms.qty += qtyTotal;
        ms.amount += due;
        ms.cost += cost;
        if ((r + 1) % 10000 == 0) Progress(verbose, "bulk sales", r + 1, o.bulkSales, timer);
    }
    // Closes the last day and month, which no later sale closes.
    closeDay();
    closeMonth();
    for (BulkRows* b : {&lines, &journal, &changes, &headers, &cash, &ledger, &days, &months}) b->flush();

    // Three cases: an entry made by a sale is inserted, one that sold something is updated by its
    // id, and one without sales stays as it is in the table.
    for (auto it = stock.begin(); it != stock.end(); ++it) {
        if (it->id == 0) newStock.add({it->qty, it->sold, it.key().second, it.key().first});
        else if (!it->sold.isZero())
            ExecSql(QStringLiteral("update kzm_kcsp set kc_sl=?, kc_xssl=? where id=?"), {it->qty, it->sold, SqlValue(it->id)});
    }
    // Flushed on its own, because it is filled only in the loop above, after the other batches
    // have been written.
    newStock.flush();
    // The stock is lowered from what the receipts left, while the sales counter is set, because it
    // is still at its first value of 0.
    for (auto it = goodsOut.begin(); it != goodsOut.end(); ++it)
        ExecSql(QStringLiteral("update kzm_goods set g_kc=g_kc-?, g_xspl=? where g_sn=?"),
                {it.value(), goodsCount.value(it.key()), it.key()});
    for (auto it = customerBalance.begin(); it != customerBalance.end(); ++it)
        ExecSql(QStringLiteral("update kzm_khxx set kh_lwje=?, kh_pl=? where kh_sn=?"),
                {it.value(), customerCount.value(it.key()), it.key()});
    for (auto it = staffCount.begin(); it != staffCount.end(); ++it)
        ExecSql(QStringLiteral("update kzm_user set u_xspl=? where u_sn=?"), {it.value(), it.key()});
    // Added to the balance, which already holds the receipts' payments; setting it would lose them
    // and part the account from its journal.
    for (auto it = accountPaid.begin(); it != accountPaid.end(); ++it)
        ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=yh_zje+? where yh_sn=?"), {it.value(), it.key()});
    t.commit();
    // Moves the calendar past the bulk sales for the posted documents that follow.
    d.lastDay = day;
    Progress(verbose, "bulk sales written", o.bulkSales, o.bulkSales, timer);
}

} // namespace

namespace {
// On the server the benchmark's databases (books and catalogue) are dropped
// before and after use; only under the benchmark's own names, never the books
// the settings name.
void DropBenchDatabases()
{
    // The embedded books are files in the benchmark's own folder and need no dropping here.
    if (!engine::ServerChosen()) return;
    // Checked before anything is dropped: whatever database the settings name, one that does not
    // begin with kzmbench stops the run with an error.
    if (!DatabaseName().startsWith(QLatin1String("kzmbench")))
        throw DbError(QStringLiteral("benchmark database name must begin with kzmbench: ") + DatabaseName(), {});
    // The engine maps these file names to databases on the server. One that is not there is passed
    // over, so this can run before the first use and again after the books were renamed.
    for (const QString& file : {QStringLiteral("kzm.mdb"), QStringLiteral("codeinfo.dll")})
        if (engine::DatabaseExists(file)) engine::DropDatabase(file);
}

// Runs statements on the server's own database "postgres", where databases
// are made, renamed and dropped.
void RunOnServer(const QStringList& statements, const QString& failure)
{
    // A connection name of its own, so the program's main connection is not replaced by this one.
    const QString conn = QStringLiteral("kzm_bench_admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(DatabaseHost());
        db.setPort(DatabasePort());
        db.setUserName(DatabaseUser());
        db.setPassword(DatabasePassword());
        // PostgreSQL will not drop or rename the database a session is connected to, hence the
        // detour through another one.
        db.setDatabaseName(QStringLiteral("postgres"));
        QString error;
        if (!db.open()) error = db.lastError().text();
        // The statements are sent singly and without a transaction, since PostgreSQL refuses to
        // create or drop a database inside one. The first error ends the loop; what ran before it
        // stays done.
        for (const QString& statement : statements) {
            if (!error.isEmpty()) break;
            if (QSqlQuery q(db); !q.exec(statement)) error = q.lastError().text();
        }
        db.close();
        // The error is carried out of the loop as text, so a failed connection and a failed
        // statement end in the same message form.
        if (!error.isEmpty()) {
            QSqlDatabase::removeDatabase(conn);
            throw DbError(QStringLiteral("%1: %2").arg(failure, error), {});
        }
    }
    // By now db has gone out of scope; Qt wants no QSqlDatabase object left on a connection that
    // is being removed.
    QSqlDatabase::removeDatabase(conn);
}

// The program never makes the firm's books on a server (the server's set-up
// does): the benchmark makes its own, empty, as the tests do; the program
// fills it with its tables when it first opens it.
void CreateBenchBooks()
{
    if (!engine::ServerChosen()) return;
    // The name is asked from the engine, so that it is the same one the program will look for when
    // it opens the books.
    const QString database = engine::ServerDatabaseOf(QStringLiteral("kzm.mdb"));
    // template0 lets the encoding be chosen freely; template1 would only allow its own encoding.
    RunOnServer({QStringLiteral("create database \"%1\" encoding 'UTF8' template template0").arg(database)},
                QStringLiteral("the benchmark's database %1 could not be made").arg(database));
}
} // namespace

// The order matters: the program folder is set and old state cleared first, then databases left by
// an interrupted run are dropped, as creating them again would fail, then the empty books are
// made, and only then does the data module open them. The operator is set last, for the documents
// that will be posted.
BenchDatabase::BenchDatabase()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    SetProgramDir(dir_.path());
    ClearProgramState();
    DropBenchDatabases();
    CreateBenchBooks();
    dm_ = std::make_unique<TF_DataModule>(true);
    CurrentOperatorName = QStringLiteral("admin");
}

// Keeps a copy if asked, closes the connection, then drops what is left. An embedded copy needs
// the connection still open, a server rename needs it closed, so the two ways of keeping stand on
// either side of the closing. Errors are printed and swallowed, because an exception leaving a
// destructor ends the program.
BenchDatabase::~BenchDatabase()
{
    // KZM_BENCH_KEEP=<file> keeps a copy of the embedded books for a look
    // at the statements by hand: <file>.1, <file>.2, ... in the run's order;
    // on a server the books stay as the databases kzmkeep_1, kzmkeep_2, ...
    static int kept = 0;
    const QString keep = qEnvironmentVariable("KZM_BENCH_KEEP");
    const bool server = engine::ServerChosen();
    // Counts only databases that are kept, over the whole process, so a benchmark with two sizes
    // leaves numbers 1 and 2.
    if (!keep.isEmpty()) ++kept;
    if (!keep.isEmpty() && !server) {
        try {
            const QString file = keep + QLatin1Char('.') + QString::number(kept);
            // SQLite's "vacuum into" refuses a target file that already has content, such as the
            // copy of an earlier run.
            QFile::remove(file);
            ExecSql(QStringLiteral("vacuum into ?"), {file});
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
    // Closes the program's connection; PostgreSQL neither renames nor drops a database that still
    // has a session.
    dm_.reset();
    if (!keep.isEmpty() && server) {
        const QString database = engine::ServerDatabaseOf(QStringLiteral("kzm.mdb"));
        const QString kept_as = QStringLiteral("kzmkeep_%1").arg(kept);
        try {
            // A database kept by an earlier run under this name is dropped first, or the rename
            // would fail.
            RunOnServer({QStringLiteral("drop database if exists \"%1\"").arg(kept_as),
                         QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(database, kept_as)},
                        QStringLiteral("the benchmark's database %1 could not be kept").arg(database));
            std::fprintf(stderr, "books kept as the database %s\n", qPrintable(kept_as));
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
    try {
        // When the books were renamed above they are no longer found under their own name, so only
        // the catalogue goes.
        DropBenchDatabases();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    SetProgramDir(QString());
}

// Writes the receipt's lines to the database and gives back the header values; the receipt is not
// posted yet. That is left to the caller, so a benchmark can time the posting alone.
PurchaseReceipt MakeBenchReceipt(const BenchData& d, QRandomGenerator& rng, const QDate& date, int lines, int settleMode)
{
    PurchaseReceipt r;
    r.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    r.docNo = NextReceiptNoForDate(r.date);
    for (int g : PickGoods(rng, d.goods.size(), lines))
        AddReceiptLine(PostingContext::Current(), r.docNo, d.goods[g], RandomPrice(rng), RandomQty(rng));
    r.supplierCode = d.suppliers[int(rng.bounded(d.suppliers.size()))];
    r.warehouseCode = d.warehouses[int(rng.bounded(d.warehouses.size()))];
    r.handlerCode = d.staff[int(rng.bounded(d.staff.size()))];
    // ReceiptPayable is given just the number, so the lines have to be stored before it is asked.
    // The other half of the receipts pay nothing.
    r.paid = rng.bounded(2) ? ReceiptPayable(r.docNo) : Money();
    r.settleMode = settleMode;
    r.accountCode = QStringLiteral("100001");
    r.note = QStringLiteral("bench");
    return r;
}

// Splits the wished journal rows into receipts and sales, with the last 250 of each kind, at most,
// posted through the engine and the rest written in bulk. With 20 lines a document, 1,000,000 rows
// are 50,000 documents: 24,750 bulk and 250 posted of each kind; 10,000 rows are 250 posted of
// each and nothing in bulk.
BenchDataOptions ReceiptsAndSalesOf(qint64 journalRows)
{
    BenchDataOptions o;
    // Whole documents only: rows that do not fill one are left out.
    const int documents = int(journalRows / o.linesPerReceipt);
    o.postedReceipts = std::min(250, documents / 2);
    // The remainder of the halving goes to the sales, here and for bulkSales: 501 documents are
    // 250 receipts and 251 sales.
    o.postedSales = std::min(250, documents - documents / 2);
    o.bulkReceipts = documents / 2 - o.postedReceipts;
    o.bulkSales = documents - documents / 2 - o.postedSales;
    return o;
}

// Runs the stages in the order they depend on: master data for the codes, receipts for stock and
// average prices, sales out of that stock, returns against those sales. Each stage begins after
// d.lastDay and moves it on, so document dates rise from stage to stage. Needs an open
// BenchDatabase.
BenchData GenerateBenchData(const BenchDataOptions& o, bool verbose)
{
    QRandomGenerator rng(o.seed);
    BenchData d;
    AddMasterData(o, d);
    AddBulkHistory(o, d, rng, verbose);
    AddBulkSales(o, d, rng, verbose);
    // The day after the bulk history, so the numbers asked for a day do not meet the bulk
    // documents' numbers.
    QDate day = d.lastDay.isValid() ? d.lastDay.addDays(1) : o.firstDay;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < o.postedReceipts; ++r) {
        // The first document stays on the starting day; with 50 a day, documents 50, 100 and so on
        // begin a new one.
        if (r > 0 && r % o.receiptsPerDay == 0) day = day.addDays(1);
        // A refusal becomes an exception: going on would measure a shorter history than the
        // options describe.
        if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), MakeBenchReceipt(d, rng, day, o.linesPerReceipt)); !posted)
            throw DbError(posted.refusal(), {});
        if ((r + 1) % 100 == 0) Progress(verbose, "posted receipts", r + 1, o.postedReceipts, timer);
    }
    // `day` has already been put one ahead, so it may be taken over only if something was posted
    // on it.
    if (o.postedReceipts > 0) d.lastDay = day;
    day = d.lastDay.isValid() ? d.lastDay.addDays(1) : o.firstDay;
    for (int r = 0; r < o.postedSales; ++r) {
        if (r > 0 && r % o.receiptsPerDay == 0) day = day.addDays(1);
        if (const auto posted = PostSale(PostingContext::Current(), MakeBenchSale(d, rng, day, o.linesPerReceipt)); !posted)
            throw DbError(posted.refusal(), {});
        if ((r + 1) % 100 == 0) Progress(verbose, "posted sales", r + 1, o.postedSales, timer);
    }
    if (o.postedSales > 0) d.lastDay = day;
    day = d.lastDay.isValid() ? d.lastDay.addDays(1) : o.firstDay;
    // Posted last because MakeBenchReturn picks from the sales in the database and throws when
    // there are none.
    for (int r = 0; r < o.postedReturns; ++r) {
        if (r > 0 && r % o.receiptsPerDay == 0) day = day.addDays(1);
        if (const auto posted = PostCustomerReturn(PostingContext::Current(), MakeBenchReturn(rng, day, 5)); !posted)
            throw DbError(posted.refusal(), {});
        if ((r + 1) % 100 == 0) Progress(verbose, "posted returns", r + 1, o.postedReturns, timer);
    }
    if (o.postedReturns > 0) d.lastDay = day;
    // A server tidies freshly written tables and brings its planner's figures
    // up to date by itself (autovacuum), a little after a load; the benchmark
    // does that at once rather than have it run during the measurement.
    if (engine::IsServer())
        ExecSql(QStringLiteral("vacuum analyze kzm_goods, kzm_ghsxx, kzm_khxx, kzm_ckxx, kzm_user, kzm_yhzh, kzm_jhsp, kzm_jhd, "
                               "kzm_goodslist, kzm_tempspbd, kzm_xjyh, kzm_ysyfk, kzm_tempyyfx, kzm_kcjs, kzm_kcsp, "
                               "kzm_lsxsd, kzm_lsxssp, kzm_xsthd, kzm_xsthsp"));
    return d;
}

// Writes the lines of a sale under a reserved number and gives back its header, not posted yet.
// Naming a customer saves one draw from the generator, so the warehouse and all that follows come
// out differently from a run with a random one.
Sale MakeBenchSale(const BenchData& d, QRandomGenerator& rng, const QDate& date, int lines, const QString& customer)
{
    Sale s;
    s.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    s.docNo = ReserveSaleNo(s.date);
    for (int g : PickGoods(rng, d.goods.size(), lines)) {
        const Money price = RandomPrice(rng), qty(int(rng.bounded(1, 20)));
        // Quantity is 1 to 19 and the discount factor column ls_dzl is 1, so ls_zje and ls_zhje
        // are both price times quantity.
        ExecSql(QStringLiteral("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                               "values (?, ?, ?, ?, ?, 1, ?, 'admin')"),
                {s.docNo, d.goods[g], price, qty, price * qty, price * qty});
    }
    s.customerCode = customer.isEmpty() ? d.customers[int(rng.bounded(d.customers.size()))] : customer;
    s.warehouseCode = d.warehouses[int(rng.bounded(d.warehouses.size()))];
    s.handlerCode = d.staff[int(rng.bounded(d.staff.size()))];
    // Asked after the lines are stored, since SaleDue gets no more than the number.
    s.paid = rng.bounded(2) ? SaleDue(s.docNo) : Money();
    s.settleMode = SaleRestReceivable;
    s.accountCode = QStringLiteral("100001");
    s.note = QStringLiteral("bench");
    return s;
}

namespace {

// A posted document's values and lines for the raw baseline: `prefix` names
// the line columns (ls_, jh_), `numberColumn` the lines' document number.
RawReceipt RawDocumentOf(bool sale, const QString& docNo, const QString& partner, const QString& warehouse,
                         const QString& handler, const QString& date, const QString& account, const QString& lineTable,
                         const QString& numberColumn, const QString& prefix)
{
    // The names are looked up here, while the document is prepared, so the raw program has them at
    // hand and its time holds no lookups.
    const BenchNames n = BenchNamesOf(sale, partner, warehouse, handler, account);
    RawReceipt raw{docNo, partner, n.partner, warehouse, n.warehouse, handler, n.handler, date, account, n.account, {}};
    Query q(QStringLiteral("RawLines"));
    // Table and column names are put into the text, the document number is bound. For a receipt
    // the prefix jh_ makes l.jh_dj, l.jh_sl and l.jh_zje; the order by id keeps the lines as they
    // were entered.
    q.setSql(QStringLiteral("select l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, l.%3dj, l.%3sl, "
                            "l.%3zje from %1 l join kzm_goods g on g.g_sn=l.g_sn where l.%2=? order by l.id")
                 .arg(lineTable, numberColumn, prefix),
             {docNo});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
        raw.lines.append({q.text(i, 0), q.text(i, 1), q.text(i, 2), q.text(i, 3), q.text(i, 4), q.text(i, 5),
                          Money::fromVariant(q.value(i, 6)), Money::fromVariant(q.value(i, 7)),
                          Money::fromVariant(q.value(i, 8))});
    return raw;
}

} // namespace

// Reads the lines under s.docNo from the table, so it works once MakeBenchSale has written them
// and for as long as they are there.
RawReceipt RawSaleOf(const Sale& s)
{
    return RawDocumentOf(true, s.docNo, s.customerCode, s.warehouseCode, s.handlerCode, s.date, s.accountCode,
                         QStringLiteral("kzm_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("ls_"));
}

// The purchase counterpart of RawSaleOf, with the receipt lines' own table, number column and
// prefix.
RawReceipt RawReceiptOf(const PurchaseReceipt& r)
{
    return RawDocumentOf(false, r.docNo, r.supplierCode, r.warehouseCode, r.handlerCode, r.date, r.accountCode,
                         QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn"), QStringLiteral("jh_"));
}

// The flag is needed because the code does not tell which table it belongs to: 100001 is both the
// first supplier and the first customer.
BenchNames BenchNamesOf(bool customer, const QString& partnerCode, const QString& warehouseCode,
                        const QString& handlerCode, const QString& accountCode)
{
    return {customer ? QueryScalar(QStringLiteral("select kh_name from kzm_khxx where kh_sn=?"), {partnerCode})
                     : QueryScalar(QStringLiteral("select ghs_name from kzm_ghsxx where ghs_sn=?"), {partnerCode}),
            QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=?"), {warehouseCode}),
            QueryScalar(QStringLiteral("select u_name from kzm_user where u_sn=?"), {handlerCode}),
            QueryScalar(QStringLiteral("select yh_name from kzm_yhzh where yh_sn=?"), {accountCode})};
}

// Picks a random sale and writes return lines for one unit of each of its first `lines` lines, at
// the price of the sale. Partner, warehouse and handler are those of the sale, so the return fits
// it. A sale with fewer lines gives a shorter return.
CustomerReturn MakeBenchReturn(QRandomGenerator& rng, const QDate& date, int lines)
{
    const qint64 lastSale = QueryScalar(QStringLiteral("select max(id) from kzm_lsxsd")).toLongLong();
    // With no sale in the table max(id) is null and becomes 0 here.
    if (lastSale <= 0) throw DbError(QStringLiteral("no sale to return"), {});
    Query sale(QStringLiteral("BenchReturnSale"));
    // The draw runs from 1 to the highest id, and the first sale at or above it is taken, so gaps
    // left by deleted sales do no harm: with ids 1, 2 and 5 a draw of 3 gives sale 5.
    sale.setSql(QStringLiteral("select gl_djh, kh_sn, ck_sn, u_sn from kzm_lsxsd where id>=? order by id limit 1"),
                {SqlValue(qint64(rng.bounded(quint64(lastSale))) + 1)});
    sale.open();
    CustomerReturn r;
    r.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    r.docNo = ReserveCustomerReturnNo(r.date);
    Query l(QStringLiteral("BenchReturnLines"));
    l.setSql(QStringLiteral("select g_sn, ls_dj from kzm_lsxssp where gl_djh=? order by id limit ?"),
             {sale.str(QStringLiteral("gl_djh")), SqlValue(qint64(lines))});
    l.open();
    for (int i = 0; i < l.recordCount(); ++i)
        AddCustomerReturnLine(PostingContext::Current(), r.docNo, l.text(i, 0), Money::fromVariant(l.value(i, 1)), Money(1));
    r.customerCode = sale.str(QStringLiteral("kh_sn"));
    r.warehouseCode = sale.str(QStringLiteral("ck_sn"));
    r.handlerCode = sale.str(QStringLiteral("u_sn"));
    r.refund = rng.bounded(2) ? CustomerReturnDue(r.docNo) : Money();
    r.accountCode = QStringLiteral("100001");
    r.note = QStringLiteral("bench");
    return r;
}

// Fills the partner ledger with `rows` entries spread evenly from 2016 to today and brings the
// partners' balances into line. The kind "kh" means customers; any other value is treated as
// suppliers. As the span ends today, the dates differ from day to day even with the same seed.
BenchData MakeBenchLedger(const QString& kind, qint64 rows, int partners, bool verbose)
{
    const bool customers = kind == QLatin1String("kh");
    BenchDataOptions o;
    o.goods = 10;
    // The kind being measured gets the wished number of partners, the other just ten.
    o.customers = customers ? partners : 10;
    o.suppliers = customers ? 10 : partners;
    BenchData d = GenerateBenchData(o, false);
    const QStringList& codes = customers ? d.customers : d.suppliers;
    const QDate first(2016, 1, 1);
    const QDate today = QDate::currentDate();
    // Both end days count, hence the plus one.
    const qint64 days = first.daysTo(today) + 1;
    QRandomGenerator rng(o.seed);
    QHash<QString, Money> balance;
    QElapsedTimer timer;
    timer.start();
    Transaction t;
    BulkRows ledger(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                                   "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh)"),
                    QStringLiteral("(?, 'admin', '100001', '现金', ?, 0, 0, ?, ?, ?, ?, '', '', 1, ?, ?)"), 8);
    const QString docKind = customers ? QStringLiteral("XS") : QStringLiteral("CJ");
    for (qint64 r = 0; r < rows; ++r) {
        // Multiplied before dividing, as r / rows in whole numbers would be 0. With 1000 rows over
        // 3650 days, row 500 lands on day 1825. Dates never fall as ids rise, so the latest row by
        // date and id holds a partner's latest balance.
        const QString date = first.addDays(r * days / rows).toString(Qt::ISODate);
        const QString& partner = codes[int(rng.bounded(codes.size()))];
        // Most rows make an amount due, some of them paid at once; the rest
        // are money received or paid alone.
        Money due, paid;
        if (rng.bounded(10) < 7) {
            due = RandomPrice(rng) * Money(int(rng.bounded(1, 20)));
            // Of the seven in ten rows with an amount due, one in three is paid at once and leaves
            // the balance unchanged.
            if (rng.bounded(3) == 0) paid = due;
        } else {
            paid = RandomPrice(rng) * Money(int(rng.bounded(1, 20)));
        }
        // The balance after this row, stored with it. It may go below zero, since payments are
        // drawn without regard to what is owed.
        Money& b = balance[partner];
        b = b + due - paid;
        ledger.add({partner, paid, b, due, kind, docKind, date, QStringLiteral("L%1").arg(r)});
        if ((r + 1) % 100000 == 0) Progress(verbose, "ledger rows", r + 1, rows, timer);
    }
    ledger.flush();
    // The last running balance of each partner goes into its master row; partners that were never
    // drawn are left alone.
    for (auto it = balance.begin(); it != balance.end(); ++it)
        ExecSql(customers ? QStringLiteral("update kzm_khxx set kh_lwje=? where kh_sn=?")
                          : QStringLiteral("update kzm_ghsxx set ghs_lwje=? where ghs_sn=?"),
                {it.value(), it.key()});
    t.commit();
    if (engine::IsServer()) ExecSql(QStringLiteral("vacuum analyze kzm_ysyfk, kzm_khxx, kzm_ghsxx"));
    d.lastDay = today;
    return d;
}

// Adds up the whole ledger of one kind in a single pass: qcje is the balance before `from`, yfje
// and sfje are due and paid since then, ljje the balance at `to`. A bare time for it is printed
// beside the list figures.
SqlText WholeLedgerSumsSql(const QString& kind, const QString& from, const QString& to)
{
    // Dates are compared as text, and this sorts before any real one: with no start date nothing
    // falls into the opening balance and everything into the period.
    const QString start = from.isEmpty() ? QStringLiteral("0000-00-00") : from;
    return {QStringLiteral(
                "select k_ghskh, coalesce(sum(case when k_rq<? then coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) "
                "else 0 end),0) as qcje, coalesce(sum(case when k_rq>=? then coalesce(k_qcje,0)+coalesce(k_yfje,0) "
                "else 0 end),0) as yfje, coalesce(sum(case when k_rq>=? then coalesce(k_sfje,0) else 0 end),0) as sfje, "
                "coalesce(sum(coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)),0) as ljje "
                "from kzm_ysyfk where k_type=? and k_rq<=? group by k_ghskh"),
            {start, start, start, kind, to + QStringLiteral(" 23:59:59")}};
}

// Opens the statements into one query as a page does (read in turn when
// there are several); returns the rows.
static int OpenAsAPage(const QList<SqlText>& turns)
{
    Query q(QStringLiteral("BenchStatement"));
    // A single statement is set directly; several are handed over together, and the row count is
    // that of all of them in the one query.
    if (turns.size() == 1) q.setSql(turns.first().sql, turns.first().params);
    else q.setSqlInTurn(turns);
    q.open();
    return q.recordCount();
}

namespace {

// Values as a bare libpq program sends them: text, or no value for a null.
struct PqValues {
    // The flags stand apart from the texts, as an empty text is a value of its own and not a null.
    std::vector<std::string> text;
    std::vector<bool> null;
};

// A null still adds an empty text, so both lists keep the same length and places.
PqValues PqValuesOf(const SqlText& s)
{
    PqValues v;
    for (const SqlValue& p : s.params) {
        const QVariant x = p.variant();
        v.null.push_back(x.isNull());
        v.text.push_back(x.toString().toStdString());
    }
    return v;
}

// The bare server reader of the list benchmarks: libpq on the program's own
// connection (the same server process, so both sides run on the same
// processor: the machine's processors differ in speed by up to 1.8x, and a
// server process stays on its processor for many statements), each
// statement prepared once under a name of its own and run with its values
// as text, every value of every row read.
class BareServerReader {
public:
    // Borrows the connection from Qt's driver. The handle is a QVariant that holds the pointer, so
    // its data is a pointer to a PGconn pointer; with another type name conn_ stays null and the
    // error below is thrown.
    BareServerReader()
    {
        const QVariant h = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).driver()->handle();
        // The driver names the handle's type "pg_conn*" or "PGconn*".
        if (h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0))
            conn_ = *static_cast<PGconn* const*>(h.constData());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) throw DbError(QStringLiteral("no server connection"), {});
    }
    // Prepared statements live as long as the server session, which outlasts this reader. Without
    // this, the next reader on the connection would find the name bare1 already taken.
    ~BareServerReader()
    {
        for (const auto& [sql, name] : prepared_) PQclear(PQexec(conn_, ("deallocate " + name).c_str()));
    }
    // Two copies would both release the same statement names.
    BareServerReader(const BareServerReader&) = delete;
    BareServerReader& operator=(const BareServerReader&) = delete;

    // Prepares the statement the first time its text comes up, then runs it with the given values
    // and gives the number of rows. The time of a first run thus includes the preparing, which
    // MeasureList keeps out of its figures with a round beforehand.
    qint64 select(const SqlText& s)
    {
        auto it = prepared_.find(s.sql);
        if (it == prepared_.end()) {
            QString numbered;
            bool quoted = false;
            int n = 0;
            // libpq wants numbered parameters, so the question marks outside quotes are numbered
            // from left to right: "a=? and b='?' and c=?" becomes "a=$1 and b='?' and c=$2". A
            // doubled quote inside a text switches the flag twice and so changes nothing.
            for (const QChar ch : s.sql) {
                if (ch == QLatin1Char('?') && !quoted) {
                    numbered += QStringLiteral("$%1").arg(++n);
                    continue;
                }
                if (ch == QLatin1Char('\'')) quoted = !quoted;
                numbered += ch;
            }
            // Nothing is ever taken out of prepared_, so its size plus one is a name not used
            // before.
            const std::string name = "bare" + std::to_string(prepared_.size() + 1);
            // No parameter types are given; the server works them out from the statement.
            PGresult* p = PQprepare(conn_, name.c_str(), numbered.toUtf8().constData(), 0, nullptr);
            check(p);
            // Entered after the check, so a statement the server refused is not remembered as
            // prepared.
            it = prepared_.emplace(s.sql, name).first;
        }
        const PqValues v = PqValuesOf(s);
        std::vector<const char*> values(v.text.size());
        // The pointers lead into v.text, so v has to live until the call below is over. A null
        // pointer is how libpq is told of a null.
        for (size_t i = 0; i < values.size(); ++i) values[i] = v.null[i] ? nullptr : v.text[i].c_str();
        // The final 0 asks for the results as text; with the format list left null, the values are
        // sent as text as well.
        PGresult* r = PQexecPrepared(conn_, it->second.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK) check(r);
        const int rows = PQntuples(r), columns = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c) (void)PQgetvalue(r, i, c);
        PQclear(r);
        return rows;
    }

private:
    // Takes over the result and frees it in either case. The message is copied first, because its
    // memory belongs to the result.
    void check(PGresult* r)
    {
        const ExecStatusType status = PQresultStatus(r);
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw DbError(message, {});
    }

    // Belongs to Qt's driver and is not closed here; the program's connection must stay open for
    // as long as the reader lives.
    PGconn* conn_ = nullptr;
    // From the statement text with its question marks to the name it was prepared under.
    std::unordered_map<QString, std::string> prepared_;
};

// The program's statements opened into one query as a page does, beside the
// same statements and beside the fastest bare statements for the same
// figures, both over the bare connection (`bare` runs one and gives its
// rows); one of each first, then rounds in turn, each round starting with
// the next of the three.
struct ListFigure {
    // Rows are those of the latest run. The two ratios are the program's time over the bare time,
    // so 1.2 means the program takes a fifth longer.
    int rows = 0;
    qint64 sameRows = 0, fastestRows = 0;
    Spread ours, same, fastest, sameRatio, fastestRatio;
};

// Times three ways of getting the same figures in rounds, so that slow spells of the machine fall
// on all three. `bare` hides whether SQLite or the server is behind it.
ListFigure MeasureList(const QList<SqlText>& turns, const QList<SqlText>& fastest,
                       const std::function<qint64(const SqlText&)>& bare, int runs)
{
    ListFigure f;
    const auto ours = [&] { f.rows = OpenAsAPage(turns); };
    const auto all = [&](const QList<SqlText>& statements) {
        qint64 n = 0;
        for (const SqlText& s : statements) n += bare(s);
        return n;
    };
    // The places are fixed: 0 the program, 1 its statements bare, 2 the fastest bare. Times and
    // ratios below are found by these numbers.
    const std::function<void()> three[] = {ours, [&] { f.sameRows = all(turns); }, [&] { f.fastestRows = all(fastest); }};
    // An untimed run of each, after which statements are prepared and pages cached for all three.
    for (const auto& run : three) run();
    QList<double> times[3], sameRatio, fastestRatio;
    for (int i = 0; i < runs; ++i) {
        double ms[3];
        for (int k = 0; k < 3; ++k) {
            // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1, so none of them
            // always has the place after the same neighbour's work has warmed the cache at the
            // start of a round.
            const int which = (i + k) % 3;
            QElapsedTimer c;
            c.start();
            three[which]();
            ms[which] = c.nsecsElapsed() / 1e6;
        }
        for (int k = 0; k < 3; ++k) times[k] << ms[k];
        // Taken within a round and only then summed up, so a round that was slow throughout hardly
        // moves the ratio. The median of these ratios is not the same as the ratio of the medians.
        sameRatio << ms[0] / ms[1];
        fastestRatio << ms[0] / ms[2];
    }
    f.ours = SpreadOf(times[0]);
    f.same = SpreadOf(times[1]);
    f.fastest = SpreadOf(times[2]);
    f.sameRatio = SpreadOf(sameRatio);
    f.fastestRatio = SpreadOf(fastestRatio);
    return f;
}

} // namespace

// Opening balance and period sums per partner, written by hand in the form that suits the engine.
// With a start date, the opening balance is not added up but read from k_ljje of the partner's
// latest row before that date, which saves reading the older rows. Columns and their number differ
// between the forms, since these statements are only timed and counted.
SqlText FastestLedgerSumsSql(const QString& kind, const QString& from, const QString& to)
{
    const bool customers = kind == QLatin1String("kh");
    const QString partners = customers ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx");
    const QString code = customers ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    const QString end = to + QStringLiteral(" 23:59:59");
    // Without a start there is no opening balance to seek, so one grouped pass over the ledger is
    // enough.
    if (from.isEmpty())
        return {QStringLiteral("select k_ghskh, sum(k_qcje), sum(k_yfje), sum(k_sfje) from kzm_ysyfk "
                               "where k_type=? and k_rq<=? group by k_ghskh"),
                {kind, end}};
    // On the server the partner's latest row is sought through the keys its
    // index holds as bytes, and the period's rows are read by date and summed
    // by partner.
    if (engine::IsServer()) {
        const QString key = engine::CaselessKeySql(QStringLiteral("k_ghskh"));
        // The period is summed first as s, then joined to the partners, so those without rows in
        // the period still appear, with nulls. The values follow the text: kind, from and end for
        // s, then kind and from for the balance.
        return {QStringLiteral("with s as (select %1 as k, sum(k_qcje) as q, sum(k_yfje) as y, sum(k_sfje) as f "
                               "from kzm_ysyfk where k_type=? and k_rq>=? and k_rq<=? group by %1) "
                               "select p.%2, (select b.k_ljje from kzm_ysyfk b where %3=? and %4=%5 and %6<? "
                               "order by %6 desc, b.id desc limit 1), s.q, s.y, s.f from %7 p left join s on s.k=%5")
                    .arg(key, code, engine::CaselessKeySql(QStringLiteral("b.k_type")),
                         engine::CaselessKeySql(QStringLiteral("b.k_ghskh")), engine::CaselessKeySql(QStringLiteral("p.") + code),
                         engine::TextKeySql(QStringLiteral("b.k_rq")), partners),
                {kind, from, end, kind, from}};
    }
    // The left join keeps the period test in its "on" part: moved to a "where" it would drop
    // partners with no rows in the period. The balance lookup stands first in the text, so its two
    // values are bound first.
    return {QStringLiteral("select p.%1, (select b.k_ljje from kzm_ysyfk b where b.k_type=? and b.k_ghskh=p.%1 "
                           "and b.k_rq<? order by b.k_rq desc, b.id desc limit 1), sum(r.k_qcje), sum(r.k_yfje), "
                           "sum(r.k_sfje) from %2 p left join kzm_ysyfk r on r.k_type=? and r.k_ghskh=p.%1 "
                           "and r.k_rq>=? and r.k_rq<=? group by p.%1")
                .arg(code, partners),
            {kind, from, kind, from, end}};
}

// The ledger figures of FastestLedgerSumsSql joined with a page's further columns, in one
// statement ordered by the partner's id. `columns` is put into the text as it is and may refer to
// the partner table as p.
SqlText FastestPartnerPageSql(const QString& kind, const QString& from, const QString& to, const QString& columns,
                              const QList<SqlText>& documents)
{
    const bool customers = kind == QLatin1String("kh");
    const QString partners = customers ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx");
    const QString code = customers ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    const QString end = to + QStringLiteral(" 23:59:59");
    QString values, joins;
    SqlParams params;
    // Each document statement becomes a subselect d0, d1 and so on, and must give the columns
    // `code` and `value`. Its text must hold no numbered percent marker, as the chained arg()
    // calls would replace it. The values are gathered in the same order.
    for (int i = 0; i < documents.size(); ++i) {
        values += QStringLiteral(", d%1.value").arg(i);
        joins += QStringLiteral(" left join (%1) d%2 on d%2.code=p.%3").arg(documents[i].sql).arg(i).arg(code);
        params += documents[i].params;
    }
    const QString head = QStringLiteral("p.%1, %2%3").arg(code, columns, values);
    // All time: every partner's rows summed by code.
    if (from.isEmpty()) {
        SqlText s{QStringLiteral("select %1, l.q, l.y, l.f from %2 p%3 left join (select k_ghskh, sum(k_qcje) as q, "
                                 "sum(k_yfje) as y, sum(k_sfje) as f from kzm_ysyfk where k_type=? and k_rq<=? "
                                 "group by k_ghskh) l on l.k_ghskh=p.%4 order by p.id")
                      .arg(head, partners, joins, code),
                  params};
        // The joins stand before the ledger subselect in the text, so the documents' values come
        // first and kind and end after them.
        s.params << kind << end;
        return s;
    }
    if (engine::IsServer()) {
        const QString key = engine::CaselessKeySql(QStringLiteral("k_ghskh"));
        const QString partnerKey = engine::CaselessKeySql(QStringLiteral("p.") + code);
        SqlText s{QStringLiteral("with s as (select %1 as k, sum(k_qcje) as q, sum(k_yfje) as y, sum(k_sfje) as f "
                                 "from kzm_ysyfk where k_type=? and k_rq>=? and k_rq<=? group by %1) "
                                 "select %2, (select b.k_ljje from kzm_ysyfk b where %3=? and %4=%5 and %6<? "
                                 "order by %6 desc, b.id desc limit 1), s.q, s.y, s.f from %7 p%8 left join s on s.k=%5 "
                                 "order by p.id")
                      .arg(key, head, engine::CaselessKeySql(QStringLiteral("b.k_type")),
                           engine::CaselessKeySql(QStringLiteral("b.k_ghskh")), partnerKey,
                           engine::TextKeySql(QStringLiteral("b.k_rq")), partners, joins),
                  {kind, from, end, kind, from}};
        // Here the documents are joined after both the period sums and the balance lookup, so
        // their values go last.
        s.params += params;
        return s;
    }
    SqlText s{QStringLiteral("select %1, (select b.k_ljje from kzm_ysyfk b where b.k_type=? and b.k_ghskh=p.%2 "
                             "and b.k_rq<? order by b.k_rq desc, b.id desc limit 1), sum(r.k_qcje), sum(r.k_yfje), "
                             "sum(r.k_sfje) from %3 p%4 left join kzm_ysyfk r on r.k_type=? and r.k_ghskh=p.%2 "
                             "and r.k_rq>=? and r.k_rq<=? group by p.id order by p.id")
                  .arg(head, code, partners, joins),
              {kind, from}};
    // On SQLite the documents' joins stand between the balance lookup in the select list and the
    // ledger join, and the values are added in that order: first two, documents, last three.
    s.params += params;
    s.params << kind << from << end;
    return s;
}

// The partners whose balance at the end of `to` is not zero, taken from k_ljje of their latest row
// up to then. A partner with no ledger row by that day drops out in both forms: the server's null
// fails the test and SQLite's join finds no row.
SqlText FastestBalancesSql(const QString& kind, const QString& to)
{
    const bool customers = kind == QLatin1String("kh");
    const QString partners = customers ? QStringLiteral("kzm_khxx") : QStringLiteral("kzm_ghsxx");
    const QString code = customers ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    // On the server a join on each partner's latest row costs more than
    // reading its balance as a column once (materialized) and testing it;
    // the row is sought through the keys its index holds as bytes.
    if (engine::IsServer())
        return {QStringLiteral("with b as materialized (select p.%1, (select l.k_ljje from kzm_ysyfk l where %3=? "
                               "and %4=%5 and %6<=? order by %6 desc, l.id desc limit 1) as ljje "
                               "from %2 p) select * from b where ljje<>0 order by %1")
                    .arg(code, partners, engine::CaselessKeySql(QStringLiteral("l.k_type")),
                         engine::CaselessKeySql(QStringLiteral("l.k_ghskh")), engine::CaselessKeySql(QStringLiteral("p.") + code),
                         engine::TextKeySql(QStringLiteral("l.k_rq"))),
                {kind, to + QStringLiteral(" 23:59:59")}};
    // The inner select finds the id of the latest row, the highest id deciding between rows of the
    // same date, and the join fetches that one row by its key.
    return {QStringLiteral("select p.%1, b.k_ljje from %2 p join kzm_ysyfk b on b.id=(select l.id from kzm_ysyfk l "
                           "where l.k_type=? and l.k_ghskh=p.%1 and l.k_rq<=? order by l.k_rq desc, l.id desc limit 1) "
                           "where b.k_ljje<>0 order by p.%1")
                .arg(code, partners),
            {kind, to + QStringLiteral(" 23:59:59")}};
}

// Makes a ledger of the given size on the engine now chosen and prints a line for each list, for
// this month and for all time. `pages` is asked once per period for the lists to measure; an empty
// `from` stands for all time.
void MeasureLedgerLists(const QString& kind, qint64 rows, int runs,
                        const std::function<QList<BenchList>(const QString& from, const QString& to)>& pages)
{
    // Declared first so that it is destroyed last: the bare readers below use its file or its
    // connection and must be gone before it closes them.
    BenchDatabase db;
    QElapsedTimer t;
    t.start();
    const int partners = Sized(2000, 20);
    MakeBenchLedger(kind, rows, partners, true);
    const bool server = engine::IsServer();
    std::printf("ledger (%s): %lld rows of %s, %s of them, in %.1f s\n", server ? "PostgreSQL" : "SQLite", (long long)rows,
                kind == QLatin1String("kh") ? "customers" : "suppliers",
                qPrintable(QLocale(QLocale::English).toString(partners)), t.elapsed() / 1000.0);
    const QString database = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName();
    std::unique_ptr<RawBaseline> raw;
    std::unique_ptr<BareServerReader> pq;
    std::function<qint64(const SqlText&)> bare;
    if (server) {
        // On the server the bare reader shares the program's connection; on SQLite the raw program
        // opens the same file by its path.
        pq = std::make_unique<BareServerReader>();
        bare = [&](const SqlText& s) { return pq->select(s); };
    } else {
        raw = std::make_unique<RawBaseline>(database);
        // Gives both sides the same cache before anything is timed, if the environment asks for
        // one.
        UseBenchCache(*raw);
        bare = [&](const SqlText& s) {
            // select() reports its rows through the pointer, and the count is passed on so both
            // engines' readers look alike to MeasureList.
            qint64 n = 0;
            raw->select(s.sql, RawValues(s), &n);
            return n;
        };
    }
    const QDate today = QDate::currentDate();
    // From the first of the current month to today, so the amount of data in this period depends
    // on the day of the month the benchmark runs.
    const QString from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate), to = today.toString(Qt::ISODate);
    const auto measure = [&](const QString& what, const QList<SqlText>& s, const QList<SqlText>& fastest) {
        const ListFigure f = MeasureList(s, fastest, bare, runs);
        std::printf("  %-34s %5d rows %s ms | same bare %s ×%s | fastest bare %lld rows %s ms ×%s\n", qPrintable(what),
                    f.rows, Shown(f.ours, 2).constData(), Shown(f.same, 2).constData(), Shown(f.sameRatio, 2).constData(),
                    (long long)f.fastestRows, Shown(f.fastest, 2).constData(), Shown(f.fastestRatio, 2).constData());
    };
    for (const auto& [period, start] : {std::pair{"this month", from}, std::pair{"all time", QString()}}) {
        const QList<SqlText> fastest{FastestLedgerSumsSql(kind, start, to)};
        // A page that brings its own fastest statements is held against those, the rest against
        // the plain ledger sums for the period.
        for (const BenchList& page : pages(start, to))
            measure(QStringLiteral("%1, %2").arg(QLatin1String(page.name), QLatin1String(period)), page.statements,
                    page.fastest.isEmpty() ? fastest : page.fastest);
        measure(QStringLiteral("ledger figures, %1").arg(QLatin1String(period)), {LedgerFiguresByPartnerSql(kind, start, to)},
                fastest);
    }
    // This tab shows suppliers and customers together, so both kinds are asked for, whichever kind
    // the ledger was filled for.
    measure(QStringLiteral("financial reports' partner tab"), finance::PartnerBalancesSql(QString(), to),
            {FastestBalancesSql(QStringLiteral("ghs"), to), FastestBalancesSql(QStringLiteral("kh"), to)});
    for (const auto& [period, start] : {std::pair{"this month", from}, std::pair{"all time", QString()}}) {
        const SqlText whole = WholeLedgerSumsSql(kind, start, to);
        // Timed alone and not in rounds with the lists, so it is a figure for orientation without
        // a ratio.
        std::printf("  %-34s %.2f ms (bare)\n", qPrintable(QStringLiteral("before: whole ledger, %1").arg(QLatin1String(period))),
                    TimedMs([&] { bare(whole); }, runs));
    }
    std::printf("  goals: this month within 50 ms at 1,000,000 rows; each list at most 1.5x the fastest bare\n\n");
}

// Runs the sizes on SQLite first, so these figures are already printed when no server can be had.
// Choosing the server takes effect on the databases made after it, and each size makes its own;
// the choice is taken back at the end for whatever runs next.
void MeasureLedgerListsOnBothEngines(const QString& kind, const QList<qint64>& ledgers, int runs,
                                     const std::function<QList<BenchList>(const QString& from, const QString& to)>& pages)
{
    for (qint64 rows : ledgers) MeasureLedgerLists(kind, rows, runs, pages);
    BenchServer server;
    if (!server.start()) {
        std::printf("no server run: %s\n", qPrintable(server.error()));
        return;
    }
    server.choose(true);
    for (qint64 rows : ledgers) MeasureLedgerLists(kind, rows, runs, pages);
    server.choose(false);
}

// Sizes from argument `first` on, or 10,000, 100,000 and 1,000,000 when none is given. Text that
// is not a number counts as 0 and gives an empty ledger.
QList<qint64> LedgerSizes(int argc, char** argv, int first)
{
    QList<qint64> sizes;
    for (int i = first; i < argc; ++i) sizes << std::atoll(argv[i]);
    if (sizes.isEmpty()) sizes = {10000, 100000, 1000000};
    return sizes;
}

// Read once and kept, so changing the variable while the program runs has no effect. It must be a
// number other than 0; a word such as "yes" counts as 0.
bool SmokeRun()
{
    static const bool smoke = qEnvironmentVariableIntValue("KZM_BENCH_SMOKE") != 0;
    return smoke;
}

qint64 JournalRows()
{
    return QueryScalar(QStringLiteral("select count(*) from kzm_goodslist")).toLongLong();
}

// Sorts its own copy, so the caller's list keeps its order. With an even count it takes the upper
// of the two middle values: 3 for 1, 2, 3, 4. An empty list gives 0.
double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Median and quartiles as values that were really measured, at the nearest place in the sorted
// list: of 31 times these are places 15, 8 and 23, counted from 0. The median is the same as
// Median() gives. An empty list gives the default Spread.
Spread SpreadOf(QList<double> v)
{
    if (v.isEmpty()) return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[qsizetype(q * double(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

// For example "12.34 (11.90-13.05)": the median, then the lower and upper quartile.
QByteArray Shown(const Spread& s, int decimals)
{
    return QStringLiteral("%1 (%2-%3)")
        .arg(s.median, 0, 'f', decimals)
        .arg(s.low, 0, 'f', decimals)
        .arg(s.high, 0, 'f', decimals)
        .toUtf8();
}

// Times two ways of doing the same work in pairs and gives the spread of both and of their ratio.
// There is no untimed first run here; callers that want one do it themselves, as MeasureStatements
// does.
Alternated Alternate(const std::function<void()>& ours, const std::function<void()>& raw, int runs,
                     const std::function<void(int)>& beforeRound)
{
    const auto ms = [](const std::function<void()>& f) {
        QElapsedTimer c;
        c.start();
        f();
        return c.nsecsElapsed() / 1e6;
    };
    QList<double> a, b, r;
    for (int i = 0; i < runs; ++i) {
        // Gets the round's number and runs outside both timings, so preparations do not count.
        if (beforeRound) beforeRound(i);
        double x, y;
        // Even rounds begin with ours, odd ones with raw, so neither always profits from pages the
        // other has just read.
        if (i % 2 == 0) {
            x = ms(ours);
            y = ms(raw);
        } else {
            y = ms(raw);
            x = ms(ours);
        }
        a << x;
        b << y;
        // A time of 0 gives the ratio 0 instead of a division by zero.
        r << (y > 0 ? x / y : 0);
    }
    return {SpreadOf(a), SpreadOf(b), SpreadOf(r)};
}

void SetProgramCacheKiB(int kib)
{
    ExecSql(QStringLiteral("pragma cache_size=-%1").arg(kib));
}

// The first run counts like the others, and the median keeps a slow one from showing once there
// are a few runs. With runs at 0 the result is 0.
double TimedMs(const std::function<void()>& f, int runs)
{
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t << c.nsecsElapsed() / 1e6;
    }
    return Median(t);
}

// Keeps the order of the parameters, as the raw program binds them by place.
QList<QVariant> RawValues(const SqlText& s)
{
    QList<QVariant> values;
    for (const SqlValue& v : s.params) values << v.variant();
    return values;
}

// The values are converted before the clock starts, so the time is that of the statement.
double RawSelectMs(RawBaseline& raw, const SqlText& s, int runs)
{
    const QList<QVariant> values = RawValues(s);
    return TimedMs([&] { raw.select(s.sql, values); }, runs);
}

// One statement is measured as a list of one, so both forms are timed in the same way.
StatementFigure MeasureStatement(RawBaseline& raw, const SqlText& s, int runs)
{
    return MeasureStatements(raw, {s}, runs);
}

// The program reads the statements into one query as a page does, the raw program runs them one
// after another, and Alternate compares the two. The row counts of both sides are kept, so a
// difference between them can be seen in the printed figure.
StatementFigure MeasureStatements(RawBaseline& raw, const QList<SqlText>& turns, int runs)
{
    StatementFigure f;
    QList<QList<QVariant>> values;
    // Converted once for all rounds, so the raw side is not charged for it.
    for (const SqlText& s : turns) values << RawValues(s);
    const auto ours = [&] { f.rows = OpenAsAPage(turns); };
    const auto bare = [&] {
        qint64 all = 0;
        for (int i = 0; i < turns.size(); ++i) {
            qint64 n = 0;
            raw.select(turns[i].sql, values[i], &n);
            all += n;
        }
        f.rawRows = all;
    };
    // One of each first: both start with the statements prepared and the
    // pages they read in the cache.
    ours();
    bare();
    f.rounds = Alternate(ours, bare, runs);
    // ms and rawMs repeat the medians of the rounds for callers that need a single number.
    f.ms = f.rounds.ours.median;
    f.rawMs = f.rounds.raw.median;
    return f;
}

// Both row counts appear, so that a ratio between unequal results is noticed; the last figure is
// the program's time over the bare one.
QByteArray ShownFigure(const StatementFigure& f)
{
    return QStringLiteral("%1 rows %2 ms, bare %3 rows %4 ms, ×bare %5")
        .arg(f.rows)
        .arg(QString::fromUtf8(Shown(f.rounds.ours, 2)), QString::number(f.rawRows),
             QString::fromUtf8(Shown(f.rounds.raw, 2)), QString::fromUtf8(Shown(f.rounds.ratio, 2)))
        .toUtf8();
}

// 0 stands for "leave the caches as they are" and is also what an unset variable or a text that is
// no number gives.
int BenchCacheKiB()
{
    const QByteArray kib = qgetenv("KZM_BENCH_CACHE_KIB");
    return kib.isEmpty() ? 0 : kib.toInt();
}

// The program and the raw side get the same size, as a larger cache on one of them would show up
// in the ratio. With 0 both keep their own.
void UseBenchCache(RawBaseline& raw)
{
    if (const int kib = BenchCacheKiB()) {
        SetProgramCacheKiB(kib);
        raw.setCacheKiB(kib);
    }
}
