/*
 * Saves one stock transfer as a document and moves its goods between two warehouses. The caller
 * passes only the header; the lines are read from kzm_dbsp under the document number, so they must
 * be stored there before the call. Header checks come first, then checks against the database
 * inside one transaction, and the writes start only after the last possible refusal.
 */
#include "inventory/kcdb_posting.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"
#include "inventory/stockbook.h"

#include <QRegularExpression>

Outcome<int> PostStockTransfer(const StockTransfer& t)
{
    using R = Outcome<int>;
    // Only the shape is matched, as the date is passed on as text: 2024-03-05 passes, 2024-3-5 is
    // refused.
    static const QRegularExpression dateForm(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!dateForm.match(t.date).hasMatch()) return R::Refused(QStringLiteral("无效的日期：") + t.date);
    if (t.docNo.trimmed().isEmpty()) return R::Refused(QStringLiteral("单据号为空"));
    if (t.fromWarehouse == t.toWarehouse) return R::Refused(QStringLiteral("调出仓库与调入仓库不能相同！"));

    Transaction tr;
    Query s(QStringLiteral("TransferState"));
    // One row answers four checks, read below as count(0) to count(3), and the document number is
    // bound twice. A reservation in kzm_djyl blocks the save only when another holder has it.
    s.setSql(QStringLiteral("select (select count(*) from kzm_ckxx where ck_sn=?), (select count(*) from kzm_ckxx where "
                            "ck_sn=?), (select count(*) from kzm_kcdbd where gl_djh=?), "
                            "(select count(*) from kzm_djyl where yl_djh=? and yl_zj<>?)"),
             {t.fromWarehouse, t.toWarehouse, t.docNo, t.docNo, ReservationHolder()});
    s.open();
    auto count = [&](int c) { return s.value(0, c).toLongLong(); };
    if (count(0) == 0) return R::Refused(QStringLiteral("调出仓库不存在，请重新选择调出仓库！"));
    if (count(1) == 0) return R::Refused(QStringLiteral("调入仓库不存在，请重新选择调入仓库！"));
    if (count(2) > 0) return R::Refused(QStringLiteral("单据号%1已经保存过了").arg(t.docNo));
    if (count(3) > 0) return R::Refused(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(t.docNo));

    // The lines with whether the sending warehouse holds their goods.
    Query l(QStringLiteral("TransferLines"));
    // The warehouse is bound first because its placeholder stands in the select list. The left
    // join keeps a line whose goods have no kzm_goods row, and the message then falls back to the
    // code.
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

    ConsumeCheckedDocNo(t.docNo);
    const PostingContext ctx = PostingContext::Current();
    ExecSql(QStringLiteral("insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {t.docNo, t.fromWarehouse, t.toWarehouse, t.date, t.handlerCode, SanitizeName(t.note.trimmed().left(64)),
             ctx.operatorName});
    TransferStock(t.date, t.fromWarehouse, t.toWarehouse, lines);
    LogPosting(ctx, QStringLiteral("增加库存调拨单") + t.docNo + QStringLiteral("，共") +
                        QString::number(lines.size()) + QStringLiteral("种商品"));
    tr.commit();
    // Counts lines, not pieces: two lines of 10 each give 2.
    return int(lines.size());
}
