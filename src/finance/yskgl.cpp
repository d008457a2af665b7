/*
 * Shows the partner ledger of a period, for one partner or without that restriction, either entry
 * by entry or summed up, and prints or exports the view on screen. One window class serves
 * customers and suppliers, with its texts, object names and ledger kind taken from a
 * LedgerWindowSpec. Each view has its own query, grid and panel, and detailShown() decides which
 * of them a search, a printout or an export uses. The user types into the partner box, the picker
 * narrows its list, and the choice comes back through takePartner, which searches again.
 */
#include "finance/yskgl.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "finance/engine/yskdj_query.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

using masterdata::PartnerPanel;
using masterdata::PartnerSide;

QPointer<TF_Yskgl> F_Yskgl;
QPointer<TF_Yfkgl> F_Yfkgl;

namespace {

// Adding the grid to the frame's layout makes the frame its parent, so showing or hiding the frame
// does the same to the grid.
QFrame* LedgerPanel(QWidget* parent, const QString& name, DataGrid* grid)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid);
    return f;
}

} // namespace

// Needs the whole spec up front: the captions and object names are set once here, and spec_ is
// kept for the searches and reports that follow.
TLedgerWindow::TLedgerWindow(const LedgerWindowSpec& spec, QWidget* parent)
    : TForm(spec.instance, spec.caption, parent), spec_(spec)
{
    const bool customers = masterdata::IsCustomer(spec.side);
    const QString who = customers ? QStringLiteral("客户") : QStringLiteral("供货商");
    const QString way = customers ? QStringLiteral("收款方式") : QStringLiteral("付款方式");

    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    partnerBox = MakeEdit(this, spec.partnerBox, 64);
    RefusePunctuation(partnerBox);
    // picker is created further down. The lambda reads the member only when it runs, so this is
    // sound as long as the constructor has finished before the button is used. The selected code
    // is passed along when the whole list is shown.
    btnGhsSele = PickerButton(this, QStringLiteral("btnGhsSele"), [this] { picker->showAll(selected_); });
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch1Click(); });
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    // The two buttons share a parent, so Qt keeps only one of them checked. clicked comes from the
    // user and not from setChecked, so FormActivate can preset a view without setting off a
    // search. The panel is switched first, then the query of the new view is run.
    for (QRadioButton* r : {rHzb, rMxb})
        connect(r, &QRadioButton::clicked, this, [this] {
            Guarded([this] {
                showView();
                btnSearch1Click();
            });
        });

    // Separate queries let each grid stay bound to its own set of fields; only the one on view is
    // opened by a search.
    detail_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Ysk"));
    summary_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Yskhz"));

    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("k_ghskh"), who + QStringLiteral("编号"), 80).count(QStringLiteral("记录数："));
    cxGrid1->addColumn(QStringLiteral("partner_name"), who + QStringLiteral("名称"), 150).count();
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGrid1->addColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 90);
    cxGrid1->addColumn(QStringLiteral("k_fkfs"), way, 80);
    cxGrid1->addColumn(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 90);
    // The captions are put together from the spec: with due as "应收" this column reads "期初应收" and
    // the next "本期应收".
    cxGrid1->addColumn(QStringLiteral("k_qcje"), QStringLiteral("期初") + spec.due, 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("k_yfje"), QStringLiteral("本期") + spec.due, 90).money().sum();
    cxGrid1->addColumn(QStringLiteral("k_sfje"), QStringLiteral("本期") + spec.paid, 90).money().sum();
    // The closing balance gets no total here, unlike the three amounts before it; the summary grid
    // does total its balance column.
    cxGrid1->addColumn(QStringLiteral("k_ljje"), spec.balance, 90).money();
    cxGrid1->addColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 140);
    cxGrid1->setQuery(detail_);

    cxGrid2 = new DataGrid(this, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("k_ghskh"), who + QStringLiteral("编号"), 90).count(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("partner_name"), who + QStringLiteral("名称"), 200);
    cxGrid2->addColumn(QStringLiteral("yfje"), spec.due + QStringLiteral("金额"), 110).money().sum();
    cxGrid2->addColumn(QStringLiteral("sfje"), spec.paid + QStringLiteral("金额"), 110).money().sum();
    cxGrid2->addColumn(QStringLiteral("wfje"), spec.balance, 110).money().sum();
    cxGrid2->setQuery(summary_);

    RzPanel_Mx = LedgerPanel(this, QStringLiteral("RzPanel_Mx"), cxGrid1);
    RzPanel_Hz = LedgerPanel(this, QStringLiteral("RzPanel_Hz"), cxGrid2);

    // F2 does nothing while the partner list is shown: only its F5 and Esc act.
    bindKeyWhen(Qt::Key_F2, [this] { return picker->isVisible(); }, [] {});
    // The picker is limited to the partners of the window's side.
    picker = new PartnerPanel(this, {spec.side}, this);
    picker->setObjectName(spec.panel);
    picker->gridAll->setObjectName(spec.panelGrid);
    // The window's own partner box is the one the clerk types into.
    picker->tkey->setObjectName(QStringLiteral("tPickerKey"));
    // The only way a partner is taken over from the picker; typing alone does not change the
    // selected code.
    picker->onChosen = [this](const QString& code, const QString& name) { takePartner(code, name); };
    // textEdited fires for typing only, not for setText or clear. That is why takePartner and
    // FormActivate can change the box without opening the picker again. Each edit shows the panel
    // and then narrows it by the trimmed text.
    connect(partnerBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guarded([&] {
            picker->showPanel();
            picker->filter(text.trimmed());
        });
    });

    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Export = MakeButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { Guarded([this] { btn_ExportClick(); }); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* filter = new QHBoxLayout;
    AddPeriodFields(filter, tdate11, tdate12, btnMenu1);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(who + QStringLiteral("："), this));
    filter->addWidget(FieldWithButton(partnerBox, btnGhsSele));
    filter->addWidget(btnSearch1);
    filter->addSpacing(12);
    filter->addWidget(rMxb);
    filter->addWidget(rHzb);
    filter->addStretch(1);

    // Both ledger panels sit in one widget, so the picker is given a single widget to cover while
    // showView decides on its own which panel inside it is visible.
    auto* grids = new QWidget(this);
    auto* gl = new QVBoxLayout(grids);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(RzPanel_Mx);
    gl->addWidget(RzPanel_Hz);
    picker->setCovered(grids);

    auto* v = new QVBoxLayout(this);
    v->addLayout(filter);
    v->addWidget(picker, 1);
    v->addWidget(grids, 1);
    v->addLayout(ButtonBar({btn_Prin, btn_Export, btn_Exit}));
    resize(1100, 640);
}

// Puts the window back to its starting state: no partner, detail view, and the current month from
// its first day to today. Opened on the 17th, it covers the 1st to the 17th. The search comes last
// because it reads the dates, the partner box and the radio buttons set before it.
void TLedgerWindow::FormActivate()
{
    selected_.clear();
    picker->hide();
    // setChecked does not emit clicked, so the panels have to be switched by the explicit call
    // that follows.
    rMxb->setChecked(true);
    showView();
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    partnerBox->clear();
    picker->prepare();
    btnSearch1Click();
}

// Both ledger queries are closed, whichever view was on screen, together with the picker's list.
void TLedgerWindow::FormClose()
{
    picker->list()->close();
    detail_->close();
    summary_->close();
}

// Asks about the summary button only, so the detail view also counts as shown when neither button
// is checked.
bool TLedgerWindow::detailShown() const
{
    return !rHzb->isChecked();
}

// The two conditions are opposites, so exactly one panel is made visible.
void TLedgerWindow::showView()
{
    RzPanel_Mx->setVisible(detailShown());
    RzPanel_Hz->setVisible(!detailShown());
}

// A blank box gives an empty code even while selected_ still holds one, so emptying the box is
// enough to drop the partner from the search. The typed text itself does not go into the query; it
// is only tested for being blank.
QString TLedgerWindow::restrictedPartner() const
{
    return partnerBox->text().trimmed().isEmpty() ? QString() : selected_;
}

// Both the text and the code must be set before the search, because restrictedPartner looks at the
// one to decide whether to use the other.
void TLedgerWindow::takePartner(const QString& code, const QString& name)
{
    partnerBox->setText(name);
    selected_ = code;
    btnSearch1Click();
}

void TLedgerWindow::btnSearch1Click()
{
    // The dates go in as yyyy-MM-dd text, first and last day of the period, followed by the
    // partner code.
    const LedgerPeriod p{tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                         tdate12->date().toString(QStringLiteral("yyyy-MM-dd")), restrictedPartner()};
    // The statement and the query must belong to the same view, as each grid expects its own
    // fields; both are chosen by detailShown(). The other view keeps what it had until the user
    // switches to it, which searches again.
    const SqlText s = detailShown() ? LedgerDetailSql(spec_.kind, p) : LedgerSummarySql(spec_.kind, p);
    OpenQuery(detailShown() ? detail_ : summary_, s.sql, s.params);
}

// Describes the printout of the view on screen without touching a query. The field names in the
// columns and the footer must exist in that view's query: k_yfje and k_sfje for the detail, yfje,
// sfje and wfje for the summary.
ListReport TLedgerWindow::listReport() const
{
    const bool customers = masterdata::IsCustomer(spec_.side);
    const QString name = customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    ListReport lr;
    lr.heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}");
    if (detailShown()) {
        lr.title = spec_.detailTitle;
        lr.columns = {{QStringLiteral("k_rq"), QStringLiteral("发生日期")},
                      {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                      {QStringLiteral("partner_name"), name},
                      {QStringLiteral("k_djtxt"), QStringLiteral("单据类型")},
                      {QStringLiteral("k_qcje"), QStringLiteral("期初") + spec_.due, QStringLiteral("money")},
                      {QStringLiteral("k_yfje"), QStringLiteral("本期") + spec_.due, QStringLiteral("money")},
                      {QStringLiteral("k_sfje"), QStringLiteral("本期") + spec_.paid, QStringLiteral("money")},
                      {QStringLiteral("k_ljje"), spec_.balance, QStringLiteral("money")}};
        // The two-argument arg fills %1 and %2 in one pass, so a percent sign inside the first
        // text is not taken for a placeholder. For customers the footer begins "本期应收合计：{{@sum
        // k_yfje|money}}"; the braces are left for the report.
        lr.footer = QStringLiteral("%1{{@sum k_yfje|money}}　　%2{{@sum k_sfje|money}}").arg(spec_.dueTotal, spec_.paidTotal);
    } else {
        lr.title = spec_.summaryTitle;
        lr.columns = {{QStringLiteral("k_ghskh"), customers ? QStringLiteral("客户编号") : QStringLiteral("供货商编号")},
                      {QStringLiteral("partner_name"), name},
                      {QStringLiteral("yfje"), spec_.due + QStringLiteral("金额"), QStringLiteral("money")},
                      {QStringLiteral("sfje"), spec_.paid + QStringLiteral("金额"), QStringLiteral("money")},
                      {QStringLiteral("wfje"), spec_.balance, QStringLiteral("money")}};
        // Here the balance is totalled as well, matching the summary grid.
        lr.footer = QStringLiteral("金额合计：{{@sum yfje|money}}　{{@sum sfje|money}}　{{@sum wfje|money}}");
    }
    lr.setPeriod(tdate11->date().toString(QStringLiteral("yyyy-MM-dd")),
                 tdate12->date().toString(QStringLiteral("yyyy-MM-dd")));
    return lr;
}

// The report and the query are picked by the same test, so the printed columns and the rows belong
// to one view.
void TLedgerWindow::btn_PrinClick()
{
    listReport().preview(detailShown() ? detail_ : summary_, this);
}

void TLedgerWindow::btn_ExportClick()
{
    // Exports from the grid on view, so what goes out are that grid's columns and not the shorter
    // list printed by listReport.
    ExportGridWithDialog(detailShown() ? cxGrid1 : cxGrid2, this);
}

// The spec is filled by position, so the values must keep the order of its fields. Most of them
// are strings, and two swapped ones would still compile and only show up as wrong captions or
// object names.
TF_Yskgl::TF_Yskgl(QWidget* parent)
    : TLedgerWindow({QStringLiteral("F_Yskgl"), QStringLiteral("应收款管理"), PartnerSide::Customer, QStringLiteral("kh"),
                     QStringLiteral("tKhName1"), QStringLiteral("RzPanel_Kh"), QStringLiteral("cxGridKhView"),
                     QStringLiteral("应收"), QStringLiteral("已收"), QStringLiteral("期末应收"),
                     QStringLiteral("应收款明细表"), QStringLiteral("应收款汇总表"), QStringLiteral("本期应收合计："),
                     QStringLiteral("本期已收合计：")},
                    parent)
{
}

// The supplier counterpart, with the same order of values: the side and the kind "ghs" steer the
// picker and the ledger statements, the rest are names and texts.
TF_Yfkgl::TF_Yfkgl(QWidget* parent)
    : TLedgerWindow({QStringLiteral("F_Yfkgl"), QStringLiteral("应付款管理"), PartnerSide::Supplier, QStringLiteral("ghs"),
                     QStringLiteral("tkey"), QStringLiteral("RzPanel_Ghs1"), QStringLiteral("cxGridGhsView"),
                     QStringLiteral("应付"), QStringLiteral("已付"), QStringLiteral("期末应付"),
                     QStringLiteral("应付款明细表"), QStringLiteral("应付款汇总表"), QStringLiteral("本期付收合计："),
                     QStringLiteral("本期已付合计：")},
                    parent)
{
}

} // namespace finance
