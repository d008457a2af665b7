/*
 * Replaces the scrapped total of a product line and carries the difference into stock. The line is
 * read together with its order and goods, the new total is checked and stored, and a difference
 * other than zero then goes to the month row and after it to the stock.
 */
#include "production/engine/cpjg_bf_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include "production/engine/namespace.h"

namespace production {

Outcome<Money> SetProductScrap(const PostingContext& ctx, qint64 productLineId, Money scrapped)
{
    return RunInTransaction([&]() -> Outcome<Money> {
        Query q(QStringLiteral("ScrapLine"));
        // The inner join on the header makes a line still being entered count as not found, so it
        // is refused.
        q.setSql(QStringLiteral("select l.g_sn, l.jg_sl, l.jg_bfsl, h.ck_sn, g.g_jj from kzm_scjgdlb l "
                                "join kzm_scjgd h on h.gl_djh=l.gl_djh left join kzm_goods g on g.g_sn=l.g_sn "
                                "where l.id=? order by h.id, g.id limit 1"),
                 {productLineId});
        q.open();
        if (q.isEmpty()) return Outcome<Money>::Refused(QStringLiteral("该产品不在已保存的加工单中，不能报废！"));
        if (scrapped <= Money()) return Outcome<Money>::Refused(QStringLiteral("报废数量必须大于0！"));
        if (scrapped > q.money(QStringLiteral("jg_sl")))
            return Outcome<Money>::Refused(QStringLiteral("报废数量不能大于加工数量！"));
        const QString goods = q.str(QStringLiteral("g_sn"));
        const QString warehouse = q.str(QStringLiteral("ck_sn"));
        const Money price = q.money(QStringLiteral("g_jj"));
        // With 5 scrapped before, a new total of 8 gives -3 and three more leave the stock; a new
        // total of 2 gives 3, which come back.
        const Money d = q.money(QStringLiteral("jg_bfsl")) - scrapped;

        ExecSql(QStringLiteral("update kzm_scjgdlb set jg_bfsl=? where id=?"), {scrapped, productLineId});
        if (d.isZero()) return d;
        // The month row of today, in stock and processed figures alike.
        AddStockFigures(ctx, StockKind::Produced, ctx.time.left(10), warehouse, {d, d * price, Money()});
        // The month row takes the signed difference, but the stock move takes a positive quantity
        // and gets its direction from the kind. Plain StockIn and StockOut are used because a
        // Produced move would also replace the cost prices.
        const Money moved = d < Money() ? -d : d;
        MoveStock(d < Money() ? StockKind::StockOut : StockKind::StockIn, warehouse,
                  {{goods, moved, price, moved * price}});
        return d;
    });
}

} // namespace production
