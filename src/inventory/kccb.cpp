/*
 * Shows stock quantities, costs, purchases and sales month by month, as a table or as a bar chart
 * of the cost. One search handler reads the two months and the warehouse from the controls, has
 * the SQL built from them and opens it on the query behind the front tab. Activation, F2 and a
 * change of tab all lead to that handler, so a tab gets its rows when it comes to the front. Table
 * and chart use separate named queries of the shared data module. Printing and export work from
 * the table, whichever tab is showing.
 */
#include "inventory/kccb.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/kccb_rules.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

// A QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<TF_Kccb> F_Kccb;

namespace {

// A new spin box holds 0, so setRange also lifts the value to lo: 1900 for a year, 1 for a month.
// Later values are clamped too, so the search can't be given month 0 or 13.
QSpinBox* Spin(QWidget* parent, const QString& name, int lo, int hi)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
}

} // namespace

TF_Kccb::TF_Kccb(QWidget* parent) : TForm(QStringLiteral("F_Kccb"), QStringLiteral("库存成本统计"), parent)
{
    nian1 = Spin(this, QStringLiteral("nian1"), 1900, 2100);
    yue1 = Spin(this, QStringLiteral("yue1"), 1, 12);
    nian2 = Spin(this, QStringLiteral("nian2"), 1900, 2100);
    yue2 = Spin(this, QStringLiteral("yue2"), 1, 12);
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch1Click(); });
    btnPrin1 = MakeButton(this, QStringLiteral("btnPrin1"), QStringLiteral("打印"), [this] { Guarded([this] { btnPrin1Click(); }); });
    btnExport1 = MakeButton(this, QStringLiteral("btnExport1"), QStringLiteral("导出"),
                            [this] { Guarded([this] { ExportGridWithDialog(cxGrid1View, this); }); });
    btnExit1 = KeyButton(this, QStringLiteral("btnExit1"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("js_rq"), QStringLiteral("结算月份"), 80).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("ckname"), QStringLiteral("仓库名称"), 100);
    cxGrid1View->addColumn(QStringLiteral("sl"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("zje"), QStringLiteral("库存总成本"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("cgsl"), QStringLiteral("进货数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("cgje"), QStringLiteral("进货总金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("xsje"), QStringLiteral("销售总金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("xslr"), QStringLiteral("销售利润"), 90).money().sum();
    // The column names above must match the result fields of the SQL that the search sets on this
    // query.
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Kcjs")));
    chart = new QueryChart(this, QStringLiteral("DBChart1"));
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(cxGrid1View, QStringLiteral("表格显示"));
    cxPage->addTab(chart, QStringLiteral("图形显示"));
    // Connected only after both tabs are added: the first addTab already emits currentChanged,
    // which would start a search before the warehouse combo is filled.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] { Guarded([this] { btnSearch1Click(); }); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(this, QStringLiteral("统计月份：")));
    for (auto [spin, unit] : {std::pair{nian1, "年"}, std::pair{yue1, "月 至"}, std::pair{nian2, "年"}, std::pair{yue2, "月"}}) {
        bar->addWidget(spin);
        bar->addWidget(MakeLabel(this, QString::fromUtf8(unit)));
    }
    bar->addWidget(MakeLabel(this, QStringLiteral("仓库名称：")));
    bar->addWidget(comCk);
    bar->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(bar);
    l->addWidget(cxPage, 1);
    l->addLayout(ButtonBar({btnSearch1, btnPrin1, btnExport1, btnExit1}));
    resize(900, 560);
}

// Puts the window back to January to December of the current year, all warehouses and the table,
// so earlier choices don't survive an activation.
void TF_Kccb::FormActivate()
{
    const int year = QDate::currentDate().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    {
        // Coming back from the chart, setCurrentIndex would emit currentChanged and run a search
        // of its own before the one below.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    btnSearch1Click();
    for (const char* f : {"zje", "cgje", "xsje", "xslr"}) ApplyAmountColumnFormat(cxGrid1View->column(QString::fromUtf8(f)));
}

void TF_Kccb::btnSearch1Click()
{
    const QString code = CxComboItemCode(comCk, comCk->currentIndex());
    // The combo gives "-1" for the entry of all warehouses; it is turned into an empty code, which
    // stands for no warehouse limit in the SQL.
    const SqlText t = StockCostSql(MonthText(nian1->value(), yue1->value()), MonthText(nian2->value(), yue2->value()),
                                   code == QStringLiteral("-1") ? QString() : code);
    // Only the front tab's query is opened. The other tab keeps its former rows until it is
    // selected, which runs this method again.
    if (cxPage->currentIndex() == 0) {
        Query* q = cxGrid1View->query();
        q->setSql(t.sql, t.params);
        q->open();
    } else {
        Query* q = F_DataModule->query(QStringLiteral("Q_Kccbtj"));
        q->setSql(t.sql, t.params);
        q->open();
        chart->plot(q, QStringLiteral("js_rq"), QStringLiteral("zje"), QueryChart::Kind::Bars,
                    comCk->currentText() + QStringLiteral("库存成本"));
    }
}

// Previews the rows the table's query holds and doesn't search again. If that query isn't open,
// nothing happens.
void TF_Kccb::btnPrin1Click()
{
    Query* q = cxGrid1View->query();
    if (!q->active()) return;
    Report r;
    r.setTemplate(QStringLiteral(
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">库存成本统计</p>"
        "<p>统计日期：{{date1}} 至 {{date2}}　打印时间：{{@time}}</p>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
        "<thead><tr><th>结算月份</th><th>仓库名称</th><th>库存数量</th><th>库存总金额</th><th>进货数量</th>"
        "<th>进货总金额</th><th>销售数量</th><th>销售总金额</th><th>销售利润</th></tr></thead>"
        "{{#rows}}<tr><td>{{js_rq}}</td><td>{{ckname}}</td><td align=\"right\">{{sl|qty}}</td>"
        "<td align=\"right\">{{zje|money}}</td><td align=\"right\">{{cgsl|qty}}</td><td align=\"right\">{{cgje|money}}</td>"
        "<td align=\"right\">{{xssl|qty}}</td><td align=\"right\">{{xsje|money}}</td><td align=\"right\">{{xslr|money}}</td>"
        "</tr>{{/rows}}</table><p>第{{@page}}页</p>"));
    // The month is padded to two digits: 2024 and 3 give "2024年 03月".
    r.setVariable(QStringLiteral("date1"), QStringLiteral("%1年 %2月").arg(nian1->value()).arg(yue1->value(), 2, 10, QLatin1Char('0')));
    r.setVariable(QStringLiteral("date2"), QStringLiteral("%1年 %2月").arg(nian2->value()).arg(yue2->value(), 2, 10, QLatin1Char('0')));
    r.setDataset(q);
    r.preview(this);
}

} // namespace inventory
