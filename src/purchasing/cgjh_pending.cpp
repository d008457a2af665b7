// The receipt window's second tab, the receipts waiting for audit, and the
// save-mode and audit dialogs.
#include "purchasing/cgjh_pending.h"

#include "purchasing/cgjh.h"
#include "purchasing/cgjh_detail.h"

#include "core/search.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "masterdata/djbz.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/user.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_ghs.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/cgjh_sele.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgjh_Save> F_Cgjh_Save;
QPointer<TF_Cgjh_Check> F_Cgjh_Check;

using namespace cgjh_detail;

QWidget* TF_Cgjh::buildTab2()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = MakeEdit(tab, QStringLiteral("tchkKey"), 32);
    RefusePunctuation(tchkKey);
    tGhsName = MakeEdit(tab, QStringLiteral("tGhsName"), 32);
    RefusePunctuation(tGhsName);
    btnSeleGhs2 = PickerButton(tab, QStringLiteral("btnSeleGhs2"), [this] {
        chkAllGhs->setChecked(false);
        chkListGhs->setChecked(false);
        // The button lists every supplier.
        OpenSupplierList(cxGridGhs2->query());
        cxGridGhs2->filterKeyword({});
        RzPanelGhs2->show();
    });
    connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString& t) {
        chkAllGhs->setChecked(false);
        chkListGhs->setChecked(false);
        RzPanelGhs2->show();
        Guarded([&] {
            OpenSupplierList(cxGridGhs2->query());
            cxGridGhs2->filterKeyword(SearchSupplierKeyword(t));
        });
    });
    btnSearch2 = KeyButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"), Qt::Key_F2,
                           [this] { return cxPage->currentIndex() != 0; }, [this] { btnSearch2Click(); });
    lShGhs = MakeLabel(tab, {}, QStringLiteral("lShGhs"));
    SetRole(lShGhs, QStringLiteral("money"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), tab));
    search->addWidget(tchkKey, 1);
    search->addWidget(new QLabel(QStringLiteral("供货商名称："), tab));
    search->addWidget(tGhsName, 1);
    search->addWidget(btnSeleGhs2);
    search->addWidget(btnSearch2);
    search->addSpacing(12);
    search->addWidget(new QLabel(QStringLiteral("供货商："), tab));
    search->addWidget(lShGhs, 1);

    RzPanelGhs2 = new QFrame(tab);
    RzPanelGhs2->setObjectName(QStringLiteral("RzPanelGhs2"));
    RzPanelGhs2->setFrameShape(QFrame::StyledPanel);
    chkAllGhs = new QCheckBox(QStringLiteral("查询全部供货商"), RzPanelGhs2);
    chkAllGhs->setObjectName(QStringLiteral("chkAllGhs"));
    chkListGhs = new QCheckBox(QStringLiteral("查询当前列表中的供货商"), RzPanelGhs2);
    chkListGhs->setObjectName(QStringLiteral("chkListGhs"));
    connect(chkAllGhs, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { chooseSearchSupplier(kAllSuppliers); });
    });
    connect(chkListGhs, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guarded([this] { chooseSearchSupplier(kListSuppliers); });
    });
    cxGridGhs2 = new DataGrid(RzPanelGhs2, QStringLiteral("cxGridGhs2"));
    SupplierColumns(cxGridGhs2, true);
    cxGridGhs2->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ghsxx")));
    auto pickSearchSupplier = [this] {
        Query* q = cxGridGhs2->query();
        if (q->active() && q->recNo() >= 0) chooseSearchSupplier(q->str(QStringLiteral("ghs_name")));
    };
    connect(cxGridGhs2, &DataGrid::rowDoubleClicked, this, [pickSearchSupplier] { Guarded(pickSearchSupplier); });
    const auto shown = [this] { return RzPanelGhs2->isVisible(); };
    auto* ok2 = KeyButton(this, QStringLiteral("btnGhs2OK"), QStringLiteral("确定"), Qt::Key_F5, shown, pickSearchSupplier);
    auto* exit2 = KeyButton(this, QStringLiteral("btnGhs2Exit"), QStringLiteral("退出"), Qt::Key_Escape, shown,
                            [this] { RzPanelGhs2->hide(); });
    auto* p2 = new QVBoxLayout(RzPanelGhs2);
    auto* p2top = new QHBoxLayout;
    p2top->addWidget(chkAllGhs);
    p2top->addWidget(chkListGhs);
    p2top->addStretch(1);
    p2top->addWidget(ok2);
    p2top->addWidget(exit2);
    p2->addLayout(p2top);
    p2->addWidget(cxGridGhs2, 1);
    RzPanelGhs2->hide();

    cxGrid2View = new DataGrid(tab, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("sh_rq"), QStringLiteral("开单日期"), 85);
    cxGrid2View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 130);
    cxGrid2View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    cxGrid2View->addColumn(QStringLiteral("sh_yfje"), QStringLiteral("应付金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_sfje"), QStringLiteral("实付金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("sh_yhje"), QStringLiteral("优惠金额"), 90).yuan().sum();
    cxGrid2View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid2View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid2View->addColumn(QStringLiteral("status"), QStringLiteral("状态"), 60).red();
    cxGrid2View->addColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 90);
    cxGrid2View->addColumn(QStringLiteral("sh_note"), QStringLiteral("备注"), 140);
    cxGrid2View->setRedFooter(true);
    cxGrid2View->setQuery(Q_Shdj);
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setShspList(); }); });
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnViewClick(); }); });

    cxGrid3View = new DataGrid(tab, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    cxGrid3View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("sh_dj"), QStringLiteral("单价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("sh_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("sh_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3View->setQuery(Q_Shsp);
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiShClick(); }); });

    btnView = MakeButton(tab, QStringLiteral("btnView"), QStringLiteral("查看单据"), [this] { btnViewClick(); });
    btnDelDj = MakeButton(tab, QStringLiteral("btnDelDj"), QStringLiteral("删除单据"), [this] { btnDelDjClick(); });
    btnExit2 = MakeButton(tab, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { close(); });
    btnPrint2 = MakeButton(tab, QStringLiteral("btnPrint2"), QStringLiteral("打印"), [this] {
        if (Q_Shdj->isEmpty()) return;
        Report r;
        r.setTemplate(QStringLiteral(
            "<p align=\"center\" style=\"font-size:15pt; font-weight:bold\">采购审核单据清单</p>"
            "<p>打印时间：{{@time}}</p>"
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">"
            "<tr><th>序号</th><th>单据号</th><th>开单日期</th><th>供货商</th><th>仓库</th><th>应付金额</th><th>实付金额</th>"
            "<th>经办人</th><th>操作员</th><th>状态</th><th>原始单号</th></tr>"
            "{{#rows}}<tr><td>{{@line}}</td><td>{{gl_djh}}</td><td>{{sh_rq}}</td><td>{{ghs_name}}</td><td>{{ck_name}}</td>"
            "<td align=\"right\">{{sh_yfje|money}}</td><td align=\"right\">{{sh_sfje|money}}</td><td>{{u_name}}</td>"
            "<td>{{a_name}}</td><td>{{status}}</td><td>{{gl_djh2}}</td></tr>{{/rows}}"
            "<tr><td colspan=\"5\"><b>合计</b></td><td align=\"right\">{{@sum sh_yfje|money}}</td>"
            "<td align=\"right\">{{@sum sh_sfje|money}}</td><td colspan=\"4\"></td></tr></table>"));
        r.setDataset(Q_Shdj);
        r.preview(this);
    });
    btnCheck = MakeButton(tab, QStringLiteral("btnCheck"), QStringLiteral("审核数据"), [this] { btnCheckClick(); });
    btnExport2 = MakeButton(tab, QStringLiteral("btnExport2"), QStringLiteral("导出"), [this] {
        if (!Q_Shdj->isEmpty()) ExportGridWithDialog(cxGrid2View, this);
    });
    btnAddSh = MakeButton(tab, QStringLiteral("btnAddSh"), QStringLiteral("新增商品"), [this] { btnAddShClick(); });
    btnModiSh = MakeButton(tab, QStringLiteral("btnModiSh"), QStringLiteral("修改商品"), [this] { btnModiShClick(); });
    btnDelSh = MakeButton(tab, QStringLiteral("btnDelSh"), QStringLiteral("删除商品"), [this] { btnDelShClick(); });

    auto* note = new QLabel(QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                           "“已审核”状态的单据不允许再修改，“待审核”的允许修改。"),
                            tab);
    note->setWordWrap(true);
    SetRole(note, QStringLiteral("hint"));

    auto* top = ButtonBar({btnView, btnDelDj, btnPrint2, btnCheck, btnExport2, btnExit2}, note);
    auto* lineBar = ButtonBar({btnAddSh, btnModiSh, btnDelSh});

    // Right-button menus.
    cxGrid2View->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QList<QPair<QString, std::function<void()>>> listActions = {
        {QStringLiteral("单据审核(&W)"), [this] { btnCheckClick(); }},
        {QStringLiteral("查看单据(&X)"), [this] { btnViewClick(); }},
        {QStringLiteral("删除单据(&Y)"), [this] { btnDelDjClick(); }},
        {QStringLiteral("导出Excel表(&E)"), [this] { btnExport2->click(); }},
        {QStringLiteral("打印(&Z)"), [this] { btnPrint2->click(); }},
    };
    for (const auto& [text, fn] : listActions) {
        auto* a = new QAction(text, cxGrid2View);
        connect(a, &QAction::triggered, this, [fn] { Guarded(fn); });
        cxGrid2View->addAction(a);
    }
    cxGrid3View->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QList<QPair<QString, QPushButton*>> lineActions = {
        {QStringLiteral("增加商品(&X)"), btnAddSh}, {QStringLiteral("修改商品(&Y)"), btnModiSh}, {QStringLiteral("删除商品 (&Z)"), btnDelSh}};
    for (const auto& [text, button] : lineActions) {
        auto* a = new QAction(text, cxGrid3View);
        connect(a, &QAction::triggered, button, &QPushButton::click);
        connect(button, &QPushButton::destroyed, a, [] {});
        cxGrid3View->addAction(a);
    }

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(search);
    layout->addWidget(RzPanelGhs2, 2);
    layout->addLayout(top);
    layout->addWidget(cxGrid2View, 3);
    layout->addWidget(cxGrid3View, 2);
    layout->addLayout(lineBar);
    return tab;
}

// --- the receipt on screen -------------------------------------------------

void TF_Cgjh::btnSearch2Click()
{
    const QString supplier = SearchSupplierKeyword(tGhsName->text());
    const QString key = tchkKey->text();
    const SqlText bySupplier = KeywordCondition({QStringLiteral("s.ghs_name"), QStringLiteral("coalesce(s.ghs_jm, '')"),
                                                 QStringLiteral("s.ghs_sn")},
                                                supplier);
    const SqlText byKey = KeywordCondition({QStringLiteral("d.gl_djh"), QStringLiteral("c.ck_name"),
                                            QStringLiteral("d.ck_sn"), QStringLiteral("coalesce(d.sh_note, '')")},
                                           key);
    OpenQuery(Q_Shdj,
              QStringLiteral("select d.*, coalesce(d.sh_yfje, 0)-coalesce(d.sh_sfje, 0) as wfje, "
                             "case when d.sh_djzt=0 then '未审核' else '已审核' end as status, "
                             "s.ghs_name, c.ck_name, u.u_name from kzm_shdj d "
                             "join kzm_ghsxx s on s.ghs_sn=d.ghs_sn join kzm_ckxx c on c.ck_sn=d.ck_sn "
                             "left join kzm_user u on u.u_sn=d.u_sn "
                             "where d.sh_flag='cj' and d.sh_djzt=0 and ") +
                  bySupplier.sql + QStringLiteral(" and ") + byKey.sql + QStringLiteral(" order by d.id desc"),
              bySupplier.params + byKey.params);
    setShspList();
}

void TF_Cgjh::setShspList()
{
    const bool rows = Q_Shdj->active() && !Q_Shdj->isEmpty() && Q_Shdj->recNo() >= 0;
    for (QPushButton* b : {btnAddSh, btnModiSh, btnDelSh}) b->setEnabled(rows);
    for (QAction* a : cxGrid3View->actions()) a->setEnabled(rows);
    if (!rows) {
        Q_Shsp->close();
        lShGhs->clear();
        return;
    }
    lShGhs->setText(Q_Shdj->str(QStringLiteral("ghs_name")));
    OpenQuery(Q_Shsp,
              QStringLiteral("select p.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                             "from kzm_shsp p left join kzm_goods g on g.g_sn=p.g_sn where p.gl_djh=? order by p.id"),
              {Q_Shdj->str(QStringLiteral("gl_djh"))});
}

void TF_Cgjh::chooseSearchSupplier(const QString& name)
{
    tGhsName->setText(name);
    RzPanelGhs2->hide();
    btnSearch2Click();
}

void TF_Cgjh::btnViewClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) return;
    ReceiptPrintout p;
    p.names = {Q_Shdj->str(QStringLiteral("ghs_name")), Q_Shdj->str(QStringLiteral("ck_name")),
               Q_Shdj->str(QStringLiteral("u_name"))};
    p.payable = Q_Shdj->money(QStringLiteral("sh_yfje"));
    PurchaseReceipt& r = p.values;
    r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
    r.supplierCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
    r.date = Q_Shdj->str(QStringLiteral("sh_rq"));
    r.note = Q_Shdj->str(QStringLiteral("sh_note"));
    r.paid = Q_Shdj->money(QStringLiteral("sh_sfje"));
    Report rep;
    LoadReceiptReport(rep, p, true);
    rep.preview(this);
}

void TF_Cgjh::btnDelDjClick()
{
    if (Q_Shdj->active() && !Q_Shdj->isEmpty() && AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！")))
        DeletePendingReceipt(Q_Shdj->str(QStringLiteral("gl_djh")));
    btnSearch2Click();
}

void TF_Cgjh::btnCheckClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) return;
    PendingAuditRequest r;
    r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
    r.originalNo = Q_Shdj->str(QStringLiteral("gl_djh2"));
    r.date = Q_Shdj->str(QStringLiteral("sh_rq"));
    r.supplierName = Q_Shdj->str(QStringLiteral("ghs_name"));
    r.warehouseName = Q_Shdj->str(QStringLiteral("ck_name"));
    r.handlerName = Q_Shdj->str(QStringLiteral("u_name"));
    r.operatorName = Q_Shdj->str(QStringLiteral("a_name"));
    r.payable = Q_Shdj->money(QStringLiteral("sh_yfje"));
    r.paid = Q_Shdj->money(QStringLiteral("sh_sfje"));
    r.settleMode = Q_Shdj->integer(QStringLiteral("sh_th"));
    r.note = Q_Shdj->str(QStringLiteral("sh_note"));
    if (const auto audit = AskPendingAudit(r, this)) {
        // The audit posts the receipt: the open receipt's lines are read again.
        Guarded([&] {
            if (const auto audited = AuditPendingPurchaseReceipt(PostingContext::Current(), *audit); !audited) ShowInfo(audited.refusal());
            else openLines();
        });
    }
    btnSearch2Click();
}

void TF_Cgjh::btnAddShClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) return;
    const QString no = Q_Shdj->str(QStringLiteral("gl_djh"));
    if (PickPurchaseGoods({CurrentComboCode(comCk), pickedSupplierCode_}, this)) {
        if (!no.isEmpty()) MoveStagingToPending(PostingContext::Current(), no);
        else ClearOperatorScratch();
    }
    Q_Shdj->refresh();
    setShspList();
}

void TF_Cgjh::btnModiShClick()
{
    if (!Q_Shsp->active() || Q_Shsp->isEmpty()) return;
    if (Q_Shsp->recNo() >= 0) {
        PurchaseLineRequest r;
        r.mode = PurchaseLineRequest::Mode::Modify;
        r.goodsCode = Q_Shsp->str(QStringLiteral("g_sn"));
        r.warehouseCode = Q_Shdj->str(QStringLiteral("ck_sn"));
        r.supplierCode = pickedSupplierCode_;
        r.price = Q_Shsp->money(QStringLiteral("sh_dj"));
        r.quantity = Q_Shsp->money(QStringLiteral("sh_sl"));
        const qint64 id = Q_Shsp->field(QStringLiteral("id")).asInt64();
        if (const auto line = EditPurchaseLine(r, this)) UpdatePendingLine(id, line->price, line->quantity);
    }
    Q_Shdj->refresh();
    setShspList();
}

void TF_Cgjh::btnDelShClick()
{
    if (!Q_Shsp->active() || Q_Shsp->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    if (DeletePendingLine(Q_Shsp->field(QStringLiteral("id")).asInt64())) btnSearch2Click();
    else {
        Q_Shdj->refresh();
        setShspList();
    }
}

// --- save-mode dialog -------------------------------------------------------------------

TF_Cgjh_Save::TF_Cgjh_Save(QWidget* parent)
    : SaveModeDialog(QStringLiteral("F_Cgjh_Save"),
                     {QStringLiteral("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！"
                                     "\n\n或者在系统设置中启用单据审核功能！"),
                      QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的采购单，可以在“待审核采"
                                     "\n\n购单(订单)”面板中，进行修改及审核操作！")},
                     QStringLiteral("rbChecked"), QStringLiteral("rbUnchecked"), parent)
{
}

std::optional<ReceiptSaveMode> AskReceiptSaveMode(QWidget*)
{
    return Kept(F_Cgjh_Save)->ask();
}

// --- audit dialog ------------------------------------------------------------------------

TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Check"), QStringLiteral("单据审核确认"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* g = new QGridLayout(group);
    lDjh = AddInfo(g, 0, 0, QStringLiteral("单据编号："), QStringLiteral("lDjh"));
    lGhs = AddInfo(g, 0, 1, QStringLiteral("供  货  商："), QStringLiteral("lGhs"));
    lRq = AddInfo(g, 1, 0, QStringLiteral("开单日期："), QStringLiteral("lRq"));
    lCk = AddInfo(g, 1, 1, QStringLiteral("仓库名称："), QStringLiteral("lCk"));
    lUser = AddInfo(g, 2, 0, QStringLiteral("经  办  人："), QStringLiteral("lUser"));
    lCzy = AddInfo(g, 2, 1, QStringLiteral("操  作  员："), QStringLiteral("lCzy"));
    lYfje = AddInfo(g, 3, 0, QStringLiteral("应付金额："), QStringLiteral("lYfje"));
    lSn2 = AddInfo(g, 3, 1, QStringLiteral("原始单号："), QStringLiteral("lSn2"));
    tsfje = new CurrencyEdit(group, QStringLiteral("tsfje"));
    tsfje->setDisplayFormat(AmountPattern());
    tsfje->setAmount(true);
    tsfje->setMaxLength(9);
    auto* paid = new QHBoxLayout;
    paid->setContentsMargins(0, 0, 0, 0);
    paid->addWidget(tsfje, 1);
    paid->addWidget(new QLabel(QStringLiteral("元"), group));
    auto* paidWidget = new QWidget(group);
    paidWidget->setLayout(paid);
    comJsfs = MakeCombo(group, QStringLiteral("comJsfs"));
    tnote = new QTextEdit(group);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaximumHeight(70);
    AddField(g, 4, 0, QStringLiteral("实付金额："), paidWidget);
    AddField(g, 4, 1, QStringLiteral("结算方式："), comJsfs);
    AddField(g, 5, 0, QStringLiteral("单据备注："), tnote, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("审核通过"), Qt::Key_F5, [this] { saveCheckedValueTab2(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(520, 300);
}

void TF_Cgjh_Check::FormActivate()
{
    result.reset();
    lDjh->setText(request.docNo);
    lRq->setText(request.date);
    lUser->setText(request.handlerName);
    lYfje->setText(FormatAmount(request.payable));
    lGhs->setText(request.supplierName);
    lCk->setText(request.warehouseName);
    lCzy->setText(request.operatorName);
    lSn2->setText(request.originalNo);
    ApplyAmountDecimals(tsfje);
    tsfje->setValue(request.paid);
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    comJsfs->setCurrentIndex(qBound(0, request.settleMode, 1));
    tnote->setPlainText(request.note);
    tsfje->setFocus();
}

void TF_Cgjh_Check::saveCheckedValueTab2()
{
    result = PendingAudit{request.docNo, tsfje->value(),
                          comJsfs->currentIndex() == 1 ? SettleRestPayable : SettleByPaid, tnote->toPlainText()};
    closeWithoutAsking();
}

std::optional<PendingAudit> AskPendingAudit(const PendingAuditRequest& request, QWidget*)
{
    const QPointer<TF_Cgjh_Check> w = Kept(F_Cgjh_Check);
    w->request = request;
    w->exec();
    if (!w) return std::nullopt;
    return std::exchange(w->result, std::nullopt);
}

} // namespace purchasing
