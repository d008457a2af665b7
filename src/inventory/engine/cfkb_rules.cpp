/*
 * Builds and runs the SQL behind a split or bundle before it is posted, and the SQL that lists
 * posted ones. Lines are first staged under a key in kzm_tempspxf, then copied under the
 * document's number into the line table of the kind, where they can be edited or deleted.
 * CheckPreview judges the head, and FillPreview then works out the expected stock into
 * kzm_cfsptmp. Nothing here moves stock: PostSplit and PostBundle later read the same line table
 * by the same number. Table and column names come from InfoOf, while values are bound as
 * parameters.
 */
#include "inventory/engine/cfkb_rules.h"
#include "core/lookups.h"
#include "inventory/engine/documentkinds.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/search.h"

#include <QDate>

#include "inventory/engine/namespace.h"

namespace inventory {

// Both records are built once and live until the program ends, so callers may keep the reference.
// The table names, column prefix and date column also stand in TextOf of cfkb_posting.cpp; a
// change to one has to be made in both.
const CfkbKindInfo& InfoOf(CfkbKind kind)
{
    static const CfkbKindInfo split{QStringLiteral("kzm_cfd"), QStringLiteral("kzm_cfsp"), QStringLiteral("cf"),
                                    QStringLiteral("cf_cfrq"), QStringLiteral("CF")};
    static const CfkbKindInfo bundle{QStringLiteral("kzm_kbd"), QStringLiteral("kzm_kbsp"), QStringLiteral("kb"),
                                     QStringLiteral("kb_kbrq"), QStringLiteral("KB")};
    return kind == CfkbKind::Bundle ? bundle : split;
}

QString ReserveSplitBundleNo(CfkbKind kind, const QString& date)
{
    return ReserveDocNo(DocumentKindOf(kind), date);
}

QString RenumberSplitBundle(CfkbKind kind, const QString& docNo, const QString& date)
{
    return RenumberDocument(DocumentKindOf(kind), docNo, date);
}

void GiveUpSplitBundleNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

int SplitBundleLineCount(CfkbKind kind, const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(InfoOf(kind).lines), {docNo}));
}

void DeleteSplitBundleLine(CfkbKind kind, const QString& docNo, qint64 lineId)
{
    // The number is matched as well as the id, so an id that belongs to another document deletes
    // nothing.
    ExecSql(QStringLiteral("delete from %1 where id=? and gl_djh=?").arg(InfoOf(kind).lines), {lineId, docNo});
}

void ChangeSplitBundleLine(CfkbKind kind, const QString& docNo, qint64 lineId, Money cost, Money qty,
                           const QString& warehouseCode)
{
    const CfkbKindInfo& k = InfoOf(kind);
    // The amount is stored, not derived on reading: the posting sums the _zje column as it stands,
    // so it must change together with price and quantity. Quantity 3 at cost 2.50 stores 7.50.
    ExecSql(QStringLiteral("update %1 set %2_dj=?, %2_sl=?, %2_zje=?, ck_sn=? where id=? and gl_djh=?").arg(k.lines, k.col),
            {cost, qty, qty * cost, warehouseCode, lineId, docNo});
}

SqlText SplitBundleLinesSql(CfkbKind kind, const QString& docNo)
{
    const CfkbKindInfo& k = InfoOf(kind);
    // Left joins keep a line in the list, with empty names, when its goods or warehouse record no
    // longer exists.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.ck_sn, l.a_name, l.g_xlh, l.%1_dj, l.%1_sl, l.%1_zje, "
                           "g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name from %2 l "
                           "left join kzm_goods g on g.g_sn=l.g_sn left join kzm_ckxx c on c.ck_sn=l.ck_sn "
                           "where l.gl_djh=? order by l.id")
                .arg(k.col, k.lines),
            {docNo}};
}

SqlText HeadGoodsSql(CfkbKind kind, const QString& warehouseCode, const QString& docNo)
{
    const CfkbKindInfo& k = InfoOf(kind);
    // Holds two placeholders, the discount goods and then the document number, so both parameter
    // lists below must end with these two in that order. A null g_jy counts as not forbidden.
    const QString notListed = QStringLiteral("coalesce(g.g_jy, 0)=0 and g.g_sn<>? "
                                             "and not exists (select 1 from %1 l where l.gl_djh=? and l.g_sn=g.g_sn)")
                                  .arg(k.lines);
    // The min(id) subquery keeps goods with several stock rows in the warehouse from appearing
    // more than once, and picks the same row as StockRowOf. The warehouse is bound twice, for the
    // join and for the subquery. A bundle ignores the warehouse and returns no kc_cbj column.
    if (kind == CfkbKind::Split)
        // The warehouse's first stock row of each goods item.
        return {QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.g_jj, s.kc_sl as kc, g.dw_name, g.gg_name, s.kc_cbj, "
                               "g.color_name from kzm_goods g join kzm_kcsp s on s.g_sn=g.g_sn and s.ck_sn=? "
                               "and s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=g.g_sn and s2.ck_sn=?) "
                               "where ") +
                    notListed + QStringLiteral(" order by g.g_sn"),
                {warehouseCode, warehouseCode, kDiscountGoodsSn, docNo}};
    return {QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.g_jj, g.g_kc as kc, g.dw_name, g.gg_name, g.color_name "
                           "from kzm_goods g where ") +
                notListed + QStringLiteral(" order by g.g_sn"),
            {kDiscountGoodsSn, docNo}};
}

std::optional<HeadStock> StockRowOf(const QString& goodsCode, const QString& warehouseCode)
{
    Query q(QStringLiteral("HeadStock"));
    q.setSql(QStringLiteral("select g.g_name, g.dw_name, g.gg_name, g.color_name, s.kc_sl, s.kc_cbj from kzm_kcsp s "
                            "left join kzm_goods g on g.g_sn=s.g_sn where s.g_sn=? and s.ck_sn=? order by s.id limit 1"),
             {goodsCode, warehouseCode});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return HeadStock{q.text(0, 0), q.text(0, 1), q.text(0, 2), q.text(0, 3), Money::fromVariant(q.value(0, 4)),
                     Money::fromVariant(q.value(0, 5))};
}

Outcome<> CheckPreview(CfkbKind kind, const PreviewHead& h)
{
    using R = Outcome<>;
    const bool split = kind == CfkbKind::Split;
    if (!h.haveWarehouses) return R::Refused(QStringLiteral("请添加仓库信息！"));
    if (h.goodsCode.isEmpty())
        return R::Refused(split ? QStringLiteral("被拆分商品不存在，请选择被拆分商品！")
                                : QStringLiteral("捆绑成的商品不存在，请选择捆绑成的商品！"));
    if (h.qty <= Money())
        return R::Refused(split ? QStringLiteral("拆分数量必须大于0！") : QStringLiteral("捆绑数量必须大于0！"));
    // Only a split takes its head goods out of stock, so a bundle skips this check.
    if (split) {
        // Against the stock as it stands now, not as it was shown.
        const std::optional<HeadStock> row = StockRowOf(h.goodsCode, h.warehouseCode);
        // The quantity has to fit both figures: with 8 in the warehouse and a goods total of 4,
        // splitting 5 is refused, while splitting 4 passes. The test for a missing stock row comes
        // first because the next one reads the row's quantity.
        const Money total = QueryMoney(QStringLiteral("select coalesce(g_kc, 0) from kzm_goods where g_sn=?"), {h.goodsCode});
        if (!row || h.qty > row->qty || h.qty > total) return R::Refused(QStringLiteral("拆分数量不允许大于库存数量！"));
    }
    return R::Ok();
}

void FillPreview(CfkbKind kind, const QString& docNo, const PreviewHead& h)
{
    const CfkbKindInfo& k = InfoOf(kind);
    const bool split = kind == CfkbKind::Split;
    Query lines(QStringLiteral("PreviewLines"));
    lines.setSql(QStringLiteral("select l.g_sn, l.ck_sn, l.%1_sl, l.%1_zje, g.g_name from %2 l "
                                "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                     .arg(k.col, k.lines),
                 {docNo});
    RunInTransaction([&] {
        lines.open();
        // Without this, opening the preview a second time would show each row twice.
        ExecSql(QStringLiteral("delete from kzm_cfsptmp where yl_djh=?"), {docNo});
        const Money value = h.qty * h.cost;
        // The head of a split goes out (tmp_ck columns) and its lines come in (tmp_rk columns); a
        // bundle is the reverse. With a stock of 10 and a quantity of 4, the head row ends at 6
        // for a split and at 14 for a bundle.
        if (split)
            ExecSql(QStringLiteral("insert into kzm_cfsptmp (g_sn, g_name, tmp_cksl, tmp_ckje, tmp_currkc, tmp_kc, yl_djh) "
                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                    {h.goodsCode, h.goodsName, h.qty, value, h.stock, h.stock - h.qty, docNo});
        else
            ExecSql(QStringLiteral("insert into kzm_cfsptmp (g_sn, g_name, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc, yl_djh) "
                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                    {h.goodsCode, h.goodsName, h.qty, value, h.stock, h.stock + h.qty, docNo});
        for (int i = 0; i < lines.recordCount(); ++i) {
            const Money stock = Money::fromString(StockQtyText(lines.text(i, 1), lines.text(i, 0)));
            const Money qty = Money::fromVariant(lines.value(i, 2));
            const Money amount = Money::fromVariant(lines.value(i, 3));
            ExecSql(QStringLiteral("insert into kzm_cfsptmp (g_sn, g_name, %1sl, %1je, tmp_currkc, tmp_kc, yl_djh) "
                                   "values (?, ?, ?, ?, ?, ?, ?)")
                        .arg(split ? QStringLiteral("tmp_rk") : QStringLiteral("tmp_ck")),
                    {lines.text(i, 0), lines.text(i, 4), qty, amount, stock, split ? stock + qty : stock - qty, docNo});
        }
    });
}

SqlText PostedSplitBundleSql(const CfkbQuery& f)
{
    const CfkbKindInfo& k = InfoOf(f.kind);
    const SqlText key = KeywordCondition({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn"),
                                          QStringLiteral("g.gg_name")},
                                         f.keyword);
    SqlText out;
    // Inner joins: a document whose goods, warehouse or handler record is gone drops out of the
    // list. The text ends in "and", so the keyword condition has to follow directly, and its
    // parameters come after the two dates.
    out.sql = QStringLiteral("select h.*, h.%1_cbj*h.%1_sl as zje, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                             "c.ck_name, u.u_name from %2 h join kzm_goods g on g.g_sn=h.g_sn "
                             "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn "
                             "where h.%3>=? and h.%3<=? and ")
                  .arg(k.col, k.header, k.dateColumn) +
              key.sql;
    out.params << f.from << f.to;
    out.params += key.params;
    if (!f.warehouseCode.isEmpty()) {
        out.sql += QStringLiteral(" and h.ck_sn=?");
        out.params << f.warehouseCode;
    }
    if (!f.handlerCode.isEmpty()) {
        out.sql += QStringLiteral(" and h.u_sn=?");
        out.params << f.handlerCode;
    }
    // Newest goes by id, not by document date, so a backdated document stands where it was
    // entered.
    out.sql += QStringLiteral(" order by h.id desc");
    return out;
}

Money DefaultLineCost(const QString& goodsCode)
{
    const QString column = PurchasePriceRule == QLatin1String("1")   ? QStringLiteral("g_scjj")
                           : PurchasePriceRule == QLatin1String("2") ? QStringLiteral("g_jj")
                                                                     : QStringLiteral("g_pjjj");
    return QueryMoney(QStringLiteral("select coalesce(%1, 0) from kzm_goods where g_sn=? order by id limit 1").arg(column),
                      {goodsCode});
}

// The functions that stage or change lines don't call this and store whatever quantity they get,
// so the caller has to check first.
Outcome<> CheckLineQty(Money qty)
{
    if (qty == Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0！"));
    return Outcome<>::Ok();
}

void StageSplitBundleLine(const PostingContext& ctx, const QString& key, const QString& goodsCode, Money cost, Money qty,
                          const QString& warehouseCode)
{
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ghs_sn, yl_djh) "
                           "values (?, ?, ?, ?, 1, ?, ?, ?)"),
            {goodsCode, cost, qty, qty * cost, ctx.operatorName, warehouseCode, key});
}

// The amount is recomputed here because the copy onto the document takes ts_zje as it is.
void ChangeStagedSplitBundleLine(const QString& key, qint64 id, Money cost, Money qty, const QString& warehouseCode)
{
    ExecSql(QStringLiteral("update kzm_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ghs_sn=? where id=? and yl_djh=?"),
            {cost, qty, qty * cost, warehouseCode, id, key});
}

int CopyStagedSplitBundleLines(const QString& key, CfkbKind kind, const QString& docNo)
{
    const CfkbKindInfo& k = InfoOf(kind);
    return RunInTransaction([&] {
        // Adds to lines already on the document. Inserting in id order matters because the list,
        // the preview and the posting all read the lines by id. The document number is bound
        // first, as its placeholder stands in the select list before the key's.
        const int n = ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, %2_dj, %2_sl, %2_zje, ck_sn, a_name, g_xlh) "
                                             "select ?, g_sn, ts_dj, ts_sl, ts_zje, ghs_sn, a_name, g_xlh from kzm_tempspxf "
                                             "where yl_djh=? order by id")
                                  .arg(k.lines, k.col),
                              {docNo, key});
        // Cleared in the same transaction as the insert; rows left staged would be added again by
        // the next copy under this key.
        ClearScratch(key);
        return n;
    });
}

} // namespace inventory
