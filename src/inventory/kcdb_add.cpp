#include "inventory/kcdb_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "inventory/kcdb_rules.h"
#include "inventory/kcdb_sele.h"
#include "masterdata/goodsclass.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

QPointer<TF_Kcdb_Add> F_Kcdb_Add;

namespace {

void GoodsColumns(DataGrid* g, const QString& stockCaption)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("kc_sl"), stockCaption, 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TF_Kcdb_Add::TF_Kcdb_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Kcdb_Add"), QStringLiteral("增加商品(库存调拨)"), parent)
{
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    btnSele = KeyButton(this, QStringLiteral("btnSele"), QStringLiteral("加入所选商品"), Qt::Key_F8, [this] { btnSeleClick(); });
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    GoodsColumns(cxGrid1View, QStringLiteral("库存量"));
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_DbGoods1")));
    cxPage->addTab(cxGrid1View, QStringLiteral("商品清单"));
    auto* listPage = new QSplitter(this);
    DBTreeView = new GoodsClassTree(F_DataModule->query(QStringLiteral("Q_GClass"),
                                                        QStringLiteral("select * from kzm_goodsclass order by id")),
                                    listPage);
    cxGrid2View = new DataGrid(listPage, QStringLiteral("cxGrid2View"));
    GoodsColumns(cxGrid2View, QStringLiteral("库存数"));
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_DbGoods2")));
    listPage->addWidget(DBTreeView);
    listPage->addWidget(cxGrid2View);
    listPage->setStretchFactor(1, 1);
    cxPage->addTab(listPage, QStringLiteral("商品列表"));
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guarded([this] { loadClassGoods(); });
    });
    connect(DBTreeView, &GoodsClassTree::classClicked, this, [this] { Guarded([this] { loadClassGoods(); }); });
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { goodsGrid()->filterKeyword(t.trimmed()); }); });
    for (DataGrid* g : {cxGrid1View, cxGrid2View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });

    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QStringLiteral("商品数:"));
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70).quantity().sum().redFooter();
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Spxf")));
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    cxGrid3View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3View, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu m(this);
        m.addAction(QStringLiteral("修改(&X)"), this, [this] { Guarded([this] { btnModiClick(); }); });
        m.addAction(QStringLiteral("删除(&Y)"), this, [this] { Guarded([this] { btnDelClick(); }); });
        m.addAction(QStringLiteral("删除全部(&Z)"), this, [this] { Guarded([this] { btnDelAllClick(); }); });
        m.exec(cxGrid3View->mapToGlobal(pos));
    });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    btnDel->setText(QStringLiteral("删除(Del)"));

    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* ll = new QVBoxLayout(left);
    auto* search = new QHBoxLayout;
    search->addWidget(tkey, 1);
    search->addWidget(btnSele);
    ll->addLayout(search);
    ll->addWidget(cxPage, 1);
    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    auto* rl = new QVBoxLayout(right);
    rl->addWidget(cxGrid3View, 1);
    rl->addLayout(ButtonBar({btnModi, btnDel, btnOK, btnCancel}));
    auto* l = new QHBoxLayout(this);
    l->addWidget(left, 3);
    l->addWidget(right, 2);
    resize(1000, 560);
}

int TF_Kcdb_Add::run(const TransferPickRequest& r)
{
    load(r);
    exec();
    return copied_;
}

void TF_Kcdb_Add::load(const TransferPickRequest& r)
{
    r_ = r;
    copied_ = 0;
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    Query* q = cxGrid1View->query();
    q->setSql(QStringLiteral("select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, k.kc_sl, k.ck_sn "
                             "from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                             "where k.ck_sn=? and coalesce(g.g_jy, 0)=0 order by k.id"),
              {r.warehouse});
    q->open();
    DBTreeView->query()->open();
    DBTreeView->reload();
    DBTreeView->selectInitial();
    tkey->clear();
    reloadStaged();
}

DataGrid* TF_Kcdb_Add::goodsGrid() const
{
    return cxPage->currentIndex() == 1 ? cxGrid2View : cxGrid1View;
}

void TF_Kcdb_Add::loadClassGoods()
{
    Query* q = cxGrid2View->query();
    q->setSql(QStringLiteral("select g.*, k.kc_sl from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                             "where k.ck_sn=? and coalesce(g.g_jy, 0)=0 and g.gc_sn=? order by g.g_sn desc"),
              {r_.warehouse, DBTreeView->currentCode()});
    q->open();
    cxGrid2View->filterKeyword(tkey->text().trimmed());
}

void TF_Kcdb_Add::reloadStaged()
{
    Query* q = cxGrid3View->query();
    q->setSql(QStringLiteral("select t.id, t.g_sn, t.ts_sl, g.g_name, g.dw_name, g.gg_name, g.color_name "
                             "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id"),
              {CurrentOperatorName});
    q->open();
}

void TF_Kcdb_Add::btnSeleClick()
{
    Query* q = goodsGrid()->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    TransferLineRequest lr;
    lr.mode = TransferLineRequest::Mode::AddStaged;
    lr.goods = q->str(QStringLiteral("g_sn"));
    lr.warehouse = r_.warehouse;
    if (const std::optional<Money> qty = Kept(F_Kcdb_Sele)->run(lr)) {
        StageTransferLine(lr.goods, *qty);
        reloadStaged();
    }
}

void TF_Kcdb_Add::btnModiClick()
{
    Query* q = cxGrid3View->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    TransferLineRequest lr;
    lr.mode = TransferLineRequest::Mode::ModifyStaged;
    lr.goods = q->str(QStringLiteral("g_sn"));
    lr.warehouse = r_.warehouse;
    lr.qty = q->money(QStringLiteral("ts_sl"));
    const qint64 id = q->field(QStringLiteral("id")).asInt64();
    if (const std::optional<Money> qty = Kept(F_Kcdb_Sele)->run(lr)) {
        SetStagedQty(id, *qty);
        reloadStaged();
    }
}

void TF_Kcdb_Add::btnDelClick()
{
    Query* q = cxGrid3View->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(q->field(QStringLiteral("id")).asInt64());
    reloadStaged();
}

void TF_Kcdb_Add::btnDelAllClick()
{
    if (!AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearOperatorScratch();
    reloadStaged();
}

void TF_Kcdb_Add::btnOKClick()
{
    copied_ += CopyStagedToTransfer(r_.docNo);
    reloadStaged();
    closeWithoutAsking();
}

bool TF_Kcdb_Add::FormCloseQuery()
{
    if (StagedLineCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
    case MsgAnswer::Yes:
        copied_ += CopyStagedToTransfer(r_.docNo);
        return true;
    case MsgAnswer::No:
        ClearOperatorScratch();
        return true;
    default:
        return false;
    }
}
