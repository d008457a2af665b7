#pragma once
// Business analysis: the overview of a period (documents of every family,
// payments made and received, the sales' cost, profit and margin from the
// movement journal, and the current stock value), optionally for one
// warehouse, with the texts its figures are shown and printed in; the daily
// figures as the postings left them and the monthly stock summary over all
// warehouses, each with its gross margin. Every value is bound.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/period.h"

#include <QList>
#include <QPair>
#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

struct AnalysisFilter {
    Period period;         // the whole end day
    QString warehouseCode; // empty: every warehouse
};

Period AnalysisPeriod(const QDate& from, const QDate& to);

// The overview's figures. Document figures follow the warehouse (transfers
// by their sending warehouse); the payment rows never do. Line sums are net
// of nothing: returns are read from their own tables.
struct BusinessOverview {
    qint64 purchases = 0, purchaseReturns = 0, sales = 0, salesReturns = 0, transfers = 0, losses = 0, overflows = 0;
    qint64 supplierPaymentRows = 0, customerReceiptRows = 0; // every row of the period, debts included
    Money purchasedQty, purchasedAmount, returnedQty, returnedAmount;       // jhsp, thsp
    Money soldQty, soldAmount, takenBackQty, takenBackAmount;               // lsxssp, xsthsp
    Money transferredQty;                                                   // dbsp
    Money lossQty, lossAmount, overflowQty, overflowAmount;                 // bssp, bysp
    Money stockQty, stockValue;                                             // now, not of the period
    Money supplierDue, supplierPaidOnDocuments, paymentsMade;   // j_yfje + th_yfje; j_sfje + th_sfje; gf_fkje > 0
    Money customerDue, customerPaidOnDocuments, receiptsTaken;  // ls_yfje + th_yfje; ls_sfje + th_sfje; kf_fkje > 0
    Money journalAmount, journalProfit;                         // Σ gl_zje, Σ gl_lr of the "xs"/"xt" rows
};

// The statement of every figure: rows k, n (a count), a and b (sums).
SqlText BusinessOverviewSql(const AnalysisFilter& f);
// Reads every figure in one statement.
BusinessOverview ReadBusinessOverview(const AnalysisFilter& f);

// The stock value alone: per goods item in use (not forbidden, not the
// discount item) the quantity q and value v over its stock rows (of the
// warehouse when given); the unit cost is round(v ÷ q + 0.0005, 2) while q > 0,
// else the goods' default purchase price; columns kczl (Σ q) and kczj
// (Σ unit cost × q).
SqlText StockValueSql(const QString& warehouseCode);

// The text forms of the overview.
QString WholeText(Money m);  // rounded to units, halves to even: 2.5 → "2", 3.5 → "4"
QString PlainText(Money m);  // general form: "1234.5", "0", "-3"
// profit × 100 ÷ amount rounded to cents (halves to even, exactly); 0 when
// the amount is 0.
Money MarginPercent(Money profit, Money amount);

// Every label of the overview with its text, by the label's name (also the
// name of the report variable that prints it; "drzl" is shown, not printed).
// Amounts are in the program's one written form of amounts (FormatAmount),
// followed by " 元" where the caption does not name the unit.
QList<QPair<QString, QString>> OverviewTexts(const BusinessOverview& o);

// 按日分析: every column of the daily figures with lrl, the margin of the day,
// newest day first; firm-wide.
SqlText DailyAnalysisSql(const Period& p);
// "2024-03" from the year and month spins.
QString MonthText(int year, int month);
// 按月分析: the month summary summed over the warehouses per month between the
// two month texts: js_rq, sl, zje, xssl, xsje, cgsl, cgje, xslr, xscb, lrl;
// newest month first.
SqlText MonthlyAnalysisSql(const QString& fromMonth, const QString& toMonth);

} // namespace statistics
