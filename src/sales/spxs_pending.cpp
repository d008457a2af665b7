// The sales window's second tab, the sales waiting for audit: search with the
// customer chooser, the list and its lines, view, list print, export,
// deletion, audit, and the changes of a waiting sale's lines.
#include "sales/spxs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/search.h"
#include "masterdata/partnerpanel.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "sales/spxs_check.h"
#include "sales/engine/spxs_lines.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_print.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

const QString kAllCustomers = QStringLiteral("全部客户");
const QString kListCustomers = QStringLiteral("当前客户");

// The customer text of the search: "全部客户" and "当前客户" search no customer.
QString SearchCustomerText(const QString& text)
{
    const QString t = text.trimmed();
    return t == kAllCustomers || t == kListCustomers ? QString() : t;
}

// A right-button menu item that clicks the button, enabled as it is.
void AddButtonAction(DataGrid* grid, const QString& text, QPushButton* button)
{
    auto* a = new QAction(text, grid);
    QObject::connect(a, &QAction::triggered, button, &QPushButton::click);
    grid->addAction(a);
}

} // namespace

QWidget* TF_Spxs::buildTab2()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = MakeEdit(tab, QStringLiteral("tchkKey"), 32);
    RefusePunctuation(tchkKey);
    tGhsName = MakeEdit(tab, QStringLiteral("tGhsName"), 32);
    RefusePunctuation(tGhsName);
    btnSearchGhs = PickerButton(tab, QStringLiteral("btnSearchGhs"), [this] {
        chkAllKh->setChecked(false);
        chkListKh->setChecked(false);
        // The button lists every customer.
        OpenCustomerList(cxGridKh2->query());
        cxGridKh2->filterKeyword({});
        RzPanel_Kh2->show();
    });
    connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString& t) {
        chkAllKh->setChecked(false);
        chkListKh->setChecked(false);
        RzPanel_Kh2->show();
        Guarded([&] {
            OpenCustomerList(cxGridKh2->query());
            cxGridKh2->filterKeyword(SearchCustomerText(t));
        });
    });
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { return cxPage->currentIndex() == 1; }, [this] { btnSearch2Click(); });
    ghsname = MakeLabel(tab, {}, QStringLiteral("ghsname"));
    SetRole(ghsname, QStringLiteral("money"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("客户名称："), tab));
    search->addWidget(tGhsName, 1);
    search->addWidget(btnSearchGhs);
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), tab));
    search->addWidget(tchkKey, 1);
    search->addWidget(btnSearch2);
    search->addSpacing(12);
    search->addWidget(new QLabel(QStringLiteral("客户："), tab));
    search->addWidget(ghsname, 1);

    RzPanel_Kh2 = new QFrame(tab);
    RzPanel_Kh2->setObjectName(QStringLiteral("RzPanel_Kh2"));
    RzPanel_Kh2->setFrameShape(QFrame::StyledPanel);
    chkAllKh = new QCheckBox(QStringLiteral("查询全部客户"), RzPanel_Kh2);
    chkAllKh->setObjectName(QStringLiteral("chkAllKh"));
    chkListKh = new QCheckBox(QStringLiteral("查询当前列表中的客户"), RzPanel_Kh2);
    chkListKh->setObjectName(QStringLiteral("chkListKh"));
    connect(chkAllKh, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { chooseSearchCustomer(kAllCustomers); });
    });
    connect(chkListKh, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { chooseSearchCustomer(kListCustomers); });
    });
    cxGridKh2 = new DataGrid(RzPanel_Kh2, QStringLiteral("cxGridKh2"));
    PartnerListColumns(cxGridKh2, PartnerSide::Customer, true);
    cxGridKh2->setKeywordFields(PartnerKeywordFields(PartnerSide::Customer));
    cxGridKh2->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Khxx")));
    auto pickSearchCustomer = [this] {
        Query* q = cxGridKh2->query();
        if (!q->active() || q->recNo() < 0) return;
        tGhsName->setText(q->str(QStringLiteral("kh_name")));
        RzPanel_Kh2->hide();
        btnSearch2Click();
    };
    connect(cxGridKh2, &DataGrid::rowDoubleClicked, this, [pickSearchCustomer] { Guarded(pickSearchCustomer); });
    const auto shown = [this] { return RzPanel_Kh2->isVisible(); };
    auto* ok2 = KeyButton(this, QStringLiteral("btnKh2OK"), QStringLiteral("确定"), Qt::Key_F5, shown, pickSearchCustomer);
    auto* exit2 = KeyButton(this, QStringLiteral("btnKh2Exit"), QStringLiteral("退出"), Qt::Key_Escape, shown,
                            [this] { RzPanel_Kh2->hide(); });
    // F2 searches while the chooser is shown, whatever tab.
    bindKeyWhen(Qt::Key_F2, shown, [this] { btnSearch2Click(); });
    auto* p2 = new QVBoxLayout(RzPanel_Kh2);
    auto* p2top = new QHBoxLayout;
    p2top->addWidget(chkAllKh);
    p2top->addWidget(chkListKh);
    p2top->addStretch(1);
    p2top->addWidget(ok2);
    p2top->addWidget(exit2);
    p2->addLayout(p2top);
    p2->addWidget(cxGridKh2, 1);
    RzPanel_Kh2->hide();

    cxGrid2View = new DataGrid(tab, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).footerText(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("sh_rq"), QStringLiteral("开单日期"), 85).count();
    cxGrid2View->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 130);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2View->addColumn(QStringLiteral("sh_yfje"), QStringLiteral("应收金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_sfje"), QStringLiteral("实收金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_yhje"), QStringLiteral("优惠金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2View->addColumn(QStringLiteral("status"), QStringLiteral("状态"), 60)
        .toneWhen(GridTone::Red, [](const GridRow& r) { return r.text(QStringLiteral("status")) == QStringLiteral("未审核"); });
    cxGrid2View->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90);
    cxGrid2View->addColumn(QStringLiteral("sh_note"), QStringLiteral("备注"), 140);
    cxGrid2View->setKeywordFields({QStringLiteral("kh_name"), QStringLiteral("ck_name"), QStringLiteral("gl_djh")});
    cxGrid2View->setRedFooter(true);
    cxGrid2View->setQuery(Q_Shdj);
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setShspList(); }); });
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnViewClick(); }); });

    cxGrid3View = new DataGrid(tab, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).footerText(QStringLiteral("记录数："));
    cxGrid3View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count();
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("sh_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("sh_dzl"), QStringLiteral("折扣"), 55).format(QStringLiteral("0.00"));
    cxGrid3View->addColumn(QStringLiteral("sh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("sh_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 100);
    cxGrid3View->setQuery(Q_Shsp);
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiShClick(); }); });

    btnView = MakeButton(tab, QStringLiteral("btnView"), QStringLiteral("查看单据"), [this] { btnViewClick(); });
    btnDelDj = MakeButton(tab, QStringLiteral("btnDelDj"), QStringLiteral("删除单据"), [this] { btnDelDjClick(); });
    btnExit2 = MakeButton(tab, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { close(); });
    btnPrint2 = MakeButton(tab, QStringLiteral("btnPrint2"), QStringLiteral("打印"), [this] { btnPrint2Click(); });
    btnCheck = MakeButton(tab, QStringLiteral("btnCheck"), QStringLiteral("审核数据"), [this] { btnCheckClick(); });
    btnExport2 = MakeButton(tab, QStringLiteral("btnExport2"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid2View, this); });
    btnAddSh = MakeButton(tab, QStringLiteral("btnAddSh"), QStringLiteral("新增商品"), [this] { btnAddShClick(); });
    btnModiSh = MakeButton(tab, QStringLiteral("btnModiSh"), QStringLiteral("修改商品"), [this] { btnModiShClick(); });
    btnDelSh = MakeButton(tab, QStringLiteral("btnDelSh"), QStringLiteral("删除商品"), [this] { btnDelShClick(); });

    auto* note = new QLabel(QStringLiteral("“待审核”的销售单不会使库存减少，不影响帐务，且允许修改。“已审核”的单据会影响"
                                           "帐务，且不允许修改。"),
                            tab);
    note->setWordWrap(true);
    SetRole(note, QStringLiteral("hint"));

    cxGrid2View->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddButtonAction(cxGrid2View, QStringLiteral("单据审核(&W)"), btnCheck);
    AddButtonAction(cxGrid2View, QStringLiteral("查看单据(&X)"), btnView);
    AddButtonAction(cxGrid2View, QStringLiteral("删除单据(&Y)"), btnDelDj);
    AddButtonAction(cxGrid2View, QStringLiteral("导出Excel表(&E)"), btnExport2);
    AddButtonAction(cxGrid2View, QStringLiteral("打印(&Z)"), btnPrint2);
    cxGrid3View->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddButtonAction(cxGrid3View, QStringLiteral("增加商品(&X)"), btnAddSh);
    AddButtonAction(cxGrid3View, QStringLiteral("修改商品(&Y)"), btnModiSh);
    AddButtonAction(cxGrid3View, QStringLiteral("删除商品(&Z)"), btnDelSh);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(search);
    layout->addWidget(RzPanel_Kh2, 2);
    layout->addLayout(ButtonBar({btnView, btnDelDj, btnPrint2, btnCheck, btnExport2, btnExit2}, note));
    layout->addWidget(cxGrid2View, 3);
    layout->addWidget(cxGrid3View, 2);
    layout->addLayout(ButtonBar({btnAddSh, btnModiSh, btnDelSh}));
    return tab;
}

void TF_Spxs::btnSearch2Click()
{
    const QString customer = SearchCustomerText(tGhsName->text());
    const QString key = tchkKey->text();
    const SqlText byCustomer = KeywordCondition(
        {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_sn"), QStringLiteral("coalesce(k.kh_jm, '')")}, customer);
    const SqlText byKey = KeywordCondition({QStringLiteral("d.gl_djh"), QStringLiteral("c.ck_name"), QStringLiteral("d.ck_sn"),
                                            QStringLiteral("coalesce(d.sh_note, '')")},
                                           key);
    OpenQuery(Q_Shdj,
              QStringLiteral("select d.*, coalesce(d.sh_yfje, 0)-coalesce(d.sh_sfje, 0) as wfje, "
                             "case when d.sh_djzt=0 then '未审核' else '已审核' end as status, "
                             "k.kh_name, c.ck_name, u.u_name from kzm_shdj d "
                             "join kzm_khxx k on k.kh_sn=d.ghs_sn join kzm_ckxx c on c.ck_sn=d.ck_sn "
                             "join kzm_user u on u.u_sn=d.u_sn "
                             "where d.sh_flag='xs' and d.sh_djzt=0 and ") +
                  byCustomer.sql + QStringLiteral(" and ") + byKey.sql + QStringLiteral(" order by d.id desc"),
              byCustomer.params + byKey.params);
    setShspList();
}

void TF_Spxs::setShspList()
{
    ghsname->clear();
    const bool rows = Q_Shdj->active() && !Q_Shdj->isEmpty() && Q_Shdj->recNo() >= 0;
    if (!rows) {
        Q_Shsp->close();
        for (QPushButton* b : {btnAddSh, btnModiSh, btnDelSh}) b->setEnabled(false);
    } else {
        ghsname->setText(Q_Shdj->str(QStringLiteral("kh_name")));
        OpenQuery(Q_Shsp,
                  QStringLiteral("select p.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                                 "from kzm_shsp p left join kzm_goods g on g.g_sn=p.g_sn where p.gl_djh=? order by p.id"),
                  {Q_Shdj->str(QStringLiteral("gl_djh"))});
        const bool lines = !Q_Shsp->isEmpty();
        // Adding and changing lines go through the goods picker and the line
        // dialog, disabled while they are not there.
        btnAddSh->setEnabled(lines && OpenerAvailable<SaleGoodsRequest>());
        btnModiSh->setEnabled(lines && OpenerAvailable<SaleLineRequest>());
        btnDelSh->setEnabled(lines);
    }
    const QList<QAction*> items = cxGrid3View->actions();
    const QList<QPushButton*> buttons{btnAddSh, btnModiSh, btnDelSh};
    for (int i = 0; i < items.size() && i < buttons.size(); ++i) items[i]->setEnabled(buttons[i]->isEnabled());
}

void TF_Spxs::chooseSearchCustomer(const QString& text)
{
    tGhsName->setText(text);
    RzPanel_Kh2->hide();
    cxGrid2View->filterKeyword(QString());
    setShspList();
}

void TF_Spxs::afterPendingChange(const QString& refusal)
{
    if (!refusal.isEmpty()) ShowInfo(refusal);
    const QString no = Q_Shdj->active() && Q_Shdj->recNo() >= 0 ? Q_Shdj->str(QStringLiteral("gl_djh")) : QString();
    btnSearch2Click();
    if (!no.isEmpty() && Q_Shdj->locate(QStringLiteral("gl_djh"), no)) setShspList();
}

void TF_Spxs::btnViewClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) return;
    Report r;
    setPrinPara(r, SalePrintSource::Pending);
    r.preview(this);
}

void TF_Spxs::loadPendingListReport(Report& r)
{
    r.setTemplate(PendingSaleListTemplate());
    // The list as the grid filters it.
    r.setDataset(Q_Shdj);
}

void TF_Spxs::btnPrint2Click()
{
    if (cxGrid2View->rowCount() == 0) return;
    Report r;
    loadPendingListReport(r);
    r.preview(this);
}

void TF_Spxs::btnDelDjClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) {
        Q_Shsp->close();
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) return;
    const auto deleted = DeletePendingSale(Q_Shdj->str(QStringLiteral("gl_djh")));
    if (!deleted) ShowInfo(deleted.refusal());
    btnSearch2Click();
}

void TF_Spxs::btnCheckClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty() || Q_Shdj->recNo() < 0) return;
    PendingSaleAuditRequest r;
    r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
    r.originalNo = Q_Shdj->str(QStringLiteral("gl_djh2"));
    r.date = Q_Shdj->str(QStringLiteral("sh_rq"));
    r.customerName = Q_Shdj->str(QStringLiteral("kh_name"));
    r.warehouseName = Q_Shdj->str(QStringLiteral("ck_name"));
    r.handlerName = Q_Shdj->str(QStringLiteral("u_name"));
    r.operatorName = Q_Shdj->str(QStringLiteral("a_name"));
    r.due = Q_Shdj->money(QStringLiteral("sh_yfje"));
    r.paid = Q_Shdj->money(QStringLiteral("sh_sfje"));
    r.settleMode = Q_Shdj->integer(QStringLiteral("sh_th"));
    r.note = Q_Shdj->str(QStringLiteral("sh_note"));
    AuditPendingSaleInDialog(r);
    btnSearch2Click();
}

void TF_Spxs::btnAddShClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty() || Q_Shdj->recNo() < 0 || !OpenerAvailable<SaleGoodsRequest>()) return;
    SaleGoodsRequest r;
    r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
    r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
    r.customerCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
    r.target = SaleGoodsRequest::Target::Pending;
    OpenWindowFor(this, r);
    afterPendingChange({});
}

void TF_Spxs::btnModiShClick()
{
    if (!Q_Shsp->active() || Q_Shsp->isEmpty() || Q_Shsp->recNo() < 0 || !OpenerAvailable<SaleLineRequest>()) return;
    SaleLineRequest r;
    r.docNo = Q_Shsp->str(QStringLiteral("gl_djh"));
    r.lineId = Q_Shsp->field(QStringLiteral("id")).asInt64();
    r.goodsCode = Q_Shsp->str(QStringLiteral("g_sn"));
    r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
    r.customerCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
    r.pending = true;
    OpenWindowFor(this, r);
    afterPendingChange({});
    Q_Shsp->locate(QStringLiteral("id"), r.lineId);
}

void TF_Spxs::btnDelShClick()
{
    if (!Q_Shsp->active() || Q_Shsp->isEmpty() || Q_Shsp->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    const auto deleted =
        DeletePendingSaleLine(Q_Shsp->str(QStringLiteral("gl_djh")), Q_Shsp->field(QStringLiteral("id")).asInt64());
    afterPendingChange(deleted ? QString() : deleted.refusal());
}

} // namespace sales
