/*
 * Edits one product's formula: candidate materials on the left, the formula's lines on the right,
 * with buttons, double clicks and drags between them. The member product decides what is shown, so
 * it must be set before the window is activated; FormActivate and takeProduct then refill the
 * captions and lists through showProduct and refresh. Adding and changing go through the dialog
 * behind EditFormulaLine, deleting through DeleteFormulaLine, and the lists are read again
 * afterwards, not patched in place. Buttons and drops share addMaterial and deleteFormulaLine, so
 * both ways ask the same questions and refresh alike.
 */
#include "production/cppl_add2.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/goodsclass.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "production/cppl_sele.h"
#include "production/engine/cppl_rules.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cppl_Add2> F_Cppl_Add2;

namespace {

// Shared by the product panel and both candidate lists, so the query behind each must deliver
// these fields. g_jm is searched by keyword although it has no column.
void CandidateColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("g_lx"), QStringLiteral("类型"), 60);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

// What a drag carries: a candidate's code or a formula line's id.
const QString kMaterialMime = QStringLiteral("application/x-kzm-material");
const QString kFormulaLineMime = QStringLiteral("application/x-kzm-formula-line");

const char* const kFormulaGuide =
    "1. 在“选择配料”或“配料分类”中选中一个配料，点击“加入所选商品(F8)”或双击，输入配料数量及配料所在仓库后确定。\n"
    "2. 在“已有配料”中选中一个配料，点击“修改(F9)”可修改其数量及仓库，点击“删除(Del)”可从配方中删除。\n"
    "3. 成品的配料可以是原材料或半成品，半成品的配料只能是原材料；已在配方中的配料不再列出。\n"
    "4. 配料数量为生产一个单位的产品所需的数量，可以是小数。\n"
    "5. 也可以把配料拖到右侧的“已有配料”中加入，或把已有配料拖回左侧删除。\n"
    "6. 在“商品编号”中输入或点击查找按钮可以换一个产品编辑其配方。";

} // namespace

// Builds the window once; the SQL of the product and material lists is set later, because it
// depends on the product. Only the class tree gets its fixed statement here.
TF_Cppl_Add2::TF_Cppl_Add2(QWidget* parent) : TForm(QStringLiteral("F_Cppl_Add2"), QStringLiteral("配料内容"), parent)
{
    Q_Plxx2 = F_DataModule->ownQuery(this, QStringLiteral("Q_Plxx2"));
    Q_Plxx3 = F_DataModule->ownQuery(this, QStringLiteral("Q_Plxx3"));
    Q_Plxx4 = F_DataModule->ownQuery(this, QStringLiteral("Q_Plxx4"));

    // The product.
    groupGoods = new QGroupBox(QStringLiteral("商品信息"), this);
    tsn = MakeEdit(groupGoods, QStringLiteral("tsn"), 32);
    RefusePunctuation(tsn);
    // The button drops any keyword typed before, so the panel opens with the full product list,
    // while typing in tsn opens it filtered.
    btnFind = PickerButton(groupGoods, QStringLiteral("btnFind"), [this] {
        cxGridGoods->filterKeyword(QString());
        RzPanel_Goods->show();
    });
    lsn = MakeLabel(groupGoods, QString(), QStringLiteral("lsn"));
    lname = MakeLabel(groupGoods, QString(), QStringLiteral("lname"));
    lgg = MakeLabel(groupGoods, QString(), QStringLiteral("lgg"));
    ldw = MakeLabel(groupGoods, QString(), QStringLiteral("ldw"));
    lbz = MakeLabel(groupGoods, QString(), QStringLiteral("lbz"));
    auto* g = new QGridLayout(groupGoods);
    AddField(g, 0, 0, QStringLiteral("商品编号："), FieldWithButton(tsn, btnFind));
    AddField(g, 0, 1, QStringLiteral("编号："), lsn);
    AddField(g, 0, 2, QStringLiteral("商品名称："), lname);
    AddField(g, 1, 0, QStringLiteral("规格型号："), lgg);
    AddField(g, 1, 1, QStringLiteral("单位："), ldw);
    AddField(g, 1, 2, QStringLiteral("备注："), lbz);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);

    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    cxGridGoods = new DataGrid(RzPanel_Goods, QStringLiteral("cxGridGoods"));
    CandidateColumns(cxGridGoods);
    cxGridGoods->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_PlGoods")));
    connect(cxGridGoods, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeProduct(); }); });
    // F5 and Escape are bound a second time below, to close the window. This test ties the panel's
    // pair of keys to the time the panel is visible.
    const auto panelShown = [this] { return RzPanel_Goods->isVisible(); };
    btnGoodsOK = KeyButton(this, QStringLiteral("btnGoodsOK"), QStringLiteral("确定"), Qt::Key_F5, panelShown,
                           [this] { takeProduct(); });
    btnGoodsExit = KeyButton(this, QStringLiteral("btnGoodsExit"), QStringLiteral("退出"), Qt::Key_Escape, panelShown,
                             [this] { RzPanel_Goods->hide(); });
    auto* pl = new QVBoxLayout(RzPanel_Goods);
    pl->addWidget(cxGridGoods, 1);
    pl->addLayout(ButtonBar({btnGoodsOK, btnGoodsExit}));
    RzPanel_Goods->hide();
    // textEdited fires for typing only, not for setText. With textChanged instead, showProduct
    // writing the code into tsn would open the panel each time a product is shown.
    connect(tsn, &QLineEdit::textEdited, this, [this](const QString& t) {
        cxGridGoods->filterKeyword(t.trimmed());
        RzPanel_Goods->show();
    });

    // Candidates.
    tFind = MakeEdit(this, QStringLiteral("tFind"), 32);
    RefusePunctuation(tFind);
    // The list is chosen when the text changes, not when this is connected, so the keyword reaches
    // the list of the tab then open.
    connect(tFind, &QLineEdit::textChanged, this, [this](const QString& t) { candidates()->filterKeyword(t.trimmed()); });
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridCand = new DataGrid(cxPage, QStringLiteral("cxGridCand"));
    CandidateColumns(cxGridCand);
    cxGridCand->setQuery(Q_Plxx2);
    auto* classPage = new QWidget(cxPage);
    DBTreeView = new GoodsClassTree(F_DataModule->ownQuery(this, QStringLiteral("Q_PlClass"),
                                                           QStringLiteral("select * from kzm_goodsclass order by id")),
                                    classPage);
    DBTreeView->setMaximumWidth(170);
    cxGridClass = new DataGrid(classPage, QStringLiteral("cxGridClass"));
    CandidateColumns(cxGridClass);
    cxGridClass->setQuery(Q_Plxx3);
    auto* cl = new QHBoxLayout(classPage);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(DBTreeView);
    cl->addWidget(cxGridClass, 1);
    auto* guide = new QTextEdit(cxPage);
    guide->setObjectName(QStringLiteral("tGuide"));
    guide->setReadOnly(true);
    guide->setPlainText(QString::fromUtf8(kFormulaGuide));
    // The order of the tabs matters: index 1 must stay the class page, because the handler below
    // and candidates() test for it, and FormActivate and takeProduct return to index 0.
    cxPage->addTab(cxGridCand, QStringLiteral("选择配料"));
    cxPage->addTab(classPage, QStringLiteral("配料分类"));
    cxPage->addTab(guide, QStringLiteral("操作说明"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] { setPlxx2(); });
    });
    connect(DBTreeView, &GoodsClassTree::classClicked, this, [this] { Guarded([this] { setPlxx2(); }); });
    // Either list may report a row change, but showCandidate reads the list of the current tab, so
    // a change in the hidden list does not put its row into the captions.
    for (DataGrid* c : {cxGridCand, cxGridClass}) {
        connect(c, &DataGrid::currentRowChanged, this, [this] { showCandidate(); });
        connect(c, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });
    }

    groupDetail = new QGroupBox(QStringLiteral("详细配料信息"), this);
    lPlSn = MakeLabel(groupDetail, QString(), QStringLiteral("lPlSn"));
    lPlName = MakeLabel(groupDetail, QString(), QStringLiteral("lPlName"));
    lPlDw = MakeLabel(groupDetail, QString(), QStringLiteral("lPlDw"));
    lPlGg = MakeLabel(groupDetail, QString(), QStringLiteral("lPlGg"));
    auto* d = new QGridLayout(groupDetail);
    AddField(d, 0, 0, QStringLiteral("配料编号："), lPlSn);
    AddField(d, 0, 1, QStringLiteral("配料名称："), lPlName);
    AddField(d, 1, 0, QStringLiteral("单位："), lPlDw);
    AddField(d, 1, 1, QStringLiteral("规格型号："), lPlGg);
    d->setColumnStretch(1, 1);
    d->setColumnStretch(3, 1);

    // The formula.
    groupPl = new QGroupBox(QStringLiteral("已有配料"), this);
    cxGridPl = new DataGrid(groupPl, QStringLiteral("cxGridPl"));
    cxGridPl->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 90).count(QStringLiteral("记录数："));
    cxGridPl->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 140);
    cxGridPl->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridPl->addColumn(QStringLiteral("g_lx"), QStringLiteral("类型"), 60);
    cxGridPl->addColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridPl->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 90);
    cxGridPl->setQuery(Q_Plxx4);
    connect(cxGridPl, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    auto* pll = new QVBoxLayout(groupPl);
    pll->addWidget(cxGridPl, 1);

    btnSele = KeyButton(this, QStringLiteral("btnSele"), QStringLiteral("加入所选商品"), Qt::Key_F8, [this] { btnSeleClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除(Del)"), Qt::Key_Delete, [this] { btnDelClick(); });
    // Sets the caption once more after KeyButton has made the button, so that it reads exactly
    // like this.
    btnDel->setText(QStringLiteral("删除(Del)"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定退出"), Qt::Key_F5, [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    // Item views get their mouse and drop events on the viewport, not on the view itself, so the
    // filter and the drop permission go there. Without setAcceptDrops no drag events would arrive.
    for (DataGrid* g : {cxGridCand, cxGridClass, cxGridPl}) {
        g->view()->viewport()->installEventFilter(this);
        g->view()->viewport()->setAcceptDrops(true);
    }

    auto* left = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找配料："), this));
    find->addWidget(tFind, 1);
    left->addLayout(find);
    left->addWidget(cxPage, 1);
    left->addWidget(groupDetail);
    auto* right = new QVBoxLayout;
    right->addWidget(groupPl, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupGoods);
    // A hidden widget takes no room in a layout, so the lists fill the height while the panel is
    // closed. Once it opens, spare height is shared 1 to 3 between panel and lists.
    layout->addWidget(RzPanel_Goods, 1);
    layout->addLayout(body, 3);
    layout->addLayout(ButtonBar({btnSele, btnModi, btnDel, btnOK}));
    resize(1120, 640);
}

// The product is set before exec because FormActivate reads it to fill the window. The parent
// argument is not used.
void EditFormula(const QString& product, QWidget*)
{
    TF_Cppl_Add2* w = Kept(F_Cppl_Add2);
    w->product = product;
    w->exec();
}

// The window object is used again, so whatever the last showing left is reset first. The tab is
// set before tFind is cleared, since clearing a keyword filters the list of the current tab. The
// tree must be loaded and have its initial selection before refresh, which reads the selected
// class.
void TF_Cppl_Add2::FormActivate()
{
    cxPage->setCurrentIndex(0);
    RzPanel_Goods->hide();
    tFind->clear();
    DBTreeView->query()->open();
    DBTreeView->reload();
    DBTreeView->selectInitial();
    const SqlText panel = FormulaProductPanelSql();
    OpenQuery(cxGridGoods->query(), panel.sql, panel.params);
    showProduct();
    refresh();
}

// Closes the window's lasting queries; the next FormActivate opens them again as needed, so rows
// read for one product are not kept for the next.
void TF_Cppl_Add2::FormClose()
{
    for (Query* q : {Q_Plxx2, Q_Plxx3, Q_Plxx4, cxGridGoods->query(), DBTreeView->query()}) q->close();
}

// Everything but the class page maps to the first list, the guide page included: there F8 adds the
// row selected under the first tab.
DataGrid* TF_Cppl_Add2::candidates() const
{
    return cxPage->currentIndex() == 1 ? cxGridClass : cxGridCand;
}

// Reads the product afresh from kzm_goods. Should a code occur twice, the row with the lowest id
// is shown; with no match all captions become empty and the group titles hold empty brackets.
void TF_Cppl_Add2::showProduct()
{
    Query g(QStringLiteral("PlProduct"));
    g.setSql(QStringLiteral("select g_sn, g_name, gg_name, dw_name, g_bz from kzm_goods where g_sn=? order by id limit 1"),
             {product});
    g.open();
    const auto text = [&](const char* f) { return g.isEmpty() ? QString() : g.str(QString::fromLatin1(f)); };
    tsn->setText(text("g_sn"));
    lsn->setText(text("g_sn"));
    lname->setText(text("g_name"));
    lgg->setText(text("gg_name"));
    ldw->setText(text("dw_name"));
    lbz->setText(text("g_bz"));
    const QString name = text("g_name");
    groupDetail->setTitle(QStringLiteral("(") + name + QStringLiteral(")的详细配料信息"));
    groupPl->setTitle(QStringLiteral("(") + name + QStringLiteral(")的已有配料"));
}

// Without a selected row, for example when the keyword matches nothing, the product becomes empty.
// The captions are then blank and addMaterial refuses to add until a product is taken.
void TF_Cppl_Add2::takeProduct()
{
    if (!HasRow(cxGridGoods)) {
        product.clear();
    } else {
        product = cxGridGoods->query()->str(QStringLiteral("g_sn"));
    }
    RzPanel_Goods->hide();
    cxPage->setCurrentIndex(0);
    showProduct();
    refresh();
}

// Adding or deleting a line moves a material between the two lists, so both are read again. The
// captions come last because they show the candidate row that is current after the reload.
void TF_Cppl_Add2::refresh()
{
    setPlxx2();
    setGoodsPl();
    showCandidate();
}

void TF_Cppl_Add2::setPlxx2()
{
    // Both lists: the one not shown is refilled when its tab is shown.
    const SqlText all = FormulaCandidatesSql(product);
    OpenQuery(Q_Plxx2, all.sql, all.params);
    // The root of the tree stands for no class. Its list is closed and stays empty, since the
    // first tab already shows the candidates of all classes.
    const QString cls = DBTreeView->currentIsRoot() ? QString() : DBTreeView->currentCode();
    if (cls.isEmpty()) {
        Q_Plxx3->close();
    } else {
        const SqlText byClass = FormulaCandidatesSql(product, cls);
        OpenQuery(Q_Plxx3, byClass.sql, byClass.params);
    }
    // The reopened list gets the keyword again, so that it keeps matching what tFind shows.
    candidates()->filterKeyword(tFind->text().trimmed());
}

void TF_Cppl_Add2::setGoodsPl()
{
    const SqlText s = FormulaLinesSql(product);
    OpenQuery(Q_Plxx4, s.sql, s.params);
}

// Without a current row the captions are cleared; otherwise they would go on describing a material
// that is no longer selected.
void TF_Cppl_Add2::showCandidate()
{
    DataGrid* c = candidates();
    const bool row = HasRow(c);
    Query* q = c->query();
    lPlSn->setText(row ? q->str(QStringLiteral("g_sn")) : QString());
    lPlName->setText(row ? q->str(QStringLiteral("g_name")) : QString());
    lPlDw->setText(row ? q->str(QStringLiteral("dw_name")) : QString());
    lPlGg->setText(row ? q->str(QStringLiteral("gg_name")) : QString());
}

void TF_Cppl_Add2::btnSeleClick()
{
    DataGrid* c = candidates();
    if (HasRow(c)) addMaterial(c->query()->str(QStringLiteral("g_sn")));
}

// F8, a double click and a drop on the formula all end here. An empty product or code stops before
// the dialog opens. EditFormulaLine returns an id only when a line was stored, so leaving the
// dialog reloads nothing.
void TF_Cppl_Add2::addMaterial(const QString& material)
{
    if (product.isEmpty() || material.isEmpty()) return;
    FormulaLineRequest r;
    r.mode = FormulaLineRequest::Mode::Add;
    r.product = product;
    r.material = material;
    if (EditFormulaLine(r, this)) refresh();
}

// The line is identified by its id, so the product is left unset in the request. The stored
// warehouse and quantity are passed along for the dialog to start from.
void TF_Cppl_Add2::btnModiClick()
{
    if (!HasRow(cxGridPl)) return;
    FormulaLineRequest r;
    r.mode = FormulaLineRequest::Mode::Change;
    r.material = Q_Plxx4->str(QStringLiteral("pl_gsn"));
    r.lineId = Q_Plxx4->field(QStringLiteral("id")).asInt64();
    r.warehouse = Q_Plxx4->str(QStringLiteral("ck_sn"));
    r.qtyPerUnit = Q_Plxx4->money(QStringLiteral("pl_sl"));
    if (EditFormulaLine(r, this)) {
        // A change keeps the line's material, so the candidates stay valid and only the formula is
        // read again. Reopening loses the position, hence the search for the same id.
        setGoodsPl();
        Q_Plxx4->locate(QStringLiteral("id"), r.lineId);
    }
}

void TF_Cppl_Add2::btnDelClick()
{
    if (HasRow(cxGridPl)) deleteFormulaLine(Q_Plxx4->field(QStringLiteral("id")).asInt64());
}

// Takes the id as an argument instead of reading the selected row, so that a drop deletes the line
// that was dragged. The refresh offers its material as a candidate again.
void TF_Cppl_Add2::deleteFormulaLine(qint64 id)
{
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的配料吗？"))) return;
    DeleteFormulaLine(id);
    refresh();
}

// Runs both ends of a drag for the three grids. A press stores the start point, a long enough move
// starts the drag with the current row, and a drop adds or deletes. Events of other objects, and
// those not used here, go to TForm.
bool TF_Cppl_Add2::eventFilter(QObject* o, QEvent* e)
{
    DataGrid* grid = nullptr;
    for (DataGrid* g : {cxGridCand, cxGridClass, cxGridPl})
        if (o == g->view()->viewport()) grid = g;
    if (!grid) return TForm::eventFilter(o, e);
    const bool formula = grid == cxGridPl;
    // What this grid takes when dropped on it.
    const QString takes = formula ? kMaterialMime : kFormulaLineMime;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // Only remembers the point; the event is not consumed here, because the view still needs
        // the press to select the row that a drag would carry.
        dragStart_ = static_cast<QMouseEvent*>(e)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Small movements within a click must not start a drag. With a start distance of 10, a
        // move of 6 across and 3 down gives 9 and is ignored, while 6 and 4 give 10 and start it.
        if (!(m->buttons() & Qt::LeftButton) ||
            (m->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance() || !HasRow(grid))
            break;
        auto* data = new QMimeData;
        if (formula) data->setData(kFormulaLineMime, QByteArray::number(Q_Plxx4->field(QStringLiteral("id")).asInt64()));
        else data->setData(kMaterialMime, grid->query()->str(QStringLiteral("g_sn")).toUtf8());
        auto* drag = new QDrag(grid);
        // The drag takes ownership of the data, so it is not deleted here.
        drag->setMimeData(data);
        // exec returns when the drag is over. The grids' rows are not touched here; the drop
        // handler does the work on the database and reloads the lists.
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves them. Moves are
        // answered as well as the entry, so the pointer keeps showing that a drop is possible.
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(takes)) return false;
        d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(takes)) return false;
        d->acceptProposedAction();
        // The key is copied out now because the event and its data are gone when the queued call
        // runs. It holds a goods code in UTF-8 or a line id in decimal digits, depending on the
        // grid.
        const QByteArray key = d->mimeData()->data(takes);
        // The dialog opens once the drag has ended.
        QMetaObject::invokeMethod(this, [this, formula, key] {
            Guarded([&] {
                if (formula) addMaterial(QString::fromUtf8(key));
                else deleteFormulaLine(key.toLongLong());
            });
        }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return TForm::eventFilter(o, e);
}

} // namespace production
