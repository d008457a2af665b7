/*
 * Supplies what the shared goods picker needs to work for transfer sales: the statement behind the
 * goods tabs, the staged list with its columns, and the steps that add, change and confirm lines.
 * A goods row or a staged row is turned into a request for the line dialog, aimed at the lines
 * staged under stagingKey(); when the dialog reports success, the staged list is opened again. The
 * sale's own number, request.docNo, comes in at the confirmation, which moves the lines from the
 * staging key to it.
 */
#include "sales/thxs_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "masterdata/spxxgl_edit.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/engine/thxs_add_rules.h"
#include "sales/thxs_sele.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Thxs_Add> F_Thxs_Add;

namespace {

StagedPickerShape TransferSalePickerShape()
{
    StagedPickerShape shape;
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    return shape;
}

} // namespace

TF_Thxs_Add::TF_Thxs_Add(QWidget* parent)
    : TSaleGoodsPicker(QStringLiteral("F_Thxs_Add"), QStringLiteral("添加调货商品(调货销售)"), TransferSalePickerShape(),
                       QStringLiteral("规格"), QStringLiteral("Q_GoodsThxs"), parent)
{
    // The index is kept because listQuery tells this tab from the others by it.
    recentTab = addListTab(cxGridZjsp, cxGridZjsp, QStringLiteral("最近进货"));

    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 60);
    cxGrid1View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 100);
    cxGrid1View->addColumn(QStringLiteral("ts_dzl"), QStringLiteral("调货价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("销售价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGrid1View->addColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 80);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_ThxsAdd")));
}

SqlText TF_Thxs_Add::listQuery(int tab) const
{
    // Tested first, since the latest purchases are asked for by warehouse alone: neither the class
    // nor the two list options reach this statement.
    if (tab == recentTab) return RecentTransferPurchasesSql(request.warehouseCode);
    TransferGoodsList list;
    list.warehouseCode = request.warehouseCode;
    // Tab 1 is the list by class; on another tab classCode keeps its default, so the goods are not
    // narrowed by class.
    if (tab == 1) list.classCode = currentClassCode();
    list.warehouseOnly = warehouseOnly();
    list.bySalesCount = bySalesCount();
    return TransferGoodsSql(list);
}

SqlText TF_Thxs_Add::stagedQuery() const
{
    return StagedTransferLinesSql(stagingKey());
}

void TF_Thxs_Add::stageLine(Query* goods)
{
    // No stock test: the goods come from the suppliers; the stock is shown only.
    TransferSaleLineRequest r;
    r.goodsCode = goods->str(QStringLiteral("g_sn"));
    r.stockText = goods->money(QStringLiteral("kc_sl")).toString();
    r.target = TransferSaleLineRequest::Target::Staging;
    r.docNo = stagingKey();
    if (EditTransferSaleLine(r, this)) openStaged();
}

void TF_Thxs_Add::modifyLine(Query* staged)
{
    TransferSaleLineRequest r;
    r.goodsCode = staged->str(QStringLiteral("g_sn"));
    // The id says which staged line is changed; stageLine leaves it at its default because its
    // line does not exist yet.
    r.lineId = staged->field(QStringLiteral("id")).asInt64();
    r.stockText = StockQtyText(request.warehouseCode, r.goodsCode);
    r.target = TransferSaleLineRequest::Target::Staging;
    r.docNo = stagingKey();
    if (EditTransferSaleLine(r, this)) openStaged();
}

void TF_Thxs_Add::btnAddClick()
{
    // A goods item just added is listed; it is taken like any other.
    OpenQuickGoodsAdd(this);
    // Reopened whether or not goods were added, as the outcome of the dialog is not looked at.
    openGoods();
}

void TF_Thxs_Add::confirmLines()
{
    takeMoved(ConfirmStagedTransferLines(stagingKey(), request.docNo));
}

std::optional<PickedLines> PickTransferGoods(const TransferPickerRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Thxs_Add), request);
}

} // namespace sales
