#include "inventory/bsby_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "inventory/bsby_sele.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<TF_Bsby_Add> F_Bsby_Add;

namespace {

Query* Goods()
{
    return F_DataModule->query(QStringLiteral("Q_GList8"));
}

Query* ClassGoods()
{
    return F_DataModule->query(QStringLiteral("Q_GList9"));
}

Query* Staging()
{
    return F_DataModule->query(QStringLiteral("Q_Spxf2"));
}

void GoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TF_Bsby_Add::TF_Bsby_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Bsby_Add"), QStringLiteral("增加商品(商品报损)"), parent)
{
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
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
        Guarded([this] { openGoods(); });
    });
    cxPage->addTab(cxGridView, QStringLiteral("商品清单"));
    cxPage->addTab(classTab, QStringLiteral("商品列表"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this] { Guarded([this] { openGoods(); }); });
    for (DataGrid* g : {cxGridView, cxGridGoods2View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });

    auto* leftLayout = new QVBoxLayout(left);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("请输入商品编号或名称查询商品："), left));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnSele);
    leftLayout->addLayout(keyRow);
    leftLayout->addWidget(cxPage, 1);

    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    cxGrid1View = new DataGrid(right, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120).count(QStringLiteral("商品数："));
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 60).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_note"), QStringLiteral("备注"), 100);
    cxGrid1View->setQuery(Staging());
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    btnDel->setText(QStringLiteral("删除(Del)"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(cxGrid1View, 1);
    rightLayout->addLayout(ButtonBar({btnModi, btnDel}));
    rightLayout->addLayout(ButtonBar({btnOK, btnCancel}));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    resize(1000, 560);
}

void TF_Bsby_Add::FormActivate()
{
    setWindowTitle(request.kind == LossKind::Overflow ? QStringLiteral("增加商品(商品报溢)")
                                                      : QStringLiteral("增加商品(商品报损)"));
    cxPage->blockSignals(true);
    cxPage->setCurrentIndex(0);
    cxPage->blockSignals(false);
    tkey->clear();
    fillClassTree();
    openGoods();
    openStaging(); // the operator's lines staged before stay
    if (GridColumn* c = cxGrid1View->column(QStringLiteral("ts_sl"))) ApplyQtySummaryFormat(c);
    tkey->setFocus();
}

bool TF_Bsby_Add::FormCloseQuery()
{
    if (copied || !Staging()->active() || Staging()->isEmpty()) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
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

void TF_Bsby_Add::FormClose()
{
    for (Query* q : {Goods(), ClassGoods(), Staging()}) q->close();
}

DataGrid* TF_Bsby_Add::activeGrid() const
{
    return cxPage->currentIndex() == 1 ? cxGridGoods2View : cxGridView;
}

void TF_Bsby_Add::fillClassTree()
{
    DBTreeView->blockSignals(true);
    DBTreeView->clear();
    Query q(QStringLiteral("LossClasses"));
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
            DBTreeView->blockSignals(true);
            DBTreeView->setCurrentItem(*it);
            DBTreeView->blockSignals(false);
            selectedClassSn_ = (*it)->data(0, Qt::UserRole).toString();
            break;
        }
    }
}

void TF_Bsby_Add::openGoods()
{
    const bool classList = cxPage->currentIndex() == 1;
    // Usable goods the warehouse holds a stock row of.
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, s.kc_sl "
        "from kzm_goods g join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=g.g_sn and s2.ck_sn=?) "
        "where coalesce(g.g_jy, 0)=0 and g.g_sn<>'00000000' ");
    SqlParams params{request.warehouseCode};
    if (classList) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << selectedClassSn_;
    }
    sql += QStringLiteral("order by g.g_sn");
    DataGrid* grid = classList ? cxGridGoods2View : cxGridView;
    OpenQuery(grid->query(), sql, params);
    grid->filterKeyword(tkey->text().trimmed());
}

void TF_Bsby_Add::openStaging()
{
    OpenQuery(Staging(),
              QStringLiteral("select t.id, t.g_sn, t.ts_sl, t.ts_note, g.g_name, g.dw_name, g.gg_name, g.color_name "
                             "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id"),
              {CurrentOperatorName});
}

void TF_Bsby_Add::btnSeleClick()
{
    Query* q = activeGrid()->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    LossLineRequest r{request.kind, request.warehouseCode, q->str(QStringLiteral("g_sn")), Money(1), QString()};
    if (const auto line = EditLossLine(r, this)) {
        if (const auto ok = StageLossLine(r.goodsCode, line->qty, line->note); !ok) ShowInfo(ok.refusal());
        openStaging();
    }
}

void TF_Bsby_Add::btnModiClick()
{
    Query* s = Staging();
    if (!s->active() || s->isEmpty() || s->recNo() < 0) return;
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    LossLineRequest r{request.kind, request.warehouseCode, s->str(QStringLiteral("g_sn")),
                      s->money(QStringLiteral("ts_sl")), s->str(QStringLiteral("ts_note"))};
    if (const auto line = EditLossLine(r, this)) {
        if (const auto ok = ChangeStagedLossLine(id, line->qty, line->note); !ok) ShowInfo(ok.refusal());
        openStaging();
        s->locate(QStringLiteral("id"), id);
    }
}

void TF_Bsby_Add::btnDelClick()
{
    Query* s = Staging();
    if (!s->active() || s->isEmpty() || s->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    ExecSql(QStringLiteral("delete from kzm_tempspxf where id=? and a_name=?"),
            {s->field(QStringLiteral("id")).asInt64(), CurrentOperatorName});
    openStaging();
}

void TF_Bsby_Add::btnOKClick()
{
    CopyStagedLossLines(request.kind, request.docNo);
    openStaging();
    copied = true;
    closeWithoutAsking();
}

bool PickLossGoods(const LossGoodsRequest& request, QWidget*)
{
    TF_Bsby_Add* w = Kept(F_Bsby_Add);
    w->request = request;
    w->copied = false;
    w->exec();
    return std::exchange(w->copied, false);
}
