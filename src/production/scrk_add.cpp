/*
 * Lets the operator collect finished goods for a production document before any of them become its
 * lines. A picked item goes through the line dialog for its quantity, is stored as a staged row
 * under the staging key, and the staged grid is then read again from the database. Confirming
 * copies the staged rows onto the document named in the request, and only a successful copy
 * reports a line count back to the opener. Refusals from the posting functions are shown as
 * messages.
 */
#include "production/scrk_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "production/scrk_sele.h"

#include <QTreeWidget>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Scrk_Add> F_Scrk_Add;

namespace {

void ProductionGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("记录数"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("成本价"), 70).yuan();
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).quantity();
    // g_jm is searched although it has no column here, so a match on it may not be visible in the
    // row.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape ProductionPickerShape()
{
    StagedPickerShape shape;
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.keyCaption = QStringLiteral("输入商品编号或名称查询：");
    shape.seleTip = QStringLiteral("把左侧选中的商品添加到当前的采购单据上!--快捷键 F8");
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TProductionPicker::TProductionPicker(const QString& instanceName, const QString& caption, QWidget* parent)
    : TStagedGoodsPicker(instanceName, caption, ProductionPickerShape(), parent)
{
    // These members are second names for widgets the base class has already built; they own
    // nothing themselves.
    cxGridView = goodsGrid;
    DBTreeView = classTree;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    ProductionGoodsColumns(cxGridView);
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsJh")));
    ProductionGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120).count(QStringLiteral("记录数"));
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("成本价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
    resize(1060, 580);
}

SqlText TProductionPicker::stagedQuery() const
{
    // The left join keeps a staged row even when its goods record is not found; name and unit are
    // then empty. Descending id puts the latest staged row first.
    return {QStringLiteral("select t.id, t.g_sn, t.ts_dj, t.ts_sl, t.ts_zje, g.g_name, g.dw_name from kzm_tempspxf t "
                           "left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id desc"),
            {stagingKey()}};
}

TF_Scrk_Add::TF_Scrk_Add(QWidget* parent) : TProductionPicker(QStringLiteral("F_Scrk_Add"), QStringLiteral("添加商品"), parent) {}

SqlText TF_Scrk_Add::listQuery(int tab) const
{
    // Only tab 1 narrows the list, by the class selected in the tree.
    return ProductionPickerSql(tab == 1 ? currentClassCode() : QString());
}

void TF_Scrk_Add::stageLine(Query* goods)
{
    const QString code = goods->str(QStringLiteral("g_sn"));
    // A new line starts at quantity 1 with the cost looked up for this code; leaving the dialog
    // without a result stages nothing.
    if (const auto line = EditProductionLine({request.kind, code, ProductionStartingCost(code), Money(1)}, this)) {
        if (const auto ok = StageProductionLine(PostingContext::Current(), stagingKey(), code, line->cost, line->qty); !ok)
            ShowInfo(ok.refusal());
        // Read again after a refusal too, so the grid shows what is really stored.
        openStaged();
    }
}

void TF_Scrk_Add::modifyLine(Query* s)
{
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    const ProductionLineRequest r{request.kind, s->str(QStringLiteral("g_sn")), s->money(QStringLiteral("ts_dj")),
                                  s->money(QStringLiteral("ts_sl"))};
    if (const auto line = EditProductionLine(r, this)) {
        // Only the quantity is passed on, because the dialog shows the cost read-only. The row is
        // addressed by its id, so two staged rows of the same goods stay distinct.
        if (const auto ok = ChangeStagedProductionLine(stagingKey(), id, line->qty); !ok) ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Scrk_Add::confirmLines()
{
    // The direction travels as a sign: -1 for a return, 1 for a production in.
    const int flag = request.kind == ProductionKind::Return ? -1 : 1;
    const Outcome<int> copied = ConfirmStagedProductionLines(stagingKey(), request.target, request.docNo, flag);
    if (!copied) ShowInfo(copied.refusal());
    openStaged();
    if (copied) linesTaken(*copied);
}

std::optional<PickedLines> PickProductionGoods(const ProductionPickRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Scrk_Add), request);
}

} // namespace production
