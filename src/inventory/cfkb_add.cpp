/*
 * Lets the user gather goods lines for a split or bundle document before they enter it. One picker
 * class serves both kinds: goods are looked up in lists built by listQuery, each chosen item goes
 * through a line dialog, and the result is staged under stagingKey(). Confirming copies the staged
 * lines to the document named by request.docNo. A bundle takes its goods from the warehouse chosen
 * in the picker, whereas a split lists goods without regard to warehouse and leaves the warehouse
 * to each line.
 */
#include "inventory/cfkb_add.h"
#include "core/lookups.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/cfkb_sele.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

// A QPointer turns null by itself when its window is destroyed, so a later call cannot reach a
// dead picker.
QPointer<TF_Cfkb_Add> F_Cfkb_Add;
QPointer<TF_Cfkb_Add2> F_Cfkb_Add2;

namespace {

StagedPickerShape SplitPickerShape()
{
    StagedPickerShape shape;
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    shape.stagedMenu = false;
    return shape;
}

// Gives both goods lists the same columns, so each branch of listQuery must select all these
// fields. It must select g_jm too, which has no column but is searched by keyword.
void SplitGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 80).yuan();
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

// The kind is fixed here for the life of the window, since it decides the columns' captions and
// whether a warehouse combo exists.
CfkbPicker::CfkbPicker(CfkbKind kind, const QString& instanceName, QWidget* parent)
    : TStagedGoodsPicker(instanceName,
                         kind == CfkbKind::Split ? QStringLiteral("增加商品(拆分商品)") : QStringLiteral("增加商品(捆绑商品)"),
                         SplitPickerShape(), parent),
      kind_(kind)
{
    const bool split = kind == CfkbKind::Split;
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    SplitGoodsColumns(goodsGrid);
    goodsGrid->setQuery(F_DataModule->query(QStringLiteral("Q_GoodsJh")));
    SplitGoodsColumns(classGrid);
    classGrid->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    stagedGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    stagedGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    stagedGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("进价"), 70).money();
    stagedGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 60).quantity().sum();
    stagedGrid->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 80).money().sum();
    stagedGrid->addColumn(QStringLiteral("ck_name"), split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 80);
    stagedGrid->setQuery(F_DataModule->query(QStringLiteral("Q_Spxf8")));
    // Only a bundle gets the combo; the other methods test comCk for null to tell whether the
    // picker itself sets the warehouse.
    if (!split) {
        comCk = MakeCombo(leftBox, QStringLiteral("comCk"));
        connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
            // Another warehouse means other goods and stock figures, so the list is reopened,
            // except while FormActivate is filling the combo.
            if (!initialising_) Guarded([this] { openGoods(); });
        });
        auto* row = new QHBoxLayout;
        row->addWidget(MakeLabel(leftBox, QStringLiteral("出库仓库：")));
        row->addWidget(comCk, 1);
        aboveLists->addLayout(row);
    }
}

void CfkbPicker::FormActivate()
{
    // Filling the combo and selecting its first entry both fire currentIndexChanged; the flag
    // keeps that from reloading goods halfway through activation. The combo comes before the base
    // call because the bundle's listQuery binds its code.
    initialising_ = true;
    if (comCk) {
        FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
        if (comCk->count() > 0) comCk->setCurrentIndex(0);
    }
    TStagedGoodsPicker::FormActivate(); // the operator's staged lines are dropped first
    initialising_ = false;
    if (GridColumn* c = stagedGrid->column(QStringLiteral("ts_sl"))) ApplyQtySummaryFormat(c);
    if (GridColumn* c = stagedGrid->column(QStringLiteral("ts_zje"))) ApplyAmountSummaryFormat(c);
}

SqlText CfkbPicker::listQuery(int tab) const
{
    // Each use of this condition needs two parameters, in this order: the discount goods' number,
    // then the goods to exclude. A null g_jy counts as 0, so such goods stay listed.
    const QString usable = QStringLiteral("coalesce(g.g_jy, 0)=0 and g.g_sn<>? and g.g_sn<>? ");
    QString sql;
    SqlParams params;
    if (kind_ == CfkbKind::Split) {
        // The stock shown for a split is g_kc from the goods row itself, not the figure of one
        // warehouse.
        sql = QStringLiteral("select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, g.g_kc as kc_sl "
                             "from kzm_goods g where ") +
              usable;
        params << kDiscountGoodsSn << request.excludeGoods;
    } else {
        // Goods the picker's warehouse holds a stock row of, with its quantity.
        sql = QStringLiteral("select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, s.kc_sl "
                             "from kzm_goods g join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 "
                             "where s2.g_sn=g.g_sn and s2.ck_sn=?) where ") +
              usable;
        // Parameters bind by position, and the warehouse marker stands in the join, ahead of the
        // where clause. On tab 1 a bundle thus binds four values: warehouse, discount goods,
        // excluded goods, class. The min(id) subquery keeps goods with several stock rows in one
        // warehouse from being listed twice.
        params << CurrentComboCode(comCk) << kDiscountGoodsSn << request.excludeGoods;
    }
    if (tab == 1) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << currentClassCode();
    }
    if (kind_ == CfkbKind::Split) sql += QStringLiteral("order by g.g_cgpl desc, g.g_sn");
    else sql += tab == 1 ? QStringLiteral("order by g.g_sn desc") : QStringLiteral("order by g.g_sn");
    return {sql, params};
}

SqlText CfkbPicker::stagedQuery() const
{
    // Here ghs_sn carries a warehouse code, hence the join on ck_sn. The left joins keep a staged
    // line visible even when its goods or warehouse row is gone.
    return {QStringLiteral("select t.*, t.ts_dj*t.ts_dzl as g_sj, g.g_name, g.dw_name, c.ck_name from kzm_tempspxf t "
                           "left join kzm_goods g on g.g_sn=t.g_sn left join kzm_ckxx c on c.ck_sn=t.ghs_sn "
                           "where t.yl_djh=? order by t.id desc"),
            {stagingKey()}};
}

void CfkbPicker::stageLine(Query* goods)
{
    SplitBundleLineRequest r;
    r.kind = kind_;
    r.mode = SplitBundleLineRequest::Mode::Add;
    r.goods = goods->str(QStringLiteral("g_sn"));
    if (comCk) r.warehouseCode = CurrentComboCode(comCk);
    // An empty result stages nothing and leaves the list as it is. Cost, quantity and warehouse
    // come from the dialog's answer, not from the request.
    if (const std::optional<SplitBundleLine> line = EditSplitBundleLine(r, this)) {
        StageSplitBundleLine(PostingContext::Current(), stagingKey(), r.goods, line->cost, line->qty, line->warehouseCode);
        openStaged();
    }
}

void CfkbPicker::modifyLine(Query* s)
{
    // The line is changed by its id, as the same goods may be staged more than once.
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    SplitBundleLineRequest r;
    r.kind = kind_;
    r.mode = SplitBundleLineRequest::Mode::Staged;
    r.goods = s->str(QStringLiteral("g_sn"));
    r.cost = s->money(QStringLiteral("ts_dj"));
    r.qty = s->money(QStringLiteral("ts_sl"));
    // A bundle line leaves the warehouse chosen in the picker now.
    r.warehouseCode = comCk ? CurrentComboCode(comCk) : s->str(QStringLiteral("ghs_sn"));
    if (const std::optional<SplitBundleLine> line = EditSplitBundleLine(r, this)) {
        ChangeStagedSplitBundleLine(stagingKey(), id, line->cost, line->qty, line->warehouseCode);
        openStaged();
    }
}

void CfkbPicker::confirmLines()
{
    // The copy comes first, so that reopening shows the staged lines as it left them.
    linesTaken(CopyStagedSplitBundleLines(stagingKey(), kind_, request.docNo));
    openStaged();
}

TF_Cfkb_Add::TF_Cfkb_Add(QWidget* parent) : CfkbPicker(CfkbKind::Split, QStringLiteral("F_Cfkb_Add"), parent) {}

TF_Cfkb_Add2::TF_Cfkb_Add2(QWidget* parent) : CfkbPicker(CfkbKind::Bundle, QStringLiteral("F_Cfkb_Add2"), parent) {}

std::optional<PickedLines> PickSplitBundleLines(const SplitBundlePickRequest& request, QWidget*)
{
    if (request.kind == CfkbKind::Split) return ExecStagedPicker(Kept(F_Cfkb_Add), request);
    return ExecStagedPicker(Kept(F_Cfkb_Add2), request);
}

} // namespace inventory
