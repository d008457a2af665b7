#include "sales/xsdjcx.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/chart.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "platform/toast.h"
#include "sales/spxs_openers.h"
#include "sales/xsth.h"
#include "sales/engine/xsth_query.h"
#include "sales/xsth_search.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsdjcx> F_Xsdjcx;


TF_Xsdjcx::TF_Xsdjcx(QWidget* parent) : TForm(QStringLiteral("F_Xsdjcx"), QStringLiteral("销售单据查询"), parent)
{
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { btnSearch2Click(); });
    tchkKey = MakeEdit(this, QStringLiteral("tchkKey"), 32);
    RefusePunctuation(tchkKey);
    tchkKey->setMinimumWidth(160);
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch2Click(); });
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rDjb->setChecked(true);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rTjt = new QRadioButton(QStringLiteral("日销售统计图"), this);
    rTjt->setObjectName(QStringLiteral("rTjt"));
    auto* views = new QButtonGroup(this);
    for (QRadioButton* b : {rDjb, rHzb, rMxb, rTjt}) views->addButton(b);
    connect(views, &QButtonGroup::buttonClicked, this, [this] { Guarded([this] { btnSearch2Click(); }); });

    // Documents and their lines; a sale returned whole shows its type in red.
    cxGrid2 = new DataGrid(this, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    cxGrid2->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 90);
    cxGrid2->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140);
    cxGrid2->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2->addColumn(QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), 90).money().sum();
    cxGrid2->addColumn(QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 90).money().sum();
    cxGrid2->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money().sum();
    cxGrid2->addColumn(QStringLiteral("ls_yhje"), QStringLiteral("优惠金额"), 80).money().sum();
    cxGrid2->addColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70)
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.text(QStringLiteral("ls_th")) == QLatin1String("1"); });
    cxGrid2->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100);
    cxGrid2->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2->addColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 140);
    cxGrid2->setQuery(F_DataModule->query(QStringLiteral("Q_Lsxsd")));
    ghsname = MakeLabel(this, {}, QStringLiteral("ghsname"));
    cxGrid3 = new DataGrid(this, QStringLiteral("cxGrid3"));
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("品种合计："));
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    cxGrid3->setQuery(F_DataModule->query(QStringLiteral("Q_Lsxssp2")));
    connect(cxGrid2, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setLsxsspList(); }); });
    auto* docs = new QSplitter(Qt::Vertical, this);
    docs->addWidget(cxGrid2);
    docs->addWidget(GridWithCaption(this, QStringLiteral("单据的详细信息："), ghsname, cxGrid3));

    cxGrid4 = new DataGrid(this, QStringLiteral("cxGrid4"));
    cxGrid4->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("品种合计："));
    cxGrid4->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid4->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid4->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid4->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid4->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).quantity().sum();
    cxGrid4->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid4->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid4->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90);
    cxGrid4->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid4->setQuery(F_DataModule->query(QStringLiteral("Q_GXsHZ")));
    gname = MakeLabel(this, {}, QStringLiteral("gname"));
    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 130).count(QStringLiteral("单据合计："));
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid1->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    cxGrid1->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    cxGrid1->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid1->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid1->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    cxGrid1->setQuery(F_DataModule->query(QStringLiteral("Q_GList")));
    connect(cxGrid4, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setGoodsList(); }); });
    auto* summary = new QSplitter(Qt::Vertical, this);
    summary->addWidget(cxGrid4);
    summary->addWidget(GridWithCaption(this, QStringLiteral("商品销售明细："), gname, cxGrid1));

    cxGrid5 = new DataGrid(this, QStringLiteral("cxGrid5"));
    cxGrid5->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90).count(QStringLiteral("记录数："));
    cxGrid5->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid5->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单据号"), 100);
    cxGrid5->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid5->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    cxGrid5->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    cxGrid5->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid5->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid5->addColumn(QStringLiteral("lr"), QStringLiteral("利润"), 80).money().sum();
    cxGrid5->addColumn(QStringLiteral("lrl"), QStringLiteral("利润率"), 70).format(QStringLiteral("0.00"));
    cxGrid5->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid5->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid5->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid5->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    cxGrid5->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    cxGrid5->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid5->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 130);
    cxGrid5->setQuery(F_DataModule->query(QStringLiteral("Q_GList2")));

    // The daily chart with its goods panel.
    auto* chartPage = new QWidget(this);
    DBChart_Tjh = new QueryChart(chartPage, QStringLiteral("DBChart_Tjh"));
    rZxt = new QRadioButton(QStringLiteral("以柱形图显示"), chartPage);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rQxt = new QRadioButton(QStringLiteral("以曲线图显示"), chartPage);
    rQxt->setObjectName(QStringLiteral("rQxt"));
    rZxt->setChecked(true);
    comNr = MakeCombo(chartPage, QStringLiteral("comNr"));
    comNr->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总利润")});
    for (QRadioButton* b : {rZxt, rQxt})
        connect(b, &QRadioButton::toggled, this, [this] { Guarded([this] { drawChart(); }); });
    connect(comNr, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) Guarded([this] { drawChart(); });
    });
    tTjtKey = MakeEdit(chartPage, QStringLiteral("tTjtKey"), 32);
    RzPanel_Goods = new QFrame(chartPage);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    cxGrid6 = new DataGrid(RzPanel_Goods, QStringLiteral("cxGrid6"));
    cxGrid6->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid6->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid6->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90);
    cxGrid6->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid6->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid6->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid6->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid6->setKeywordFields({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    cxGrid6->setQuery(F_DataModule->query(QStringLiteral("Q_GoodsCX")));
    connect(cxGrid6, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { chartOfGoods(); }); });
    auto* goodsOk = MakeButton(RzPanel_Goods, QStringLiteral("btnKhOK"), QStringLiteral("确定(F5)"), [this] { chartOfGoods(); });
    auto* goodsExit = MakeButton(RzPanel_Goods, QStringLiteral("btnKhExit"), QStringLiteral("退出(Esc)"),
                                 [this] { RzPanel_Goods->hide(); });
    auto* gp = new QVBoxLayout(RzPanel_Goods);
    gp->addWidget(cxGrid6, 1);
    gp->addLayout(ButtonBar({goodsOk, goodsExit}));
    RzPanel_Goods->hide();
    auto* btnGoods = MakeButton(chartPage, QStringLiteral("btnGoods"), QStringLiteral("..."), [this] {
        RzPanel_Goods->show();
        cxGrid6->filterKeyword(tTjtKey->text().trimmed());
    });
    connect(tTjtKey, &QLineEdit::textEdited, this, [this](const QString& t) {
        RzPanel_Goods->show();
        cxGrid6->filterKeyword(t.trimmed());
    });
    bindKeyWhen(Qt::Key_F5, [this] { return RzPanel_Goods->isVisible(); }, [this] { chartOfGoods(); });
    bindKeyWhen(Qt::Key_Escape, [this] { return RzPanel_Goods->isVisible(); }, [this] { RzPanel_Goods->hide(); });
    // Esc closes the query, as it closes every window.
    bindKey(Qt::Key_Escape, [this] { close(); });
    auto* chartBar = new QHBoxLayout;
    chartBar->addWidget(rZxt);
    chartBar->addWidget(rQxt);
    chartBar->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
    chartBar->addWidget(comNr);
    chartBar->addWidget(new QLabel(QStringLiteral("商品："), chartPage));
    chartBar->addWidget(tTjtKey);
    chartBar->addWidget(btnGoods);
    chartBar->addStretch(1);
    auto* cv = new QVBoxLayout(chartPage);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addLayout(chartBar);
    cv->addWidget(RzPanel_Goods, 1);
    cv->addWidget(DBChart_Tjh, 2);

    panels = new QStackedWidget(this);
    panels->addWidget(docs);
    panels->addWidget(summary);
    panels->addWidget(cxGrid5);
    panels->addWidget(chartPage);

    // Popups of the lists.
    for (DataGrid* g : {cxGrid2, cxGrid4}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
            const bool any = HasRow(cxGrid2->query()) || HasRow(cxGrid1->query());
            QMenu m;
            m.addAction(QStringLiteral("整单退货(&Y)"), this, [this] { Guarded([this] { btnZdthClick(); }); })->setEnabled(any);
            m.addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { Guarded([this] { viewDocument(true); }); })
                ->setEnabled(any);
            m.exec(g->mapToGlobal(pos));
        });
    }
    cxGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu m;
        m.addAction(QStringLiteral("退货(&Z)"), this, [this] { Guarded([this] { btnRThClick(); }); })
            ->setEnabled(HasRow(cxGrid3->query()));
        m.exec(cxGrid3->mapToGlobal(pos));
    });
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { viewDocument(); }); });

    auto* view = MakeButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { viewDocument(); });
    printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印单据清单(&Y)"), this, [this] { Guarded([this] { printList(); }); })
        ->setObjectName(QStringLiteral("btnPopPrin1"));
    printMenu->addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] { Guarded([this] { viewDocument(true); }); })
        ->setObjectName(QStringLiteral("btnPopPrin2"));
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btnExportClick(); });
    auto* find = MakeButton(this, QStringLiteral("btn_ChaZhao"), QStringLiteral("详细查找"), [this] { btn_ChaZhaoClick(); });
    auto* zdth = MakeButton(this, QStringLiteral("btn_Zdth"), QStringLiteral("整单退货"), [this] { btnZdthClick(); });
    auto* exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开单日期："), this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    top->addWidget(btnMenu);
    top->addWidget(new QLabel(QStringLiteral("按客户/单据号查询："), this));
    top->addWidget(tchkKey, 1);
    top->addWidget(btnSearch2);
    for (QRadioButton* b : {rDjb, rHzb, rMxb, rTjt}) top->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(panels, 1);
    layout->addLayout(ButtonBar({view, find, btn_Prin, btn_Export, zdth, exit}));
    resize(1040, 640);

    rptDocuments = {.title = QStringLiteral("商品销售单据表"),
                    .columns = {{"ls_xsrq", "日期"}, {"kh_name", "客户名称"}, {"gl_djh", "单据号"}, {"gtype", "内容摘要"},
                                {"ls_yfje", "应收金额", "money"}, {"ls_sfje", "实收金额", "money"}, {"u_name", "经办人"},
                                {"a_name", "操作员"}, {"ls_note", "备注"}},
                    .footer = QStringLiteral("应收金额合计：{{@sum ls_yfje|money}}　实收金额合计：{{@sum ls_sfje|money}}")};
    rptSummary = {.title = QStringLiteral("商品销售总表"),
                  .columns = {{"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"dw_name", "单位"}, {"sl", "数量", "qty"},
                              {"zje", "总金额", "money"}, {"g_kc", "库存数量", "qty"}, {"gg_name", "规格型号"},
                              {"color_name", "颜色"}},
                  .footer = QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}")};
    rptDetail = {.title = QStringLiteral("商品销售明细表"),
                 .columns = {{"gl_kdrq", "开单日期"}, {"gl_djh", "单据号"}, {"g_name", "商品名称"}, {"gl_dj", "单价", "money"},
                             {"gl_sl", "数量", "qty"}, {"gl_zje", "总金额", "money"}, {"lr", "利润", "money"},
                             {"dw_name", "单位"}, {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"ghs_name", "客户名称"}},
                 .footer = QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总金额：{{@sum gl_zje|money}}"
                                          "　利润：{{@sum lr|money}}")};
}

void TF_Xsdjcx::FormActivate()
{
    loading_ = true;
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    rDjb->setChecked(true);
    comNr->setCurrentIndex(1);
    rZxt->setChecked(true);
    RzPanel_Goods->hide();
    OpenQuery(cxGrid6->query(),
              QStringLiteral("select g.*, c.gc_name from kzm_goods g left join kzm_goodsclass c on c.gc_sn=g.gc_sn "
                             "where coalesce(g.g_jy, 0)=0 order by g.id"));
    loading_ = false;
    if (!passedKeyword.isEmpty()) tchkKey->setText(passedKeyword);
    btnSearch2Click();
}

void TF_Xsdjcx::FormClose()
{
    for (DataGrid* g : {cxGrid2, cxGrid3, cxGrid4, cxGrid1, cxGrid5, cxGrid6}) g->query()->close();
    F_DataModule->query(QStringLiteral("Q_ChartXsdjcs"))->close();
}

void TF_Xsdjcx::btnSearch2Click()
{
    SalesDocQuery q;
    q.keyword = tchkKey->text();
    q.dateFrom = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    showView(q);
}

void TF_Xsdjcx::showView(const SalesDocQuery& q)
{
    shown_ = q;
    if (rHzb->isChecked()) {
        panels->setCurrentIndex(1);
        const SqlText s = SalesGoodsSummarySql(q);
        OpenQuery(cxGrid4->query(), s.sql, s.params);
        setGoodsList();
    } else if (rMxb->isChecked()) {
        panels->setCurrentIndex(2);
        const SqlText s = SalesJournalSql(q);
        OpenQuery(cxGrid5->query(), s.sql, s.params);
    } else if (rTjt->isChecked()) {
        panels->setCurrentIndex(3);
        const SqlText s = SalesChartSql(q);
        OpenQuery(F_DataModule->query(QStringLiteral("Q_ChartXsdjcs")), s.sql, s.params);
        drawChart();
    } else {
        panels->setCurrentIndex(0);
        const SqlText s = SalesDocumentsSql(q);
        OpenQuery(cxGrid2->query(), s.sql, s.params);
        setLsxsspList();
    }
}

void TF_Xsdjcx::btn_ChaZhaoClick()
{
    if (rTjt->isChecked()) return;
    const auto search = AskSalesSearch(this);
    if (!search) return;
    tdate1->setDate(search->dateFrom);
    tdate2->setDate(search->dateTo);
    showView(SearchQuery(*search));
}

void TF_Xsdjcx::setLsxsspList()
{
    Query* d = cxGrid2->query();
    const bool any = HasRow(d);
    const QString no = any ? d->str(QStringLiteral("gl_djh")) : QString();
    ghsname->setText(any ? no + QStringLiteral("  ") + d->str(QStringLiteral("kh_name")) : QString());
    const SqlText s = SaleLinesSql(no);
    OpenQuery(cxGrid3->query(), s.sql, s.params);
}

void TF_Xsdjcx::setGoodsList()
{
    Query* h = cxGrid4->query();
    const bool any = HasRow(h);
    gname->setText(any ? h->str(QStringLiteral("g_name")) : QString());
    const SqlText s = SalesGoodsJournalSql(any ? h->str(QStringLiteral("g_sn")) : QString(), shown_);
    OpenQuery(cxGrid1->query(), s.sql, s.params);
}

void TF_Xsdjcx::viewDocument(bool direct)
{
    if (rTjt->isChecked()) return;
    Query* q = rHzb->isChecked() ? cxGrid1->query() : rMxb->isChecked() ? cxGrid5->query() : cxGrid2->query();
    if (!HasRow(q)) return;
    const QString no = q->str(QStringLiteral("gl_djh"));
    // The sale with its own customer, warehouse and handler.
    Query h(QStringLiteral("ViewSale"));
    h.setSql(QStringLiteral("select d.*, k.kh_name, k.kh_lxr, k.kh_tele, k.kh_address, c.ck_name, u.u_name "
                            "from kzm_lsxsd d left join kzm_khxx k on k.kh_sn=d.kh_sn "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? order by d.id limit 1"),
             {no});
    h.open();
    if (h.isEmpty()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("spxs.fr3")));
    r.setVariable(QStringLiteral("comName"), CompanyName);
    r.setVariable(QStringLiteral("comTele"), CompanyPhone);
    r.setVariable(QStringLiteral("comAddress"), CompanyAddress);
    r.setVariable(QStringLiteral("khName"), h.str(QStringLiteral("kh_name")));
    r.setVariable(QStringLiteral("khLxr"), h.str(QStringLiteral("kh_lxr")));
    r.setVariable(QStringLiteral("khTele"), h.str(QStringLiteral("kh_tele")));
    r.setVariable(QStringLiteral("khAddress"), h.str(QStringLiteral("kh_address")));
    r.setVariable(QStringLiteral("ckName"), h.str(QStringLiteral("ck_name")));
    r.setVariable(QStringLiteral("jhDate"), h.str(QStringLiteral("ls_xsrq")));
    r.setVariable(QStringLiteral("uName"), h.str(QStringLiteral("u_name")));
    r.setVariable(QStringLiteral("Note"), h.str(QStringLiteral("ls_note")));
    r.setVariable(QStringLiteral("yf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_yfje"))));
    r.setVariable(QStringLiteral("sf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_sfje"))));
    const SqlText lines = SalePrintLinesSql(no);
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    if (direct) r.printDirect(1);
    else r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Xsdjcx::btnPrinClick()
{
    if (rTjt->isChecked()) return;
    if (rDjb->isChecked()) printMenu->popup(btn_Prin->mapToGlobal(QPoint(0, btn_Prin->height())));
    else printList();
}

void TF_Xsdjcx::printList()
{
    if (rTjt->isChecked()) return;
    ListReport lr = rHzb->isChecked() ? rptSummary : rMxb->isChecked() ? rptDetail : rptDocuments;
    lr.setPeriod(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    lr.preview((rHzb->isChecked() ? cxGrid4 : rMxb->isChecked() ? cxGrid5 : cxGrid2)->query(), this);
}

QList<QPair<QString, DataGrid*>> TF_Xsdjcx::exportChoices() const
{
    if (rTjt->isChecked()) return {};
    if (rMxb->isChecked()) return {{QString(), cxGrid5}};
    if (rHzb->isChecked()) return {{QStringLiteral("汇总表(&Y)"), cxGrid4}, {QStringLiteral("商品销售明细(&Z)"), cxGrid1}};
    return {{QStringLiteral("单据表(&Y)"), cxGrid2}, {QStringLiteral("单据的详细信息(&Z)"), cxGrid3}};
}

void TF_Xsdjcx::btnExportClick()
{
    const auto choices = exportChoices();
    if (choices.isEmpty()) return;
    if (choices.size() == 1) {
        ExportGridWithDialog(choices.first().second, this);
        return;
    }
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("PopupMenu_Export"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& c : choices)
        m->addAction(c.first, this, [this, g = c.second] { Guarded([this, g] { ExportGridWithDialog(g, this); }); });
    m->popup(btn_Export->mapToGlobal(QPoint(0, btn_Export->height())));
}

bool TF_Xsdjcx::returnIntoWindow(const ReturnFromSale& from)
{
    // From the open return window: the return goes there and the query closes.
    if (take) {
        if (!take(from)) return false;
        closeWithoutAsking();
        return true;
    }
    TF_Xsth* w = Kept(F_Xsth);
    if (!w->takeSale(from)) return false;
    if (from.lineId != 0) ShowToast(QStringLiteral("该商品信息已成功添加到\r\n\r\n当前退货单中。"));
    w->exec();
    return true;
}

void TF_Xsdjcx::btnZdthClick()
{
    if (rTjt->isChecked()) {
        ShowInfo(QStringLiteral("请在单据表界面完成退货操作！"));
        return;
    }
    Query* q = rHzb->isChecked() ? cxGrid1->query() : rMxb->isChecked() ? cxGrid5->query() : cxGrid2->query();
    if (!HasRow(q)) return;
    if (returnIntoWindow({q->str(QStringLiteral("gl_djh")), 0})) btnSearch2Click();
}

void TF_Xsdjcx::btnRThClick()
{
    Query* l = cxGrid3->query();
    if (!HasRow(l)) return;
    returnIntoWindow({l->str(QStringLiteral("gl_djh")), l->field(QStringLiteral("id")).asInt64()});
}

void TF_Xsdjcx::drawChart()
{
    static const char* const fields[] = {"xsje", "xssl", "xslr"};
    const int i = qBound(0, comNr->currentIndex(), 2);
    DBChart_Tjh->plot(F_DataModule->query(QStringLiteral("Q_ChartXsdjcs")), QStringLiteral("ls_xsrq"),
                      QString::fromLatin1(fields[i]), rQxt->isChecked() ? QueryChart::Kind::Line : QueryChart::Kind::Bars,
                      comNr->currentText());
}

void TF_Xsdjcx::chartOfGoods()
{
    Query* g = cxGrid6->query();
    if (!HasRow(g)) return;
    tTjtKey->setText(g->str(QStringLiteral("g_name")));
    RzPanel_Goods->hide();
    SalesDocQuery q;
    q.dateFrom = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    const SqlText s = SalesChartSql(q, g->str(QStringLiteral("g_sn")));
    OpenQuery(F_DataModule->query(QStringLiteral("Q_ChartXsdjcs")), s.sql, s.params);
    drawChart();
}

void RegisterSalesQueryOpeners()
{
    RegisterOpener<SalesQueryRequest>([](QWidget*, const SalesQueryRequest& r) {
        TF_Xsdjcx* w = Kept(F_Xsdjcx);
        w->passedKeyword = r.keyword;
        w->exec();
        w->passedKeyword.clear();
    });
    RegisterOpener<SaleForReturnRequest>([](QWidget*, const SaleForReturnRequest& r) {
        TF_Xsdjcx* w = Kept(F_Xsdjcx);
        w->passedKeyword = r.keyword;
        w->take = r.take;
        w->exec();
        w->passedKeyword.clear();
        w->take = nullptr;
    });
}

bool SalesQueryOnScreen()
{
    return F_Xsdjcx && F_Xsdjcx->isVisible();
}

} // namespace sales
