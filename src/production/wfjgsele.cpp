/*
 * Finds outsourced orders by period, product text and processor, and hands the number of one order
 * back to the caller. The constructor builds a shared query tab and gives it callbacks for the
 * list's SQL, the materials' SQL and the preview, so a search reads the filters as they stand at
 * that moment. The processor is kept twice: its code in processor_ narrows the list, its name in
 * tghs is only shown. A caller enters through run(), which forgets the previous choice, shows the
 * window modally and returns what btn_ZdthClick stored.
 */
#include "production/wfjgsele.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/engine/wfcx_query.h"
#include "production/gridcolumns.h"
#include "production/outsourcingforms.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

// A QPointer turns null by itself when the window it points to is destroyed.
QPointer<TF_WfjgSele> F_WfjgSele;

// Fills r with the order's facts as variables and its material lines as the dataset. The lines are
// opened in the shared Q_GoodsPrin, which is left open on return because the report still has to
// read from it.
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
    // These variables have the same names as the query's columns, so one loop copies them.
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
    using C = DocQueryTab::Command;
    DocQueryTab::Spec spec;
    spec.queries = QStringLiteral("Q_Wfjgcx");
    spec.documents = QStringLiteral("cxGrid1");
    spec.lines = QStringLiteral("cxGrid11");
    spec.summary = QStringLiteral("cxGrid12");
    spec.goodsDocuments = QStringLiteral("cxGrid13");
    spec.detail = QStringLiteral("cxGrid14");
    spec.linesCaption = QStringLiteral("单据的详细信息：");
    spec.viewOrder = {DocQueryTab::View::Documents};
    spec.search = QStringLiteral("btnSearch1");
    spec.searchBesideViews = true;
    spec.commands = {C::View, C::Print, C::Export, C::Exit};
    spec.openingLists = {DocQueryTab::List::Documents};
    queryTab = new DocQueryTab(this, spec);
    queryTab->rDjb->hide();
    // The picker keeps its own pointers to the tab's controls and renames some of them; no second
    // set of widgets is made.
    tdate11 = queryTab->tdate1;
    tdate11->setObjectName(QStringLiteral("tdate11"));
    tdate12 = queryTab->tdate2;
    tdate12->setObjectName(QStringLiteral("tdate12"));
    btnMenu1 = queryTab->btnMenu;
    btnMenu1->setObjectName(QStringLiteral("btnMenu1"));
    btnSearch1 = queryTab->btnSearch;
    SetButtonKey(this, btnSearch1, Qt::Key_F2, [this] { btnSearch1Click(); });
    cxGrid1 = queryTab->cxGrid2;
    cxGrid11 = queryTab->cxGrid3;
    btn_ChaKan = queryTab->btn_ChaKan;
    btn_Prin = queryTab->btn_Prin;
    btn_Export = queryTab->btn_Export;
    btn_Exit = queryTab->btn_Exit;
    SetButtonKey(this, btn_Exit, Qt::Key_Escape, [this] { close(); });
    // The list prints through its own form.
    QObject::disconnect(btn_Prin, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect before this drops every slot on the button's clicked signal, so this
    // connection has to come after it.
    connect(btn_Prin, &QPushButton::clicked, this, [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Zdth = MakeButton(this, QStringLiteral("btn_Zdth"), QStringLiteral("外发收货"), [this] { btn_ZdthClick(); });
    queryTab->insertCommand(btn_Zdth, C::Export);

    tName = MakeEdit(queryTab, QStringLiteral("tName"));
    RefusePunctuation(tName);
    tghs = MakeEdit(queryTab, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    // The panel is created further down; that works because the lambda reads RzPanelGhs only when
    // the button is clicked.
    btnGhsSele1 = PickerButton(queryTab, QStringLiteral("btnGhsSele1"), [this] { RzPanelGhs->showAll(processor_); });
    queryTab->extras->addWidget(MakeLabel(queryTab, QStringLiteral("商品信息：")));
    queryTab->extras->addWidget(tName, 1);
    queryTab->extras->addWidget(MakeLabel(queryTab, QStringLiteral("厂商名称：")));
    queryTab->extras->addWidget(FieldWithButton(tghs, btnGhsSele1), 1);

    // Runs when the tab needs the list's SQL. Emptying the name field by hand does not touch
    // processor_, so the code is dropped here; otherwise the list would stay narrowed to the
    // earlier processor.
    queryTab->documentsSql = [this] {
        if (tghs->text().trimmed().isEmpty()) processor_.clear();
        return OutsourcedOrdersSql({queryTab->from(), queryTab->to(), tName->text(), processor_}, false);
    };
    queryTab->linesSql = [](const QString& no) { return OutsourcedMaterialsSql(no); };
    queryTab->showDocument = [this](const QString& no) {
        PreviewOutsourcingForm(this, [&no](Report& r) { LoadOutsourcedOrderReport(r, no); });
    };

    AddGridColumns(cxGrid1, OutsourcedOrderColumns());
    // The footer counts the orders.
    cxGrid1->columnAt(0).footerText(QStringLiteral("单据数："));
    cxGrid1->columnAt(1).count();
    AddGridColumns(cxGrid11, OrderMaterialColumns());

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    // Choosing a processor searches at once. The code is stored before the search because
    // documentsSql reads it.
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        processor_ = code;
        tghs->setText(name);
        btnSearch1Click();
    };
    // textEdited fires for the user's typing but not for setText, so filling in the chosen name
    // does not bring the panel up again.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        RzPanelGhs->filter(text.trimmed());
        RzPanelGhs->showPanel();
    });
    auto* layout = new QVBoxLayout(this);
    RzPanelGhs->placeOver(layout, queryTab);
    resize(1100, 640);
}

// The choice is reset first because the same window can be shown many times; closing it without
// choosing would otherwise return the order picked last time.
std::optional<QString> TF_WfjgSele::run()
{
    chosen_.reset();
    exec();
    return chosen_;
}

// Filters are emptied and the period is set before the search, which reads all of them.
void TF_WfjgSele::FormActivate()
{
    tghs->clear();
    tName->clear();
    processor_.clear();
    RzPanelGhs->hide();
    RzPanelGhs->prepare();
    const QPair<QDate, QDate> period = PeriodFor(PeriodItem::LastMonth, QDate::currentDate());
    queryTab->setPeriod(period.first, period.second);
    btnSearch1Click();
}

void TF_WfjgSele::btnSearch1Click()
{
    queryTab->runQuery();
}

void TF_WfjgSele::btn_ChaKanClick()
{
    queryTab->viewDocument();
}

void TF_WfjgSele::btn_PrinClick()
{
    Query* orders = cxGrid1->query();
    if (!orders->active()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("wfjgdjb.fr3")));
    r.setVariable(QStringLiteral("date1"), queryTab->from());
    r.setVariable(QStringLiteral("date2"), queryTab->to());
    r.setDataset(orders);
    r.preview(this);
}

// The number is stored before the window closes, so run() finds it when exec() returns. With no
// order focused, the window stays open.
void TF_WfjgSele::btn_ZdthClick()
{
    const QString no = queryTab->focusedDocNo();
    if (no.isEmpty()) return;
    chosen_ = no;
    closeWithoutAsking();
}

void TF_WfjgSele::FormClose()
{
    queryTab->closeLists();
}

} // namespace production
