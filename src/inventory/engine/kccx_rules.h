#pragma once
// The statements behind the stock query windows: current stock per warehouse
// or over all warehouses, the stock search, the quantity-only top-bar query,
// the period summary of every document family per goods item, the goods
// browser, the batch list, the movement history of one goods item and the
// stock per warehouse below it; and the cost price correction.
//
// Every value typed or picked by the user is bound; the statements are fixed
// texts of this file.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

// The discount goods of the seed data; no stock list shows it.

// What the current stock tab (and the top-bar query) asks for.
struct StockFilter {
    QString warehouse;      // ck_sn; empty: all warehouses
    QString classCode;      // gc_sn prefix; empty: every goods item that has a class
    QString keyword;        // contained in g_sn, g_jm, g_name (and gg_name on the stock tab)
    bool hideZero = false;  // "不显示库存为零的商品"
    bool showForbidden = false; // "显示禁用商品"
};

// Tab 1: every goods column plus kcsl, xssl, cbjj, kczje, xszje, ordered by
// g_sn. One warehouse: its row's quantity, sold quantity and cost. All
// warehouses: sums, and cbjj = round(Σ kc_sl × kc_cbj / Σ kc_sl + 0.0005, 2)
// when the summed quantity is above 0, else the preset purchase price g_jj.
SqlText StockQuerySql(const StockFilter& f);
// The top-bar query: every goods column plus kcsl only; the keyword is sought
// in g_sn, g_jm and g_name.
SqlText StockQtySql(const StockFilter& f);

// The search dialog's stock condition operators (the first is "no condition").
QStringList StockConditionOperators();
struct StockSearch {
    QString warehouse;  // empty: all warehouses
    QString supplier;   // ghs_sn prefix of the goods' last supplier; empty: goods that have one
    QString op;         // one of StockConditionOperators(); empty: no condition
    qint64 number = 0;
};
// The search: as the stock tab over all warehouses, except cbjj = 0 when the
// summed quantity is 0 (negative sums are averaged). Refused for an operator
// outside the list.
Outcome<SqlText> StockSearchSql(const StockSearch& s);

// Tab 2: per goods item (not forbidden, not the discount goods, keyword over
// g_sn, g_name, g_jm, gg_name) the period's sums of every document family,
// dates "yyyy-MM-dd", both ends included.
SqlText PeriodSummarySql(const QString& from, const QString& to, const QString& keyword);

// Tab 3: goods with their class name, forbidden goods only when asked.
SqlText GoodsBrowserSql(bool withForbidden);

// The batch rows of one goods item, newest first.
SqlText BatchListSql(const QString& goods);

// The movement history of one goods item over a period: one row per moving
// document line (rq, djh, dnote, ghskh, rksl, cksl, dj, zje, ck_sn, ck_name,
// u_name, a_name, g_sn, xh), every line listed (UNION ALL), ordered by xh
// then date then number; with a warehouse, only its rows.
SqlText MovementHistorySql(const QString& goods, const QString& from, const QString& to, const QString& warehouse);
// The goods item's stock per warehouse, by warehouse code.
SqlText WarehouseStockSql(const QString& goods);

// The history's kind filters: menu text and document number prefix.
struct HistoryKind {
    const char* text;
    const char* prefix;
};
const QList<HistoryKind>& HistoryKinds();

// The cost price correction of one goods item in one warehouse: kc_cbj of
// that row only. Refused without a warehouse, and for a price that is not a
// number ≥ 0. Gives the number of rows changed (0 when the warehouse does not
// hold the goods).
Outcome<int> CorrectWarehouseCost(const QString& warehouse, const QString& goods, const QString& priceText);

// What "查看单据" previews for a history row: the template under "report",
// the document's lines (with the goods fields) and one header row whose
// columns are report variables (names as the templates read them; amounts
// whose capitals are printed come as yfje/sfje and become yf/sf). Nothing for
// a number whose prefix has no form. A customer receipt ("KF") and a
// supplier payment ("GF") have no lines (an empty statement) and print their
// amount in the voucher's digit cells.
struct DocumentView {
    QString templateName;
    SqlText lines;
    SqlText header;
    bool voucher = false; // bTitle the company's short name + voucherTitle, the digit cells of sfje
    QString voucherTitle = {}; // "收款单" / "付款单"
};
// A return's amounts, stored negative, print as what is refunded, positive
// (the customer's and the supplier's alike: the forms caption them 应退/实退).
std::optional<DocumentView> HistoryDocumentView(const QString& docNo);
// The report variables of the view: the company set; ckName, jhDate and
// uName of the history row; gldjh the number; the header row's columns (yf
// and sf the amounts in capitals), which take the place of the row's values
// where they name the same variable.
QHash<QString, QString> HistoryReportVariables(const DocumentView& view, const QString& docNo, const QString& warehouse,
                                               const QString& date, const QString& handler);

} // namespace inventory
