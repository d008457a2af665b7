/*
 * Builds the goods picker that the sales document windows derive from: two goods lists with the
 * same columns, a recent list, two check boxes and the staged lines. The constructor takes over
 * the base class's grids, then sets their columns and queries. A click on a box reloads the goods
 * through chkClick and openGoods. byChecks_ tells warehouseOnly and bySalesCount whether the boxes
 * decide or both answers are simply true.
 */
#include "sales/salegoodspicker.h"

#include "core/datamodule.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

void SaleGoodsListColumns(DataGrid* g, const QString& sizeCaption)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), sizeCaption, 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).money();
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

// Replaces the guide text and turns on the clearing of staged lines whatever the caller's shape
// says; its other fields pass through unchanged.
StagedPickerShape SalePickerShape(StagedPickerShape shape)
{
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TSaleGoodsPicker::TSaleGoodsPicker(const QString& instanceName, const QString& caption, StagedPickerShape shape,
                                   const QString& sizeCaption, const QString& goodsQuery, QWidget* parent)
    : TStagedGoodsPicker(instanceName, caption, SalePickerShape(std::move(shape)), parent)
{
    // These four are second names for widgets the base class made, not new ones, and must be set
    // before the columns and queries below go through them.
    cxGridView = goodsGrid;
    DBTreeView = classTree;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    SaleGoodsListColumns(cxGridView, sizeCaption);
    cxGridView->setQuery(F_DataModule->query(goodsQuery));
    SaleGoodsListColumns(cxGridGoods2View, sizeCaption);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));

    cxGridZjsp = new DataGrid(this, QStringLiteral("cxGridZjsp"));
    cxGridZjsp->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGridZjsp->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    cxGridZjsp->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridZjsp->addColumn(QStringLiteral("gg_name"), sizeCaption, 80);
    cxGridZjsp->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridZjsp->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("进货日期"), 90);
    cxGridZjsp->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    cxGridZjsp->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Zjsp")));

    chkPl = new QCheckBox(QStringLiteral("按商品销售频率排序"), leftBox);
    chkPl->setObjectName(QStringLiteral("chkPl"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), leftBox);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    // Connected to clicked, which setChecked does not emit, so FormActivate can tick both boxes
    // without running chkClick.
    for (QCheckBox* c : {chkPl, chkCk})
        connect(c, &QCheckBox::clicked, this, [this] { Guarded([this] { chkClick(); }); });
    btnAdd = MakeButton(leftBox, QStringLiteral("btnAdd"), QStringLiteral("添加新商品"), [this] { btnAddClick(); });
    auto* chkRow = new QHBoxLayout;
    chkRow->addWidget(chkPl);
    chkRow->addWidget(chkCk);
    chkRow->addStretch(1);
    chkRow->addWidget(btnAdd);
    aboveLists->addLayout(chkRow);

    btnOK->setText(QStringLiteral("确定(F5)"));
    btnCancel->setText(QStringLiteral("取消(Esc)"));
    btnModi->setText(QStringLiteral("修改(F9)"));
    resize(1100, 600);
}

void TSaleGoodsPicker::FormActivate()
{
    // Each showing lists by the warehouse and the sales count, both boxes checked.
    chkPl->setChecked(true);
    chkCk->setChecked(true);
    // Cleared before the base activation, so that a list opened there goes by the warehouse and
    // the sales count.
    byChecks_ = false;
    TStagedGoodsPicker::FormActivate();
}

void TSaleGoodsPicker::chkClick()
{
    // The recent list is not theirs.
    if (cxPage->currentIndex() == recentTab) return;
    // The boxes decide during this one reload: with chkCk cleared and chkPl ticked, warehouseOnly
    // gives false and bySalesCount true. Afterwards both give true again.
    byChecks_ = true;
    openGoods();
    byChecks_ = false;
}

bool TSaleGoodsPicker::warehouseOnly() const
{
    return !byChecks_ || chkCk->isChecked();
}

bool TSaleGoodsPicker::bySalesCount() const
{
    return !byChecks_ || chkPl->isChecked();
}

void TSaleGoodsPicker::takeMoved(const Outcome<int>& moved)
{
    // A refusal must end here, because only an accepted outcome has a number of lines to read.
    if (!moved) {
        ShowInfo(moved.refusal());
        return;
    }
    linesTaken(*moved);
}

} // namespace sales
