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

void TransferSaleGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).money();
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape TransferSalePickerShape()
{
    StagedPickerShape shape;
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TF_Thxs_Add::TF_Thxs_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Thxs_Add"), QStringLiteral("添加调货商品(调货销售)"), TransferSalePickerShape(), parent)
{
    cxGridView = goodsGrid;
    DBTreeView = classTree;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    TransferSaleGoodsColumns(cxGridView);
    cxGridView->setQuery(F_DataModule->query(QStringLiteral("Q_GoodsThxs")));
    TransferSaleGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));

    cxGridZjsp = new DataGrid(this, QStringLiteral("cxGridZjsp"));
    cxGridZjsp->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGridZjsp->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    cxGridZjsp->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridZjsp->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80);
    cxGridZjsp->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridZjsp->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("进货日期"), 90);
    cxGridZjsp->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    cxGridZjsp->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Zjsp")));
    recentTab = addListTab(cxGridZjsp, cxGridZjsp, QStringLiteral("最近进货"));

    chkPl = new QCheckBox(QStringLiteral("按商品销售频率排序"), leftBox);
    chkPl->setObjectName(QStringLiteral("chkPl"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), leftBox);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    for (QCheckBox* c : {chkPl, chkCk})
        connect(c, &QCheckBox::clicked, this, [this] { Guarded([this] { chkClick(); }); });
    btnAdd = MakeButton(leftBox, QStringLiteral("btnAdd"), QStringLiteral("添加新商品"), [this] { btnAddClick(); });
    auto* chkRow = new QHBoxLayout;
    chkRow->addWidget(chkPl);
    chkRow->addWidget(chkCk);
    chkRow->addStretch(1);
    chkRow->addWidget(btnAdd);
    aboveLists->addLayout(chkRow);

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
    btnOK->setText(QStringLiteral("确定(F5)"));
    btnCancel->setText(QStringLiteral("取消(Esc)"));
    btnModi->setText(QStringLiteral("修改(F9)"));
    resize(1100, 600);
}

void TF_Thxs_Add::FormActivate()
{
    // Each showing lists by the warehouse and the sales count, both boxes checked.
    chkPl->setChecked(true);
    chkCk->setChecked(true);
    byChecks_ = false;
    TStagedGoodsPicker::FormActivate();
}

SqlText TF_Thxs_Add::listQuery(int tab) const
{
    if (tab == recentTab) return RecentTransferPurchasesSql(request.warehouseCode);
    TransferGoodsList list;
    list.warehouseCode = request.warehouseCode;
    if (tab == 1) list.classCode = currentClassCode();
    list.warehouseOnly = !byChecks_ || chkCk->isChecked();
    list.bySalesCount = !byChecks_ || chkPl->isChecked();
    return TransferGoodsSql(list);
}

SqlText TF_Thxs_Add::stagedQuery() const
{
    return StagedTransferLinesSql(PostingContext::Current());
}

void TF_Thxs_Add::chkClick()
{
    // The check boxes order and filter the flat and class lists only.
    if (cxPage->currentIndex() == recentTab) return;
    byChecks_ = true;
    openGoods();
    byChecks_ = false;
}

void TF_Thxs_Add::stageLine(Query* goods)
{
    // No stock test: the goods come from the suppliers; the stock is shown only.
    TransferSaleLineRequest r;
    r.goodsCode = goods->str(QStringLiteral("g_sn"));
    r.stockText = goods->money(QStringLiteral("kc_sl")).toString();
    r.target = TransferSaleLineRequest::Target::Staging;
    if (EditTransferSaleLine(r, this)) openStaged();
}

void TF_Thxs_Add::modifyLine(Query* staged)
{
    TransferSaleLineRequest r;
    r.goodsCode = staged->str(QStringLiteral("g_sn"));
    r.lineId = staged->field(QStringLiteral("id")).asInt64();
    r.stockText = StockQtyText(request.warehouseCode, r.goodsCode);
    r.target = TransferSaleLineRequest::Target::Staging;
    if (EditTransferSaleLine(r, this)) openStaged();
}

void TF_Thxs_Add::btnAddClick()
{
    // A goods item just added is listed; it is taken like any other.
    OpenQuickGoodsAdd(this);
    openGoods();
}

void TF_Thxs_Add::confirmLines()
{
    const auto moved = ConfirmStagedTransferLines(PostingContext::Current(), request.docNo);
    if (!moved) {
        ShowInfo(moved.refusal());
        return;
    }
    linesTaken(*moved);
}

std::optional<PickedLines> PickTransferGoods(const TransferPickerRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Thxs_Add), request);
}

} // namespace sales
