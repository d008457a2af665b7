/*
 * Books goods coming back from a loan. PostLentReturn gives RunPosting two steps: the first checks
 * the request through CheckLentLine, which loads the line with ReadLentLine, and settles the
 * number; the second writes the return row, lowers the lent line and moves the stock. The steps
 * share the lent line and the number through local variables of PostLentReturn.
 */
#include "daily/engine/khjhgl_hh_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "daily/engine/documentkinds.h"

#include <QDate>
#include <optional>

#include "daily/engine/namespace.h"

namespace daily {

std::optional<LentLine> ReadLentLine(qint64 id)
{
    // The flag alone is not enough: a line still being entered also has jh_flag 'j', but its
    // customer and warehouse are empty until the document is saved.
    Query q(QStringLiteral("LentLine"));
    q.setSql(QStringLiteral("select id, gl_djh, kh_sn, ck_sn, g_sn, jh_sl from kzm_jhgl where id=? and jh_flag='j' "
                            "and coalesce(kh_sn, '')<>'' and coalesce(ck_sn, '')<>''"),
             {id});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return LentLine{q.value(0, 0).toLongLong(), q.text(0, 1),  q.text(0, 2),
                    q.text(0, 3),               q.text(0, 4), Money::fromVariant(q.value(0, 5))};
}

Outcome<LentLine> CheckLentLine(qint64 lentId, const QString& handlerCode, const QString& date)
{
    const std::optional<LentLine> line = ReadLentLine(lentId);
    if (!line) return Outcome<LentLine>::Refused(QStringLiteral("没有找到借货记录！"));
    if (handlerCode.trimmed().isEmpty()) return Outcome<LentLine>::Refused(QStringLiteral("请选择经办人！"));
    if (!RowExists(QStringLiteral("select 1 from kzm_user where u_sn=?"), {handlerCode}))
        return Outcome<LentLine>::Refused(QStringLiteral("经办人不存在，请重新选择经办人！"));
    // Both tests have to pass: "2024-02-30" has ten characters but is no calendar day, so it is
    // refused.
    if (date.size() != 10 || !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return Outcome<LentLine>::Refused(QStringLiteral("无效的日期：") + date);
    return *line;
}

Outcome<QString> PostLentReturn(const PostingContext& ctx, const LentReturn& r)
{
    // The lent line and the number are read under the books' lock.
    std::optional<LentLine> line;
    QString no;
    // Sets line and no only after every check has passed; the writing step dereferences line and
    // relies on that.
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        const Outcome<LentLine> l = CheckLentLine(r.lentId, r.handlerCode, r.date);
        if (!l) return Outcome<DocumentToCheck>::Refused(l.refusal());
        if (r.qty <= Money()) return Outcome<DocumentToCheck>::Refused(QStringLiteral("数量不能为0，重新输入！"));
        // Equality is allowed: returning everything leaves the lent line in place with quantity 0.
        if (r.qty > l->outstanding)
            return Outcome<DocumentToCheck>::Refused(QStringLiteral("还货数量不能大于借货数量！"));
        line = *l;
        no = r.docNo.isEmpty() ? NextDocNo(LentReturnKind(), r.date) : r.docNo;
        DocumentToCheck d;
        d.docNo = no;
        d.date = r.date;
        // The warehouse is taken from the lent line, where ReadLentLine already requires one, so
        // the request does not name it.
        d.warehouseNeeded = false;
        return d;
    };
    return RunPosting<QString>(LentReturnKind(), read, [&](const DocumentParties&) -> Outcome<QString> {
        // The return row carries the negated quantity. For 4 returned out of 10 lent, it gets -4,
        // the lent line drops to 6 and the warehouse is passed 4.
        ExecSql(QStringLiteral("insert into kzm_jhgl (kh_sn, ck_sn, u_sn, gl_djh, g_sn, jh_sl, jh_rq, jh_note, jh_flag, a_name) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, 'h', ?)"),
                {line->customer, line->warehouse, r.handlerCode, no, line->goods, Money() - r.qty, r.date,
                 SanitizeName(r.note.trimmed()).left(100), ctx.operatorName});
        ExecSql(QStringLiteral("update kzm_jhgl set jh_sl=jh_sl-? where id=?"), {r.qty, line->id});
        MoveStock(StockKind::LentBack, line->warehouse, {{line->goods, r.qty, Money(), Money()}});
        LogPosting(ctx, QStringLiteral("增加还货单") + no + QStringLiteral("，共1种商品"));
        return no;
    });
}

} // namespace daily
