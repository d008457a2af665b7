/*
 * Posts one entered stock transfer, from the checks to the log. RunPosting takes the document data
 * to check and calls back with the parties; the callback reads the lines back from kzm_dbsp and
 * turns them into StockLine entries. Those same entries feed both the stock check and the stock
 * movement, so what is checked is what is moved. The refusals in the callback all come before its
 * first write.
 */
#include "inventory/engine/kcdb_posting.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/stockbook.h"
#include "inventory/engine/documentkinds.h"

#include "inventory/engine/namespace.h"

namespace inventory {

Outcome<int> PostStockTransfer(const PostingContext& ctx, const StockTransfer& t)
{
    using R = Outcome<int>;
    if (t.fromWarehouse == t.toWarehouse) return R::Refused(QStringLiteral("调出仓库与调入仓库不能相同！"));

    DocumentToCheck doc;
    doc.docNo = t.docNo;
    doc.date = t.date;
    doc.warehouseCode = t.fromWarehouse;
    doc.handlerCode = t.handlerCode;
    doc.extraCounts = {{QStringLiteral("select count(*) from kzm_ckxx where ck_sn=?"), {t.toWarehouse}}};
    return RunPosting<int>(TransferKind(), doc, [&](const DocumentParties& parties) -> R {
    if (!parties.extra.value(0)) return R::Refused(QStringLiteral("调入仓库不存在，请重新选择调入仓库！"));

    // The lines with whether the sending warehouse holds their goods.
    Query l(QStringLiteral("TransferLines"));
    // The left join keeps a line whose goods record is gone; its name is then null and the refusal
    // below names the goods code instead. Column 3 counts the stock rows of the goods in the
    // sending warehouse, and 0 stops the transfer.
    l.setSql(QStringLiteral("select l.g_sn, l.db_sl, g.g_name, (select count(*) from kzm_kcsp k where k.g_sn=l.g_sn "
                            "and k.ck_sn=?) from kzm_dbsp l left join kzm_goods g on g.g_sn=l.g_sn "
                            "where l.gl_djh=? order by l.id"),
             {t.fromWarehouse, t.docNo});
    l.open();
    if (l.isEmpty()) return R::Refused(QStringLiteral("没有调拨商品，不能保存！"));
    QList<StockLine> lines;
    for (int i = 0; i < l.recordCount(); ++i) {
        if (l.value(i, 3).toLongLong() == 0) {
            const QString name = l.text(i, 2).isEmpty() ? l.text(i, 0) : l.text(i, 2);
            return R::Refused(QStringLiteral("调出仓库中没有商品“%1”的库存，不能调拨！").arg(name));
        }
        lines.append({l.text(i, 0), Money::fromVariant(l.value(i, 1)), Money(), Money()});
    }
    if (const Outcome<> ok = CheckStockOut(StockKind::StockOut, t.fromWarehouse, lines); !ok)
        return R::Refused(ok.refusal());

    // The 64 character cut applies to the note alone; notePrefix goes in front uncut, so the
    // stored text can be longer than 64.
    ExecSql(QStringLiteral("insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {t.docNo, t.fromWarehouse, t.toWarehouse, t.date, t.handlerCode,
             t.notePrefix + SanitizeName(t.note.trimmed().left(64)),
             ctx.operatorName});
    TransferStock(t.date, t.fromWarehouse, t.toWarehouse, lines);
    LogPosting(ctx, QStringLiteral("增加库存调拨单") + t.docNo + QStringLiteral("，共") +
                        QString::number(lines.size()) + QStringLiteral("种商品"));
    return int(lines.size());
    });
}

} // namespace inventory
