/*
 * Carries a lending document from its reserved number through line entry to saving. Lines are
 * either written to kzm_jhgl under the number or staged in kzm_tempspxf under a key and moved over
 * later. Until SaveLending fills in the customer, kUnsavedLine matches them and they can be
 * changed or deleted; afterwards the same condition shuts those functions out. Stock moves only in
 * SaveLending.
 */
#include "daily/engine/khjhgl_jh_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "daily/engine/documentkinds.h"

#include <QDate>

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// Lines of a document not saved yet carry no customer.
const char* const kUnsavedLine = "gl_djh=? and jh_flag='j' and coalesce(kh_sn, '')=''";

} // namespace

QString ReserveLendingNo(const QString& date)
{
    return ReserveDocNo(LendingKind(), date);
}

QString ChangeLendingDate(const QString& docNo, const QString& date)
{
    return RenumberDocument(LendingKind(), docNo, date);
}

void GiveUpLendingNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

int LendingLineCount(const QString& docNo)
{
    // Saved lines no longer match the condition, so the count falls to 0 once the document is
    // saved.
    return int(QueryInt(QStringLiteral("select count(*) from kzm_jhgl where ") + QLatin1String(kUnsavedLine), {docNo}));
}

qint64 StageLendingLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money qty)
{
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, 0, ?, 0, 1, ?, ?)"),
            {goodsSn, qty, ctx.operatorName, key});
    // Has to follow the insert directly, as another insert on the connection would replace the
    // value. UpdateStagedLendingLine takes this id together with the same key.
    return LastInsertId();
}

void UpdateStagedLendingLine(const QString& key, qint64 id, Money qty)
{
    // The key is tested along with the id, so an id staged under another key changes nothing.
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=? where id=? and yl_djh=?"), {qty, id, key});
}

int MoveStagedToLending(const QString& key, const QString& docNo)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Count, copy and delete form one transaction, so a failure cannot leave the lines in both
    // tables or in neither. The copy runs in id order to keep the order of entry. A key with
    // nothing staged gives 0 and adds no line.
    return RunInTransaction([&] {
        const int n = int(QueryInt(QStringLiteral("select count(*) from kzm_tempspxf where yl_djh=?"), {key}));
        // The day written here is provisional: SaveLending overwrites jh_rq with the document's
        // date.
        ExecSql(QStringLiteral("insert into kzm_jhgl (gl_djh, g_sn, jh_sl, jh_rq, jh_flag, a_name) "
                               "select ?, g_sn, ts_sl, ?, 'j', a_name from kzm_tempspxf where yl_djh=? order by id"),
                {docNo, today, key});
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

void UpdateLendingLine(const QString& docNo, qint64 lineId, Money qty)
{
    // kUnsavedLine brings its own placeholder, so docNo is bound last. A line that is saved or
    // belongs to another number is left unchanged without any message.
    ExecSql(QStringLiteral("update kzm_jhgl set jh_sl=? where id=? and ") + QLatin1String(kUnsavedLine),
            {qty, lineId, docNo});
}

void DeleteLendingLine(const QString& docNo, qint64 lineId)
{
    ExecSql(QStringLiteral("delete from kzm_jhgl where id=? and ") + QLatin1String(kUnsavedLine), {lineId, docNo});
}

Outcome<> CheckLendingQty(Money qty)
{
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0或负数，重新输入！"));
    return Outcome<>::Ok();
}

Outcome<int> SaveLending(const PostingContext& ctx, const Lending& l)
{
    DocumentToCheck d;
    d.docNo = l.docNo;
    d.date = l.date;
    d.partner = &CustomerTable();
    d.partnerCode = l.customerCode;
    d.warehouseCode = l.warehouseCode;
    d.handlerCode = l.handlerCode;
    d.handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！");
    // This count is what checkFirst reads as p.extra.value(0); the index follows the position in
    // this list.
    d.extraCounts = {{QStringLiteral("select count(*) from kzm_jhgl where ") + QLatin1String(kUnsavedLine), {l.docNo}}};
    // Missing lines are reported before a blank handler, and that before a blank warehouse. A
    // blank handler thus gets the request to choose one, not the handlerMissing text.
    d.checkFirst = [&](const DocumentParties& p) -> Outcome<> {
        if (!p.extra.value(0)) return Outcome<>::Refused(QStringLiteral("还没有添加商品信息，不能保存！"));
        if (l.handlerCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
        if (l.warehouseCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
        return Outcome<>::Ok();
    };
    // Parties, number and lines are read and checked inside the posting's
    // transaction, under the books' lock.
    return RunPosting<int>(LendingKind(), d, [&](const DocumentParties&) -> Outcome<int> {
        const QString note = SanitizeName(l.note.trimmed()).left(100);
        // Writes the document's common data to each of its lines. Setting kh_sn is what marks them
        // saved, so from here on kUnsavedLine finds nothing under this number.
        ExecSql(QStringLiteral("update kzm_jhgl set kh_sn=?, ck_sn=?, u_sn=?, jh_note=?, jh_rq=? where ") +
                    QLatin1String(kUnsavedLine),
                {l.customerCode, l.warehouseCode, l.handlerCode, note, l.date, l.docNo});
        // Selects by number and flag only, because the update above has just made the unsaved
        // condition false. Reading the rows back makes the stock move by the quantities actually
        // booked.
        Query q(QStringLiteral("LendingLines"));
        q.setSql(QStringLiteral("select g_sn, jh_sl from kzm_jhgl where gl_djh=? and jh_flag='j' order by id"), {l.docNo});
        q.open();
        QList<StockLine> lines;
        for (int i = 0; i < q.recordCount(); ++i) {
            const Money qty = Money::fromVariant(q.value(i, 1));
            lines.append({q.text(i, 0), qty, Money(), Money()});
        }
        MoveStock(StockKind::LentOut, l.warehouseCode, lines);
        LogPosting(ctx, QStringLiteral("增加借货单") + l.docNo + QStringLiteral("，共") + QString::number(lines.size()) +
                            QStringLiteral("种商品"));
        // Counts lines, so goods entered on two lines count twice.
        return int(lines.size());
    });
}

} // namespace daily
