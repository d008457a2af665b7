#include "production/bmly_add.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "production/bmly_sele.h"
#include "production/engine/bmly_rules.h"
#include "production/scrk_add.h"

#include <QTreeWidget>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Bmly_Add> F_Bmly_Add;

TF_Bmly_Add::TF_Bmly_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Bmly_Add"), QStringLiteral("领用商品添加"), ProductionPickerShape(), parent)
{
    cxGridView = goodsGrid;
    DBTreeView = classTree;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    ProductionGoodsColumns(cxGridView);
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsJh")));
    ProductionGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    ProductionStagedColumns(cxGrid1View);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
    resize(1060, 580);
}

void TF_Bmly_Add::FormActivate()
{
    setWindowTitle(request.isReturn ? QStringLiteral("退回商品添加") : QStringLiteral("领用商品添加"));
    TStagedGoodsPicker::FormActivate();
}

SqlText TF_Bmly_Add::listQuery(int tab) const
{
    return DepartmentPickerSql(request.warehouseCode, tab == 1 ? currentClassCode() : QString());
}

SqlText TF_Bmly_Add::stagedQuery() const
{
    return ProductionStagedSql();
}

void TF_Bmly_Add::stageLine(Query* goods)
{
    const QString code = goods->str(QStringLiteral("g_sn"));
    if (const auto line = EditDepartmentLine({request.isReturn, request.warehouseCode, code, Money(1)}, this)) {
        if (const auto ok = StageDepartmentLine(PostingContext::Current(), request.isReturn, line->shownStock, code, line->qty);
            !ok)
            ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Bmly_Add::modifyLine(Query* s)
{
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    const DepartmentLineRequest r{request.isReturn, request.warehouseCode, s->str(QStringLiteral("g_sn")),
                                  s->money(QStringLiteral("ts_sl"))};
    if (const auto line = EditDepartmentLine(r, this)) {
        if (const auto ok = ChangeStagedDepartmentLine(PostingContext::Current(), request.isReturn, line->shownStock, id, line->qty);
            !ok)
            ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Bmly_Add::confirmLines()
{
    const int copied = ConfirmStagedDepartmentLines(PostingContext::Current(), request.isReturn, request.docNo);
    openStaged();
    linesTaken(copied);
}

std::optional<PickedLines> PickDepartmentGoods(const DepartmentPickRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Bmly_Add), request);
}

} // namespace production
