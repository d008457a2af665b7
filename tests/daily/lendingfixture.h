#pragma once
// Books for the lending tests: the sales master data, screws in stock in the
// main warehouse, washers without a stock row, the day and month rows of the
// dates used; documents lent under a reserved number.
#include "../sales/salesfixture.h"
#include "core/ledger.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_hh_posting.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "daily/engine/khjhgl_xs_posting.h"
#include "sales/engine/documentkinds.h"

#include "daily/engine/namespace.h"

namespace lending_test {

using namespace daily;
using namespace sales_test;

inline void SeedLendingBooks()
{
    // As at start-up.
    daily::RegisterDocumentKinds();
    SeedMasterData();
    // Screws: 20 in stock at a warehouse cost of 5.5, average 5; washers none.
    StockRow(kScrew, "20", "5.5", "20", "5");
    ExecSql("update kzm_yhzh set yh_zje=100");
    BooksPlanted(); // the accounts' openings
    for (const QString& day : {QString("2024-03-10"), QString("2024-03-15"), QString("2024-04-02")}) {
        EnsureAnalysisDay(day);
        EnsureStockMonth(day.left(7));
    }
}

struct LentGoods {
    QString goods;
    QString qty;
};

// A lending document saved for the customer in the main warehouse: its number.
inline QString Lend(const QString& date, const QList<LentGoods>& lines, const QString& note = QStringLiteral(" 试用 "))
{
    const QString no = ReserveLendingNo(date);
    for (const LentGoods& l : lines)
        AddDocumentLine(PostingContext::Current(), no, {.goods = l.goods, .qty = Money::fromString(l.qty), .price = {}});
    Must(SaveLending(PostingContext::Current(), {no, kCustomer, kMainWarehouse, kHandler, date, note}));
    return no;
}

// The ids of the lent lines of a document, in order.
inline QList<qint64> LentIds(const QString& docNo)
{
    QList<qint64> ids;
    for (const QString& id : Rows("select id from kzm_jhgl where gl_djh=? and jh_flag='j' order by id", {docNo}))
        ids << id.toLongLong();
    return ids;
}

inline LentConversion Conversion(qint64 lentId, const QString& date, const QString& price, const QString& paid,
                                 int mode)
{
    LentConversion c;
    c.lentId = lentId;
    c.docNo = ReserveDocNo(SaleKind(), date);
    c.handlerCode = kHandler;
    c.date = date;
    c.price = Money::fromString(price);
    c.paid = Money::fromString(paid);
    c.settleMode = mode;
    c.accountCode = QStringLiteral("100001");
    c.note = QStringLiteral(" 留用 ");
    return c;
}

} // namespace lending_test
