#include "purchasing/cgjh_add.h"

#include "core/search.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "platform/grid.h"
#include "masterdata/spxxgl_edit.h"
#include "platform/msgbox.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/cgjh_sele.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Add> F_Cgjh_Add;

namespace {

Query* Goods()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhGoods"));
}

Query* ClassGoods()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhGoods2"));
}

Query* Recent()
{
    return F_DataModule->query(QStringLiteral("Q_CgjhRecent"));
}

void GoodsColumns(DataGrid* g, bool classList)
{
    auto& code = g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    auto& name = g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    if (!classList) {
        code.footerText(QStringLiteral("合计："));
        name.count();
    }
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 70).money();
    auto& stock = g->addColumn(QStringLiteral("kcsl"), QStringLiteral("库存数"), 70).quantity();
    if (classList) stock.sum(QStringLiteral("合计数量"));
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Add"), QStringLiteral("增加商品(采购进货)"), parent)
{
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* guide = new QLabel(QStringLiteral("步骤一：请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品\n"
                                            "步骤二：如果是新的商品项目,即商品名称不在列表中,请点"),
                             left);
    btnNewGoods = MakeButton(left, QStringLiteral("btnNewGoods"), QStringLiteral("添加新商品"), [this] { btnNewGoodsClick(); });
    tkey = MakeEdit(left, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { filterGoods(t); }); });
    // Enter takes the goods when the search found exactly one.
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            if (activeGrid()->takeSingleRow()) btnAddSelClick();
        });
    });
    btnAddSel = MakeButton(left, QStringLiteral("btnAddSel"), QStringLiteral("加入所选商品"), [this] { btnAddSelClick(); });
    btnAddSel->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), left);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), left);
    chkGhs->setObjectName(QStringLiteral("chkGhs"));
    for (QCheckBox* c : {chkCk, chkGhs})
        connect(c, &QCheckBox::clicked, this, [this] { Guarded([this] { openGoods(); }); });

    cxPage = new QTabWidget(left);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridGoods = new DataGrid(left, QStringLiteral("cxGridGoods"));
    GoodsColumns(cxGridGoods, false);
    cxGridGoods->setQuery(Goods());
    auto* classTab = new QSplitter(left);
    classTree = new QTreeWidget(classTab);
    classTree->setObjectName(QStringLiteral("classTree"));
    classTree->setHeaderLabel(QStringLiteral("分类列表"));
    cxGridClass = new DataGrid(classTab, QStringLiteral("cxGridClass"));
    GoodsColumns(cxGridClass, true);
    cxGridClass->setQuery(ClassGoods());
    classTab->setStretchFactor(1, 3);
    connect(classTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        selectedClassSn_ = item->data(0, Qt::UserRole).toString();
        for (QTreeWidgetItemIterator it(classTree); *it; ++it) {
            QFont f = (*it)->font(0);
            f.setBold(*it == item);
            (*it)->setFont(0, f);
            (*it)->setForeground(0, *it == item ? QBrush(Qt::red) : QBrush());
        }
        Guarded([this] { openGoods(); });
    });
    cxGridRecent = new DataGrid(left, QStringLiteral("cxGridRecent"));
    cxGridRecent->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGridRecent->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    cxGridRecent->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridRecent->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridRecent->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridRecent->addColumn(QStringLiteral("jhrq"), QStringLiteral("进货日期"), 90);
    cxGridRecent->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).money();
    cxGridRecent->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity();
    cxGridRecent->addColumn(QStringLiteral("cs"), QStringLiteral("次数"), 50);
    cxGridRecent->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    cxGridRecent->setQuery(Recent());
    cxPage->addTab(cxGridGoods, QStringLiteral("商品清单"));
    cxPage->addTab(classTab, QStringLiteral("商品列表"));
    cxPage->addTab(cxGridRecent, QStringLiteral("最近进货"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        Guarded([&] {
            if (i == 2) openRecent(20);
            else openGoods();
        });
    });
    for (DataGrid* g : {cxGridGoods, cxGridClass, cxGridRecent}) {
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnAddSelClick(); }); });
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    auto* actPick = new QAction(QStringLiteral("选中此商品(&V)"), this);
    connect(actPick, &QAction::triggered, this, [this] { Guarded([this] { btnAddSelClick(); }); });
    auto* actNew = new QAction(QStringLiteral("添加新商品(&W)"), this);
    connect(actNew, &QAction::triggered, this, [this] { Guarded([this] { btnNewGoodsClick(); }); });
    actSortByCount = new QAction(QStringLiteral("按进货频率排序(&X)"), this);
    actSortByCount->setCheckable(true);
    actSortByCount->setChecked(true);
    connect(actSortByCount, &QAction::toggled, this, [this](bool on) {
        DataGrid* g = activeGrid();
        // The lists come by purchase count; unchecked sorts them by code.
        g->sortByColumn(on ? -1 : 0, Qt::AscendingOrder);
    });
    auto* actCk = new QAction(QStringLiteral("只显示所选仓库的商品信息(&Y)"), this);
    connect(actCk, &QAction::triggered, this, [this] { chkCk->click(); });
    auto* actGhs = new QAction(QStringLiteral("只显示当前供货商的商品信息(&Z)"), this);
    connect(actGhs, &QAction::triggered, this, [this] { chkGhs->click(); });
    for (DataGrid* g : {cxGridGoods, cxGridClass, cxGridRecent}) g->addActions({actPick, actNew, actSortByCount, actCk, actGhs});

    auto* leftLayout = new QVBoxLayout(left);
    auto* guideRow = new QHBoxLayout;
    guideRow->addWidget(guide, 1);
    guideRow->addWidget(btnNewGoods);
    leftLayout->addLayout(guideRow);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询："), left));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnAddSel);
    leftLayout->addLayout(keyRow);
    auto* chkRow = new QHBoxLayout;
    chkRow->addWidget(chkCk);
    chkRow->addWidget(chkGhs);
    chkRow->addStretch(1);
    leftLayout->addLayout(chkRow);
    leftLayout->addWidget(cxPage, 1);

    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    cxGridSel = new DataGrid(right, QStringLiteral("cxGridSel"));
    cxGridSel->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGridSel->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGridSel->addColumn(QStringLiteral("ts_dj"), QStringLiteral("进价"), 60).money();
    cxGridSel->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGridSel->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGridSel->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
    connect(cxGridSel, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    cxGridSel->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* actModi = new QAction(QStringLiteral("修改(&X)"), cxGridSel);
    connect(actModi, &QAction::triggered, this, [this] { Guarded([this] { btnModiClick(); }); });
    auto* actDel = new QAction(QStringLiteral("删除(&Y)"), cxGridSel);
    connect(actDel, &QAction::triggered, this, [this] { Guarded([this] { btnDelClick(); }); });
    auto* actDelAll = new QAction(QStringLiteral("删除全部(&Z)"), cxGridSel);
    connect(actDelAll, &QAction::triggered, this, [this] { Guarded([this] { deleteAll(); }); });
    cxGridSel->addActions({actModi, actDel, actDelAll});
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(cxGridSel, 1);
    auto* rb1 = new QHBoxLayout;
    rb1->addWidget(btnModi);
    rb1->addWidget(btnDel);
    auto* rb2 = new QHBoxLayout;
    rb2->addWidget(btnOK);
    rb2->addWidget(btnCancel);
    rightLayout->addLayout(rb1);
    rightLayout->addLayout(rb2);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    resize(1120, 600);
    bindKey(Qt::Key_F8, [this] { btnAddSelClick(); });
}

void TF_Cgjh_Add::FormActivate()
{
    closingAfterOk_ = false;
    cxPage->blockSignals(true);
    cxPage->setCurrentIndex(0);
    cxPage->blockSignals(false);
    ClearOperatorScratch();
    chkCk->setChecked(false);
    chkGhs->setChecked(false);
    tkey->clear();
    fillClassTree();
    openGoods();
    openStaging();
    if (!recentBuilt_) {
        openRecent(100);
        recentBuilt_ = true;
    }
    tkey->setFocus();
}

bool TF_Cgjh_Add::FormCloseQuery()
{
    if (closingAfterOk_ || StagingLineCount(PostingContext::Current()) == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes:
        btnOKClick();
        return false; // btnOKClick closed the picker
    case MsgAnswer::No:
        ClearOperatorScratch();
        return true;
    default:
        return false;
    }
}

void TF_Cgjh_Add::FormClose()
{
    for (Query* q : {Goods(), ClassGoods(), Recent(), cxGridSel->query()}) q->close();
}

DataGrid* TF_Cgjh_Add::activeGrid() const
{
    switch (cxPage->currentIndex()) {
    case 1: return cxGridClass;
    case 2: return cxGridRecent;
    default: return cxGridGoods;
    }
}

void TF_Cgjh_Add::fillClassTree()
{
    classTree->blockSignals(true);
    classTree->clear();
    Query q(QStringLiteral("Classes"));
    q.setSql(QStringLiteral("select gc_cid, gc_pid, gc_name, gc_sn from kzm_goodsclass where gc_pid<>0 order by id"));
    q.open();
    QHash<qint64, QTreeWidgetItem*> items;
    QList<QPair<qint64, QTreeWidgetItem*>> pending;
    for (int i = 0; i < q.recordCount(); ++i) {
        auto* item = new QTreeWidgetItem({q.text(i, 2)});
        item->setData(0, Qt::UserRole, q.text(i, 3));
        items.insert(q.value(i, 0).toLongLong(), item);
        pending.append({q.value(i, 1).toLongLong(), item});
    }
    for (const auto& [parentKey, item] : pending) {
        if (QTreeWidgetItem* parent = items.value(parentKey)) parent->addChild(item);
        else classTree->addTopLevelItem(item);
    }
    classTree->expandAll();
    classTree->blockSignals(false);
    // The first class without children.
    for (QTreeWidgetItemIterator it(classTree); *it; ++it) {
        if ((*it)->childCount() == 0) {
            classTree->setCurrentItem(*it);
            break;
        }
    }
}

void TF_Cgjh_Add::openGoods()
{
    const bool byWarehouse = chkCk->isChecked();
    const bool bySupplier = chkGhs->isChecked();
    const QString& warehouse = request.warehouseCode;
    const bool classList = cxPage->currentIndex() == 1;
    if (cxPage->currentIndex() == 2) return;
    QString sql = byWarehouse ? QStringLiteral("select g.*, k.kc_sl as kcsl from kzm_goods g join kzm_kcsp k "
                                               "on k.g_sn=g.g_sn and k.ck_sn=? ")
                              : QStringLiteral("select g.*, g.g_kc as kcsl from kzm_goods g ");
    SqlParams params;
    if (byWarehouse) params << warehouse;
    sql += QStringLiteral("where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    params << kDiscountGoodsSn;
    if (bySupplier) {
        sql += QStringLiteral("and g.ghs_sn=? ");
        params << request.supplierCode;
    }
    if (classList) {
        sql += QStringLiteral("and g.gc_sn like ? escape '\\' ");
        params << LikeStartsWith(selectedClassSn_);
    }
    sql += QStringLiteral("order by g.g_cgpl desc, g.id");
    DataGrid* grid = classList ? cxGridClass : cxGridGoods;
    OpenQuery(grid->query(), sql, params);
    grid->filterKeyword(tkey->text().trimmed());
}

void TF_Cgjh_Add::openRecent(int rows)
{
    OpenQuery(Recent(),
              QStringLiteral("select g_sn, max(g_name) as g_name, max(g_jm) as g_jm, max(dw_name) as dw_name, "
                             "max(gg_name) as gg_name, max(color_name) as color_name, max(gl_kdrq) as jhrq, "
                             "max(gl_dj) as dj, max(gl_sl) as sl, count(*) as cs from "
                             "(select * from kzm_goodslist where gl_flag='cj' order by id desc limit ?) "
                             "group by g_sn order by cs desc"),
              {rows});
    cxGridRecent->filterKeyword(tkey->text().trimmed());
}

void TF_Cgjh_Add::openStaging()
{
    OpenQuery(cxGridSel->query(),
              QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                             "where t.a_name=? order by t.id desc"),
              {CurrentOperatorName});
}

void TF_Cgjh_Add::filterGoods(const QString& text)
{
    activeGrid()->filterKeyword(text.trimmed());
}

void TF_Cgjh_Add::btnAddSelClick()
{
    Query* q = activeGrid()->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    addStagingLine(q->str(QStringLiteral("g_sn")), chkCk->isChecked() ? PurchaseLineRequest::Stock::WarehouseOnly
                                                                       : PurchaseLineRequest::Stock::AllWarehouses);
}

void TF_Cgjh_Add::addStagingLine(const QString& goodsCode, PurchaseLineRequest::Stock stock)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = goodsCode;
    r.warehouseCode = request.warehouseCode;
    r.stock = stock;
    r.supplierCode = request.supplierCode;
    if (const auto line = EditPurchaseLine(r, this)) {
        AddStagingLine(PostingContext::Current(), goodsCode, line->price, line->quantity);
        if (cxGridSel->query()->active()) cxGridSel->query()->refresh();
    }
}

void TF_Cgjh_Add::btnNewGoodsClick()
{
    const QString code = OpenQuickGoodsAdd(this);
    if (!code.isEmpty()) addStagingLine(code, PurchaseLineRequest::Stock::AllWarehouses);
    fillClassTree();
    openGoods();
}

void TF_Cgjh_Add::btnModiClick()
{
    if (!cxGridSel->query()->active() || cxGridSel->query()->isEmpty() || cxGridSel->query()->recNo() < 0) return;
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Modify;
    r.goodsCode = cxGridSel->query()->str(QStringLiteral("g_sn"));
    r.warehouseCode = request.warehouseCode;
    r.supplierCode = request.supplierCode;
    r.price = cxGridSel->query()->money(QStringLiteral("ts_dj"));
    r.quantity = cxGridSel->query()->money(QStringLiteral("ts_sl"));
    const qint64 id = cxGridSel->query()->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditPurchaseLine(r, this)) {
        UpdateStagingLine(id, line->price, line->quantity);
        if (cxGridSel->query()->active()) cxGridSel->query()->refresh();
    }
}

void TF_Cgjh_Add::btnDelClick()
{
    if (!cxGridSel->query()->active() || cxGridSel->query()->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagingLine(cxGridSel->query()->field(QStringLiteral("id")).asInt64());
    openStaging();
}

void TF_Cgjh_Add::deleteAll()
{
    if (!AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearOperatorScratch();
    openStaging();
}

void TF_Cgjh_Add::btnOKClick()
{
    confirmed = true;
    closingAfterOk_ = true;
    closeWithoutAsking();
}

bool PickPurchaseGoods(const PurchaseGoodsRequest& request, QWidget*)
{
    TF_Cgjh_Add* w = Kept(F_Cgjh_Add);
    w->request = request;
    w->confirmed = false;
    w->exec();
    return std::exchange(w->confirmed, false);
}

} // namespace purchasing
