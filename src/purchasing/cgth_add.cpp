/*
 * Gives the shared goods picker its purchase side: the SQL for both lists and the handling of one
 * line. A chosen goods item passes through the return line dialog into the staging table under
 * stagingKey(), and the staged list is then read again. Nothing here touches the return itself;
 * confirming only reports the number of staged lines, and the opener moves them. The request must
 * be set before the lists open, since its supplier is bound into the goods query.
 */
#include "purchasing/cgth_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "platform/grid.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/cgth_sele.h"

#include <QTreeWidget>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgth_Add> F_Cgth_Add;

namespace {

ReturnPickerLists PurchaseReturnPickerLists()
{
    // The price and stock fields must be columns that listQuery returns; it selects all of
    // kzm_goods.
    return {.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"),
            .countGoods = false,
            .specCaption = QStringLiteral("规格"),
            .priceField = QStringLiteral("g_jj"),
            .priceCaption = QStringLiteral("参考进价"),
            .stockField = QStringLiteral("g_kc"),
            .stagedPriceCaption = QStringLiteral("进价"),
            .withOrderNo = false};
}

} // namespace

TF_Cgth_Add::TF_Cgth_Add(QWidget* parent)
    : TReturnGoodsPicker(QStringLiteral("F_Cgth_Add"), QStringLiteral("增加商品(采购退货)"), PurchaseReturnPickerLists(),
                         parent)
{
    DBTreeView = classTree;
}

SqlText TF_Cgth_Add::listQuery(int tab) const
{
    // Tab 1 shows the goods of the current class, any other tab the goods of all classes. A null
    // g_jy counts as 0, so such goods stay listed.
    const bool classList = tab == 1;
    // Usable goods; with the setting on, only goods bought from the supplier.
    QString sql = QStringLiteral("select g.* from kzm_goods g where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    // Parameters are bound by position and must be added in the order of their question marks. Tab
    // 1 with the setting on binds the discount goods code, the supplier and the class; another tab
    // with it off binds only the first.
    SqlParams params{kDiscountGoodsSn};
    if (FlagOn(PurchaseReturnSupplierGoodsOnly)) {
        // An exists test instead of a join keeps goods bought five times from this supplier as one
        // row.
        sql += QStringLiteral("and exists (select 1 from kzm_jhsp l join kzm_jhd d on d.j_sn=l.j_sn "
                              "where l.g_sn=g.g_sn and d.ghs_sn=?) ");
        params << request.supplierCode;
    }
    if (classList) {
        sql += QStringLiteral("and g.gc_sn=? order by g.g_cgpl desc, g.id");
        params << currentClassCode();
    } else {
        sql += QStringLiteral("order by g.id");
    }
    return {sql, params};
}

SqlText TF_Cgth_Add::stagedQuery() const
{
    // The left join keeps a staged line visible even when its goods record is gone, then without a
    // name. The highest id comes first.
    return {QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                           "where t.yl_djh=? and t.ts_dzl>0 order by t.id desc"),
            {stagingKey()}};
}

Outcome<> TF_Cgth_Add::admitLine(Query* goods)
{
    return CheckReturnGoodsStock(goods->str(QStringLiteral("g_sn")));
}

void TF_Cgth_Add::stageLine(Query* goods)
{
    // Price and quantity stay unset because the dialog works out its own starting values in Add
    // mode.
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Add;
    r.goodsCode = goods->str(QStringLiteral("g_sn"));
    r.supplierCode = request.supplierCode;
    if (const auto line = EditReturnLine(r, this)) {
        AddStagingLine(PostingContext::Current(), stagingKey(), r.goodsCode, line->price, line->quantity);
        openStaged();
    }
}

void TF_Cgth_Add::modifyLine(Query* staged)
{
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Modify;
    r.goodsCode = staged->str(QStringLiteral("g_sn"));
    r.supplierCode = request.supplierCode;
    r.price = staged->money(QStringLiteral("ts_dj"));
    r.quantity = staged->money(QStringLiteral("ts_sl"));
    // Read before the dialog opens, so the update goes to the same staged row whose price and
    // quantity were loaded.
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditReturnLine(r, this)) {
        UpdateStagingLine(stagingKey(), id, line->price, line->quantity);
        openStaged();
    }
}

void TF_Cgth_Add::deleteLine(qint64 id)
{
    DeleteStagingLine(stagingKey(), id);
}

void TF_Cgth_Add::confirmLines()
{
    // The opener moves the staging lines into its return.
    linesTaken(stagedLineCount());
}

std::optional<PickedLines> PickReturnGoods(const ReturnGoodsRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Cgth_Add), request);
}

} // namespace purchasing
