#include "purchasing/cgth_zdth.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/datepopup.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "purchasing/cgjh_detail.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_zdth_rules.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgth_Zdth> F_Cgth_Zdth;
QPointer<TF_Cgth_Zdth_Search> F_Cgth_Zdth_Search;
QPointer<TF_Cgth_Zdth_Search_GhsSele> F_Cgth_Zdth_Search_GhsSele;

namespace {

void QueryGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
}

void JournalColumns(DataGrid* g, bool supplierFirst)
{
    if (supplierFirst) g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 130);
    g->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    g->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("ck_name"), supplierFirst ? QStringLiteral("仓库名称") : QStringLiteral("仓库"), 80);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    if (!supplierFirst) g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 130);
}

// A grid with a caption above it.
QWidget* Titled(QWidget* parent, QLabel* caption, DataGrid* grid)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(caption);
    l->addWidget(grid, 1);
    return w;
}

} // namespace

void PreviewListReport(QWidget* parent, const QString& title, const QList<ListReportColumn>& columns,
                       const QString& footer, Query* data, const QDate& from, const QDate& to)
{
    ListReport lr{.title = title, .columns = columns, .footer = footer};
    lr.setPeriod(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
    lr.preview(data, parent);
}

Query* TF_Cgth_Zdth::Q(const char* name)
{
    return F_DataModule->ownQuery(this, QString::fromLatin1(name));
}

TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Zdth"), QStringLiteral("采购单据查询"), parent)
{
    tchkKey = MakeEdit(this, QStringLiteral("tchkKey"), 32);
    tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tchkKey);
    connect(tchkKey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch2Click(); }); });
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btnMenu = DatePopup(this, tdate1, tdate2, [this] { btnSearch2Click(); });
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { btnSearch2Click(); });
    rbHz = new QRadioButton(QStringLiteral("汇总表"), this);
    rbHz->setObjectName(QStringLiteral("rbHz"));
    rbMx = new QRadioButton(QStringLiteral("明细表"), this);
    rbMx->setObjectName(QStringLiteral("rbMx"));
    rbDj = new QRadioButton(QStringLiteral("单据表"), this);
    rbDj->setObjectName(QStringLiteral("rbDj"));
    rbDj->setChecked(true);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* b : {rbHz, rbMx, rbDj}) kinds->addButton(b);
    connect(kinds, &QButtonGroup::buttonClicked, this, [this] { Guarded([this] { btnSearch2Click(); }); });

    // "单据表".
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("j_sn"), QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    cxGrid2View->addColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 90);
    cxGrid2View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2View->addColumn(QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70)
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.number(QStringLiteral("j_th")) != 0; });
    cxGrid2View->addColumn(QStringLiteral("j_sn2"), QStringLiteral("原始单号"), 90);
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2View->addColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 140);
    cxGrid2View->setQuery(Q("Q_Jhd"));
    cxGrid2View->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    ghsname = MakeLabel(this, {}, QStringLiteral("ghsname"));
    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    QueryGoodsColumns(cxGrid3View);
    cxGrid3View->column(QStringLiteral("g_sn"))->count(QStringLiteral("品种合计："));
    cxGrid3View->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3View->setQuery(Q("Q_Jhsp2"));
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setJhspList(); }); });
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnChaKanClick(); }); });
    cxGrid2View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid2View, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const bool rows = cxGrid2View->rowCount() > 0;
        QMenu m(this);
        m.addAction(QStringLiteral("整单退货(&Y)"), this, [this] { Guarded([this] { btnZdthClick(); }); })->setEnabled(rows);
        m.addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] {
             Guarded([this] {
                 printDirect_ = true;
                 btnChaKanClick();
             });
         })->setEnabled(rows);
        m.exec(cxGrid2View->mapToGlobal(pos));
    });
    cxGrid3View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3View, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu m(this);
        m.addAction(QStringLiteral("退货(&Z)"), this, [this] { Guarded([this] { btnRThClick(); }); })
            ->setEnabled(cxGrid3View->rowCount() > 0);
        m.exec(cxGrid3View->mapToGlobal(pos));
    });
    auto* docs = new QSplitter(Qt::Vertical, this);
    docs->addWidget(cxGrid2View);
    auto* linesCaption = new QLabel(QStringLiteral("单据详细信息："), this);
    auto* linesHead = new QWidget(this);
    auto* lh = new QHBoxLayout(linesHead);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(linesCaption);
    lh->addWidget(ghsname, 1);
    auto* linesBox = new QWidget(this);
    auto* lb = new QVBoxLayout(linesBox);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(linesHead);
    lb->addWidget(cxGrid3View, 1);
    docs->addWidget(linesBox);

    // "汇总表".
    cxGrid4View = new DataGrid(this, QStringLiteral("cxGrid4View"));
    QueryGoodsColumns(cxGrid4View);
    cxGrid4View->column(QStringLiteral("g_sn"))->count(QStringLiteral("品种合计："));
    cxGrid4View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid4View->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid4View->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).quantity().sum();
    cxGrid4View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid4View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid4View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid4View->setQuery(Q("Q_GoodsHZ"));
    gname = MakeLabel(this, {}, QStringLiteral("gname"));
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    JournalColumns(cxGrid1View, true);
    cxGrid1View->setQuery(Q("Q_GoodsListJh"));
    connect(cxGrid4View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setGoodsList(); }); });
    auto* summary = new QSplitter(Qt::Vertical, this);
    summary->addWidget(cxGrid4View);
    summary->addWidget(Titled(this, gname, cxGrid1View));

    // "明细表".
    cxGrid5View = new DataGrid(this, QStringLiteral("cxGrid5View"));
    JournalColumns(cxGrid5View, false);
    cxGrid5View->setQuery(Q("Q_GoodsList"));
    for (DataGrid* g : {cxGrid1View, cxGrid5View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnChaKanClick(); }); });

    panels = new QStackedWidget(this);
    panels->addWidget(docs);
    panels->addWidget(summary);
    panels->addWidget(cxGrid5View);

    btn_ChaZhao = MakeButton(this, QStringLiteral("btn_ChaZhao"), QStringLiteral("详细查找"), [this] { btn_ChaZhaoClick(); });
    btnChaKan = MakeButton(this, QStringLiteral("btnChaKan"), QStringLiteral("查看单据"), [this] { btnChaKanClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    btnPrint = MakeButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] {
        if (!rbDj->isChecked()) {
            printList();
            return;
        }
        QMenu m(this);
        m.addAction(QStringLiteral("打印单据清单(&Y)"), this, [this] { Guarded([this] { printList(); }); });
        m.addAction(QStringLiteral("打印单据内容(&Z)"), this, [this] {
            Guarded([this] {
                printDirect_ = true;
                btnChaKanClick();
            });
        });
        m.exec(btnPrint->mapToGlobal(QPoint(0, 57)));
    });
    btnZdth = MakeButton(this, QStringLiteral("btnZdth"), QStringLiteral("整单退货"), [this] { btnZdthClick(); });
    btnExport = MakeButton(this, QStringLiteral("btnExport"), QStringLiteral("导出"), [this] { exportShown(); });

    auto* top = new QGridLayout;
    AddField(top, 0, 0, QStringLiteral("按供货商/单据号查询："), tchkKey);
    auto* period = new QHBoxLayout;
    period->addWidget(tdate1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(tdate2);
    period->addWidget(btnMenu);
    auto* periodWidget = new QWidget(this);
    periodWidget->setLayout(period);
    AddField(top, 0, 1, QStringLiteral("查询日期："), periodWidget);
    auto* kindsRow = new QHBoxLayout;
    kindsRow->addWidget(btnSearch2);
    kindsRow->addWidget(rbHz);
    kindsRow->addWidget(rbMx);
    kindsRow->addWidget(rbDj);
    top->addLayout(kindsRow, 0, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(panels, 1);
    layout->addLayout(ButtonBar({btnChaKan, btn_ChaZhao, btnPrint, btnZdth, btnExport, btnExit}));
    resize(1060, 640);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_Cgth_Zdth::FormActivate()
{
    printDirect_ = false;
    rbDj->setChecked(true);
    tchkKey->setText(std::exchange(initialKeyword, QString()));
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1).addMonths(-1), today);
}

void TF_Cgth_Zdth::setPeriod(const QDate& from, const QDate& to)
{
    tdate1->setDate(from);
    tdate2->setDate(to);
    btnSearch2Click();
}

PurchaseDocQuery TF_Cgth_Zdth::query() const
{
    PurchaseDocQuery q;
    q.keyword = tchkKey->text();
    q.dateFrom = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.warehouseCode = filterWarehouse_;
    q.operatorName = filterOperator_;
    return q;
}

void TF_Cgth_Zdth::btnSearch2Click()
{
    const PurchaseDocQuery q = query();
    if (rbHz->isChecked()) {
        panels->setCurrentIndex(1);
        const SqlText s = ReceiptGoodsSummarySql(q);
        OpenQuery(Q("Q_GoodsHZ"), s.sql, s.params);
        setGoodsList();
    } else if (rbMx->isChecked()) {
        panels->setCurrentIndex(2);
        const SqlText s = ReceiptJournalSql(q);
        OpenQuery(Q("Q_GoodsList"), s.sql, s.params);
    } else {
        panels->setCurrentIndex(0);
        const SqlText s = ReceiptDocumentsSql(q);
        OpenQuery(Q("Q_Jhd"), s.sql, s.params);
        setJhspList();
    }
}

void TF_Cgth_Zdth::setJhspList()
{
    Query* d = Q("Q_Jhd");
    const bool any = d->active() && !d->isEmpty() && d->recNo() >= 0;
    const QString no = any ? d->str(QStringLiteral("j_sn")) : QString();
    ghsname->setText(any ? no + QStringLiteral("  ") + d->str(QStringLiteral("ghs_name")) : QString());
    const SqlText s = ReceiptLinesSql(no);
    OpenQuery(Q("Q_Jhsp2"), s.sql, s.params);
}

void TF_Cgth_Zdth::setGoodsList()
{
    Query* h = Q("Q_GoodsHZ");
    const bool any = h->active() && !h->isEmpty() && h->recNo() >= 0;
    gname->setText(any ? h->str(QStringLiteral("g_name")) : QString());
    const SqlText s = ReceiptGoodsJournalSql(any ? h->str(QStringLiteral("g_sn")) : QString(), query());
    OpenQuery(Q("Q_GoodsListJh"), s.sql, s.params);
}

QString TF_Cgth_Zdth::currentReceiptNo() const
{
    Query* q = (rbHz->isChecked() ? cxGrid1View : rbMx->isChecked() ? cxGrid5View : cxGrid2View)->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return {};
    return q->str(rbDj->isChecked() ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"));
}

void TF_Cgth_Zdth::btnChaKanClick()
{
    const bool direct = std::exchange(printDirect_, false);
    const QString no = currentReceiptNo();
    if (no.isEmpty()) return;
    Query h(QStringLiteral("ViewReceipt"));
    h.setSql(QStringLiteral("select d.*, s.ghs_name, c.ck_name, u.u_name from kzm_jhd d "
                            "left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.j_sn=? order by d.id limit 1"),
             {no});
    h.open();
    if (h.isEmpty()) return;
    ReceiptPrintout p;
    p.names = {h.str(QStringLiteral("ghs_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
    p.payable = h.money(QStringLiteral("j_yfje"));
    PurchaseReceipt& r = p.values;
    r.docNo = no;
    r.supplierCode = h.str(QStringLiteral("ghs_sn"));
    r.date = h.str(QStringLiteral("j_jhrq"));
    r.note = h.str(QStringLiteral("j_note"));
    r.paid = h.money(QStringLiteral("j_sfje"));
    Report rep;
    rep.loadFromFile(Report::templatePath(QStringLiteral("cgjh.fr3")));
    const auto vars = ReceiptReportVariables(p);
    for (auto it = vars.begin(); it != vars.end(); ++it) rep.setVariable(it.key(), it.value());
    OpenReceiptPrintLines(no, false);
    rep.setDataset(F_DataModule->Q_GoodsPrin);
    if (direct) rep.print(1, this);
    else rep.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Cgth_Zdth::handOver(const ReturnFromReceipt& from)
{
    if (forReturnWindow) {
        result = from;
        closeWithoutAsking();
        return;
    }
    TF_Cgth* w = Kept(F_Cgth);
    if (w->takeReceipt(from)) w->exec();
}

void TF_Cgth_Zdth::btnZdthClick()
{
    const QString no = currentReceiptNo();
    if (no.isEmpty()) return;
    if (RowExists(QStringLiteral("select 1 from kzm_jhd where j_sn=? and coalesce(j_th, 0)<>0"), {no})) {
        ShowInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        return;
    }
    handOver({no, 0});
}

void TF_Cgth_Zdth::btnRThClick()
{
    Query* l = Q("Q_Jhsp2");
    if (!l->active() || l->isEmpty() || l->recNo() < 0) return;
    handOver({l->str(QStringLiteral("j_sn")), l->field(QStringLiteral("id")).asInt64()});
}

void TF_Cgth_Zdth::btn_ChaZhaoClick()
{
    const auto search = AskPurchaseDocSearch(this);
    if (!search) return;
    // The filters stay until the dialog is used again.
    filterWarehouse_ = search->warehouseCode;
    filterOperator_ = search->operatorName;
    tchkKey->setText(search->supplierText.trimmed());
    tdate1->setDate(search->dateFrom);
    tdate2->setDate(search->dateTo);
    btnSearch2Click();
}

void TF_Cgth_Zdth::printList()
{
    if (rbHz->isChecked()) {
        PreviewListReport(this, QStringLiteral("商品采购进货汇总表"),
                          {{"g_sn", "商品编号", ""}, {"g_name", "商品名称", ""}, {"dw_name", "单位", ""},
                           {"sl", "数量", "qty"}, {"zje", "总金额", "money"}, {"g_kc", "库存数量", "qty"},
                           {"gg_name", "规格型号", ""}, {"color_name", "颜色", ""}},
                          QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}"),
                          Q("Q_GoodsHZ"), tdate1->date(), tdate2->date());
    } else if (rbMx->isChecked()) {
        PreviewListReport(
            this, QStringLiteral("商品采购进货明细表"),
            {{"gl_kdrq", "开单日期", ""}, {"gl_djh", "进货单号", ""}, {"g_name", "商品名称", ""}, {"gl_dj", "单价", "money"},
             {"gl_sl", "数量", "qty"}, {"gl_zje", "总金额", "money"}, {"dw_name", "单位", ""}, {"gg_name", "规格型号", ""},
             {"color_name", "颜色", ""}, {"ck_name", "仓库", ""}, {"u_name", "经办人", ""}, {"ghs_name", "供货商", ""}},
            QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum gl_sl|qty}}　总金额：{{@sum gl_zje|money}}"),
            Q("Q_GoodsList"), tdate1->date(), tdate2->date());
    } else {
        PreviewListReport(
            this, QStringLiteral("采购进货单据表"),
            {{"j_jhrq", "日期", ""}, {"ghs_name", "供货商名称", ""}, {"j_sn", "单据号", ""}, {"gtype", "内容摘要", ""},
             {"j_yfje", "应付金额", "money"}, {"j_sfje", "实付金额", "money"}, {"u_name", "经办人", ""},
             {"a_name", "操作员", ""}, {"j_note", "备注", ""}},
            QStringLiteral("应付金额合计：{{@sum j_yfje|money}}元　实付金额合计：{{@sum j_sfje|money}}元"),
            Q("Q_Jhd"), tdate1->date(), tdate2->date());
    }
}

void TF_Cgth_Zdth::exportShown()
{
    if (rbMx->isChecked()) {
        ExportGridWithDialog(cxGrid5View, this);
        return;
    }
    // The documents and the summary offer their upper and their lower grid.
    const bool docs = !rbHz->isChecked();
    DataGrid* upper = docs ? cxGrid2View : cxGrid4View;
    DataGrid* lower = docs ? cxGrid3View : cxGrid1View;
    QMenu m(this);
    m.addAction(docs ? QStringLiteral("采购单据表(&Y)") : QStringLiteral("汇总表(&Y)"), this,
                [this, upper] { ExportGridWithDialog(upper, this); });
    m.addAction(docs ? QStringLiteral("单据的详细信息(&Z)") : QStringLiteral("商品采购明细表(&Z)"), this,
                [this, lower] { ExportGridWithDialog(lower, this); });
    m.exec(btnExport->mapToGlobal(QPoint(0, btnExport->height())));
}

std::optional<ReturnFromReceipt> PickReceiptForReturn(QWidget*, const QString& keyword)
{
    TF_Cgth_Zdth* w = Kept(F_Cgth_Zdth);
    if (w->isVisible()) {
        ShowInfo(QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
        return std::nullopt;
    }
    w->forReturnWindow = true;
    w->initialKeyword = keyword;
    w->result.reset();
    w->exec();
    w->forReturnWindow = false;
    return std::exchange(w->result, std::nullopt);
}

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Zdth_Search"), QStringLiteral("查找"), parent)
{
    tghs = MakeEdit(this, QStringLiteral("tghs"), 32);
    RefusePunctuation(tghs);
    btnGhs = PickerButton(this, QStringLiteral("btnGhs"), [this] { btnGhsClick(); });
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comAdmin = MakeCombo(this, QStringLiteral("comAdmin"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("查询"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("供  货  商："), FieldWithButton(tghs, btnGhs), 3);
    AddField(grid, 1, 0, QStringLiteral("开单日期："), tdate1);
    AddField(grid, 1, 1, QStringLiteral("至："), tdate2);
    AddField(grid, 2, 0, QStringLiteral("仓库名称："), comCk, 3);
    AddField(grid, 3, 0, QStringLiteral("操  作  员："), comAdmin, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(420, 200);
}

void TF_Cgth_Zdth_Search::FormActivate()
{
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    FillCodeCombo(comAdmin, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), QStringLiteral("所有操作员"));
    comCk->setCurrentIndex(0);
    comAdmin->setCurrentIndex(0);
    tghs->clear();
    tghs->setFocus();
}

void TF_Cgth_Zdth_Search::btnOKClick()
{
    PurchaseDocSearch s;
    s.dateFrom = tdate1->date();
    s.dateTo = tdate2->date();
    s.supplierText = tghs->text();
    const QString ck = CurrentComboCode(comCk);
    s.warehouseCode = ck == QLatin1String("-1") ? QString() : ck;
    s.operatorName = comAdmin->currentIndex() <= 0 ? QString() : comAdmin->currentText();
    result = s;
    closeWithoutAsking();
}

void TF_Cgth_Zdth_Search::btnGhsClick()
{
    TF_Cgth_Zdth_Search_GhsSele* w = Kept(F_Cgth_Zdth_Search_GhsSele);
    w->chosenName.clear();
    w->move(mapToGlobal(QPoint(-80, 45)));
    w->exec();
    if (!w->chosenName.isEmpty()) tghs->setText(std::exchange(w->chosenName, QString()));
}

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Zdth_Search_GhsSele"), QStringLiteral("查找供货商"), parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    RefusePunctuation(tkey);
    cxGridGhs = new DataGrid(this, QStringLiteral("cxGridGhs"));
    cgjh_detail::SupplierColumns(cxGridGhs, true);
    cxGridGhs->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ghsxx")));
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { cxGridGhs->filterKeyword(t.trimmed()); }); });
    connect(cxGridGhs, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), this));
    top->addWidget(tkey, 1);
    top->addWidget(btnOK);
    top->addWidget(btnModi);
    top->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGridGhs, 1);
    resize(640, 360);
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate()
{
    OpenSupplierList(cxGridGhs->query());
    tkey->clear();
    tkey->setFocus();
}

void TF_Cgth_Zdth_Search_GhsSele::btnOKClick()
{
    Query* q = cxGridGhs->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    chosenName = q->str(QStringLiteral("ghs_name"));
    closeWithoutAsking();
}

void TF_Cgth_Zdth_Search_GhsSele::btnModiClick()
{
    Query* q = cxGridGhs->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    Kept(F_Ghsgl_Modi)->partnerCode = q->str(QStringLiteral("ghs_sn"));
    F_Ghsgl_Modi->exec();
    q->refresh();
}

std::optional<PurchaseDocSearch> AskPurchaseDocSearch(QWidget*)
{
    TF_Cgth_Zdth_Search* w = Kept(F_Cgth_Zdth_Search);
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

} // namespace purchasing
