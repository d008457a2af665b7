#include "production/wfjgsele.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/engine/wfcx_query.h"
#include "production/outsourcingforms.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_WfjgSele> F_WfjgSele;

namespace {

QString PickerDay(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

void LoadOutsourcedOrderReport(Report& r, const QString& orderNo)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("wfjgd.fr3")));
    Query h(QStringLiteral("OutsourcedOrderFacts"));
    const SqlText facts = OutsourcedOrderFactsSql(orderNo);
    h.setSql(facts.sql, facts.params);
    h.open();
    const auto set = [&](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    const auto field = [&](const char* name) { return h.str(QString::fromLatin1(name)); };
    set("gldjh", orderNo);
    set("uName", field("u_name"));
    set("jhDate", field("wf_fdrq"));
    for (const char* name : {"g_sn", "g_name", "gg_name", "dw_name", "gj_name", "de_name", "wf_wcrq"}) set(name, field(name));
    set("wf_sl", h.money(QStringLiteral("wf_sl")).toString());
    set("wf_dj", h.money(QStringLiteral("wf_dj")).toString());
    set("wf_zje", h.money(QStringLiteral("wf_yfje")).toString());
    set("Note", field("wf_note"));
    SetProcessorVariables(r, field("ghs_sn"));
    const SqlText lines = OutsourcedMaterialsSql(orderNo);
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

TF_WfjgSele::TF_WfjgSele(QWidget* parent) : TForm(QStringLiteral("F_WfjgSele"), QStringLiteral("外发加工单信息"), parent)
{
    Q_Wfjgcx = F_DataModule->ownQuery(this, QStringLiteral("Q_Wfjgcx"));
    Q_Wfjgcx1 = F_DataModule->ownQuery(this, QStringLiteral("Q_Wfjgcx1"));
    auto* layout = new QVBoxLayout(this);

    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    tName = MakeEdit(this, QStringLiteral("tName"));
    RefusePunctuation(tName);
    tghs = MakeEdit(this, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    btnGhsSele1 = PickerButton(this, QStringLiteral("btnGhsSele1"), [this] { RzPanelGhs->showAll(processor_); });
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { btnSearch1Click(); });
    auto* bar = new QHBoxLayout;
    AddPeriodFields(bar, tdate11, tdate12, btnMenu1);
    bar->addWidget(MakeLabel(this, QStringLiteral("商品信息：")));
    bar->addWidget(tName, 1);
    bar->addWidget(MakeLabel(this, QStringLiteral("厂商名称：")));
    bar->addWidget(FieldWithButton(tghs, btnGhsSele1), 1);
    bar->addWidget(btnSearch1);
    layout->addLayout(bar);

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        processor_ = code;
        tghs->setText(name);
        btnSearch1Click();
    };
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        RzPanelGhs->filter(text.trimmed());
        RzPanelGhs->showPanel();
    });

    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("wf_fdrq"), QStringLiteral("发单日期"), 85).footerText(QStringLiteral("单据数："));
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QString());
    cxGrid1->addColumn(QStringLiteral("g_sn"), QStringLiteral("产品编号"), 90);
    cxGrid1->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid1->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid1->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1->addColumn(QStringLiteral("wf_sl"), QStringLiteral("加工数量"), 80).quantity().sum();
    cxGrid1->addColumn(QStringLiteral("wf_dj"), QStringLiteral("加工单价"), 80).money();
    cxGrid1->addColumn(QStringLiteral("wf_yfje"), QStringLiteral("应付金额"), 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("wf_sfje"), QStringLiteral("实付金额"), 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("wfsh"), QStringLiteral("状态"), 60);
    cxGrid1->addColumn(QStringLiteral("de_name"), QStringLiteral("外发部门"), 80);
    cxGrid1->addColumn(QStringLiteral("wf_wcrq"), QStringLiteral("预计完工"), 85);
    cxGrid1->addColumn(QStringLiteral("ghs_name"), QStringLiteral("加工厂商"), 120);
    cxGrid1->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid1->addColumn(QStringLiteral("wf_note"), QStringLiteral("备注"), 120);
    cxGrid1->setQuery(Q_Wfjgcx);
    connect(cxGrid1, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjList(); }); });
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });

    cxGrid11 = new DataGrid(this, QStringLiteral("cxGrid11"));
    cxGrid11->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100).footerText(QStringLiteral("记录数："));
    cxGrid11->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 160).count(QString());
    cxGrid11->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGrid11->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid11->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid11->addColumn(QStringLiteral("pl_sl"), QStringLiteral("单位数量"), 80).quantity().sum();
    cxGrid11->addColumn(QStringLiteral("pl_cb"), QStringLiteral("单位成本"), 80).money().sum();
    cxGrid11->addColumn(QStringLiteral("pl_zsl"), QStringLiteral("需要数量"), 80).quantity().sum();
    cxGrid11->addColumn(QStringLiteral("pl_zcb"), QStringLiteral("总成本"), 90).money().sum();
    cxGrid11->addColumn(QStringLiteral("djlx"), QStringLiteral("配料类型"), 80);
    cxGrid11->setQuery(Q_Wfjgcx1);

    auto* lists = new QVBoxLayout;
    lists->addWidget(cxGrid1, 3);
    lists->addWidget(MakeLabel(this, QStringLiteral("单据的详细信息：")));
    lists->addWidget(cxGrid11, 2);
    auto* listsBox = new QWidget(this);
    listsBox->setLayout(lists);
    auto* column = new QVBoxLayout;
    RzPanelGhs->placeOver(column, listsBox);
    layout->addLayout(column, 1);

    btn_ChaKan = MakeButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Zdth = MakeButton(this, QStringLiteral("btn_Zdth"), QStringLiteral("外发收货"), [this] { btn_ZdthClick(); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid1, this); });
    btn_Exit = KeyButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    layout->addLayout(ButtonBar({btn_ChaKan, btn_Prin, btn_Zdth, btn_Export, btn_Exit}));
    resize(1100, 640);
}

std::optional<QString> TF_WfjgSele::run()
{
    chosen_.reset();
    exec();
    return chosen_;
}

void TF_WfjgSele::FormActivate()
{
    tghs->clear();
    tName->clear();
    processor_.clear();
    RzPanelGhs->hide();
    RzPanelGhs->prepare();
    const QPair<QDate, QDate> period = PeriodFor(PeriodItem::LastMonth, QDate::currentDate());
    tdate11->setDate(period.first);
    tdate12->setDate(period.second);
    btnSearch1Click();
}

void TF_WfjgSele::btnSearch1Click()
{
    if (tghs->text().trimmed().isEmpty()) processor_.clear();
    const SqlText s =
        OutsourcedOrdersSql({PickerDay(tdate11), PickerDay(tdate12), tName->text(), processor_}, false);
    OpenQuery(Q_Wfjgcx, s.sql, s.params);
    setDjList();
}

void TF_WfjgSele::setDjList()
{
    if (Q_Wfjgcx->isEmpty()) {
        Q_Wfjgcx1->close();
        return;
    }
    const SqlText s = OutsourcedMaterialsSql(Q_Wfjgcx->str(QStringLiteral("gl_djh")));
    OpenQuery(Q_Wfjgcx1, s.sql, s.params);
}

void TF_WfjgSele::btn_ChaKanClick()
{
    if (Q_Wfjgcx->isEmpty()) return;
    const QString no = Q_Wfjgcx->str(QStringLiteral("gl_djh"));
    PreviewOutsourcingForm(this, [&no](Report& r) { LoadOutsourcedOrderReport(r, no); });
}

void TF_WfjgSele::btn_PrinClick()
{
    if (!Q_Wfjgcx->active()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("wfjgdjb.fr3")));
    r.setVariable(QStringLiteral("date1"), PickerDay(tdate11));
    r.setVariable(QStringLiteral("date2"), PickerDay(tdate12));
    r.setDataset(Q_Wfjgcx);
    r.preview(this);
}

void TF_WfjgSele::btn_ZdthClick()
{
    if (Q_Wfjgcx->isEmpty()) return;
    chosen_ = Q_Wfjgcx->str(QStringLiteral("gl_djh"));
    closeWithoutAsking();
}

void TF_WfjgSele::FormClose()
{
    for (Query* q : {Q_Wfjgcx, Q_Wfjgcx1}) q->close();
}

} // namespace production
