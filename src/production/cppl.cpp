/*
 * Keeps the formulas of products: the upper grid lists the products found by keyword and kind, the
 * lower one the materials of the current product. Data flows one way: btnCx1Click opens Q_Plxx,
 * then setPlxxDetail reads its current row and opens Q_Plxx1 for it. Adding, changing and deleting
 * are left to dialogs and rule functions outside the form, after which the list concerned is
 * queried again. Handlers read the selected row from the two queries, so each tests HasRow before
 * using one.
 */
#include "production/cppl.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "production/cppl_add2.h"
#include "production/cppl_edit.h"
#include "production/cppl_sele.h"
#include "production/engine/cppl_rules.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

// A QPointer turns null by itself when the form is destroyed, so it can be tested before use.
QPointer<TF_Cppl> F_Cppl;

namespace {

// The grid is parent of the action and context of the connection, so the item and its handler end
// with the grid. The action is captured by value because the lambda runs long after this call has
// returned.
void AddMenuItem(DataGrid* grid, const QString& text, std::function<void()> action)
{
    auto* a = new QAction(text, grid);
    QObject::connect(a, &QAction::triggered, grid, [action] { Guarded(action); });
    // Under this policy Qt builds the context menu from the widget's own actions, in the order
    // they were added. Setting it again for each item changes nothing.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(a);
}

} // namespace

TF_Cppl::TF_Cppl(QWidget* parent) : TForm(QStringLiteral("F_Cppl"), QStringLiteral("产品配料"), parent)
{
    Q_Plxx = F_DataModule->ownQuery(this, QStringLiteral("Q_Plxx"));
    Q_Plxx1 = F_DataModule->ownQuery(this, QStringLiteral("Q_Plxx1"));

    auto* upper = new QGroupBox(QStringLiteral("成品半成品信息"), this);
    tkey = MakeEdit(upper, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnCx1 = KeyButton(this, QStringLiteral("btnCx1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnCx1Click(); });
    // The three radio buttons share the parent upper, which makes them exclusive: checking one
    // unchecks the others.
    rbAll = new QRadioButton(QStringLiteral("全部产品"), upper);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    rbFinished = new QRadioButton(QStringLiteral("成品"), upper);
    rbFinished->setObjectName(QStringLiteral("rbFinished"));
    rbSemi = new QRadioButton(QStringLiteral("半成品"), upper);
    rbSemi->setObjectName(QStringLiteral("rbSemi"));
    // clicked comes from the user only, not from setChecked. Code that sets a button, such as
    // searchKind, must therefore start the search itself, and it runs once, not twice.
    for (QRadioButton* rb : {rbAll, rbFinished, rbSemi})
        connect(rb, &QRadioButton::clicked, this, [this] { Guarded([this] { btnCx1Click(); }); });
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("商品编号或名称："), upper));
    search->addWidget(tkey, 1);
    search->addWidget(btnCx1);
    search->addSpacing(16);
    search->addWidget(rbAll);
    search->addWidget(rbFinished);
    search->addWidget(rbSemi);
    search->addStretch(1);

    cxGridGoods = new DataGrid(upper, QStringLiteral("cxGridGoods"));
    cxGridGoods->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120).count(QStringLiteral("商品合计:"));
    cxGridGoods->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220);
    cxGridGoods->addColumn(QStringLiteral("g_lx"), QStringLiteral("商品类型"), 90);
    cxGridGoods->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 140);
    cxGridGoods->setQuery(Q_Plxx);
    // Moving to another product refills the lower grid, so the materials shown follow the selected
    // row.
    connect(cxGridGoods, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setPlxxDetail(); }); });
    connect(cxGridGoods, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnPlAddClick(); }); });
    AddMenuItem(cxGridGoods, QStringLiteral("添加配料(&W)"), [this] { btnPlAddClick(); });
    // The menu goes through the radio buttons instead of passing a kind to the search, so the
    // buttons keep showing which kind is listed.
    AddMenuItem(cxGridGoods, QStringLiteral("显示全部产品(&X)"), [this] { searchKind(rbAll); });
    AddMenuItem(cxGridGoods, QStringLiteral("显示成品(&Y)"), [this] { searchKind(rbFinished); });
    AddMenuItem(cxGridGoods, QStringLiteral("显示半成品(&Z)"), [this] { searchKind(rbSemi); });

    btnAdd = MakeButton(upper, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(upper, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = MakeButton(upper, QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { btnDelClick(); });
    btnPrint = MakeButton(upper, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnExport = MakeButton(upper, QStringLiteral("btnExport"), QStringLiteral("导出"),
                           [this] { ExportGridWithDialog(cxGridGoods, this); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* u = new QVBoxLayout(upper);
    u->addLayout(search);
    u->addWidget(cxGridGoods, 1);
    u->addLayout(ButtonBar({btnAdd, btnModi, btnDel, btnPrint, btnExport, btnExit}));

    auto* lower = new QGroupBox(QStringLiteral("配料信息"), this);
    lGoods = MakeLabel(lower, QString(), QStringLiteral("lGoods"));
    SetRole(lGoods, QStringLiteral("strong"));
    btnPlAdd = MakeButton(lower, QStringLiteral("btnPlAdd"), QStringLiteral("添加配料"), [this] { btnPlAddClick(); });
    btnPlModi = MakeButton(lower, QStringLiteral("btnPlModi"), QStringLiteral("修改配料"), [this] { btnPlModiClick(); });
    btnPlDel = MakeButton(lower, QStringLiteral("btnPlDel"), QStringLiteral("删除配料"), [this] { btnPlDelClick(); });
    cxGridPl = new DataGrid(lower, QStringLiteral("cxGridPl"));
    cxGridPl->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 120).count(QStringLiteral("品种合计:"));
    cxGridPl->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 220);
    cxGridPl->addColumn(QStringLiteral("g_lx"), QStringLiteral("配料类型"), 90);
    cxGridPl->addColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 90).quantity().sum();
    cxGridPl->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 140);
    cxGridPl->setQuery(Q_Plxx1);
    connect(cxGridPl, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnPlModiClick(); }); });
    AddMenuItem(cxGridPl, QStringLiteral("修改(&Z)"), [this] { btnPlModiClick(); });
    auto* l = new QVBoxLayout(lower);
    auto* top = new QHBoxLayout;
    top->addWidget(lGoods, 1);
    top->addWidget(btnPlAdd);
    top->addWidget(btnPlModi);
    top->addWidget(btnPlDel);
    l->addLayout(top);
    l->addWidget(cxGridPl, 1);

    auto* layout = new QVBoxLayout(this);
    // Height is shared 3 to 2: of 600 pixels about 360 go to the products and 240 to the
    // materials, as far as minimum sizes allow.
    layout->addWidget(upper, 3);
    layout->addWidget(lower, 2);
    resize(900, 640);
}

// Each activation starts afresh with an empty keyword and all products; an earlier search is not
// kept.
void TF_Cppl::FormActivate()
{
    tkey->clear();
    rbAll->setChecked(true);
    btnCx1Click();
}

void TF_Cppl::FormClose()
{
    Q_Plxx->close();
    Q_Plxx1->close();
}

void TF_Cppl::searchKind(QRadioButton* rb)
{
    rb->setChecked(true);
    btnCx1Click();
}

// With neither 成品 nor 半成品 checked the filter falls back to all products. The detail is refreshed
// here explicitly, so that it also fits a result without rows.
void TF_Cppl::btnCx1Click()
{
    const ProductFilter filter = rbFinished->isChecked() ? ProductFilter::Finished
                                 : rbSemi->isChecked()   ? ProductFilter::SemiFinished
                                                         : ProductFilter::All;
    const SqlText s = FormulaProductsSql(filter, tkey->text());
    OpenQuery(Q_Plxx, s.sql, s.params);
    setPlxxDetail();
}

// Brings the label and lower grid in line with the current product. Without one, the label is
// emptied and Q_Plxx1 closed, so no materials of an earlier product stay on view.
void TF_Cppl::setPlxxDetail()
{
    if (!HasRow(cxGridGoods)) {
        lGoods->clear();
        Q_Plxx1->close();
        return;
    }
    lGoods->setText(Q_Plxx->str(QStringLiteral("g_name")) + QStringLiteral(" 的配料信息"));
    const SqlText s = FormulaLinesSql(Q_Plxx->str(QStringLiteral("g_sn")));
    OpenQuery(Q_Plxx1, s.sql, s.params);
}

void TF_Cppl::btnPlAddClick()
{
    if (!HasRow(cxGridGoods)) return;
    EditFormula(Q_Plxx->str(QStringLiteral("g_sn")), this);
    // Runs whatever the dialog did, since its result is not looked at here.
    setPlxxDetail();
}

void TF_Cppl::btnPlModiClick()
{
    if (!HasRow(cxGridPl)) return;
    // The request copies the line's values before the dialog opens. Its lineId is needed again
    // after setPlxxDetail has reopened Q_Plxx1, to return to the same line.
    FormulaLineRequest r;
    r.mode = FormulaLineRequest::Mode::Change;
    r.material = Q_Plxx1->str(QStringLiteral("pl_gsn"));
    r.lineId = Q_Plxx1->field(QStringLiteral("id")).asInt64();
    r.warehouse = Q_Plxx1->str(QStringLiteral("ck_sn"));
    r.qtyPerUnit = Q_Plxx1->money(QStringLiteral("pl_sl"));
    EditFormulaLine(r, this);
    setPlxxDetail();
    Q_Plxx1->locate(QStringLiteral("id"), r.lineId);
}

void TF_Cppl::btnPlDelClick()
{
    if (!HasRow(cxGridPl)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的配料吗？"))) return;
    // The line is deleted by its own id, not by material code.
    DeleteFormulaLine(Q_Plxx1->field(QStringLiteral("id")).asInt64());
    setPlxxDetail();
}

void TF_Cppl::btnAddClick()
{
    // The product list is searched again only when the dialog reports success, with the keyword
    // and kind still set.
    if (AddFormulaProduct(this)) btnCx1Click();
}

void TF_Cppl::btnModiClick()
{
    if (!HasRow(cxGridGoods)) return;
    // The code is taken first because btnCx1Click reopens Q_Plxx and loses the position.
    const QString code = Q_Plxx->str(QStringLiteral("g_sn"));
    if (ModifyFormulaProduct(code, this)) {
        btnCx1Click();
        Q_Plxx->locate(QStringLiteral("g_sn"), code);
        // The search filled the materials for the row current at that time; after locate they are
        // read again for the product returned to.
        setPlxxDetail();
    }
}

void TF_Cppl::btnDelClick()
{
    if (!HasRow(cxGridGoods)) return;
    const QString code = Q_Plxx->str(QStringLiteral("g_sn"));
    // In use: refused before the question.
    if (const Outcome<> free = CheckFormulaProductUnused(code); !free) return ShowInfo(free.refusal());
    if (!AskYesNo(QStringLiteral("您确定要删除该商品信息吗？"))) return;
    // The deletion can still refuse after the question has been answered; the message is then
    // shown and the list left as it was.
    if (const Outcome<> deleted = DeleteFormulaProduct(code); !deleted) return ShowInfo(deleted.refusal());
    btnCx1Click();
}

// The heading comes from the current row of Q_Plxx and the lines from Q_Plxx1, so both must belong
// to the same product, which setPlxxDetail sees to.
void TF_Cppl::loadFormulaReport(Report& r) const
{
    ListReport lr{.title = QStringLiteral("产品配料报表"),
                  .columns = {{QStringLiteral("pl_gsn"), QStringLiteral("配料编号")},
                              {QStringLiteral("g_name"), QStringLiteral("配料名称")},
                              {QStringLiteral("g_lx"), QStringLiteral("配料类型")},
                              {QStringLiteral("pl_sl"), QStringLiteral("数量"), QStringLiteral("qty")},
                              {QStringLiteral("ck_name"), QStringLiteral("出货仓库")}},
                  .heading = QStringLiteral("商品编号：{{spbh}}　商品名称：{{spmc}}　规格型号：{{ggxh}}<br>配料记录"),
                  .footer = QStringLiteral("品种合计：{{@count}}")};
    // The names set here must match the placeholders in the heading: spbh fills {{spbh}}, for
    // example.
    lr.setVariable(QStringLiteral("spbh"), Q_Plxx->str(QStringLiteral("g_sn")));
    lr.setVariable(QStringLiteral("spmc"), Q_Plxx->str(QStringLiteral("g_name")));
    lr.setVariable(QStringLiteral("ggxh"), Q_Plxx->str(QStringLiteral("gg_name")));
    lr.landscape = false;
    lr.load(r, Q_Plxx1);
}

// Needs a current product and an open Q_Plxx1; a product whose formula has no lines still passes
// both tests.
void TF_Cppl::btnPrintClick()
{
    if (!HasRow(cxGridGoods) || !Q_Plxx1->active()) return;
    Report r;
    loadFormulaReport(r);
    r.preview(this);
}

} // namespace production
