#pragma once
// The rules of the sales goods picker "增加商品(商品销售)" and of the sales line
// dialog "商品信息(商品销售)", without widgets: which goods may be sold, what
// a line starts with and what it asks before it is written, where each kind
// of line goes, and the picker's confirmation that moves the staged lines
// (kzm_tempspxf under the key of the window that opened the picker) onto a
// sale.
//
//     const SaleLineTarget t{SaleLineMode::Stage, goods, {}, 0, warehouse};
//     SaleLineProposal p = ProposeSaleLine(t);         // the dialog's first values
//     SaleLineReview r = ReviewSaleLine(t, p, typed);  // refusal, then questions in order
//     WriteSaleLine(t, typed);                         // after every question was answered Yes
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <QStringList>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// Whether goods with this stock may be taken into a sale: stock above 0, or
// selling without stock allowed (AllowSaleWithoutStock on) while the quantity
// setting QuantityDecimalsText is not "1". A negative stock counts as none.
// Refused with "库存为零不能销售！".
Outcome<> AdmitSaleGoods(Money stock);

// What a line dialog works on.
enum class SaleLineMode {
    Stage,         // a new staged line of the picker (kzm_tempspxf)
    ModifyStaged,  // the staged line `lineId` of the key
    ModifyLive,    // line `lineId` of the sale `docNo` being entered (kzm_lsxssp)
    ModifyPending, // line `lineId` of the waiting sale `docNo` (kzm_shsp)
    AddLive,       // a new line of the sale `docNo` being entered, at `price` (a quoted price)
    Quotation,     // a new line under the number kept for the next sales window, at `price`
};

struct SaleLineTarget {
    SaleLineMode mode = SaleLineMode::Stage;
    QString goodsCode;
    QString docNo;
    qint64 lineId = 0;
    QString warehouseCode;      // the sales window's warehouse (not read for ModifyPending, Quotation)
    std::optional<Money> price; // AddLive, Quotation
    QString key{};              // Stage, ModifyStaged: the key the picker's lines are staged under
};

// The values a line dialog takes.
struct SaleLineFigures {
    Money price;             // before the discount
    Money rate = Money(1);   // 1 no discount, 0.8 eighty per cent
    Money quantity = Money(1);
    QString orderNo;         // t_ph
};

// The line's amount: price × rate × quantity, the exact product rounded once
// to four places (halves to even); the discounted price likewise.
Money SaleLineTotal(const SaleLineFigures& f);
Money SaleDiscountedPrice(const SaleLineFigures& f);

// What the dialog starts with: the figures of the line (or of a new line),
// the line's warehouse (the waiting sale's own for ModifyPending, the default
// warehouse for Quotation, else the target's) and the stock shown there
// (StockQtyText: the warehouse's quantity, else the goods' total).
struct SaleLineProposal {
    SaleLineFigures figures;
    QString warehouseCode;
    QString stockText;
};
// A new line starts at the goods' sale price g_sj (the newest sales price of
// the goods when UseLastSalesPrice is "1" and one exists, for Stage only), the
// quoted price for AddLive and Quotation; rate 1, quantity 1, no order number.
SaleLineProposal ProposeSaleLine(const SaleLineTarget& t);

// The checks of "确定" in order: a refusal ("打折率错误，重新输入！",
// "数量不能为0或负数，重新输入！") or the questions to ask one after the other,
// each "No" keeping the dialog open: the discounted price not above the
// goods' purchase price g_jj, not above the cost in the line's warehouse
// (kc_cbj, g_jj without a stock row), and a quantity above the stock shown.
struct SaleLineReview {
    QString refusal;       // empty: no refusal
    QStringList questions; // in the order asked
};
SaleLineReview ReviewSaleLine(const SaleLineTarget& t, const SaleLineProposal& p, const SaleLineFigures& f);

// Writes the line where the mode says, the order number normalised (trimmed,
// SanitizeName). The amount and the discounted amount are SaleLineTotal. A
// change of a waiting sale's line recomputes its due (sh_yfje, without the
// discount goods) in the same transaction and leaves its paid amount.
// Refused, nothing written, when the line is no longer there (deleted, or
// the waiting sale audited or deleted meanwhile). Gives the line's id.
Outcome<qint64> WriteSaleLine(const PostingContext& ctx, const SaleLineTarget& t, const SaleLineFigures& f);

// The number under which the quotation window puts its lines: the next "XS"
// number of today, reserved for the sales window that opens next; the same
// number until that window takes it (TakeQuotationSaleNo: the number, empty
// when there is none; afterwards there is none).
QString QuotationSaleNo();
QString TakeQuotationSaleNo();

// Where the picker's confirmation puts the staged lines.
enum class StagedSaleTarget {
    Sale,    // lines under the number of the sale being entered (kzm_lsxssp)
    Pending, // lines of the waiting sale (kzm_shsp), its due recomputed
};
// Appends the lines staged under the key (never another window's) to the
// sale, in the order they were staged, with price, rate, quantity, amount
// (also as the discounted amount) and order number, and empties the key's
// staging; one transaction: on a failure the sale and the staging stay as
// they were and the DbError is thrown. A waiting sale that is no longer
// waiting is refused, nothing written. Gives the number of lines moved.
Outcome<int> ConfirmStagedSaleLines(const QString& key, StagedSaleTarget target, const QString& docNo);

} // namespace sales
