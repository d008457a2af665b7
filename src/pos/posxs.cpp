/*
 * Runs the till's sale screen around one current bill, whose number is the text of gldjh. Actions
 * pass that number to the engine functions, then reopenLines() reads the lines again and
 * updateBottomHjje() brings total, status and the warehouse lock into step. setInitValue() starts
 * a bill or takes over a held one, and payment and hold both end in it. Keys enter through
 * FormKeyDown(), which serves an open panel first, then the fixed keys, then the configurable ones
 * in keys_. Refusals arrive as Outcome values and are shown, leaving the bill as it stands on the
 * screen.
 */
#include "pos/posxs.h"

#include "core/numfmt.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/textutil.h"
#include "core/lookups.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/keymap.h"
#include "platform/msgbox.h"
#include "core/numfmt.h"
#include "pos/engine/cashdrawer.h"
#include "pos/engine/poskey_rules.h"
#include "pos/engine/posxs_held.h"
#include "pos/engine/posxs_lines.h"
#include "pos/engine/posxs_payment.h"
#include "pos/poscustomerpanel.h"
#include "pos/posdialogs.h"
#include "pos/poslineeditor.h"
#include "pos/dhzp.h"
#include "pos/posxs_crk.h"
#include "pos/posxs_dyxp.h"
#include "pos/posxs_fk.h"
#include "pos/posxs_hyzl.h"
#include "pos/posxs_hb.h"
#include "pos/posxs_lock.h"
#include "pos/posxs_login.h"
#include "pos/posxs_selehy.h"
#include "pos/posxs_syymx.h"
#include "pos/posxs_th.h"
#include "sales/engine/documentkinds.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

// A QPointer turns null by itself once the form is destroyed, so it can be tested before use.
QPointer<TF_Posxs> F_Posxs;

namespace {

// The functions of the key table in the order of the key help.
struct ScreenKeyHelp {
    // Object name of the label that shows the key.
    const char* label;
    // Name under which keys_ stores the key. It must match the spelling in the key table exactly,
    // or getKeyValue() returns 0.
    const char* function;
    const char* caption;
};
// Five entries fill a row of the help grid, so these ten take rows 0 and 1. The F1 line sits in
// row 2, where an eleventh entry would also land.
const ScreenKeyHelp kScreenKeyHelp[] = {
    {"fk", "付款", "付款："},        {"sl", "数量", "数量："},       {"qx", "钱箱", "钱箱："},
    {"gd", "挂单", "挂单："},        {"jg", "解挂", "解挂："},       {"sc", "删除", "删除："},
    {"qq", "全清", "全清："},        {"spsl", "修改数量", "修改数量："}, {"xgzk", "修改折扣", "修改折扣："},
    {"lockit", "锁机", "锁机："},
};

// Qt reports the main Return key and the keypad's Enter as two different keys; the screen treats
// them alike.
bool IsScreenEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

QFrame* ScreenPanel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

CurrencyEdit* ScreenAmountEdit(QWidget* parent, const QString& name, bool amount)
{
    auto* e = new CurrencyEdit(parent, name);
    e->setAmount(amount);
    return e;
}

} // namespace

TF_Posxs::TF_Posxs(QWidget* parent) : TForm(QStringLiteral("F_Posxs"), QStringLiteral("POS终端"), parent)
{
    // The queries come before the builders, which hand them to the grids and to the customer
    // panel.
    lines_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Posxs"));
    goods_ = F_DataModule->ownQuery(this, QStringLiteral("Q_PosGoods"));
    customers_ = F_DataModule->ownQuery(this, QStringLiteral("Q_Khxx"));
    recentCustomers_ = F_DataModule->ownQuery(this, QStringLiteral("Q_KhxxLs"));
    resize(1280, 720);

    auto* root = new QVBoxLayout(this);
    root->addWidget(buildTop());
    root->addWidget(buildEntry(), 1);
    root->addWidget(buildBottom());
    // These panels are children of the form but belong to none of its layouts: placePanel() and
    // showCustomerPanel() position them over the screen when they open.
    buildLinePanels();
    buildCustomerPanel();
    buildMenu();
    // Focus given to the form itself goes to the goods entry, so this has to follow buildEntry(),
    // which creates tbh.
    setFocusProxy(tbh);
}

QWidget* TF_Posxs::buildTop()
{
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    btnMenuSZ = new QPushButton(QStringLiteral("系统设置(&X)"), top);
    btnMenuSZ->setObjectName(QStringLiteral("btnMenuSZ"));
    // An auto-default button in a dialog would answer Enter, which this screen handles itself.
    // Without a focus policy a click on the button also leaves the cursor in the entry field.
    btnMenuSZ->setAutoDefault(false);
    btnMenuSZ->setFocusPolicy(Qt::NoFocus);
    btnMenuXT = new QPushButton(QStringLiteral("系统功能(&Y)"), top);
    btnMenuXT->setObjectName(QStringLiteral("btnMenuXT"));
    btnMenuXT->setAutoDefault(false);
    btnMenuXT->setFocusPolicy(Qt::NoFocus);
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnMenuSZ);
    bar->addWidget(btnMenuXT);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("单据号："), top));
    gldjh = MakeLabel(top, QString(), QStringLiteral("gldjh"));
    SetRole(gldjh, QStringLiteral("docno"));
    bar->addWidget(gldjh);
    bar->addSpacing(24);
    bar->addWidget(new QLabel(QStringLiteral("收银员："), top));
    pos_Name = MakeLabel(top, QString(), QStringLiteral("pos_Name"));
    SetRole(pos_Name, QStringLiteral("alert"));
    bar->addWidget(pos_Name);
    grid->addLayout(bar, 0, 0, 1, 6);

    tkh = MakeEdit(top, QStringLiteral("tkh"), 32);
    // Read-only because the name must stay paired with customerSn_; both are set together when a
    // customer is taken, a held bill recalled or a new bill begun.
    tkh->setReadOnly(true);
    btnSeleGhs = PickerButton(top, QStringLiteral("btnSeleGhs"), [this] { Guarded([this] { showCustomerPanel(); }); },
                              QStringLiteral("选择客户"));
    // Reached with Tab from the customer name; Enter or Space opens the panel.
    btnSeleGhs->setFocusPolicy(Qt::StrongFocus);
    AddField(grid, 1, 0, QStringLiteral("客户名称："), FieldWithButton(tkh, btnSeleGhs));
    comCk = MakeCombo(top, QStringLiteral("comCk"));
    AddField(grid, 1, 1, QStringLiteral("仓    库："), comCk);
    comUser = MakeCombo(top, QStringLiteral("comUser"));
    AddField(grid, 1, 2, QStringLiteral("经办人："), comUser);
    comYhzh = MakeCombo(top, QStringLiteral("comYhzh"));
    AddField(grid, 2, 0, QStringLiteral("付款方式："), comYhzh);
    tnote = MakeEdit(top, QStringLiteral("tnote"), 32);
    AddField(grid, 2, 1, QStringLiteral("备注："), tnote, 3);
    for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
    return top;
}

QWidget* TF_Posxs::buildEntry()
{
    auto* w = new QWidget(this);
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("商品编号/条码："), w));
    tbh = MakeEdit(w, QStringLiteral("tbh"), 32);
    QFont big = tbh->font();
    big.setPointSize(big.pointSize() + 4);
    tbh->setFont(big);
    entry->addWidget(tbh, 3);
    entry->addWidget(new QLabel(QStringLiteral("数量："), w));
    tsl = ScreenAmountEdit(w, QStringLiteral("tsl"), false);
    ApplyQtyDecimals(tsl);
    tsl->setFont(big);
    entry->addWidget(tsl, 1);
    box->addLayout(entry);
    // Only letters (upper case), digits and characters beyond ASCII are typed.
    connect(tbh, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (c.isLetterOrNumber() || c.unicode() > 128) kept += c.toUpper();
        // setText() does not emit textEdited, so the correction does not start this handler again.
        if (kept != text) {
            // Read before setText(), which moves the cursor to the end. It steps back by the
            // number of characters dropped: "ab-1" with the cursor at 4 becomes "AB1" with the
            // cursor at 3.
            const int pos = tbh->cursorPosition() - int(text.size() - kept.size());
            tbh->setText(kept);
            tbh->setCursorPosition(qMax(0, pos));
        }
    });
    box->addWidget(buildGoodsPanel(w));
    box->addWidget(buildLinesGrid(w), 1);
    // eventFilter() watches both entry fields for focus, to close the panels lying over the bill.
    tbh->installEventFilter(this);
    tsl->installEventFilter(this);
    return w;
}

// The goods found for what was typed, over the bill while it is open.
QFrame* TF_Posxs::buildGoodsPanel(QWidget* parent)
{
    RzPanel_Goods = ScreenPanel(parent, QStringLiteral("RzPanel_Goods"));
    auto* gbox = new QVBoxLayout(RzPanel_Goods);
    cxGrid1 = new DataGrid(RzPanel_Goods, QStringLiteral("cxGrid1View"));
    cxGrid1->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110);
    cxGrid1->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220);
    cxGrid1->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid1->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 120);
    cxGrid1->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 160);
    cxGrid1->addColumn(QStringLiteral("g_sj"), QStringLiteral("售价"), 80).money();
    cxGrid1->setFooterVisible(false);
    cxGrid1->setQuery(goods_);
    gbox->addWidget(cxGrid1);
    // A double click does what Enter does in this list, through the same selectGoods().
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { Guarded([this] { selectGoods(); }); });
    RzPanel_Goods->setMaximumHeight(220);
    RzPanel_Goods->hide();
    return RzPanel_Goods;
}

// The bill's lines.
DataGrid* TF_Posxs::buildLinesGrid(QWidget* parent)
{
    cxGrid2 = new DataGrid(parent, QStringLiteral("cxGrid2View"));
    cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120).count(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 260).count();
    cxGrid2->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid2->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 140);
    // The price before the discount and the price charged, each captioned,
    // so that price × quantity reads as the amount.
    cxGrid2->addColumn(QStringLiteral("ls_dj"), QStringLiteral("原价"), 90).money();
    cxGrid2->addColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 60).format(RatePattern());
    cxGrid2->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("折后价"), 90).money();
    cxGrid2->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 90).quantity().sum();
    cxGrid2->addColumn(QStringLiteral("ls_zje"), QStringLiteral("金额"), 110).money().sum();
    for (const char* f : {"id", "gl_djh", "g_sccs", "a_name", "ls_zhje", "ls_dhbz", "ghs_sn", "gl_djh2", "t_ph", "t_scrq"})
        cxGrid2->addColumn(QString::fromLatin1(f), QString::fromLatin1(f)).hidden();
    cxGrid2->setQuery(lines_);
    // Mouse presses on an item view arrive at its viewport, so the filter goes there and not on
    // the view.
    cxGrid2->view()->viewport()->installEventFilter(this);
    return cxGrid2;
}

QWidget* TF_Posxs::buildBottom()
{
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildKeyHelp(w), 3);
    row->addWidget(buildMemberPanel(w), 3);
    row->addWidget(buildTotals(w), 2);
    return w;
}

// The keys of the key table with their functions, and F1.
QFrame* TF_Posxs::buildKeyHelp(QWidget* parent)
{
    RzPanel_Bottom2 = ScreenPanel(parent, QStringLiteral("RzPanel_Bottom2"));
    auto* help = new QGridLayout(RzPanel_Bottom2);
    int i = 0;
    for (const ScreenKeyHelp& k : kScreenKeyHelp) {
        auto* value = MakeLabel(RzPanel_Bottom2, QString(), QString::fromLatin1(k.label));
        SetRole(value, QStringLiteral("info"));
        // Only the empty label is made here; loadKeyHelp() finds it by function name and writes
        // the key into it.
        keyLabels_.insert(QString::fromUtf8(k.function), value);
        // Each entry takes two grid columns, caption then key: entry 7 goes to row 1, columns 4
        // and 5.
        help->addWidget(new QLabel(QString::fromUtf8(k.caption), RzPanel_Bottom2), i / 5, (i % 5) * 2, Qt::AlignRight);
        help->addWidget(value, i / 5, (i % 5) * 2 + 1);
        ++i;
    }
    help->addWidget(new QLabel(QStringLiteral("F1：显示/隐藏帮助"), RzPanel_Bottom2), 2, 0, 1, 10);
    return RzPanel_Bottom2;
}

// The bill's member, in place of the key help while there is one.
QFrame* TF_Posxs::buildMemberPanel(QWidget* parent)
{
    RzPanel_Bottom1 = ScreenPanel(parent, QStringLiteral("RzPanel_Bottom1"));
    auto* member = new QGridLayout(RzPanel_Bottom1);
    hy_bh = AddInfo(member, 0, 0, QStringLiteral("会员编号："), QStringLiteral("hy_bh"));
    hy_name = AddInfo(member, 0, 1, QStringLiteral("会员名称："), QStringLiteral("hy_name"));
    hl_name = AddInfo(member, 0, 2, QStringLiteral("会员级别："), QStringLiteral("hl_name"));
    hl_zk = AddInfo(member, 1, 0, QStringLiteral("会员折扣："), QStringLiteral("hl_zk"));
    hy_jf = AddInfo(member, 1, 1, QStringLiteral("会员积分："), QStringLiteral("hy_jf"));
    hy_zhye = AddInfo(member, 1, 2, QStringLiteral("账户余额："), QStringLiteral("hy_zhye"));
    RzPanel_Bottom1->hide();
    return RzPanel_Bottom1;
}

// The total, the state of the till and the change of the bill just paid.
QFrame* TF_Posxs::buildTotals(QWidget* parent)
{
    auto* totals = ScreenPanel(parent, QStringLiteral("RzPanel_Hj"));
    auto* tbox = new QGridLayout(totals);
    tbox->addWidget(new QLabel(QStringLiteral("合计金额："), totals), 0, 0);
    hjje = MakeLabel(totals, QString(), QStringLiteral("hjje"));
    SetRole(hjje, QStringLiteral("money"));
    QFont f = hjje->font();
    f.setPointSize(f.pointSize() + 14);
    f.setBold(true);
    hjje->setFont(f);
    hjje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hjje->setMinimumWidth(220);
    tbox->addWidget(hjje, 0, 1);
    pos_Status = MakeLabel(totals, QString(), QStringLiteral("pos_Status"));
    SetRole(pos_Status, QStringLiteral("strong"));
    tbox->addWidget(pos_Status, 1, 0);
    auto* soft = MakeLabel(totals, QStringLiteral("Zelvo软件"), QStringLiteral("RzStatusPane_Soft"));
    SetRole(soft, QStringLiteral("hint"));
    tbox->addWidget(soft, 1, 1, Qt::AlignRight);
    // The change of the bill just paid, for the cashier to read until the
    // next goods is rung up.
    zljeCaption = new QLabel(QStringLiteral("找零金额："), totals);
    zljeCaption->setObjectName(QStringLiteral("zljeCaption"));
    tbox->addWidget(zljeCaption, 2, 0);
    zlje = MakeLabel(totals, QString(), QStringLiteral("zlje"));
    SetRole(zlje, QStringLiteral("alert"));
    QFont cf = zlje->font();
    cf.setPointSize(cf.pointSize() + 8);
    cf.setBold(true);
    zlje->setFont(cf);
    zlje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tbox->addWidget(zlje, 2, 1);
    // No bill has been paid yet, so caption and amount both start hidden.
    showChange(std::nullopt);
    return totals;
}

void TF_Posxs::buildLinePanels()
{
    const auto quit = [this] { hidePanels(); };
    // Both line editors end in confirmLine(); they differ in caption, in the field focused on
    // opening and in whether price and discount can be locked.
    RzPanel_Spsl = new PosLineEditor(this, {"RzPanel_Spsl", "spname", "ysl", "spyj", "dzl", "xsl", "btnSave", "btnExit"},
                                     QStringLiteral("新数量："), [this] { confirmQuantityPanel(); }, quit);
    // These are second names for the editor's own widgets, so they are valid only as long as that
    // editor is.
    spname = RzPanel_Spsl->name, ysl = RzPanel_Spsl->old, spyj = RzPanel_Spsl->price, dzl = RzPanel_Spsl->rate,
    xsl = RzPanel_Spsl->qty, btnSave = RzPanel_Spsl->ok, btnExit = RzPanel_Spsl->quit;
    RzPanel_Xgdj = new PosLineEditor(this, {"RzPanel_Xgdj", "spname2", "ysl2", "spyj2", "dzl2", "xsl2", "btnOK", "btnExitDj"},
                                     QStringLiteral("数量："), [this] { confirmPricePanel(); }, quit);
    spname2 = RzPanel_Xgdj->name, ysl2 = RzPanel_Xgdj->old, spyj2 = RzPanel_Xgdj->price, dzl2 = RzPanel_Xgdj->rate,
    xsl2 = RzPanel_Xgdj->qty, btnOK = RzPanel_Xgdj->ok, btnExitDj = RzPanel_Xgdj->quit;
    dzl2->setTypedLength(4);
}

void TF_Posxs::buildCustomerPanel()
{
    RzPanelKh = new PosCustomerPanel(this, customers_, recentCustomers_);
    tkey = RzPanelKh->tkey;
    khPages = RzPanelKh->khPages;
    cxGridKh = RzPanelKh->cxGridKh;
    cxGridKhLs = RzPanelKh->cxGridKhLs;
    // The panel reports what the user did through these callbacks, and the form decides what it
    // means for the bill and the focus.
    RzPanelKh->onTake = [this] { takeCustomer(); };
    RzPanelKh->onLeave = [this] { leaveCustomerPanel(); };
    RzPanelKh->onChanged = [this] { reloadCustomers(); };
    RzPanelKh->hide();
}

void TF_Posxs::buildMenu()
{
    PopupMenu_Set = new QMenu(this);
    PopupMenu_Set->setObjectName(QStringLiteral("PopupMenu_Set"));
    auto add = [this](const QString& text, std::function<void()> action) {
        QAction* a = PopupMenu_Set->addAction(text);
        // The action is copied into the connection, since the parameter is gone by the time the
        // menu entry is chosen.
        connect(a, &QAction::triggered, this, [action] { Guarded(action); });
        return a;
    };
    add(QStringLiteral("商品列表字体设置(&T)"), [this] { chooseFont(); });
    // Each key is stored as soon as it is pressed in the dialog, so the screen
    // takes the stored keys however the dialog was closed.
    add(QStringLiteral("快捷键设置(&U)"), [this] {
        EditPosKeys(this);
        loadKey();
    });
    add(QStringLiteral("打印设置(&V)"), [this] { EditPosPrinting(this, true); });
    add(QStringLiteral("客显设置(&W)"), [this] { EditCustomerDisplay(this); });
    add(QStringLiteral("小数位设置(&Y)"), [this] { EditPosDecimals(this); });
    add(QStringLiteral("会员资料(&H)"), [] { OpenMemberData(); });
    PopupMenu_Set->addSeparator();
    add(QStringLiteral("退出(&Z)"), [this] { close(); });
    // Maps the button's lower left corner to the screen, so the menu drops down directly under it.
    connect(btnMenuSZ, &QPushButton::clicked, this,
            [this] { PopupMenu_Set->popup(btnMenuSZ->mapToGlobal(QPoint(0, btnMenuSZ->height()))); });

    PopupMenu_Xt = new QMenu(this);
    PopupMenu_Xt->setObjectName(QStringLiteral("PopupMenu_Xt"));
    auto addXt = [this](const QString& text, std::function<void()> action) {
        QAction* a = PopupMenu_Xt->addAction(text);
        connect(a, &QAction::triggered, this, [action] { Guarded(action); });
        return a;
    };
    addXt(QStringLiteral("打印当前收银员明细(&R)"), [] { Kept(F_Posxs_Syymx)->exec(); });
    addXt(QStringLiteral("补打小票(&S)"), [] { Kept(F_Posxs_Dyxp)->exec(); });
    addXt(QStringLiteral("退货(&Y)"), [this] { posTh(); });
    // Gifts open on the bill's member.
    addXt(QStringLiteral("兑换赠品(&U)"), [this] { Kept(F_Dhzp)->run(member_ ? member_->card : QString()); });
    addXt(QStringLiteral("入款(&W)"), [this] { posCrk(DrawerMovement::Deposit); });
    addXt(QStringLiteral("出款(&X)"), [this] { posCrk(DrawerMovement::Withdrawal); });
    PopupMenu_Xt->addSeparator();
    addXt(QStringLiteral("锁定屏幕(&Z)"), [this] { lockTill(); });
    connect(btnMenuXT, &QPushButton::clicked, this,
            [this] { PopupMenu_Xt->popup(btnMenuXT->mapToGlobal(QPoint(0, btnMenuXT->height()))); });
}

void TF_Posxs::posHy()
{
    hidePanels();
    const std::optional<MemberChoice> choice = Kept(F_Posxs_SeleHy)->run();
    // Leaving the dialog without a choice keeps the present member and prices.
    if (!choice) return;
    takeMember(choice->member);
}

void TF_Posxs::takeMember(const std::optional<PosMember>& member)
{
    // The bill is repriced before anything on the screen changes, so a refusal leaves the old
    // member, labels and lines in agreement.
    const Outcome<Money> total = RepriceBillForMember(PostingContext::Current(), billNo(), member);
    if (!total) {
        ShowInfo(total.refusal());
        return;
    }
    member_ = member;
    for (QLabel* l : {hy_bh, hy_name, hl_name, hl_zk, hy_jf, hy_zhye}) l->clear();
    if (member) {
        hy_bh->setText(member->card);
        hy_name->setText(member->name);
        hl_name->setText(member->className);
        hl_zk->setText(FormatRate(member->classRate));
        hy_jf->setText(member->points.toString());
        hy_zhye->setText(FormatAmount(member->balance));
        // Key help and member data share one place in the bottom row, so one is hidden as the
        // other is shown.
        RzPanel_Bottom2->hide();
        RzPanel_Bottom1->show();
    }
    reopenLines();
    updateBottomHjje();
    tbh->setFocus();
}

bool TF_Posxs::huanBan()
{
    // A shift change that is not carried out keeps the screen open and the shift start as it was.
    if (!Kept(F_Posxs_Hb)->run(shiftStart_)) return false;
    // The next FormActivate() sets a new start.
    shiftStart_.clear();
    close();
    return true;
}

void TF_Posxs::lockTill()
{
    pos::LockTill(this);
    tbh->setFocus();
}

void TF_Posxs::posTh()
{
    // Without the supervisor's approval the return window is not opened at all.
    if (!AskSupervisor(QStringLiteral("退货-柜长授权"))) return;
    // No value means no return was made, and the amount shown from before stays.
    if (const std::optional<Money> refund = Kept(F_Posxs_Th)->run()) showRefund(*refund);
    tbh->setFocus();
}

void TF_Posxs::posCrk(DrawerMovement kind)
{
    const bool in = kind == DrawerMovement::Deposit;
    if (!AskSupervisor(in ? QStringLiteral("入款-柜长授权") : QStringLiteral("出款-柜长授权"))) return;
    const std::optional<QString> no = in ? Kept(F_Posxs_Rk)->run() : Kept(F_Posxs_Ck)->run();
    // The drawer opens only when the window gave back a document number, so a cancelled deposit or
    // withdrawal leaves it shut.
    if (no) openDrawer();
}

// The label is itself the store of the number. Clearing it in FormClose() is what makes the next
// activation begin a new bill.
QString TF_Posxs::billNo() const
{
    return gldjh->text();
}

// Counts the rows last read into lines_, 0 while the query is closed. After a change to the bill
// it is right again only once reopenLines() has run.
int TF_Posxs::lineCount() const
{
    return lines_->active() ? lines_->recordCount() : 0;
}

// Gives 0 for a function that has no key.
int TF_Posxs::getKeyValue(const QString& function) const
{
    return keys_.value(function, 0);
}

void TF_Posxs::FormActivate()
{
    ResetExpiredSpecialPrices();
    PurgeOldHeldBills();
    reloadCustomers();
    // The shift runs from the last opening of the till.
    shiftStart_ = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    showChange(std::nullopt);
    // A number that is still held continues its bill with the lines read afresh; an empty one, or
    // one no longer held, leads to a new bill.
    if (billNo().isEmpty() || !HoldsDocNo(billNo())) setInitValue();
    else reopenLines();
    loadKeyHelp();
    tbh->setFocus();
}

void TF_Posxs::reloadCustomers()
{
    OpenCustomerList(customers_);
    const SqlText recent = RecentCustomersSql();
    recentCustomers_->setSql(recent.sql, recent.params);
    recentCustomers_->open();
    // Opening the query again loads the whole list, so the keyword still in the search field has
    // to be applied once more. The recent customers are not filtered here.
    if (!tkey->text().trimmed().isEmpty()) cxGridKh->filterKeyword(tkey->text().trimmed());
}

void TF_Posxs::loadKey()
{
    keys_.clear();
    for (const PosKey& k : PosKeys())
        if (!keys_.contains(k.function)) keys_.insert(k.function, k.code);
    loadKeyHelp();
}

void TF_Posxs::loadKeyHelp()
{
    for (auto it = keyLabels_.cbegin(); it != keyLabels_.cend(); ++it) {
        QString name = KeyName(getKeyValue(it.key()));
        // functionKey() accepts F5 for payment whatever the table says. Without a configured key
        // the label reads "F5"; with F2 it reads "F5、F2".
        if (it.key() == QStringLiteral("付款"))
            name = name.isEmpty() ? QStringLiteral("F5") : QStringLiteral("F5、") + name;
        it.value()->setText(name);
    }
}

// Leaves the bill on the screen: a number without lines is given up; a bill
// with lines stays (the caller has paid, held or deleted it otherwise).
void TF_Posxs::leaveBill()
{
    const QString no = billNo();
    // Counts the lines stored under the number instead of asking lineCount(), whose rows may be
    // out of date. A number that is not held any more is left alone.
    if (!no.isEmpty() && PosBillLineCount(no) == 0 && HoldsDocNo(no)) GiveUpDocNo(no);
}

// Without a number a new one is reserved; with one, as posJG() passes, that bill is taken over.
// Either way customer, member, quantity and note go back to their defaults, so a caller must apply
// its own values afterwards.
void TF_Posxs::setInitValue(const QString& docNo)
{
    if (docNo.isEmpty()) {
        // Has to come before the label changes, because leaveBill() reads the old number from it.
        leaveBill();
        gldjh->setText(ReserveDocNo(SaleKind(), TodayText()));
    } else {
        // Taking over the number already on the screen must not give that same number up.
        if (docNo != billNo()) leaveBill();
        gldjh->setText(docNo);
    }
    hjje->setText(FormatAmount(Money()));
    for (QLabel* l : {hy_bh, hy_name, hl_name, hl_zk, hy_jf, hy_zhye}) l->clear();
    member_.reset();
    tsl->setValue(Money(1));
    RzPanel_Bottom2->show();
    RzPanel_Bottom1->hide();
    helpShown_ = true;
    setFontSize(PosFontSize());
    // Runs after the new number is in gldjh, since the lines are selected by it.
    reopenLines();
    pos_Name->setText(CurrentOperatorName);
    hidePanels();
    RzPanelKh->hide();
    tbh->setFocus();

    // Offers only users who have a name and a nonzero u_xs; coalesce() makes a null count as 0 or
    // as an empty name.
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_xs,0)<>0 and coalesce(u_name,'')<>''"),
                        QString());
    // With no salesperson, and likewise with no warehouse below, the setup ends at the message and
    // the remaining steps are not carried out.
    if (comUser->count() == 0) {
        ShowInfo(QStringLiteral("请添加导购信息！"));
        return;
    }
    comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"));
    // An index of -1 selects nothing when there are no accounts.
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    // Among several warehouses marked with ck_pos the one with the lowest id is taken.
    const QString posWarehouse =
        QueryScalar(QStringLiteral("select ck_sn from kzm_ckxx where coalesce(ck_pos,0)<>0 order by id"));
    // The first warehouse steps in when none is marked or the marked one cannot be selected in the
    // list.
    if (posWarehouse.isEmpty() || !SelectComboCode(comCk, posWarehouse)) comCk->setCurrentIndex(0);
    tnote->clear();
    // The code goes with the bill when it is held or paid; the name beside it is for display.
    customerSn_ = DefaultCustomerCode();
    tkh->setText(DefaultCustomerName());
    loadKey();
    updateBottomHjje();
}

// Reads every line again, so the current row is not kept. Callers that need it, such as
// selectGoods() and confirmLine(), locate it by id afterwards.
void TF_Posxs::reopenLines()
{
    const SqlText s = PosBillLinesSql(billNo());
    lines_->setSql(s.sql, s.params);
    lines_->open();
    updateBottomHjje();
}

void TF_Posxs::setFontSize(int size)
{
    QFont f = cxGrid2->view()->font();
    f.setPointSize(size);
    cxGrid2->view()->setFont(f);
    // The row height follows the font with 10 pixels to spare: a font 20 pixels high gives rows of
    // 30. placePanel() uses this height too.
    cxGrid2->view()->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 10);
}

void TF_Posxs::chooseFont()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, cxGrid2->view()->font(), this, QStringLiteral("商品列表字体设置"));
    if (!ok) return;
    // Only the point size of the chosen font is stored and applied; its family and style are
    // ignored.
    SavePosFontSize(f.pointSize());
    setFontSize(f.pointSize());
}

void TF_Posxs::updateBottomHjje()
{
    const int n = lineCount();
    // An empty bill shows no total and lets the warehouse be chosen.
    if (n == 0) {
        hjje->clear();
        pos_Status->setText(QStringLiteral("待销售状态"));
        comCk->setEnabled(true);
        return;
    }
    hjje->setText(FormatAmount(PosBillTotal(billNo())));
    pos_Status->setText(QStringLiteral("销售状态"));
    // Once there are lines the warehouse is fixed, because adding goods, changing a line and
    // paying all use the one selected here for the whole bill.
    comCk->setEnabled(false);
}

void TF_Posxs::setFilterGoods(const QString& key)
{
    // The caller holds the key in a string of its own, so the entry can be emptied at once and is
    // ready for the next code.
    tbh->clear();
    if (comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    const SqlText s = PosGoodsSql(CxComboItemCode(comCk, comCk->currentIndex()), key);
    goods_->setSql(s.sql, s.params);
    goods_->open();
    if (goods_->isEmpty()) {
        RzPanel_Goods->hide();
        ShowInfo(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
        tbh->setFocus();
        return;
    }
    RzPanel_Goods->show();
    // Query and grid are both put on the first row, since selectGoods() reads the query's current
    // row.
    goods_->first();
    cxGrid1->setCurrentRow(0);
    // A single match, as from a complete barcode, is rung up without asking. Only several matches
    // leave the list open.
    if (goods_->recordCount() == 1) {
        selectGoods();
        return;
    }
    // With the focus in the list, Enter reaches the goods branch of enterKey() and rings up the
    // chosen row.
    cxGrid1->view()->setFocus();
}

void TF_Posxs::selectGoods()
{
    if (!HasRow(goods_)) return;
    // An empty, zero or negative quantity counts as one: 0 and -2 both become 1, while 2.5 stays.
    const Money qty = tsl->value() > Money() ? tsl->value() : Money(1);
    const Outcome<qint64> added = RingUpGoods(PostingContext::Current(), billNo(), CxComboItemCode(comCk, comCk->currentIndex()),
                                              goods_->str(QStringLiteral("g_sn")), qty);
    // On a refusal the goods list and the typed quantity stay, so the cashier can choose again.
    if (!added) {
        ShowInfo(added.refusal());
        return;
    }
    // The first goods of the next bill removes the change or refund still on display.
    showChange(std::nullopt);
    reopenLines();
    // The engine returns the id of the line it rang up, and the cursor goes to that line so that a
    // change or deletion applies to it.
    lines_->locate(QStringLiteral("id"), *added);
    RzPanel_Goods->hide();
    // A typed quantity holds for one item only; the next one starts from 1 again.
    tsl->setValue(Money(1));
    tbh->setFocus();
}

void TF_Posxs::delCurrRec()
{
    if (!HasRow(lines_)) return;
    // Removes the current line without a question, unlike delAllRec(), which asks first.
    DeletePosLine(billNo(), lines_->integer(QStringLiteral("id")));
    reopenLines();
}

void TF_Posxs::delAllRec()
{
    if (lineCount() == 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除所有信息吗？"))) return;
    // Removes the lines but keeps the number, so the next goods go on the same bill.
    ClearPosBill(billNo());
    reopenLines();
}

void TF_Posxs::posGD()
{
    if (lineCount() == 0) return;
    if (!AskYesNo(QStringLiteral("您确定挂单吗？"))) return;
    PosHold h;
    h.docNo = billNo();
    h.customerCode = customerSn_;
    h.handlerCode = CxComboItemCode(comUser, comUser->currentIndex());
    h.warehouseCode = CxComboItemCode(comCk, comCk->currentIndex());
    // The screen shows the card number, but the held bill carries the member's hy_sn, by which
    // posJG() finds the member again. Without a member it stays empty.
    h.memberCode = hy_bh->text().isEmpty()
                       ? QString()
                       : QueryScalar(QStringLiteral("select hy_sn from kzm_hyxx where hy_bh=? order by id"), {hy_bh->text()});
    // On a refusal the function returns before the reset below, and the bill stays on the screen
    // unheld.
    const Outcome<int> held = HoldBill(PostingContext::Current(), h);
    if (!held) {
        ShowInfo(held.refusal());
        return;
    }
    reopenLines();
    ShowInfo(QStringLiteral("挂单成功！"));
    setInitValue();
}

void TF_Posxs::posJG()
{
    // Recalling replaces the number on the screen, so the current bill must be paid, held or
    // cleared first.
    if (lineCount() > 0) {
        ShowInfo(QStringLiteral("系统处于销售状态，不能解挂！"));
        return;
    }
    const std::optional<RecalledBill> bill = ShowHeldBills(this);
    if (!bill) return;
    showChange(std::nullopt);
    // Comes before the held values are applied, as it resets customer, handler, warehouse and
    // member. An empty code in the held bill therefore keeps the default.
    setInitValue(bill->docNo);
    if (!bill->customerCode.isEmpty()) {
        customerSn_ = bill->customerCode;
        tkh->setText(QueryScalar(QStringLiteral("select kh_name from kzm_khxx where kh_sn=? order by id"), {customerSn_}));
    }
    if (!bill->handlerCode.isEmpty()) SelectComboCode(comUser, bill->handlerCode);
    // Reading the recalled lines has locked the warehouse list. It is opened to set the held
    // warehouse, and updateBottomHjje() at the end locks it again if there are lines.
    comCk->setEnabled(true);
    if (!bill->warehouseCode.isEmpty()) SelectComboCode(comCk, bill->warehouseCode);
    // The member the bill was held with comes back with it.
    if (const std::optional<PosMember> m = FindMemberByCode(bill->memberCode)) takeMember(m);
    updateBottomHjje();
}

// True only when the bill was paid; an empty bill or a payment not completed gives false.
// FormCloseQuery() relies on this to decide whether the screen may close.
bool TF_Posxs::posFk()
{
    if (lineCount() == 0) return false;
    hidePanels();
    PosPaymentRequest r;
    r.sale.docNo = billNo();
    r.sale.customerCode = customerSn_;
    r.sale.warehouseCode = CxComboItemCode(comCk, comCk->currentIndex());
    r.sale.handlerCode = CxComboItemCode(comUser, comUser->currentIndex());
    r.sale.accountCode = CxComboItemCode(comYhzh, comYhzh->currentIndex());
    r.sale.note = tnote->text();
    r.sale.paymentDecimals = PaymentDecimals(PosPaymentDecimals);
    // The total is asked for by bill number at this moment instead of being read back from the
    // label.
    r.total = PosBillTotal(billNo());
    const std::optional<PosSaleResult> paid = Kept(F_Posxs_Fk)->run(r);
    if (!paid) {
        // The bill stays open under its number, and its lines are read again in case they differ
        // from what the screen shows.
        reopenLines();
        tbh->setFocus();
        return false;
    }
    setInitValue();
    showChange(paid->change);
    return true;
}

// No value hides the line altogether, while a change of zero is still shown as an amount. The
// caption is written each time because showRefund() replaces it.
void TF_Posxs::showChange(const std::optional<Money>& change)
{
    zljeCaption->setText(QStringLiteral("找零金额："));
    zlje->setText(change ? FormatAmount(*change) : QString());
    zljeCaption->setVisible(change.has_value());
    zlje->setVisible(change.has_value());
}

void TF_Posxs::showRefund(Money refund)
{
    showChange(refund);
    // Must follow showChange(), which would put the caption for change back.
    zljeCaption->setText(QStringLiteral("退款金额："));
}

void TF_Posxs::openDrawer()
{
    const Outcome<bool> opened = OpenCashDrawer();
    if (!opened) ShowInfo(opened.refusal());
}

void TF_Posxs::placePanel(QFrame* panel, QWidget* anchor)
{
    // The panel needs its final size before the limits below are worked out from its width and
    // height.
    panel->adjustSize();
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    const int rowHeight = cxGrid2->view()->verticalHeader()->defaultSectionSize();
    // Keeps the panel inside the form: at a width of 1280 a panel of 400 wanted at x 1000 is moved
    // to 880.
    int x = qMax(0, qMin(at.x(), width() - panel->width()));
    // Starts below the anchor, at most at 600: an anchor at y 70 with rows of 30 gives 160. The
    // next line lifts a panel that would pass the lower edge, so in a form 720 high one of 200
    // starts at 520 at the latest.
    int y = qMin(at.y() + rowHeight + 60, 600);
    y = qMax(0, qMin(y, height() - panel->height()));
    panel->move(x, y);
    panel->raise();
    panel->show();
}

void TF_Posxs::posYxsp()
{
    // Only one line editor is open at a time, since linePanelKey() serves a single panel.
    if (!HasRow(lines_) || RzPanel_Xgdj->isVisible()) return;
    RzPanel_Spsl->fill(lines_);
    const bool editPrice = FlagOn(PosAllowEditPrice);
    // Without permission to edit prices the panel still opens, but price and discount are locked
    // and only the quantity can be changed.
    spyj->setEnabled(editPrice);
    dzl->setEnabled(editPrice);
    placePanel(RzPanel_Spsl, comCk);
    xsl->setFocus();
    xsl->selectAll();
}

void TF_Posxs::posXgdj()
{
    // Changing the discount is this panel's purpose, so without the permission it does not open
    // and the message says where to grant it.
    if (!FlagOn(PosAllowEditPrice)) {
        ShowInfo(QStringLiteral("您不能修改商品单价！\n如需修改，请在主窗口的“系统设置 → 系统设置 → 系统参数”中"
                                "勾选“POS前端允许修改单价和折扣”。"));
        return;
    }
    if (!HasRow(lines_) || RzPanel_Spsl->isVisible()) return;
    RzPanel_Xgdj->fill(lines_);
    placePanel(RzPanel_Xgdj, comUser);
    dzl2->setFocus();
    // The old value is selected, so the first digit typed replaces it.
    dzl2->selectAll();
}

bool TF_Posxs::confirmLine(CurrencyEdit* price, CurrencyEdit* rate, CurrencyEdit* qty, QFrame* panel)
{
    if (!HasRow(lines_)) return false;
    // Price, discount and quantity are sent together, whichever of them was edited. A refusal
    // leaves the panel open with the values as typed.
    const Outcome<> ok = ChangePosLine(billNo(), CxComboItemCode(comCk, comCk->currentIndex()),
                                       lines_->integer(QStringLiteral("id")), {price->value(), rate->value(), qty->value()});
    if (!ok) {
        ShowInfo(ok.refusal());
        return false;
    }
    // Taken before the lines are read again, because the current row is lost by that.
    const qint64 id = lines_->integer(QStringLiteral("id"));
    reopenLines();
    lines_->locate(QStringLiteral("id"), id);
    panel->hide();
    tbh->setFocus();
    return true;
}

void TF_Posxs::confirmQuantityPanel()
{
    confirmLine(spyj, dzl, xsl, RzPanel_Spsl);
}

void TF_Posxs::confirmPricePanel()
{
    confirmLine(spyj2, dzl2, xsl2, RzPanel_Xgdj);
}

// Closes the two line editors only; the goods list and the customer panel are closed by their own
// code.
void TF_Posxs::hidePanels()
{
    RzPanel_Spsl->hide();
    RzPanel_Xgdj->hide();
}

void TF_Posxs::showCustomerPanel()
{
    reloadCustomers();
    RzPanelKh->adjustSize();
    // At least 760 by 380, even when the contents ask for less.
    RzPanelKh->resize(qMax(RzPanelKh->width(), 760), qMax(RzPanelKh->height(), 380));
    const QPoint at = tkh->mapTo(this, QPoint(0, tkh->height() + 4));
    // Sits 4 pixels under the customer field and moves left when it would pass the right edge: in
    // a form 1280 wide a panel of 760 starts at 520 at most.
    RzPanelKh->move(qMax(0, qMin(at.x(), width() - RzPanelKh->width())), at.y());
    RzPanelKh->raise();
    RzPanelKh->show();
    tkey->setFocus();
}

void TF_Posxs::takeCustomer()
{
    // Takes the row from whichever list the panel is showing. Without a row the panel stays open
    // and the customer is unchanged.
    Query* q = RzPanelKh->shownList();
    if (!HasRow(q)) return;
    customerSn_ = q->str(QStringLiteral("kh_sn"));
    tkh->setText(q->str(QStringLiteral("kh_name")));
    RzPanelKh->hide();
    tbh->setFocus();
}

void TF_Posxs::leaveCustomerPanel()
{
    RzPanelKh->hide();
    tbh->setFocus();
}

void TF_Posxs::toggleHelp()
{
    // The member panel occupies the place of the help, so F1 has no effect while a member is
    // shown.
    if (RzPanel_Bottom1->isVisible()) return;
    helpShown_ = !helpShown_;
    RzPanel_Bottom2->setVisible(helpShown_);
}

// True means the key is used up. While a panel is open its handler has the last word: a key it
// declines is returned as unhandled and never reaches the function keys.
bool TF_Posxs::FormKeyDown(QKeyEvent* e)
{
    // The customer panel takes its keys; typing goes to its search.
    if (RzPanelKh->isVisible()) return customerPanelKey(e);
    // An edit panel takes Esc, F5 and Enter; while it is open the function
    // keys rest, so that Delete and the digits edit its values.
    for (PosLineEditor* panel : {RzPanel_Spsl, RzPanel_Xgdj})
        if (panel->isVisible()) return linePanelKey(e, panel);
    const int key = e->key();
    if (key == Qt::Key_F1) {
        toggleHelp();
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter is decided by where the focus is and does not go through the key table.
    if (IsScreenEnter(e)) return enterKey();
    // Combinations with Ctrl or Alt are passed on, so that Alt+X and Alt+Y can still open the two
    // menus.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return functionKey(e);
}

// Enter in the search field is declined here and left to that field; elsewhere in the panel it
// takes the customer. F5 takes the customer from either place.
bool TF_Posxs::customerPanelKey(const QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F9) Guarded([this] { RzPanelKh->modifyCustomer(); });
    else if (key == Qt::Key_F8) Guarded([this] { RzPanelKh->addCustomer(); });
    else if (key == Qt::Key_F5 || (IsScreenEnter(e) && !tkey->hasFocus())) takeCustomer();
    else if (key == Qt::Key_Escape) leaveCustomerPanel();
    else if (key == Qt::Key_F2) tkey->setFocus();
    else return false;
    return true;
}

bool TF_Posxs::linePanelKey(const QKeyEvent* e, PosLineEditor* panel)
{
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        hidePanels();
        tbh->setFocus();
    } else if (key == Qt::Key_F5 || IsScreenEnter(e)) {
        Guarded([&] { panel == RzPanel_Spsl ? confirmQuantityPanel() : confirmPricePanel(); });
    } else if (key == Qt::Key_F1) {
        toggleHelp();
    } else {
        return false;
    }
    return true;
}

// Moves the cashier along by focus: from the quantity to the goods entry, from there to a search,
// and from the goods list to a new line.
bool TF_Posxs::enterKey()
{
    if (btnSeleGhs->hasFocus()) {
        btnSeleGhs->click();
        return true;
    }
    if (tsl->hasFocus()) {
        tbh->setFocus();
        return true;
    }
    if (tbh->hasFocus()) {
        const QString k = tbh->text().trimmed();
        // Enter in an empty entry does nothing but still counts as handled, so it triggers nothing
        // else.
        if (!k.isEmpty()) Guarded([&] { setFilterGoods(k); });
        return true;
    }
    // The focus lies in a widget inside the grid, hence the test for an ancestor and not for the
    // grid itself.
    if (RzPanel_Goods->isVisible() && cxGrid1->isAncestorOf(focusWidget())) {
        Guarded([&] { selectGoods(); });
        return true;
    }
    return false;
}

bool TF_Posxs::functionKey(const QKeyEvent* e)
{
    const int key = e->key();
    // Compares the pressed key with the one configured for the function. The tests run from top to
    // bottom, so when two functions share a key the upper one is carried out.
    auto is = [&](const char* function) { return KeyMatches(*e, getKeyValue(QString::fromUtf8(function))); };
    // Only the last branch, where nothing matched, clears this. An action that breaks off early
    // still counts as handled.
    bool handled = true;
    Guarded([&] {
        if (key == Qt::Key_F5 || is("付款")) posFk();
        else if (is("数量")) {
            tsl->setFocus();
            tsl->selectAll();
        } else if (is("删除")) delCurrRec();
        else if (is("全清")) delAllRec();
        else if (is("挂单")) posGD();
        else if (is("解挂")) posJG();
        else if (is("修改数量")) posYxsp();
        else if (is("修改折扣")) posXgdj();
        else if (is("钱箱")) openDrawer();
        else if (is("锁机")) lockTill();
        else if (is("会员")) posHy();
        else if (is("换班")) huanBan();
        else handled = false;
    });
    return handled;
}

bool TF_Posxs::eventFilter(QObject* watched, QEvent* e)
{
    // Back in the entry fields, or a click on the bill: the overlays go.
    const bool entry = (watched == tbh || watched == tsl) && e->type() == QEvent::FocusIn;
    // Every setFocus() that brings the focus into tbh or tsl passes here too, so returning to the
    // entry also closes the goods list.
    if (entry || (watched == cxGrid2->view()->viewport() && e->type() == QEvent::MouseButtonPress)) {
        hidePanels();
        RzPanel_Goods->hide();
    }
    // The event is only observed: it goes on to the base class, and the click or focus change
    // still takes effect.
    return TForm::eventFilter(watched, e);
}

bool TF_Posxs::FormCloseQuery()
{
    // A bill without lines closes without a question; FormClose() then gives up its number.
    if (lineCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
    case MsgAnswer::Yes: {
        // A payment cancelled or refused keeps the bill, and the screen, open.
        bool paid = false;
        Guarded([&] { paid = posFk(); });
        return paid;
    }
    case MsgAnswer::No: {
        // Becomes true only after the lines have been cleared, so a clearing that breaks off keeps
        // the screen and the bill open.
        bool cleared = false;
        Guarded([&] {
            ClearPosBill(billNo());
            cleared = true;
        });
        return cleared;
    }
    // Cancelling the question keeps the screen open with the bill untouched.
    default: return false;
    }
}

void TF_Posxs::FormClose()
{
    Guarded([this] {
        // Needs the number still in the label, so it comes before the label is cleared. The empty
        // label then makes the next activation reserve a new number.
        leaveBill();
        gldjh->clear();
        lines_->close();
        goods_->close();
        RzPanel_Goods->hide();
    });
}

} // namespace pos
