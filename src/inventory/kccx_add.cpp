/*
 * Finds goods in three ways and passes the selected one to a reference list. The radio buttons
 * swap the condition panels through showMode, each search builds its own SQL, and showResult runs
 * it in the single result grid. addFocused then hands the current row to EnterReference together
 * with kind_, the list being filled. run() stores kind_ before the dialog opens, because
 * FormActivate takes the captions from it. A separate supplier panel filters as the user types and
 * starts the supplier search once a row is chosen.
 */
#include "inventory/kccx_add.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/kccx_common.h"
#include "inventory/engine/kccx_jth_rules.h"
#include "inventory/kccx_sele.h"
#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Add> F_Kccx_Add;

namespace {

QFrame* Panel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Used for the sales and stock thresholds, which are entered without decimals.
CurrencyEdit* WholeNumber(QWidget* parent, const QString& name)
{
    auto* e = new CurrencyEdit(parent, name);
    e->setDecimalPlaces(0);
    return e;
}

} // namespace

TF_Kccx_Add::TF_Kccx_Add(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Add"), QStringLiteral("添加参考进货商品"), parent)
{
    rTj = new QRadioButton(QStringLiteral("按条件查询"), this);
    rTj->setObjectName(QStringLiteral("rTj"));
    rSp = new QRadioButton(QStringLiteral("按商品查询"), this);
    rSp->setObjectName(QStringLiteral("rSp"));
    rGhs = new QRadioButton(QStringLiteral("按供货商查询"), this);
    rGhs->setObjectName(QStringLiteral("rGhs"));
    RzPanel_Tj = Panel(this, QStringLiteral("RzPanel_Tj"));
    RzPanel_Sp = Panel(this, QStringLiteral("RzPanel_Sp"));
    RzPanel_Ghs = Panel(this, QStringLiteral("RzPanel_Ghs"));
    // clicked reports user clicks but not setChecked(), so code that checks one of these buttons
    // has to call showMode itself, as FormActivate does.
    connect(rTj, &QRadioButton::clicked, this, [this] { showMode(RzPanel_Tj); });
    connect(rSp, &QRadioButton::clicked, this, [this] { showMode(RzPanel_Sp); });
    // Entering supplier mode searches straight away with the text tghs holds at that moment; the
    // other two modes wait for a search to be asked for.
    connect(rGhs, &QRadioButton::clicked, this, [this] {
        showMode(RzPanel_Ghs);
        Guarded([this] { searchGhs(); });
    });
    // Each panel's add button carries F2 while its panel is shown.
    auto addButton = [this](const QString& name, QFrame* panel) {
        // The three add buttons share F2. showMode leaves one condition panel visible, so the
        // visibility test lets one of them answer the key. The caption given here is replaced in
        // FormActivate to suit the list.
        return KeyButton(this, name, QStringLiteral("添加到进货参考"), Qt::Key_F2, [panel] { return panel->isVisible(); },
                         [this] { addFocused(); });
    };

    // By condition.
    tdate1 = MakeDateEdit(RzPanel_Tj, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(RzPanel_Tj, QStringLiteral("tdate2"));
    btnMenu = DatePopup(RzPanel_Tj, tdate1, tdate2, [this] { btnSearch1Click(); });
    tsplb = MakeEdit(RzPanel_Tj, QStringLiteral("tsplb"));
    RefusePunctuation(tsplb);
    txssl = WholeNumber(RzPanel_Tj, QStringLiteral("txssl"));
    tkcsl = WholeNumber(RzPanel_Tj, QStringLiteral("tkcsl"));
    btnSearch1 = MakeButton(RzPanel_Tj, QStringLiteral("btnSearch1"), QStringLiteral("查询"),
                            [this] { Guarded([this] { btnSearch1Click(); }); });
    btnAdd1 = addButton(QStringLiteral("btnAdd1"), RzPanel_Tj);
    auto* tj = new QHBoxLayout(RzPanel_Tj);
    tj->addWidget(MakeLabel(RzPanel_Tj, QStringLiteral("起始日期从：")));
    tj->addWidget(tdate1);
    tj->addWidget(MakeLabel(RzPanel_Tj, QStringLiteral("至")));
    tj->addWidget(tdate2);
    tj->addWidget(btnMenu);
    tj->addWidget(MakeLabel(RzPanel_Tj, QStringLiteral("商品类别：")));
    tj->addWidget(tsplb);
    tj->addWidget(MakeLabel(RzPanel_Tj, QStringLiteral("销售量大于：")));
    tj->addWidget(txssl);
    tj->addWidget(MakeLabel(RzPanel_Tj, QStringLiteral("或库存小于：")));
    tj->addWidget(tkcsl);
    tj->addStretch(1);
    tj->addWidget(btnSearch1);
    tj->addWidget(btnAdd1);

    // By goods.
    tsp = MakeEdit(RzPanel_Sp, QStringLiteral("tsp"), 32);
    RefusePunctuation(tsp);
    chkBj = new QCheckBox(QStringLiteral("只显示库存报警商品"), RzPanel_Sp);
    chkBj->setObjectName(QStringLiteral("chkBj"));
    // Searches on ticking and on unticking; btnSearch2Click decides what happens to the typed
    // text.
    connect(chkBj, &QCheckBox::clicked, this, [this] { Guarded([this] { btnSearch2Click(); }); });
    connect(tsp, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch2Click(); }); });
    btnSearch2 = MakeButton(RzPanel_Sp, QStringLiteral("btnSearch2"), QStringLiteral("查询"),
                            [this] { Guarded([this] { btnSearch2Click(); }); });
    btnAdd2 = addButton(QStringLiteral("btnAdd2"), RzPanel_Sp);
    auto* sp = new QHBoxLayout(RzPanel_Sp);
    sp->addWidget(MakeLabel(RzPanel_Sp, QStringLiteral("输入商品编号或名称：")));
    sp->addWidget(tsp, 1);
    sp->addWidget(chkBj);
    sp->addWidget(btnSearch2);
    sp->addWidget(btnAdd2);

    // By supplier, with the supplier panel that typing opens.
    tghs = MakeEdit(RzPanel_Ghs, QStringLiteral("tghs"), 32);
    RefusePunctuation(tghs);
    // textEdited fires for typing but not for setText(). With textChanged, the name chooseSupplier
    // writes into the field would reopen the panel it is about to hide.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            showSuppliers();
            cxGridGhs->filterKeyword(t.trimmed());
        });
    });
    // Opens the supplier panel; the goods search itself follows when a supplier is chosen there.
    btnSearch3 = MakeButton(RzPanel_Ghs, QStringLiteral("btnSearch3"), QStringLiteral("查询"),
                            [this] { Guarded([this] { showSuppliers(); }); });
    btnAdd3 = addButton(QStringLiteral("btnAdd3"), RzPanel_Ghs);
    auto* gh = new QHBoxLayout(RzPanel_Ghs);
    gh->addWidget(MakeLabel(RzPanel_Ghs, QStringLiteral("输入供货商名称或简码：")));
    gh->addWidget(tghs, 1);
    gh->addWidget(btnSearch3);
    gh->addWidget(btnAdd3);

    RzPanel_Ghs1 = Panel(this, QStringLiteral("RzPanel_Ghs1"));
    cxGridGhs = new DataGrid(RzPanel_Ghs1, QStringLiteral("cxGridGhs"));
    PartnerListColumns(cxGridGhs, PartnerSide::Supplier, true);
    // Typed text is matched against the supplier's name and its short code.
    cxGridGhs->setKeywordFields({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")});
    cxGridGhs->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ghsxx")));
    connect(cxGridGhs, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { chooseSupplier(); }); });
    // Ties F5 and Escape to the open supplier panel; while it is hidden, these two buttons leave
    // the keys alone.
    const auto suppliersShown = [this] { return RzPanel_Ghs1->isVisible(); };
    btnGhs1OK = KeyButton(this, QStringLiteral("btnGhs1OK"), QStringLiteral("确定"), Qt::Key_F5, suppliersShown,
                          [this] { chooseSupplier(); });
    btnGhs1Exit = KeyButton(this, QStringLiteral("btnGhs1Exit"), QStringLiteral("退出"), Qt::Key_Escape, suppliersShown,
                            [this] { RzPanel_Ghs1->hide(); });
    auto* g1 = new QVBoxLayout(RzPanel_Ghs1);
    g1->addWidget(cxGridGhs, 1);
    g1->addLayout(ButtonBar({btnGhs1OK, btnGhs1Exit}));
    RzPanel_Ghs1->hide();

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("记录总数："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid1View->addColumn(QStringLiteral("gc_name"), QStringLiteral("所属类别"), 90);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("产品规格"), 90);
    cxGrid1View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Ckjth2")));
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { addFocused(); }); });

    // The class is a condition of the first mode alone, so choosing one reruns that search.
    RzPanel_GClass = new ClassPanel(this, tsplb, [this] { btnSearch1Click(); });

    auto* modes = new QHBoxLayout;
    for (QRadioButton* r : {rTj, rSp, rGhs}) modes->addWidget(r);
    modes->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(RzPanel_GClass);
    body->addWidget(RzPanel_Ghs1, 1);
    body->addWidget(cxGrid1View, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(modes);
    // Hidden widgets take no room in a Qt layout, so the three stacked panels appear in the same
    // place as the mode changes.
    for (QFrame* p : {RzPanel_Tj, RzPanel_Sp, RzPanel_Ghs}) l->addWidget(p);
    l->addLayout(body, 1);
    resize(1000, 600);
}

// kind_ has to be set before exec(), since FormActivate reads it for the title and the button
// captions. The call returns once the dialog is closed.
void TF_Kccx_Add::run(const QString& kind)
{
    kind_ = kind;
    exec();
}

// Puts the dialog back into condition mode with default conditions and an empty result, so that
// nothing found for one list is still on offer when the other is being filled.
void TF_Kccx_Add::FormActivate()
{
    // "j" is the purchase list; any other value is handled as the return list, here and in
    // addFocused.
    const bool purchase = kind_ == QStringLiteral("j");
    setWindowTitle(purchase ? QStringLiteral("添加参考进货商品") : QStringLiteral("添加参考退货商品"));
    const QString add = purchase ? QStringLiteral("添加到进货参考(F2)") : QStringLiteral("添加到退货参考(F2)");
    for (QPushButton* b : {btnAdd1, btnAdd2, btnAdd3}) b->setText(add);
    RzPanel_GClass->reset();
    OpenSupplierList(cxGridGhs->query());
    RzPanel_Ghs1->hide();
    txssl->setValue(Money());
    tkcsl->setValue(Money());
    // Read once so that both ends of the range come from the same day. The range runs from the
    // first of the month: opened on the 17th, it covers the 1st to the 17th.
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    // With the result closed, addFocused returns at once until a new search has run.
    cxGrid1View->query()->close();
    // setChecked() does not raise clicked, hence the explicit showMode call after it.
    rTj->setChecked(true);
    showMode(RzPanel_Tj);
}

// Lifts the supplier filter so that a keyword typed now does not narrow the list next time. The
// supplier query stays open; FormActivate calls OpenSupplierList again.
void TF_Kccx_Add::FormClose()
{
    cxGrid1View->query()->close();
    cxGridGhs->filterKeyword(QString());
}

// Expects one of the three condition panels; with any other argument all three would be hidden.
// The two pop-up panels are closed when their mode is left but not opened when it is entered. The
// result grid keeps its rows across the switch.
void TF_Kccx_Add::showMode(QFrame* panel)
{
    for (QFrame* p : {RzPanel_Tj, RzPanel_Sp, RzPanel_Ghs}) p->setVisible(p == panel);
    if (panel != RzPanel_Tj) RzPanel_GClass->hide();
    if (panel != RzPanel_Ghs) RzPanel_Ghs1->hide();
}

// Common end of the three searches. They share one query, so a new search replaces the previous
// rows and addFocused need not know which mode found the goods.
void TF_Kccx_Add::showResult(const SqlText& s)
{
    Query* q = cxGrid1View->query();
    q->setSql(s.sql, s.params);
    q->open();
}

void TF_Kccx_Add::btnSearch1Click()
{
    // The zero-padded year-month-day form makes text order equal to date order. The class code is
    // empty while the root class is selected.
    showResult(ReferenceConditionSql(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                     tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), RzPanel_GClass->classCode(),
                                     txssl->value(), tkcsl->value()));
}

void TF_Kccx_Add::btnSearch2Click()
{
    // The alarm list ignores the keyword, so the field is emptied before it is read below. With
    // "A12" typed and the switch on, the SQL builder gets an empty text and true; with it off,
    // "A12" and false.
    if (chkBj->isChecked()) tsp->clear();
    showResult(ReferenceGoodsSql(tsp->text(), chkBj->isChecked()));
}

// Searches by the text in the field, not by a supplier code, so chooseSupplier has to fill the
// field first.
void TF_Kccx_Add::searchGhs()
{
    showResult(ReferenceSupplierSql(tghs->text()));
}

void TF_Kccx_Add::showSuppliers()
{
    Query* q = cxGridGhs->query();
    // Opened only when closed, because this runs on each keystroke in tghs.
    if (q && !q->active()) OpenSupplierList(q);
    RzPanel_Ghs1->show();
}

void TF_Kccx_Add::chooseSupplier()
{
    Query* q = cxGridGhs->query();
    // Without an open list and a current row there is no supplier to take, and the panel stays
    // open.
    if (!q || !q->active() || q->isEmpty() || q->recNo() < 0) return;
    tghs->setText(q->str(QStringLiteral("ghs_name")));
    RzPanel_Ghs1->hide();
    searchGhs();
}

// Reached by the three add buttons, F2 and a double click in the grid, so it checks for itself
// that a row is selected.
void TF_Kccx_Add::addFocused()
{
    Query* q = cxGrid1View->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    const bool purchase = kind_ == QStringLiteral("j");
    // The question is passed along for goods the list already holds; its wording depends on the
    // list.
    EnterReference(this, kind_, q->str(QStringLiteral("g_sn")),
                   purchase ? QStringLiteral("参考进货中已存在该商品，是否修改数量？")
                            : QStringLiteral("参考中已存在该商品，是否修改数量？"));
}

} // namespace inventory
