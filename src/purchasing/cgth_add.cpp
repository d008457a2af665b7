#include "purchasing/cgth_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "core/search.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/cgjh_rules.h"
#include "purchasing/cgth_rules.h"
#include "purchasing/cgth_sele.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<TF_Cgth_Add> F_Cgth_Add;

namespace {

Query* Goods()
{
    return F_DataModule->query(QStringLiteral("Q_GoodsTh"));
}

Query* ClassGoods()
{
    return F_DataModule->query(QStringLiteral("Q_Goods2"));
}

Query* Staging()
{
    return F_DataModule->query(QStringLiteral("Q_Tempspxf"));
}

void GoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计数量"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 70).money();
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TF_Cgth_Add::TF_Cgth_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Cgth_Add"), QStringLiteral("增加商品(采购退货)"), parent)
{
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* guide = new QLabel(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"), left);
    tkey = MakeEdit(left, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { activeGrid()->filterKeyword(t.trimmed()); }); });
    btnSele = KeyButton(this, QStringLiteral("btnSele"), QStringLiteral("加入所选商品"), Qt::Key_F8,
                        [this] { btnSeleClick(); });
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));

    cxPage = new QTabWidget(left);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridView = new DataGrid(left, QStringLiteral("cxGridView"));
    GoodsColumns(cxGridView);
    cxGridView->setQuery(Goods());
    auto* classTab = new QSplitter(left);
    DBTreeView = new QTreeWidget(classTab);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setHeaderLabel(QStringLiteral("分类列表"));
    cxGridGoods2View = new DataGrid(classTab, QStringLiteral("cxGridGoods2View"));
    GoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(ClassGoods());
    classTab->setStretchFactor(1, 3);
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        selectedClassSn_ = item->data(0, Qt::UserRole).toString();
        for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it) {
            QFont f = (*it)->font(0);
            f.setBold(*it == item);
            (*it)->setFont(0, f);
            (*it)->setForeground(0, *it == item ? QBrush(Qt::red) : QBrush());
        }
        Guarded([this] { openGoods(); });
    });
    cxPage->addTab(cxGridView, QStringLiteral("商品清单"));
    cxPage->addTab(classTab, QStringLiteral("商品列表"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this] { Guarded([this] { openGoods(); }); });
    for (DataGrid* g : {cxGridView, cxGridGoods2View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });

    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(guide);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("请输入商品编号或名称查询商品："), left));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnSele);
    leftLayout->addLayout(keyRow);
    leftLayout->addWidget(cxPage, 1);

    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    cxGrid1View = new DataGrid(right, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("进价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGrid1View->setQuery(Staging());
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    cxGrid1View->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* actModi = new QAction(QStringLiteral("修改(&X)"), cxGrid1View);
    connect(actModi, &QAction::triggered, this, [this] { Guarded([this] { btnModiClick(); }); });
    auto* actDel = new QAction(QStringLiteral("删除(&Y)"), cxGrid1View);
    connect(actDel, &QAction::triggered, this, [this] { Guarded([this] { btnDelClick(); }); });
    auto* actDelAll = new QAction(QStringLiteral("删除全部(&Z)"), cxGrid1View);
    connect(actDelAll, &QAction::triggered, this, [this] { Guarded([this] { deleteAll(); }); });
    cxGrid1View->addActions({actModi, actDel, actDelAll});
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    btnDel->setText(QStringLiteral("删除(Del)"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(cxGrid1View, 1);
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
    resize(1060, 580);
}

void TF_Cgth_Add::FormActivate()
{
    closingAfterOk_ = false;
    ClearOperatorScratch();
    cxPage->blockSignals(true);
    cxPage->setCurrentIndex(0);
    cxPage->blockSignals(false);
    tkey->clear();
    fillClassTree();
    openGoods();
    openStaging();
    tkey->setFocus();
}

bool TF_Cgth_Add::FormCloseQuery()
{
    if (closingAfterOk_ || StagingLineCount() == 0) return true;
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

void TF_Cgth_Add::FormClose()
{
    for (Query* q : {Goods(), ClassGoods(), Staging()}) q->close();
}

DataGrid* TF_Cgth_Add::activeGrid() const
{
    return cxPage->currentIndex() == 1 ? cxGridGoods2View : cxGridView;
}

void TF_Cgth_Add::fillClassTree()
{
    DBTreeView->blockSignals(true);
    DBTreeView->clear();
    Query q(QStringLiteral("ReturnClasses"));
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
        else DBTreeView->addTopLevelItem(item);
    }
    DBTreeView->expandAll();
    DBTreeView->blockSignals(false);
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it) {
        if ((*it)->childCount() == 0) {
            DBTreeView->setCurrentItem(*it);
            break;
        }
    }
}

void TF_Cgth_Add::openGoods()
{
    const bool classList = cxPage->currentIndex() == 1;
    // Usable goods; with the setting on, only goods bought from the supplier.
    QString sql = QStringLiteral("select g.* from kzm_goods g where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    SqlParams params{kDiscountGoodsSn};
    if (FlagOn(PurchaseReturnSupplierGoodsOnly)) {
        sql += QStringLiteral("and exists (select 1 from kzm_jhsp l join kzm_jhd d on d.j_sn=l.j_sn "
                              "where l.g_sn=g.g_sn and d.ghs_sn=?) ");
        params << request.supplierCode;
    }
    if (classList) {
        sql += QStringLiteral("and g.gc_sn=? order by g.g_cgpl desc, g.id");
        params << selectedClassSn_;
    } else {
        sql += QStringLiteral("order by g.id");
    }
    DataGrid* grid = classList ? cxGridGoods2View : cxGridView;
    OpenQuery(grid->query(), sql, params);
    grid->filterKeyword(tkey->text().trimmed());
}

void TF_Cgth_Add::openStaging()
{
    OpenQuery(Staging(),
              QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                             "where t.a_name=? and t.ts_dzl>0 order by t.id desc"),
              {CurrentOperatorName});
}

void TF_Cgth_Add::btnSeleClick()
{
    Query* q = activeGrid()->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    const QString goods = q->str(QStringLiteral("g_sn"));
    if (const auto ok = CheckReturnGoodsStock(goods); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Add;
    r.goodsCode = goods;
    r.supplierCode = request.supplierCode;
    if (const auto line = EditReturnLine(r, this)) {
        AddStagingLine(goods, line->price, line->quantity);
        openStaging();
    }
}

void TF_Cgth_Add::btnModiClick()
{
    if (!Staging()->active() || Staging()->isEmpty() || Staging()->recNo() < 0) return;
    ReturnLineRequest r;
    r.mode = ReturnLineRequest::Mode::Modify;
    r.goodsCode = Staging()->str(QStringLiteral("g_sn"));
    r.supplierCode = request.supplierCode;
    r.price = Staging()->money(QStringLiteral("ts_dj"));
    r.quantity = Staging()->money(QStringLiteral("ts_sl"));
    const qint64 id = Staging()->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditReturnLine(r, this)) {
        UpdateStagingLine(id, line->price, line->quantity);
        openStaging();
        Staging()->locate(QStringLiteral("id"), id);
    }
}

void TF_Cgth_Add::btnDelClick()
{
    if (!Staging()->active() || Staging()->isEmpty() || Staging()->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagingLine(Staging()->field(QStringLiteral("id")).asInt64());
    openStaging();
}

void TF_Cgth_Add::deleteAll()
{
    if (!AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearOperatorScratch();
    openStaging();
}

void TF_Cgth_Add::btnOKClick()
{
    confirmed = true;
    closingAfterOk_ = true;
    closeWithoutAsking();
}

bool PickReturnGoods(const ReturnGoodsRequest& request, QWidget*)
{
    TF_Cgth_Add* w = Kept(F_Cgth_Add);
    w->request = request;
    w->confirmed = false;
    w->exec();
    return std::exchange(w->confirmed, false);
}
