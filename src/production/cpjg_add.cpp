/*
 * Lets the operator gather products for a processing order. Choosing a product opens the line
 * dialog, which stages it under stagingKey(); the staged grid then lists it and the goods list is
 * read again without it. Moving through a goods list shows the materials of the current product's
 * formula in a grid of their own. The staged products reach the order when confirmLines copies
 * them to the target and document named in request.
 */
#include "production/cpjg_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "production/cpjg_sele.h"
#include "production/engine/cppl_rules.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjg_Add> F_Cpjg_Add;

namespace {

void ProductColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 85).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数"), 65).quantity();
    // g_jm can be searched although no column shows it.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape ProcessingPickerShape()
{
    StagedPickerShape shape;
    shape.seleKeyInCaption = false;
    shape.seleTip = QStringLiteral("把左侧选中的产品添加到当前的加工单上!");
    shape.keyCaption.clear();
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TF_Cpjg_Add::TF_Cpjg_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Cpjg_Add"), QStringLiteral("添加加工产品"), ProcessingPickerShape(), parent)
{
    ProductColumns(goodsGrid);
    goodsGrid->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CpjgGoods1")));
    ProductColumns(classGrid);
    classGrid->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CpjgGoods2")));
    // Both grids share one handler: showFormula asks activeGrid() which list to read, so a row
    // change in either leads to the formula of the active list's product.
    for (DataGrid* g : {goodsGrid, classGrid})
        connect(g, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showFormula(); }); });

    auto* plBox = new QGroupBox(QStringLiteral("配料明细"), leftBox);
    cxGridPl = new DataGrid(plBox, QStringLiteral("cxGridPl"));
    cxGridPl->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 80);
    cxGridPl->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 130);
    cxGridPl->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGridPl->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    cxGridPl->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridPl->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridPl->addColumn(QStringLiteral("pl_sl"), QStringLiteral("配料数量"), 70).quantity();
    cxGridPl->setFooterVisible(false);
    cxGridPl->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CpjgAddPl")));
    auto* pl = new QVBoxLayout(plBox);
    pl->addWidget(cxGridPl, 1);
    // The base class must have given leftBox a QVBoxLayout; the cast is unchecked, and with
    // another layout type this call would be undefined behaviour.
    static_cast<QVBoxLayout*>(leftBox->layout())->addWidget(plBox, 1);

    stagedGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("产品编号"), 85).count(QStringLiteral("产品数："));
    stagedGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("产品名称"), 130);
    stagedGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    stagedGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    stagedGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("生产成本"), 80).money();
    stagedGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 65).quantity().sum();
    stagedGrid->addColumn(QStringLiteral("ts_zje"), QStringLiteral("生产总成本"), 90).money().sum();
    stagedGrid->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CpjgSpxf")));
    resize(1180, 640);
}

std::optional<PickedLines> PickProcessingProducts(const ProcessingPickRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Cpjg_Add), request);
}

SqlText TF_Cpjg_Add::listQuery(int tab) const
{
    if (tab == 1) {
        const QString cls = currentClassCode();
        // With no class chosen the tab gets a statement that matches no row, so it stays empty
        // instead of listing goods of every class.
        if (cls.isEmpty()) return {QStringLiteral("select g_sn from kzm_goods where 1=0"), {}};
        return ProcessingPickerSql(stagingKey(), request.target, request.docNo, cls);
    }
    return ProcessingPickerSql(stagingKey(), request.target, request.docNo);
}

SqlText TF_Cpjg_Add::stagedQuery() const
{
    // A staged line whose goods record is missing still shows, with blank names, because of the
    // left join.
    return {QStringLiteral("select t.id, t.g_sn, t.ts_dj, t.ts_sl, t.ts_zje, g.g_name, g.dw_name, g.gg_name "
                           "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
            {stagingKey()}};
}

void TF_Cpjg_Add::showFormula()
{
    Query* q = activeGrid()->query();
    // Without a current product the formula grid is closed, or it would go on showing the
    // materials of the product looked at before.
    if (!q || !q->active() || q->isEmpty() || q->recNo() < 0) {
        cxGridPl->query()->close();
        return;
    }
    const SqlText s = FormulaLinesSql(q->str(QStringLiteral("g_sn")));
    OpenQuery(cxGridPl->query(), s.sql, s.params);
}

void TF_Cpjg_Add::stageLine(Query* goods)
{
    ProcessingLineRequest r;
    r.mode = ProcessingLineRequest::Mode::Stage;
    r.product = goods->str(QStringLiteral("g_sn"));
    r.docNo = stagingKey();
    // A cancelled dialog has staged nothing, so the lists need no new reading.
    if (!EditProcessingLine(r, this)) return;
    openStaged();
    // The product staged leaves the list.
    openGoods();
    // The reopened list may stand on another product, so the formula is read again here and does
    // not wait for a row change.
    showFormula();
}

void TF_Cpjg_Add::modifyLine(Query* staged)
{
    ProcessingLineRequest r;
    r.mode = ProcessingLineRequest::Mode::ChangeStaged;
    r.product = staged->str(QStringLiteral("g_sn"));
    r.docNo = stagingKey();
    r.qty = staged->money(QStringLiteral("ts_sl"));
    // A new quantity does not change which products are listed, so the goods lists are left alone.
    if (EditProcessingLine(r, this)) openStaged();
}

void TF_Cpjg_Add::deleteLine(qint64 id)
{
    // The staged line goes with its staged material lines.
    if (const Outcome<> deleted = DeleteProcessingProduct(ProcessingTarget::Staged, stagingKey(), id);
        !deleted)
        ShowInfo(deleted.refusal());
    // A deleted product becomes available again, so the goods list is read anew, after a refusal
    // as well.
    openGoods();
}

void TF_Cpjg_Add::confirmLines()
{
    const Outcome<int> copied = ConfirmStagedProducts(stagingKey(), request.target, request.docNo);
    // On refusal the staged grid is left as it is, so the operator can correct the lines and
    // confirm again.
    if (!copied) {
        ShowInfo(copied.refusal());
        return;
    }
    linesTaken(*copied);
    openStaged();
}

void TF_Cpjg_Add::FormClose()
{
    TStagedGoodsPicker::FormClose();
    // The base class does not know cxGridPl, which this class added, so its query is closed here.
    cxGridPl->query()->close();
}

} // namespace production
