/*
 * Builds a stock window and runs its one query. The constructor wires the condition row, the class
 * panel and the buttons; filter() reads the conditions, btnCx1Click has StockQtySql turn them into
 * SQL and reopens the grid's query, and btnPrinClick prints from that same query. A new warehouse,
 * class or switch setting reruns the query at once, while an edited keyword waits for the query
 * button or F2. FormActivate resets the conditions under loading_ and then queries once.
 */
#include "inventory/kccx2.h"
#include "platform/filedialogs.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/kccx_common.h"
#include "platform/listreport.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx2> F_Kccx2;

TF_Kccx2::TF_Kccx2(QWidget* parent) : TForm(QStringLiteral("F_Kccx2"), QStringLiteral("库存查询"), parent)
{
    // The combo and the switches also signal changes made by code, so the callback checks loading_
    // to stay quiet while FormActivate resets them.
    const StockQueryBar bar = MakeStockQueryBar(this, this, [this] {
        if (!loading_) Guarded([this] { btnCx1Click(); });
    });
    comCk = bar.comCk;
    tsplb = bar.tsplb;
    tkey = bar.tkey;
    chk0 = bar.chk0;
    chkJy = bar.chkJy;
    btnCx1 = KeyButton(this, QStringLiteral("btnCx1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnCx1Click(); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] {
        // Exported even when empty: the heading row alone.
        const QString file = AskSaveFile(this, QString(), QString(), QStringLiteral("*.xls"));
        if (!file.isEmpty()) ExportGridToExcel(file, cxGrid1View);
    });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    // Needs tsplb to exist already: the panel makes that field read-only and opens when it is
    // clicked. A class confirmed there goes straight to the query, without passing the loading_
    // check.
    RzPanel_GClass = new ClassPanel(this, tsplb, [this] { btnCx1Click(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("品种合计："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count();
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid1View->addColumn(QStringLiteral("kcsl"), QStringLiteral("库存量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    // The query gets its SQL in btnCx1Click, so the grid has nothing to list before the first run.
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Kccx0")));

    for (QPushButton* b : {btnCx1, btn_Prin, btn_Export, btn_Exit}) bar.row->addWidget(b);
    auto* body = new QHBoxLayout;
    body->addWidget(RzPanel_GClass);
    body->addWidget(cxGrid1View, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(bar.row);
    l->addLayout(body, 1);
    resize(1000, 600);
}

void TF_Kccx2::FormActivate()
{
    // Set before the combo is filled, since filling can already move its current index.
    loading_ = true;
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    // The crowded top row squeezes the other boxes before the warehouse names.
    FitComboToItems(comCk);
    comCk->setCurrentIndex(0);
    RzPanel_GClass->reset();
    tkey->clear();
    chk0->setChecked(false);
    chkJy->setChecked(false);
    // Released before the explicit run below. Without the flag, two switches still ticked from
    // last time would start two extra queries while being cleared.
    loading_ = false;
    btnCx1Click();
}

StockFilter TF_Kccx2::filter() const
{
    StockFilter f;
    const QString code = CurrentComboCode(comCk);
    // The combo entry carrying kActionCode names no single warehouse, so the filter receives an
    // empty code for it.
    f.warehouse = code == kActionCode ? QString() : code;
    f.classCode = RzPanel_GClass->classCode();
    f.keyword = tkey->text();
    f.hideZero = chk0->isChecked();
    f.showForbidden = chkJy->isChecked();
    return f;
}

void TF_Kccx2::btnCx1Click()
{
    const SqlText s = StockQtySql(filter());
    // Text and parameters come from one StockQtySql call and are set together, so the values
    // belong to the placeholders of this text.
    cxGrid1View->query()->setSql(s.sql, s.params);
    cxGrid1View->query()->open();
}

void TF_Kccx2::btnPrinClick()
{
    Query* q = cxGrid1View->query();
    // Nothing to print until a query has been opened.
    if (!q->active()) return;
    ListReport lr;
    lr.title = QStringLiteral("库存统计");
    // These values fill {{splb}} and {{ckName}} in the heading. Changing either condition reruns
    // the query, which keeps the heading in step with the rows.
    lr.variables = {{QStringLiteral("splb"), tsplb->text().trimmed()}, {QStringLiteral("ckName"), comCk->currentText()}};
    lr.heading = QStringLiteral("商品类别：{{splb}}　仓库：{{ckName}}");
    lr.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), {}},
                  {QStringLiteral("g_name"), QStringLiteral("商品名称"), {}},
                  {QStringLiteral("dw_name"), QStringLiteral("单位"), {}},
                  {QStringLiteral("gg_name"), QStringLiteral("规格型号"), {}},
                  {QStringLiteral("kcsl"), QStringLiteral("库存量"), QStringLiteral("qty")},
                  {QStringLiteral("g_sj"), QStringLiteral("预设售价"), QStringLiteral("money")},
                  {QStringLiteral("color_name"), QStringLiteral("颜色"), {}},
                  {QStringLiteral("g_bz"), QStringLiteral("备注"), {}}};
    // Totals kcsl over the printed rows and counts them: quantities 3, 5 and 2 give a sum of 10
    // and a count of 3.
    lr.footer = QStringLiteral("数量合计：{{@sum kcsl|qty}}　记录数：{{@count}}");
    lr.preview(q, this);
}

} // namespace inventory
