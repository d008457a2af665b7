#include "purchasing/cgjh.h"

#include "core/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/djbz.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "core/pickers.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/ghsgl.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/user.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_ghs.h"
#include "purchasing/cgjh_posting.h"
#include "purchasing/cgjh_rules.h"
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

TF_Cgjh* F_Cgjh = nullptr;
TF_Cgjh_Save* F_Cgjh_Save = nullptr;
TF_Cgjh_Check* F_Cgjh_Check = nullptr;

namespace {

const QString kAllSuppliers = QStringLiteral("全部供货商");
const QString kListSuppliers = QStringLiteral("当前供货商");
const QString kYuan = QStringLiteral("￥,0.00;￥-,0.00");

QStringList SupplierKeywordFields()
{
    return {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_tele"),
            QStringLiteral("ghs_address")};
}

void SupplierColumns(DataGrid* g, bool withCode)
{
    if (withCode) g->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70);
    g->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160).count();
    g->addColumn(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 70);
    g->addColumn(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 100);
    g->addColumn(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160);
    if (!withCode) g->addColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 80);
    g->setKeywordFields(SupplierKeywordFields());
}

QString SearchSupplierKeyword(const QString& text)
{
    const QString t = text.trimmed();
    return t == kAllSuppliers || t == kListSuppliers ? QString() : t;
}

} // namespace

namespace {

// The receipt template with its variables over the lines of a receipt being
// entered or waiting for audit.
void LoadReceiptReport(Report& r, const PurchaseReceipt& values, bool pending)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("cgjh.fr3")));
    const auto vars = ReceiptReportVariables(values);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    OpenReceiptPrintLines(values.docNo, pending);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent) : TForm(QStringLiteral("F_Cgjh"), QStringLiteral("采购进货"), parent)
{
    Q_Jhsp = F_DataModule->query(QStringLiteral("Q_Jhsp"));
    Q_GhsxxLs = F_DataModule->query(QStringLiteral("Q_GhsxxLs"));
    Q_Shdj = F_DataModule->query(QStringLiteral("Q_Shdj"));
    Q_Shsp = F_DataModule->query(QStringLiteral("Q_Shsp"));

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = buildTab1();
    cxTab2 = buildTab2();
    cxPage->addTab(cxTab1, QStringLiteral("采购进货"));
    cxPage->addTab(cxTab2, QStringLiteral("待审核采购单"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cxPage);
    resize(1060, 660);
    setMinimumSize(900, 560);

    RegisterPickerTarget(kRemarksPicker, QStringLiteral("jh"), tnote);
    ConnectStaffCombo(comUser, QStringLiteral("jh"), StaffScope::Purchase);

    bindKey(Qt::Key_F2, [this] {
        if (cxPage->currentIndex() == 0) btnAddOldClick();
        else btnSearch2Click();
    });
    bindKey(Qt::Key_F5, [this] {
        if (RzPanelGhs->isVisible()) chooseSupplier();
        else if (RzPanelGhs2->isVisible()) {
            Query* q = F_DataModule->Q_Ghsxx;
            if (q->active() && q->recNo() >= 0) chooseSearchSupplier(q->str(QStringLiteral("ghs_name")));
        } else btnOKClick();
    });
    bindKey(Qt::Key_F8, [this] { btnGhsAddClick(); });
    bindKey(Qt::Key_F9, [this] {
        if (RzPanelGhs->isVisible()) btnGhsModiClick();
        else if (cxPage->currentIndex() == 0) btnAddNewClick();
    });
    bindKey(Qt::Key_Escape, [this] {
        if (RzPanelGhs->isVisible()) RzPanelGhs->hide();
        else if (RzPanelGhs2->isVisible()) RzPanelGhs2->hide();
        else close();
    });
}

TF_Cgjh::~TF_Cgjh()
{
    UnregisterPickerTarget(kRemarksPicker, QStringLiteral("jh"));
    if (F_Cgjh == this) F_Cgjh = nullptr;
}

QWidget* TF_Cgjh::buildTab1()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));

    jsn = MakeLabel(tab, {}, QStringLiteral("jsn"));
    jsn->setStyleSheet(QStringLiteral("color:#d00000; font-weight:bold; font-size:11pt"));
    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("采购进货单"), tab);
    caption->setStyleSheet(QStringLiteral("font-size:15pt; font-weight:bold"));
    title->addWidget(caption);
    title->addStretch(1);
    title->addWidget(MakeLabel(tab, QStringLiteral("单号")));
    title->addWidget(jsn);

    tghs = MakeEdit(tab, QStringLiteral("tghs"), 32);
    tghs->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    RefusePunctuation(tghs);
    btnSeleGhs = MakeButton(tab, QStringLiteral("btnSeleGhs"), QStringLiteral("..."), [this] {
        showSupplierPanel();
        ghsFilter(tghs->text());
    });
    btnSeleGhs->setFixedWidth(28);
    auto* ghsBox = new QHBoxLayout;
    ghsBox->setContentsMargins(0, 0, 0, 0);
    ghsBox->addWidget(tghs, 1);
    ghsBox->addWidget(btnSeleGhs);
    auto* ghsWidget = new QWidget(tab);
    ghsWidget->setLayout(ghsBox);
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            showSupplierPanel();
            ghsFilter(t);
        });
    });

    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = new QDateEdit(tab);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });

    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    btnUser = MakeButton(tab, QStringLiteral("btnUser"), QStringLiteral("..."),
                         [this] { OpenStaffPicker(QStringLiteral("jh"), this); });
    btnUser->setFixedWidth(28);
    btnUser->hide();
    auto* userBox = new QHBoxLayout;
    userBox->setContentsMargins(0, 0, 0, 0);
    userBox->addWidget(comUser, 1);
    userBox->addWidget(btnUser);
    auto* userWidget = new QWidget(tab);
    userWidget->setLayout(userBox);
    comJsfs = MakeCombo(tab, QStringLiteral("comJsfs"));

    lFlag = MakeLabel(tab, QStringLiteral("￥"), QStringLiteral("lFlag"));
    yfje = MakeLabel(tab, {}, QStringLiteral("yfje"));
    yfje->setStyleSheet(QStringLiteral("color:#d00000; font-weight:bold"));
    auto* yfBox = new QHBoxLayout;
    yfBox->setContentsMargins(0, 0, 0, 0);
    yfBox->addWidget(lFlag);
    yfBox->addWidget(yfje, 1);
    auto* yfWidget = new QWidget(tab);
    yfWidget->setLayout(yfBox);
    tsfje = new CurrencyEdit(tab, QStringLiteral("tsfje"));
    tsfje->setDisplayFormat(kYuan);
    tsfje->setMaxLength(10);

    RzPanel_Yhzh = new QFrame(tab);
    RzPanel_Yhzh->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    RzPanel_Yhzh->setFrameShape(QFrame::StyledPanel);
    comYhzh = MakeCombo(RzPanel_Yhzh, QStringLiteral("comYhzh"));
    auto* yhClose = MakeButton(RzPanel_Yhzh, QStringLiteral("btnYhzhClose"), QStringLiteral("X"), [this] { RzPanel_Yhzh->hide(); });
    yhClose->setFixedWidth(24);
    auto* yhBox = new QHBoxLayout(RzPanel_Yhzh);
    yhBox->setContentsMargins(4, 2, 4, 2);
    yhBox->addWidget(new QLabel(QStringLiteral("同时选择付款账户："), RzPanel_Yhzh));
    yhBox->addWidget(comYhzh, 1);
    yhBox->addWidget(yhClose);

    tsn2 = MakeEdit(tab, QStringLiteral("tsn2"), 16);
    RefusePunctuation(tsn2);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnDjbz = MakeButton(tab, QStringLiteral("btnDjbz"), QStringLiteral("..."), [this] {
        CallerCode = QStringLiteral("jh");
        OpenRemarksPicker(this);
    });
    btnDjbz->setFixedWidth(28);
    btnDjbz->hide();
    auto* noteBox = new QHBoxLayout;
    noteBox->setContentsMargins(0, 0, 0, 0);
    noteBox->addWidget(tnote, 1);
    noteBox->addWidget(btnDjbz);
    auto* noteWidget = new QWidget(tab);
    noteWidget->setLayout(noteBox);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("供货商："), ghsWidget);
    AddField(fields, 0, 1, QStringLiteral("收货仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("收货日期："), dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), userWidget);
    AddField(fields, 1, 1, QStringLiteral("结算方式："), comJsfs);
    lsn2 = new QLabel(QStringLiteral("原始单号："), tab);
    lsn2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(lsn2, 1, 4);
    fields->addWidget(tsn2, 1, 5);
    AddField(fields, 2, 0, QStringLiteral("应付金额："), yfWidget);
    AddField(fields, 2, 1, QStringLiteral("实付金额："), tsfje);
    fields->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), noteWidget, 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    RzPanel_Ghs1 = new QFrame(tab);
    RzPanel_Ghs1->setObjectName(QStringLiteral("RzPanel_Ghs1"));
    RzPanel_Ghs1->setFrameShape(QFrame::StyledPanel);
    lGhsYf = MakeLabel(RzPanel_Ghs1, {}, QStringLiteral("lGhsYf"));
    lGhsSf = MakeLabel(RzPanel_Ghs1, {}, QStringLiteral("lGhsSf"));
    lGhsWf = MakeLabel(RzPanel_Ghs1, {}, QStringLiteral("lGhsWf"));
    lGhsWf->setStyleSheet(QStringLiteral("color:#d00000"));
    btnGhsInfo = new QToolButton(RzPanel_Ghs1);
    btnGhsInfo->setObjectName(QStringLiteral("btnGhsInfo"));
    btnGhsInfo->setText(QStringLiteral("详细信息"));
    btnGhsInfo->setPopupMode(QToolButton::InstantPopup);
    auto* infoMenu = new QMenu(btnGhsInfo);
    infoMenu->addAction(QStringLiteral("供货商详细信息(&W)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
    btnGhsInfo->setMenu(infoMenu);
    auto* ghsAccount = new QGridLayout(RzPanel_Ghs1);
    auto* accountTitle = new QLabel(QStringLiteral("供货商账目"), RzPanel_Ghs1);
    accountTitle->setStyleSheet(QStringLiteral("font-weight:bold"));
    ghsAccount->addWidget(accountTitle, 0, 0, 1, 2);
    AddField(ghsAccount, 1, 0, QStringLiteral("应付金额："), lGhsYf);
    AddField(ghsAccount, 2, 0, QStringLiteral("实付金额："), lGhsSf);
    AddField(ghsAccount, 3, 0, QStringLiteral("未付金额："), lGhsWf);
    ghsAccount->addWidget(btnGhsInfo, 4, 1, Qt::AlignRight);
    RzPanel_Ghs1->setMinimumWidth(200);

    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(RzPanel_Ghs1);

    RzPanelGhs = buildSupplierPanel();

    RzPanel_Tm = new QFrame(tab);
    RzPanel_Tm->setObjectName(QStringLiteral("RzPanel_Tm"));
    RzPanel_Tm->setFrameShape(QFrame::StyledPanel);
    tSptm = MakeEdit(RzPanel_Tm, QStringLiteral("tSptm"), 64);
    connect(tSptm, &QLineEdit::returnPressed, this, [this] { Guarded([this] { tSptmEnter(); }); });
    auto* tmMenuButton = new QToolButton(RzPanel_Tm);
    tmMenuButton->setText(QStringLiteral("▼"));
    tmMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* tmMenu = new QMenu(tmMenuButton);
    tmMenu->addAction(QStringLiteral("隐藏条码输入面板(&Y)"), this, [this] { RzPanel_Tm->hide(); });
    actOpenAfterScan = tmMenu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actOpenAfterScan->setCheckable(true);
    tmMenuButton->setMenu(tmMenu);
    auto* tmClose = MakeButton(RzPanel_Tm, QStringLiteral("btnTmClose"), QStringLiteral("X"), [this] { RzPanel_Tm->hide(); });
    tmClose->setFixedWidth(24);
    auto* tmBox = new QHBoxLayout(RzPanel_Tm);
    tmBox->setContentsMargins(4, 2, 4, 2);
    tmBox->addWidget(new QLabel(QStringLiteral("条码："), RzPanel_Tm));
    tmBox->addWidget(tSptm, 1);
    tmBox->addWidget(tmMenuButton);
    tmBox->addWidget(tmClose);
    RzPanel_Tm->setMaximumWidth(420);

    cxGridView = new DataGrid(tab, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGridView->addColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 90).money();
    cxGridView->addColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGridView->addColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 110).money().sum();
    cxGridView->setQuery(Q_Jhsp);
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });

    btnAddOld = MakeButton(tab, QStringLiteral("btnAddOld"), QStringLiteral("老商品添加(F2)"), [this] { btnAddOldClick(); });
    btnAddNew = MakeButton(tab, QStringLiteral("btnAddNew"), QStringLiteral("新商品添加(F9)"), [this] { btnAddNewClick(); });
    btnModi = MakeButton(tab, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = MakeButton(tab, QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { btnDelClick(); });
    btnPrin = new QToolButton(tab);
    btnPrin->setObjectName(QStringLiteral("btnPrin"));
    btnPrin->setText(QStringLiteral("打印"));
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    btnPrin->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnPrin->setMinimumHeight(btnModi->sizeHint().height());
    auto* printMenu = new QMenu(btnPrin);
    printMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { Guarded([this] { printDj(1); }); });
    printMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { Guarded([this] { previewDj(); }); });
    btnPrin->setMenu(printMenu);
    btnOK = MakeButton(tab, QStringLiteral("btnOK"), QStringLiteral("保存(F5)"), [this] { btnOKClick(); });
    btnCancel = MakeButton(tab, QStringLiteral("btnCancel"), QStringLiteral("退出(Esc)"), [this] { close(); });

    // Right-button menu of the lines.
    cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const bool lines = lineCount() > 0;
        QMenu m(this);
        m.addAction(QStringLiteral("新增商品(&U)"), this, [this] { Guarded([this] { btnAddOldClick(); }); });
        m.addAction(QStringLiteral("修改商品(&V)"), this, [this] { Guarded([this] { btnModiClick(); }); })->setEnabled(lines);
        m.addAction(QStringLiteral("删除商品(&W)"), this, [this] { Guarded([this] { btnDelClick(); }); })->setEnabled(lines);
        QMenu* print = m.addMenu(QStringLiteral("打印单据(&X)"));
        print->setEnabled(lines);
        print->addAction(QStringLiteral("打印单据(&Y)"), this, [this] { Guarded([this] { printDj(1); }); });
        print->addAction(QStringLiteral("预览单据(&Z)"), this, [this] { Guarded([this] { previewDj(); }); });
        QMenu* ghs = m.addMenu(QStringLiteral("供货商信息(&Y)"));
        ghs->setEnabled(lines);
        ghs->addAction(QStringLiteral("供货商详细信息(&Y)"), this, [this] { Guarded([this] { supplierCardClick(); }); });
        m.addSeparator();
        m.addAction(RzPanel_Tm->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"),
                    this, [this] { RzPanel_Tm->setVisible(!RzPanel_Tm->isVisible()); });
        m.exec(cxGridView->mapToGlobal(pos));
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(RzPanel_Tm, 1);
    bar->addStretch(1);
    for (QWidget* b : std::initializer_list<QWidget*>{btnAddOld, btnAddNew, btnModi, btnDel, btnPrin, btnOK, btnCancel})
        bar->addWidget(b);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(title);
    layout->addLayout(head);
    layout->addWidget(RzPanelGhs, 2);
    layout->addWidget(cxGridView, 3);
    layout->addLayout(bar);

    // Entering a field hides the account panel, entering the paid amount shows it.
    for (QWidget* w : std::initializer_list<QWidget*>{tghs, btnSeleGhs, comCk, dateCg, comUser, comJsfs, tnote,
                                                      cxGridView->view(), tsfje})
        w->installEventFilter(this);
    return tab;
}

QFrame* TF_Cgjh::buildSupplierPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanelGhs"));
    panel->setFrameShape(QFrame::StyledPanel);
    tkey = MakeEdit(panel, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { ghsFilter(t); }); });
    auto* add = new QToolButton(panel);
    add->setObjectName(QStringLiteral("btnGhsAdd"));
    add->setText(QStringLiteral("添加供货商(F8)"));
    add->setPopupMode(QToolButton::MenuButtonPopup);
    auto* addMenu = new QMenu(add);
    addMenu->addAction(QStringLiteral("新增加供货商(&Y)"), this, [this] { Guarded([this] { btnGhsAddClick(); }); });
    addMenu->addAction(QStringLiteral("从客户资料中复制(&Z)"), this, [this] { Guarded([this] { btnGhsCopyClick(); }); });
    add->setMenu(addMenu);
    connect(add, &QToolButton::clicked, this, [this] { Guarded([this] { btnGhsAddClick(); }); });
    auto* modi = MakeButton(panel, QStringLiteral("btnGhsModi"), QStringLiteral("修改(F9)"), [this] { btnGhsModiClick(); });
    auto* ok = MakeButton(panel, QStringLiteral("btnGhsOK"), QStringLiteral("确定(F5)"), [this] { chooseSupplier(); });
    auto* exit = MakeButton(panel, QStringLiteral("btnGhsExit"), QStringLiteral("退出(Esc)"), [this] { RzPanelGhs->hide(); });
    ghsPage = new QTabWidget(panel);
    ghsPage->setObjectName(QStringLiteral("ghsPage"));
    cxGridGhs = new DataGrid(panel, QStringLiteral("cxGridGhs"));
    SupplierColumns(cxGridGhs, false);
    cxGridGhs->setQuery(F_DataModule->Q_Ghsxx);
    cxGridGhsLs = new DataGrid(panel, QStringLiteral("cxGridGhsLs"));
    SupplierColumns(cxGridGhsLs, false);
    cxGridGhsLs->setQuery(Q_GhsxxLs);
    ghsPage->addTab(cxGridGhs, QStringLiteral("全部供货商信息"));
    ghsPage->addTab(cxGridGhsLs, QStringLiteral("最近往来供货商"));
    connect(ghsPage, &QTabWidget::currentChanged, this, [this] { ghsFilter(tkey->text()); });
    for (DataGrid* g : {cxGridGhs, cxGridGhsLs})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { chooseSupplier(); }); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), panel));
    top->addWidget(tkey, 1);
    top->addWidget(add);
    top->addWidget(modi);
    top->addWidget(ok);
    top->addWidget(exit);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(top);
    l->addWidget(ghsPage, 1);
    panel->hide();
    return panel;
}

QWidget* TF_Cgjh::buildTab2()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab2"));
    tchkKey = MakeEdit(tab, QStringLiteral("tchkKey"), 32);
    RefusePunctuation(tchkKey);
    tGhsName = MakeEdit(tab, QStringLiteral("tGhsName"), 32);
    RefusePunctuation(tGhsName);
    btnSeleGhs2 = MakeButton(tab, QStringLiteral("btnSeleGhs2"), QStringLiteral("..."), [this] {
        chkAllGhs->setChecked(false);
        chkListGhs->setChecked(false);
        RzPanelGhs2->show();
    });
    btnSeleGhs2->setFixedWidth(28);
    connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString& t) {
        chkAllGhs->setChecked(false);
        chkListGhs->setChecked(false);
        RzPanelGhs2->show();
        Guarded([&] {
            OpenSupplierList();
            cxGridGhs2->filterKeyword(SearchSupplierKeyword(t));
        });
    });
    btnSearch2 = MakeButton(tab, QStringLiteral("btnSearch2"), QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    lShGhs = MakeLabel(tab, {}, QStringLiteral("lShGhs"));
    lShGhs->setStyleSheet(QStringLiteral("color:#d00000; font-weight:bold"));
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
    cxGridGhs2->setQuery(F_DataModule->Q_Ghsxx);
    auto pickSearchSupplier = [this] {
        Query* q = F_DataModule->Q_Ghsxx;
        if (q->active() && q->recNo() >= 0) chooseSearchSupplier(q->str(QStringLiteral("ghs_name")));
    };
    connect(cxGridGhs2, &DataGrid::rowDoubleClicked, this, [pickSearchSupplier] { Guarded(pickSearchSupplier); });
    auto* ok2 = MakeButton(RzPanelGhs2, QStringLiteral("btnGhs2OK"), QStringLiteral("确定(F5)"), pickSearchSupplier);
    auto* exit2 = MakeButton(RzPanelGhs2, QStringLiteral("btnGhs2Exit"), QStringLiteral("退出(Esc)"), [this] { RzPanelGhs2->hide(); });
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
    note->setStyleSheet(QStringLiteral("color:#555555"));

    auto* top = new QHBoxLayout;
    top->addWidget(note, 1);
    for (QPushButton* b : {btnView, btnDelDj, btnPrint2, btnCheck, btnExport2, btnExit2}) top->addWidget(b);
    auto* lineBar = new QHBoxLayout;
    lineBar->addStretch(1);
    for (QPushButton* b : {btnAddSh, btnModiSh, btnDelSh}) lineBar->addWidget(b);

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

QString TF_Cgjh::docNo() const
{
    return jsn->text();
}

int TF_Cgjh::lineCount() const
{
    return Q_Jhsp->active() ? Q_Jhsp->recordCount() : 0;
}

bool TF_Cgjh::supplierPicked() const
{
    return !pickedSupplierCode_.isEmpty() && pickedSupplierCode_ == CurrentPartnerSn &&
           tghs->text().trimmed() == pickedSupplierName_.trimmed();
}

PurchaseReceipt TF_Cgjh::receiptValues() const
{
    PurchaseReceipt r;
    r.docNo = docNo();
    r.supplierCode = CurrentPartnerSn;
    r.supplierName = tghs->text();
    r.warehouseCode = CurrentComboCode(comCk);
    r.warehouseName = comCk->currentText();
    r.handlerCode = CurrentComboCode(comUser);
    r.handlerName = comUser->currentText();
    r.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.payable = ReceiptPayable(r.docNo);
    r.paid = tsfje->value();
    r.settleMode = comJsfs->currentIndex() == 1 ? SettleRestPayable : SettleByPaid;
    r.accountCode = CurrentComboCode(comYhzh);
    r.accountName = comYhzh->currentText();
    r.note = tnote->text();
    r.originalNo = tsn2->text();
    return r;
}

void TF_Cgjh::FormActivate()
{
    prepareDocument();
}

void TF_Cgjh::prepareDocument()
{
    preparing_ = true;
    const bool showSn2 = FlagOn(ShowOriginalDocNo);
    tsn2->setVisible(showSn2);
    lsn2->setVisible(showSn2);
    RzPanel_Tm->show();
    DifferenceChoice.clear();
    tsfje->setValue(Money());
    cxPage->setCurrentIndex(0);
    RzPanelGhs->hide();
    RzPanelGhs2->hide();
    RzPanel_Yhzh->hide();
    setLineButtons(false);

    CurrentPartnerSn = DefaultSupplierCode();
    pickedSupplierCode_ = CurrentPartnerSn;
    pickedSupplierName_ = DefaultSupplierName();
    tghs->setText(pickedSupplierName_);
    yfje->clear();
    tnote->clear();
    tsn2->clear();
    lFlag->hide();
    RzPanel_Ghs1->hide();

    jsn->setText(NextReceiptNo());
    if (FormModeCode != QLatin1String("bjgl")) ClearReceiptLines(docNo());
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();

    fillCombos();
    dateCg->setDate(QDate::currentDate());

    OpenSupplierList();
    OpenQuery(Q_GhsxxLs,
              QStringLiteral("select s.* from kzm_ghsxx s join (select ghs_sn, max(j_sn) as djh from kzm_jhd "
                             "where j_sn<>'' group by ghs_sn order by djh desc limit 10) t on t.ghs_sn=s.ghs_sn "
                             "where s.ghs_forbid=0 order by t.djh desc"));
    btnSearch2Click();

    preparing_ = false;
    tSptm->setFocus();
    ApplyAmountDecimals(tsfje);
    for (DataGrid* g : {cxGridView, cxGrid2View, cxGrid3View}) ApplyDecimalFormats(g);
}

void TF_Cgjh::fillCombos()
{
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    comCk->setEnabled(lineCount() == 0);
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    comJsfs->setCurrentIndex(0);
}

void TF_Cgjh::setLineButtons(bool on)
{
    btnModi->setVisible(on);
    btnDel->setVisible(on);
    btnPrin->setVisible(on);
}

void TF_Cgjh::openLines()
{
    OpenQuery(Q_Jhsp,
              QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_jhsp l "
                             "left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"),
              {docNo()});
}

void TF_Cgjh::updateBottomJe()
{
    const int n = lineCount();
    comCk->setEnabled(n == 0);
    const bool hasGoods =
        !QueryScalar(QStringLiteral("select id from kzm_jhsp where j_sn=? and g_sn<>? limit 1"), {docNo(), kDiscountGoodsSn})
             .isEmpty();
    const Money payable = ReceiptPayable(docNo());
    yfje->setText(hasGoods ? payable.toFixed(2) : QString());
    lFlag->setVisible(hasGoods);
    tsfje->setValue(payable);
}

// --- saving -------------------------------------------------------------------

void TF_Cgjh::btnOKClick()
{
    const QString refusal =
        CheckReceiptSave({lineCount(), tghs->text(), supplierPicked(), comUser->currentText(), comCk->currentText()});
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    SaveDialogResult = 2;
    Ensure(F_Cgjh_Save, this)->exec();
    if (SaveDialogResult == 1) saveCheckedValue();
    else if (SaveDialogResult == 0) saveNoCheckedValue();
}

void TF_Cgjh::saveCheckedValue()
{
    const PurchaseReceipt r = receiptValues();
    // One transaction: a failure leaves nothing posted and the document on
    // screen as it was, to be saved again.
    PostPurchaseReceipt(r);
    if (FlagOn(AutoPrintDocument)) printDj(qMax(1, AutoPrintCopies.toInt()));
    prepareDocument();
}

void TF_Cgjh::saveNoCheckedValue()
{
    const PurchaseReceipt r = receiptValues();
    SavePendingPurchaseReceipt(r);
    if (FlagOn(AutoPrintDocument)) {
        Report rep;
        LoadReceiptReport(rep, r, true);
        rep.print(qMax(1, AutoPrintCopies.toInt()), this);
    }
    prepareDocument();
}

bool TF_Cgjh::FormCloseQuery()
{
    CloseAllowed = true;
    if (lineCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes: {
        const QString before = docNo();
        btnOKClick();
        // Closes only when the document was saved (the window then holds a new,
        // empty one); a refused or failed save keeps it open with the document.
        return docNo() != before || lineCount() == 0;
    }
    case MsgAnswer::No:
        ClearReceiptLines(docNo());
        return true;
    default:
        CloseAllowed = false;
        return false;
    }
}

void TF_Cgjh::FormClose()
{
    for (Query* q : {F_DataModule->Q_Ghsxx, Q_GhsxxLs, Q_Jhsp, F_DataModule->Q_GoodsPrin, Q_Shdj, Q_Shsp}) q->close();
}

bool TF_Cgjh::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == tsfje) {
            if (FlagOn(CashBankEnabled)) RzPanel_Yhzh->show();
        } else {
            RzPanel_Yhzh->hide();
        }
        btnDjbz->setVisible(o == tnote);
        if (o == comUser || o == comJsfs) btnUser->show();
        else btnUser->hide();
    }
    return TForm::eventFilter(o, e);
}

// --- lines ----------------------------------------------------------------------

void TF_Cgjh::btnAddOldClick()
{
    PickerTarget = QStringLiteral("1");
    Ensure(F_Cgjh_Add, this)->exec();
    PickerTarget.clear();
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

void TF_Cgjh::btnAddNewClick()
{
    CurrentGoodsSn.clear();
    const QString code = OpenQuickGoodsAdd(this);
    if (!code.isEmpty()) {
        CurrentGoodsSn = code;
        FormModeCode = QStringLiteral("cgjh_new");
        Ensure(F_Cgjh_Sele, this)->exec();
    }
    FormModeCode.clear();
    CurrentGoodsSn.clear();
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

void TF_Cgjh::btnModiClick()
{
    if (lineCount() == 0 || Q_Jhsp->recNo() < 0) return;
    FormModeCode = QStringLiteral("cgjh");
    CurrentGoodsSn = Q_Jhsp->str(QStringLiteral("g_sn"));
    const qint64 id = Q_Jhsp->field(QStringLiteral("id")).asInt64();
    Ensure(F_Cgjh_Sele, this)->exec();
    FormModeCode.clear();
    CurrentGoodsSn.clear();
    Q_Jhsp->locate(QStringLiteral("id"), id);
    updateBottomJe();
}

void TF_Cgjh::btnDelClick()
{
    if (lineCount() == 0 || Q_Jhsp->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteReceiptLine(Q_Jhsp->field(QStringLiteral("id")).asInt64());
    openLines();
    if (lineCount() == 0) setLineButtons(false);
    updateBottomJe();
}

void TF_Cgjh::tSptmEnter()
{
    const qint64 id = AddReceiptLineByBarcode(docNo(), tSptm->text());
    if (id == 0) {
        ShowInfo(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return;
    }
    openLines();
    Q_Jhsp->last();
    setLineButtons(true);
    updateBottomJe();
    tSptm->clear();
    if (actOpenAfterScan->isChecked()) btnModiClick();
}

void TF_Cgjh::dateCgChange()
{
    if (preparing_) return;
    // A receipt of another day gets that day's number; its lines follow it.
    try {
        const QString no = NextReceiptNoForDate(dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
        if (no == docNo()) return;
        Transaction t;
        MoveReceiptLines(docNo(), no);
        t.commit();
        jsn->setText(no);
        openLines();
    } catch (const std::exception&) {
        // The number stays as it was.
    }
}

// --- supplier -------------------------------------------------------------------

void TF_Cgjh::showSupplierPanel()
{
    if (!F_DataModule->Q_Ghsxx->active()) OpenSupplierList();
    RzPanelGhs->show();
}

void TF_Cgjh::ghsFilter(const QString& text)
{
    DataGrid* g = ghsPage->currentIndex() == 1 ? cxGridGhsLs : cxGridGhs;
    g->filterKeyword(text.trimmed());
}

void TF_Cgjh::chooseSupplier()
{
    Query* q = ghsPage->currentIndex() == 1 ? Q_GhsxxLs : F_DataModule->Q_Ghsxx;
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    pickedSupplierName_ = q->str(QStringLiteral("ghs_name"));
    pickedSupplierCode_ = q->str(QStringLiteral("ghs_sn"));
    CurrentPartnerSn = pickedSupplierCode_;
    tghs->setText(pickedSupplierName_);
    if (CurrentPartnerSn != DefaultSupplierCode() && LoadSupplierBalance(CurrentPartnerSn)) {
        lGhsYf->setText(PartnerPayable + QStringLiteral(" 元"));
        lGhsSf->setText(PartnerPaid + QStringLiteral(" 元"));
        lGhsWf->setText(PartnerUnpaid + QStringLiteral(" 元"));
        RzPanel_Ghs1->show();
    } else {
        RzPanel_Ghs1->hide();
    }
    RzPanelGhs->hide();
}

void TF_Cgjh::btnGhsAddClick()
{
    // The dialog refreshes Q_Ghsxx and stands it on the new supplier.
    Ensure(F_Ghsgl_Add, this)->exec();
}

void TF_Cgjh::btnGhsModiClick()
{
    Query* q = F_DataModule->Q_Ghsxx;
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    Ensure(F_Ghsgl_Modi, this)->partnerCode = q->str(QStringLiteral("ghs_sn"));
    F_Ghsgl_Modi->exec();
}

void TF_Cgjh::btnGhsCopyClick()
{
    Ensure(F_Ghsgl_Copy, this)->exec();
}

void TF_Cgjh::supplierCardClick()
{
    FormModeCode.clear();
    Ensure(F_Cgjh_Ghs, this)->exec();
    if (FormModeCode == QLatin1String("cgjh_ghs")) Ensure(F_Cgjh_Sele, this)->exec();
    FormModeCode.clear();
    CurrentGoodsSn.clear();
    openLines();
    if (lineCount() > 0) setLineButtons(true);
    updateBottomJe();
}

// --- printing ---------------------------------------------------------------------

void TF_Cgjh::printDj(int copies)
{
    if (lineCount() == 0) return;
    Report r;
    LoadReceiptReport(r, receiptValues(), false);
    r.print(copies, this);
}

void TF_Cgjh::previewDj()
{
    if (lineCount() == 0) return;
    Report r;
    LoadReceiptReport(r, receiptValues(), false);
    r.preview(this);
}

// --- waiting receipts -----------------------------------------------------------------

void TF_Cgjh::btnSearch2Click()
{
    const QString supplier = SanitizeText(SearchSupplierKeyword(tGhsName->text()));
    const QString key = SanitizeText(tchkKey->text().trimmed());
    const QString s = QStringLiteral("%") + supplier + QStringLiteral("%");
    const QString k = QStringLiteral("%") + key + QStringLiteral("%");
    OpenQuery(Q_Shdj,
              QStringLiteral("select d.*, coalesce(d.sh_yfje, 0)-coalesce(d.sh_sfje, 0) as wfje, "
                             "case when d.sh_djzt=0 then '未审核' else '已审核' end as status, "
                             "s.ghs_name, c.ck_name, u.u_name from kzm_shdj d "
                             "join kzm_ghsxx s on s.ghs_sn=d.ghs_sn join kzm_ckxx c on c.ck_sn=d.ck_sn "
                             "left join kzm_user u on u.u_sn=d.u_sn "
                             "where d.sh_flag='cj' and d.sh_djzt=0 "
                             "and (s.ghs_name like ? or coalesce(s.ghs_jm, '') like ? or s.ghs_sn like ?) "
                             "and (d.gl_djh like ? or c.ck_name like ? or d.ck_sn like ? or coalesce(d.sh_note, '') like ?) "
                             "order by d.id desc"),
              {s, s, s, k, k, k, k});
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
    PurchaseReceipt r;
    r.docNo = Q_Shdj->str(QStringLiteral("gl_djh"));
    r.supplierCode = Q_Shdj->str(QStringLiteral("ghs_sn"));
    r.supplierName = Q_Shdj->str(QStringLiteral("ghs_name"));
    r.warehouseName = Q_Shdj->str(QStringLiteral("ck_name"));
    r.handlerName = Q_Shdj->str(QStringLiteral("u_name"));
    r.date = Q_Shdj->str(QStringLiteral("sh_rq"));
    r.note = Q_Shdj->str(QStringLiteral("sh_note"));
    r.payable = Q_Shdj->money(QStringLiteral("sh_yfje"));
    r.paid = Q_Shdj->money(QStringLiteral("sh_sfje"));
    Report rep;
    LoadReceiptReport(rep, r, true);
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
    Ensure(F_Cgjh_Check, this)->exec();
    btnSearch2Click();
}

void TF_Cgjh::btnAddShClick()
{
    if (!Q_Shdj->active() || Q_Shdj->isEmpty()) return;
    PickerTarget = QStringLiteral("2");
    Ensure(F_Cgjh_Add, this)->exec();
    PickerTarget.clear();
    Q_Shdj->refresh();
    setShspList();
}

void TF_Cgjh::btnModiShClick()
{
    if (!Q_Shsp->active() || Q_Shsp->isEmpty()) return;
    FormModeCode = QStringLiteral("cgjh_modish");
    CurrentGoodsSn = Q_Shsp->str(QStringLiteral("g_sn"));
    Ensure(F_Cgjh_Sele, this)->exec();
    FormModeCode.clear();
    CurrentGoodsSn.clear();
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

TF_Cgjh_Save::TF_Cgjh_Save(QWidget* parent) : TForm(QStringLiteral("F_Cgjh_Save"), QStringLiteral("保存提示"), parent)
{
    auto* text = new QLabel(QStringLiteral("说明：\n1.已审核状态单据保存后，不允许再修改\n2.未审核状态的单据不影响库存量和账务，允许修改。"),
                            this);
    auto* group = new QGroupBox(QStringLiteral("设置单据状态"), this);
    rbChecked = new QRadioButton(QStringLiteral("已审核状态"), group);
    rbChecked->setObjectName(QStringLiteral("rbChecked"));
    rbUnchecked = new QRadioButton(QStringLiteral("未审核状态"), group);
    rbUnchecked->setObjectName(QStringLiteral("rbUnchecked"));
    rbChecked->setChecked(true);
    auto* g = new QHBoxLayout(group);
    g->addWidget(rbChecked);
    g->addWidget(rbUnchecked);
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(380, 200);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

TF_Cgjh_Save::~TF_Cgjh_Save()
{
    if (F_Cgjh_Save == this) F_Cgjh_Save = nullptr;
}

void TF_Cgjh_Save::FormActivate()
{
    SaveDialogResult = 2;
    btnOK->setFocus();
}

bool TF_Cgjh_Save::FormCloseQuery()
{
    SaveDialogResult = 2;
    return true;
}

void TF_Cgjh_Save::btnOKClick()
{
    if (rbChecked->isChecked())
        SaveDialogResult = AskYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来账目中整单删除错误的数据！"
                                                   "\n\n或者在系统设置中启用单据审核功能！"))
                               ? 1
                               : 2;
    else
        SaveDialogResult = AskYesNo(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的采购单，可以在“待审核采"
                                                   "\n\n购单(订单)”面板中，进行修改及审核操作！"))
                               ? 0
                               : 2;
    closeWithoutAsking();
}

// --- audit dialog ------------------------------------------------------------------------

TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent)
    : TForm(QStringLiteral("F_Cgjh_Check"), QStringLiteral("单据审核确认"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* g = new QGridLayout(group);
    lDjh = MakeLabel(group, {}, QStringLiteral("lDjh"));
    lRq = MakeLabel(group, {}, QStringLiteral("lRq"));
    lUser = MakeLabel(group, {}, QStringLiteral("lUser"));
    lYfje = MakeLabel(group, {}, QStringLiteral("lYfje"));
    lGhs = MakeLabel(group, {}, QStringLiteral("lGhs"));
    lCk = MakeLabel(group, {}, QStringLiteral("lCk"));
    lCzy = MakeLabel(group, {}, QStringLiteral("lCzy"));
    lSn2 = MakeLabel(group, {}, QStringLiteral("lSn2"));
    AddField(g, 0, 0, QStringLiteral("单据编号："), lDjh);
    AddField(g, 0, 1, QStringLiteral("供  货  商："), lGhs);
    AddField(g, 1, 0, QStringLiteral("开单日期："), lRq);
    AddField(g, 1, 1, QStringLiteral("仓库名称："), lCk);
    AddField(g, 2, 0, QStringLiteral("经  办  人："), lUser);
    AddField(g, 2, 1, QStringLiteral("操  作  员："), lCzy);
    AddField(g, 3, 0, QStringLiteral("应付金额："), lYfje);
    AddField(g, 3, 1, QStringLiteral("原始单号："), lSn2);
    tsfje = new CurrencyEdit(group, QStringLiteral("tsfje"));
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
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("审核通过(F5)"), [this] { saveCheckedValueTab2(); });
    btnCancel = MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(Esc)"), [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(520, 300);
    bindKey(Qt::Key_F5, [this] { saveCheckedValueTab2(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

TF_Cgjh_Check::~TF_Cgjh_Check()
{
    if (F_Cgjh_Check == this) F_Cgjh_Check = nullptr;
}

void TF_Cgjh_Check::FormActivate()
{
    Query* q = F_DataModule->query(QStringLiteral("Q_Shdj"));
    lDjh->setText(q->str(QStringLiteral("gl_djh")));
    lRq->setText(q->str(QStringLiteral("sh_rq")));
    lUser->setText(q->str(QStringLiteral("u_name")));
    lYfje->setText(q->money(QStringLiteral("sh_yfje")).toFixed(2));
    lGhs->setText(q->str(QStringLiteral("ghs_name")));
    lCk->setText(q->str(QStringLiteral("ck_name")));
    lCzy->setText(q->str(QStringLiteral("a_name")));
    lSn2->setText(q->str(QStringLiteral("gl_djh2")));
    tsfje->setValue(q->money(QStringLiteral("sh_sfje")));
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    comJsfs->setCurrentIndex(qBound(0, q->integer(QStringLiteral("sh_th")), 1));
    tnote->setPlainText(q->str(QStringLiteral("sh_note")));
    tsfje->setFocus();
}

void TF_Cgjh_Check::saveCheckedValueTab2()
{
    AuditPendingPurchaseReceipt({lDjh->text(), tsfje->value(),
                                 comJsfs->currentIndex() == 1 ? SettleRestPayable : SettleByPaid, tnote->toPlainText()});
    if (F_Cgjh) F_Cgjh->openLines();
    closeWithoutAsking();
}
