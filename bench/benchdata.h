#pragma once
// Data for benchmarks: a program folder with a new database, master data
// (goods, suppliers, customers, staff, warehouses) and a history of purchase
// receipts and of sales. The history comes in two parts: a bulk part written
// straight into the tables a posting fills (headers, lines, movement journal,
// daily change rows, cash journal, partner ledger with running balances, day
// and month figures, stock and goods totals), all in one transaction with
// prepared statements, for the large volumes where the posting itself is not
// what is measured; then receipts and sales posted through the real posting
// functions. The bulk sales follow the bulk receipts, from the first day of
// the next month. Customer returns of goods from the posted sales come last.
#include "core/dcomm.h"
#include "core/money.h"
#include "rawbaseline.h"
#include "purchasing/engine/cgjh_posting.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/xsth_posting.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "sales/engine/namespace.h"

using namespace sales;

class TF_DataModule;

// The test suite runs every benchmark once at a tiny size (a smoke run, with
// KZM_BENCH_SMOKE=1 in the environment): every part still runs, the program's
// work and its raw baseline alike, but the sizes fixed inside a benchmark
// (later rows, rows made for a list, documents posted, goods, repeats) shrink
// with it. Sized(n, small) is n in a real run and `small` in a smoke run.
bool SmokeRun();
template<class T>
T Sized(T full, T smoke)
{
    return SmokeRun() ? smoke : full;
}

struct BenchDataOptions {
    int goods = Sized(2000, 300);
    int suppliers = 200;
    int customers = 200;
    int warehouses = 4;
    int staff = 10;
    int bulkReceipts = 0;   // written directly, in one transaction
    int postedReceipts = 0; // then posted one by one through PostPurchaseReceipt
    int bulkSales = 0;      // written directly, after the bulk receipts
    int postedSales = 0;    // posted one by one through PostSale, after the posted receipts
    int postedReturns = 0;  // posted one by one through PostCustomerReturn, after the posted sales
    int linesPerReceipt = 20;
    int receiptsPerDay = 30;
    QDate firstDay = QDate(2016, 1, 1);
    quint32 seed = 42;
};

// Codes of the generated master data.
struct BenchData {
    QStringList goods;
    QStringList suppliers;
    QStringList customers;
    QStringList warehouses;
    QStringList staff;
    QDate lastDay; // date of the last receipt of the history
};

// A program folder in a temporary directory with its data module connected to
// a new database holding every table; removed with the object. On the server
// engine (see benchserver.h) the database is a new one of the benchmark's own
// name, dropped with the object.
class BenchDatabase {
public:
    BenchDatabase();
    ~BenchDatabase();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TF_DataModule> dm_;
};

// A history of about `journalRows` journal rows: receipts and sales in equal
// parts, the last 250 of each posted through the real postings, the rest
// written in bulk.
BenchDataOptions ReceiptsAndSalesOf(qint64 journalRows);

// Fills the connected database; prints progress to stderr when `verbose`. The
// bulk part is written many rows to a statement. On the server the filled
// tables are vacuumed and analysed at the end.
BenchData GenerateBenchData(const BenchDataOptions& o, bool verbose = false);

// A receipt of `lines` random goods (different goods, random price and
// quantity) for a random supplier, warehouse and handler, its lines already
// written under a fresh number of the date, ready for PostPurchaseReceipt.
PurchaseReceipt MakeBenchReceipt(const BenchData& d, QRandomGenerator& rng, const QDate& date, int lines,
                                 int settleMode = SettleRestPayable);

// A sale of `lines` random goods (different goods, random price, quantity 1
// to 19) for the customer (a random one when empty) from a random warehouse
// and handler, its lines written under a number of the date reserved as the
// sales window does, ready for PostSale. The rest owed goes to the receivable.
Sale MakeBenchSale(const BenchData& d, QRandomGenerator& rng, const QDate& date, int lines,
                   const QString& customer = QString());

namespace pos {
struct PosSale;
}
// The sale's bill as the till pays it: cash, the whole amount handed over
// (defined beside the till's benchmark, in the program of the benchmarks).
pos::PosSale TillPaymentOf(const Sale& s);

// A customer return of up to `lines` goods of a random posted sale (one of
// each at the sale's price), for the sale's customer into the sale's
// warehouse, its lines written under a number of the date reserved as the
// return window does, ready for PostCustomerReturn; half of them refunded in
// full, the rest booked against the receivable.
CustomerReturn MakeBenchReturn(QRandomGenerator& rng, const QDate& date, int lines);

// The names of a document's parties as the books hold them (the postings read
// them by the codes), for the raw baseline.
struct BenchNames {
    QString partner, warehouse, handler, account;
};
BenchNames BenchNamesOf(bool customer, const QString& partnerCode, const QString& warehouseCode,
                        const QString& handlerCode, const QString& accountCode);

// The values of a sale whose lines are written, for the raw baseline.
RawReceipt RawSaleOf(const Sale& s);
// The same of a purchase receipt.
RawReceipt RawReceiptOf(const PurchaseReceipt& r);

// A book for the partner lists: `partners` partners of the side ("kh"
// customers, "ghs" suppliers; a few of the other side and goods) and a ledger
// of `rows` rows of the side written in bulk, dated evenly from 2016 to
// today, each for a random partner: most make an amount due (a third of them
// paid at once), the rest are money alone; every row with its running
// balance, each partner's balance column its last. lastDay is today.
BenchData MakeBenchLedger(const QString& kind, qint64 rows, int partners, bool verbose = false);
// The partner figures of a period as the lists read them before: the sums of
// every ledger row of the side up to the period's end, for comparison.
SqlText WholeLedgerSumsSql(const QString& kind, const QString& from, const QString& to);

// The same figures read the fastest way a bare program would: all time, the
// sums of the side's rows up to the end grouped by partner through the
// ledger's index that holds the amounts; a period, each partner's balance
// brought forward as the running balance of its latest row before the
// period beside the period's rows summed by partner.
SqlText FastestLedgerSumsSql(const QString& kind, const QString& from, const QString& to);
// Each partner's balance as of the end of the day `to`, for those whose
// balance is not zero: the running balance of its latest row up to then
// (on SQLite that row joined by its id, on the server read as a column).
SqlText FastestBalancesSql(const QString& kind, const QString& to);

// The fastest bare statement for what a partner page shows: for each
// partner of the side, in the order of its id, its code and `columns` (of
// the partner's table), the sums of its documents that the page shows
// beside the ledger's figures (`documents`: each a statement of the
// partner's code as `code` and its sum as `value`, a row a partner), then
// the ledger's figures as FastestLedgerSumsSql reads them; one statement.
SqlText FastestPartnerPageSql(const QString& kind, const QString& from, const QString& to, const QString& columns,
                              const QList<SqlText>& documents);

// A page's statements (read in turn) under its name, and the fastest bare
// statements for the same figures (by default the ledger's figures alone).
struct BenchList {
    const char* name;
    QList<SqlText> statements;
    QList<SqlText> fastest = {};
};
// The lists of what each partner of the side owes on a new book of
// MakeBenchLedger (`rows` rows, 2,000 partners) on the engine chosen: the
// pages' statements that `pages` gives for a period (an empty `from`: all
// time) and the ledger's figures alone, of this month (the pages' default)
// and of all time, and the financial reports' partner tab; each beside the
// same statements and beside the fastest bare statements for its ledger
// figures (FastestLedgerSumsSql, FastestBalancesSql) over a bare connection
// (SQLite, or libpq on the program's own server connection, so that both
// sides run in the same server process), the rounds alternated; then the whole
// ledger's sums as the lists read them before, over the bare connection.
void MeasureLedgerLists(const QString& kind, qint64 rows, int runs,
                        const std::function<QList<BenchList>(const QString& from, const QString& to)>& pages);

// The lists above on ledgers of each size, on SQLite and then on a server
// (benchserver.h) when one is to be had.
void MeasureLedgerListsOnBothEngines(const QString& kind, const QList<qint64>& ledgers, int runs,
                                     const std::function<QList<BenchList>(const QString& from, const QString& to)>& pages);

// The ledger sizes given from argv[first] on, by default 10,000, 100,000 and
// 1,000,000 rows.
QList<qint64> LedgerSizes(int argc, char** argv, int first);

// Number of rows of the movement journal.
qint64 JournalRows();

// The median of the timings (0 for none).
double Median(QList<double> v);
// The median of timings with their quartiles, the spread of a figure.
struct Spread {
    double median = 0, low = 0, high = 0;
};
Spread SpreadOf(QList<double> v);
// "median (low-high)" with `decimals` places.
QByteArray Shown(const Spread& s, int decimals = 3);
// The program's work and the raw program's alternated round by round (which
// of the two goes first alternates too), so that both meet the same machine
// load and the same warm caches: the times of each, and the ratio of each
// round (ours ÷ raw).
struct Alternated {
    Spread ours, raw, ratio;
};
// `beforeRound`, when given, is called with the round's number before each
// round (untimed), e.g. to pick what the round reads.
Alternated Alternate(const std::function<void()>& ours, const std::function<void()>& raw, int runs,
                     const std::function<void(int)>& beforeRound = {});
// Sets the page cache of the program's connection in KiB (the program sets
// 65536), for comparing cache sizes.
void SetProgramCacheKiB(int kib);
// The median of `runs` runs of `f`, in milliseconds.
double TimedMs(const std::function<void()>& f, int runs);

// A statement's values as the bare select binds them.
QList<QVariant> RawValues(const SqlText& s);
// The bare select of a statement of the program (RawBaseline::select), the
// median of `runs`, in milliseconds.
double RawSelectMs(RawBaseline& raw, const SqlText& s, int runs);
// A statement loaded whole through the program's query beside its bare select
// (the same text and values through the raw connection, prepared once), one
// of each first, then `runs` alternated rounds.
struct StatementFigure {
    double ms = 0, rawMs = 0;
    int rows = 0;
    qint64 rawRows = 0;
    Alternated rounds;
};
StatementFigure MeasureStatement(RawBaseline& raw, const SqlText& s, int runs);
// Statements read in turn into one query (Query::setSqlInTurn) beside the
// same statements run one after the other through the raw connection.
StatementFigure MeasureStatements(RawBaseline& raw, const QList<SqlText>& turns, int runs);
// "rows, ms (quartiles), bare rows, bare ms (quartiles), ×bare (quartiles)".
QByteArray ShownFigure(const StatementFigure& f);
// The page cache the list benchmarks give both connections, in KiB: the
// environment's KZM_BENCH_CACHE_KIB (e.g. 2000, SQLite's own default), or 0
// when unset (each keeps its own: the program's 65536 on both).
int BenchCacheKiB();
// Sets that cache on the program's connection and on `raw`, when one is given.
void UseBenchCache(RawBaseline& raw);
