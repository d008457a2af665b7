/*
 * Shows the batches of one goods item under a heading with its master data. open() calls load()
 * and then exec(), so labels and list are filled before the window appears. load() works without
 * showing anything and can be called by itself. The goods lookup uses a local query, while the
 * batches go into the query bound to the grid.
 */
#include "inventory/kccx_pc.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/kccx_rules.h"
#include "platform/grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Pc> F_Kccx_Pc;

TF_Kccx_Pc::TF_Kccx_Pc(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Pc"), QStringLiteral("商品批次信息"), parent)
{
    auto* grid = new QGridLayout;
    gsn = AddInfo(grid, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(grid, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    dwname = AddInfo(grid, 1, 0, QStringLiteral("单位："), QStringLiteral("dwname"));
    ggname = AddInfo(grid, 1, 1, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    ckname = AddInfo(grid, 2, 0, QStringLiteral("所在仓库："), QStringLiteral("ckname"));
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid1View->addColumn(QStringLiteral("t_jhrq"), QStringLiteral("进货日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("t_sl"), QStringLiteral("库存数量"), 80).quantity();
    cxGrid1View->addColumn(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 90);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Kccxpc")));
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(cxGrid1View, 1);
    l->addLayout(ButtonBar({btnExit}));
    resize(600, 400);
}

void TF_Kccx_Pc::open(const BatchListRequest& r)
{
    load(r);
    exec();
}

// Reads the goods row with the lowest id, so a code held twice still gives one heading. The texts
// are fetched by position and must follow the order of the select list: 0 is g_sn, 3 is gg_name.
void TF_Kccx_Pc::load(const BatchListRequest& r)
{
    Query g(QStringLiteral("Q_KccxpcGoods"));
    g.setSql(QStringLiteral("select g_sn, g_name, dw_name, gg_name from kzm_goods where g_sn=? order by id limit 1"),
             {r.goods});
    g.open();
    // With no goods row the requested code is still shown and the other goods labels are emptied,
    // so nothing stays from an earlier request.
    gsn->setText(g.isEmpty() ? r.goods : g.text(0, 0));
    gname->setText(g.isEmpty() ? QString() : g.text(0, 1));
    dwname->setText(g.isEmpty() ? QString() : g.text(0, 2));
    ggname->setText(g.isEmpty() ? QString() : g.text(0, 3));
    ckname->setText(r.warehouseName);
    // The batch list is asked for by goods code alone; the warehouse name from the request serves
    // only as a label.
    const SqlText s = BatchListSql(r.goods);
    cxGrid1View->query()->setSql(s.sql, s.params);
    cxGrid1View->query()->open();
}

} // namespace inventory
