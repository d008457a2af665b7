#pragma once
// The kinds of the sales documents: where their numbers and lines are kept.
#include "core/document.h"
#include "core/money.h"
#include "core/posting.h"
#include "core/settlement.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// "XS": sales and transfer sales (kzm_lsxsd), their lines while entered
// (kzm_lsxssp); waiting, counter and parked sales hold numbers of the prefix
// too (kzm_shdj, kzm_posxsd, kzm_lsxssptemp).
const DocumentKind& SaleKind();
// The condition a counter bill in kzm_posxsd (of the alias, when given) meets
// when it is held: noted "gd" and paid by no kind. A paid bill keeps its
// payment kind, so a clerk's note "gd" never makes it held.
QString HeldBillCondition(const QString& alias = QString());
// "XT": customer returns (kzm_xsthd) and their lines (kzm_xsthsp).
const DocumentKind& CustomerReturnKind();
// "KF": receipts from customers (kzm_khfk).
const DocumentKind& CustomerReceiptKind();
// Registers the kinds above (at start-up, before abandoned numbers are given
// up) and hands the administration the deletion of dated sales below.
void RegisterDocumentKinds();

// The header of a posted sale (kzm_lsxsd) as every way of selling writes it:
// a sale, a transfer sale, a till bill and a lent line sold. Columns a way of
// selling does not fill stay null; a_name is the context's operator.
struct SaleHeader {
    QString docNo;
    QString customerCode;
    QString warehouseCode;
    QString date;        // ls_xsrq: the day, or a till bill's day and time
    Money due;           // ls_yfje
    Money paid;          // ls_sfje
    Money discount;      // ls_yhje (a till bill: its round-off)
    QString handlerCode; // u_sn
    QString note;
    std::optional<QString> originalNo{}; // gl_djh2: the order, waiting sale or lending it comes from
    QString debtDate{};                  // ls_ckrq
    bool transfer = false;               // ls_dhbz 1: a transfer sale
    std::optional<Money> profit{};       // ls_lr (till bills)
    // What a till bill was paid with: pos_zffs and the amounts by kind.
    struct TillPayment {
        int kind = 0;
        Money cash, storedValue, bankCard, voucher;
    };
    std::optional<TillPayment> till{};
};
// The one writer of sale headers, inside the caller's posting.
void WriteSaleHeader(const PostingContext& ctx, const SaleHeader& h);

// One line of a sale (kzm_lsxssp) or of a customer return (kzm_xsthsp) as
// it is written: every line has the columns up to the operator; the columns
// after them are written only when set, and stay null otherwise. The
// columns of transfer and till lines are a sale's only.
struct LineRow {
    QString docNo{};        // gl_djh
    QString goods{};        // g_sn
    Money price{};          // ls_dj / th_dj
    Money qty{};            // ls_sl / th_sl
    Money amount{};         // ls_zje / th_zje
    Money rate{};           // ls_dzl / th_dzl
    Money discounted{};     // ls_zhje / th_zhje
    QString operatorName{}; // a_name
    std::optional<QString> batch{};    // t_ph: the order number
    std::optional<QString> serials{};  // g_xlh
    std::optional<Money> unitPrice{};  // ls_dhdj: a transfer line's price to the supplier, a till line's price after its rate
    std::optional<int> transfer{};     // ls_dhbz
    std::optional<QString> supplier{}; // ghs_sn
};
// A line at the full price: discount rate 1, the discounted amount the amount.
LineRow FullPriceLine(const QString& docNo, const QString& goods, Money price, Money qty, Money amount,
                      const QString& operatorName);
// Lines copied from the rows of another table (a parked, staged, waiting or
// held sale, a sale returned): each column an expression over the source
// rows, the optional ones written when not empty.
struct LineSource {
    QString goods, price, qty, amount, rate, discounted, operatorName;
    QString batch{}, serials{}, unitPrice{}, transfer{}, supplier{};
    QString from{};     // the rows and their order: "kzm_tempspxf where yl_djh=? order by id"
    SqlParams params{}; // the values of the placeholders in the expressions, then in `from`
};
// The staged lines (kzm_tempspxf) as a source: goods, price, quantity,
// amount, rate, operator; the discounted amount is the amount. The caller
// says which rows and what more they give.
LineSource StagedLines();
// The sale lines' own columns (kzm_lsxssp, the parked kzm_lsxssptemp) as a
// source: goods, price, quantity, amount, rate, discounted amount, operator
// and order number. The caller says which rows.
LineSource SaleLineColumns();
// The one writer of sale lines (the kind's line writer, the windows' lines,
// the till, lent goods sold, copies): adds the line under its number and
// gives its id; CopySaleLines adds the source's rows under the number and
// gives how many.
qint64 WriteSaleLineRow(const LineRow& l);
int CopySaleLines(const QString& docNo, const LineSource& s);

// What a change of a sale line sets (kzm_lsxssp); a column not given stays.
struct LineChange {
    std::optional<Money> price{};      // ls_dj
    std::optional<Money> qty{};        // ls_sl
    std::optional<Money> amount{};     // ls_zje
    std::optional<Money> rate{};       // ls_dzl
    std::optional<Money> discounted{}; // ls_zhje
    std::optional<Money> unitPrice{};  // ls_dhdj
    std::optional<QString> batch{};    // t_ph
    std::optional<QString> serials{};  // g_xlh
    std::optional<QString> supplier{}; // ghs_sn
};
// The one writer's changes and deletions of sale lines, by the sale's
// number: line `lineId` changed or deleted only when it is a line of
// `docNo`, or every line of `docNo` deleted. Each gives how many rows.
int ChangeSaleLineRow(const QString& docNo, qint64 lineId, const LineChange& c);
int DeleteSaleLineRow(const QString& docNo, qint64 lineId);
int DeleteSaleLineRows(const QString& docNo);

// The one writer's changes of posted sale headers (kzm_lsxsd): the sale
// handed back whole by a customer return (ls_th 1), the day the customer's
// debt falls due (ls_ckrq), and the deletion of a posted sale with its lines.
void MarkSaleReturned(const QString& docNo);
void SetSaleDebtDate(const QString& docNo, const QString& date);
void DeleteSaleDocument(const QString& docNo);
// The sales dated as asked (ls_xsrq) with their lines, as closing a year and
// clearing a span of days take them away.
void DeleteDatedSaleDocuments(const DatedRows& rows);
// What a receipt from the customer changes on a sale it settles (the hook of
// CustomerSettlementSide).
void ChangeSettledSale(const QString& docNo, const SettledDocumentChange& c);

// The header of a customer return (kzm_xsthd) as the returns window and the
// till write it: the amounts due back and refunded negative. A till return
// also keeps its member, its cash refund and the bill it takes back.
struct CustomerReturnHeader {
    QString docNo;
    QString customerCode;
    QString warehouseCode;
    QString date;        // th_xsrq
    Money due;           // th_yfje
    Money refunded;      // th_sfje
    QString handlerCode; // u_sn
    QString note;
    Money profit;        // th_lr
    struct TillRefund {
        QString memberCode; // hy_sn
        Money cash;         // pos_xj
        QString saleNo;     // pos_rjid: the till bill returned
    };
    std::optional<TillRefund> till{};
};
// The one writer of customer return headers, inside the caller's posting.
void WriteCustomerReturnHeader(const PostingContext& ctx, const CustomerReturnHeader& h);

// The one writer of customer return lines (kzm_xsthsp), as WriteSaleLineRow
// and CopySaleLines; a DbError for a sale's only column set.
qint64 WriteCustomerReturnLineRow(const LineRow& l);
int CopyCustomerReturnLines(const QString& docNo, const LineSource& s);
// Changes price, quantity, amount and order number of a line of the return;
// a line of another number is left alone. The price is what the customer is
// refunded per unit, so a discount rate the line brought from its sale is
// settled into it (th_dzl becomes 1); th_zhje stays.
void UpdateCustomerReturnLine(const QString& docNo, qint64 lineId, Money price, Money qty, const QString& orderNo);
void DeleteCustomerReturnLine(const QString& docNo, qint64 lineId);
// Deletes a posted customer return with its lines.
void DeleteCustomerReturnDocument(const QString& docNo);
// Deletes the customer returns dated as asked with their lines: year-end
// closing and clearing a span of days (handed over with the sales' deletion).
void DeleteDatedCustomerReturnDocuments(const DatedRows& rows);

} // namespace sales
