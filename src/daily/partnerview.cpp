/*
 * Runs the window that shows one partner, customer or supplier, with documents, note, contact log
 * and contracts, and the dialog that records a contact. The search text filters a pick panel that
 * takes the place of the tabs; picking a row stores the partner's code and name, and the tabs work
 * from these. Documents load with the pick and feed the line grid and the balance labels, while
 * notes and contracts load when their tab is entered. The two sides differ through side(), the
 * names passed in and the virtual functions a subclass supplies.
 */
#include "daily/partnerview.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "daily/htgl_add.h"
#include "inventory/documentpreview.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// The values are tab indexes, so they must keep the order in which the constructor adds the tabs.
enum ViewTab { DocumentsTab, NotesTab, ContractsTab };
// The values double as positions in the style menu, whose captions in buildContractsTab must keep
// this order.
enum ListStyle { LargeIcons, SmallIcons, PlainList, Details };

// "#.##": the sum rounded to cents, no trailing zeros, nothing before the
// point below one; empty when it rounds to zero.
QString Hashes(Money sum)
{
    // 12.50 becomes "12.5" and 0.50 becomes ".5", while 0.004 leaves an empty text that the
    // callers replace by a zero text.
    return FormatFloat(QStringLiteral("#.##"), sum);
}

// The number a label shows back: the sum as rounded for "#.##", 0 when the
// label fell back to a zero text.
Money Shown(const QString& text, Money sum)
{
    // A leading 0 can only come from the fallback texts "0" and "0.00", because a real sum below
    // one starts with the point: 0.5 is shown as ".5" and is still counted.
    return text.startsWith(QLatin1Char('0')) ? Money() : sum.roundedHalfUp(2);
}

} // namespace

// Turns the summed documents into the label texts. Without rows it returns zeros and an empty
// caption, which tells searchDocuments to leave the caption as it is.
BalanceTexts ViewBalanceTexts(PartnerSide side, const ViewTotals& t)
{
    const QString zero = QStringLiteral("0");
    BalanceTexts b{zero, zero, zero, QString()};
    if (t.rows == 0) return b;
    if (IsCustomer(side)) {
        // A sum of exactly 0, or one that rounds to 0, keeps "0".
        const auto text = [&](Money sum) {
            const QString s = sum.isZero() ? QString() : Hashes(sum);
            return s.isEmpty() ? zero : s;
        };
        b.payable = text(t.payable);
        b.paid = text(t.paid);
    } else {
        // The supplier side falls back to "0.00" where the customer side uses "0"; Shown
        // recognizes both by their first character.
        const auto text = [](Money sum) {
            const QString s = Hashes(sum);
            return s.isEmpty() ? QStringLiteral("0.00") : s;
        };
        b.payable = text(t.payable);
        b.paid = text(t.paid);
    }
    // The rest is taken from the rounded figures so that it agrees with the two labels beside it.
    // A payable of 10.005 and a paid sum of 5.004 show as 10.01 and 5, giving 5.01, where the raw
    // sums would give 5.001.
    const Money d = Shown(b.payable, t.payable) - Shown(b.paid, t.paid);
    const bool owed = d >= Money();
    // The rest is shown without a sign and the caption carries the direction: 100 payable and 130
    // paid give 30 under the prepaid caption. A difference of exactly 0 counts as owed.
    b.rest = (owed ? d : -d).toString();
    if (IsCustomer(side)) b.caption = owed ? QStringLiteral("未付金额：") : QStringLiteral("客户预存：");
    else b.caption = owed ? QStringLiteral("未付金额") : QStringLiteral("我方预支");
    return b;
}

// ---- ContactDialog -------------------------------------------------------------------

ContactDialog::ContactDialog(PartnerSide side, bool modify, const QString& instanceName, QWidget* parent)
    : TForm(instanceName, IsCustomer(side) ? QStringLiteral("客户联系记录") : QStringLiteral("供货商联系记录"), parent),
      side_(side), modify_(modify)
{
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tdate = MakeDateEdit(this, QStringLiteral("tdate"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("联系人："), comUser);
    AddField(grid, 0, 1, QStringLiteral("联系时间："), tdate);
    auto* box = new QGroupBox(QStringLiteral("联系内容"), this);
    auto* bl = new QVBoxLayout(box);
    bl->addWidget(tnote);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(box, 1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 300);
}

// Runs the dialog for a new contact and tells whether it was saved. saved_ is reset first because
// the dialog is reused, and leaving it would otherwise report the success of an earlier run.
bool ContactDialog::addFor(const QString& partnerCode)
{
    partnerCode_ = partnerCode;
    id_ = 0;
    saved_ = false;
    exec();
    return saved_;
}

// Keeps the old values in members instead of filling the controls here, because FormActivate
// rebuilds the staff list and fills the controls from them when the window opens.
bool ContactDialog::modify(const QString& partnerCode, qint64 id, const QString& date, const QString& note,
                           const QString& handlerName)
{
    partnerCode_ = partnerCode;
    id_ = id;
    date_ = date;
    note_ = note;
    handlerName_ = handlerName;
    saved_ = false;
    exec();
    return saved_;
}

void ContactDialog::FormActivate()
{
    // Named staff only, each carrying its code; no extra item.
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name,'')<>''"), QString());
    if (modify_) {
        // A stored date that does not parse as year-month-day is replaced by today, and today is
        // then what a save writes.
        const QDate d = QDate::fromString(date_, QStringLiteral("yyyy-MM-dd"));
        tdate->setDate(d.isValid() ? d : QDate::currentDate());
        tnote->setPlainText(note_);
        // findText returns -1 for a handler who is not in the list. The box then has no selection,
        // so no other person is silently put in that place.
        comUser->setCurrentIndex(comUser->findText(handlerName_));
    } else {
        tdate->setDate(QDate::currentDate());
        tnote->clear();
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    }
    tnote->setFocus();
}

void ContactDialog::btnOkClick()
{
    // The date is written in the same form that FormActivate parses when the contact is opened
    // again.
    const ContactInput in{tdate->date().toString(QStringLiteral("yyyy-MM-dd")), tnote->toPlainText(),
                          CurrentComboCode(comUser)};
    const PostingContext ctx = PostingContext::Current();
    QString refusal;
    if (modify_) {
        const Outcome<> done = ModifyContact(ctx, side_, partnerCode_, id_, in);
        if (!done) refusal = done.refusal();
    } else {
        const Outcome<qint64> done = AddContact(ctx, side_, partnerCode_, in);
        if (!done) refusal = done.refusal();
    }
    if (!refusal.isEmpty()) {
        // After a refusal the dialog stays open with the text entered, and saved_ stays false.
        ShowInfo(refusal);
        return;
    }
    saved_ = true;
    closeWithoutAsking();
}

// ---- PartnerView ---------------------------------------------------------------------

PartnerView::PartnerView(const PartnerViewNames& names, QWidget* parent)
    : TForm(names.instance, names.caption, parent), names_(names)
{
    const PartnerTexts& p = PartnerOf(names.side);
    // The query names depend on the side, so the customer and the supplier view do not ask for the
    // same query.
    partners_ = F_DataModule->ownQuery(this, IsCustomer(names.side) ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx"));
    const QString zh = IsCustomer(names.side) ? QStringLiteral("Q_Khzh") : QStringLiteral("Q_Ghszh");
    documents_ = F_DataModule->ownQuery(this, zh + QStringLiteral("1"));
    lines_ = F_DataModule->ownQuery(this, zh + QStringLiteral("2"));
    contacts_ = F_DataModule->ownQuery(this, IsCustomer(names.side) ? QStringLiteral("Q_Khlx") : QStringLiteral("Q_Ghslx"));

    // The top bar.
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    // textEdited reacts to typing alone, so clearing the box in FormActivate does not bring up the
    // pick panel.
    connect(tkey, &QLineEdit::textEdited, this, [this] { Guarded([this] { showPickPanel(); }); });
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), [this] { showPickPanel(); });
    btnRegister = MakeButton(this, names.registerButton, names.registerCaption, [this] { openRegister(); });
    btnAccounts = MakeButton(this, names.accountsButton, names.accountsCaption, [this] { openAccounts(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(names.searchCaption, this));
    top->addWidget(tkey, 1);
    top->addWidget(btnSearch);
    top->addWidget(btnRegister);
    top->addWidget(btnAccounts);
    top->addWidget(btnExit);
    auto* topPanel = new QWidget(this);
    topPanel->setObjectName(QStringLiteral("RzPanel_Btns"));
    topPanel->setLayout(top);

    // The partner's contact data and balance.
    RzGroupBox_Info = new QGroupBox(names.infoTitle, this);
    RzGroupBox_Info->setObjectName(QStringLiteral("RzGroupBox_Info"));
    auto* info = new QGridLayout(RzGroupBox_Info);
    lName = AddInfo(info, 0, 0, names.nameCaption, p.name);
    lContact = AddInfo(info, 0, 1, QStringLiteral("联系人："), p.lxr);
    lPhone = AddInfo(info, 0, 2, QStringLiteral("联系电话："), p.tele);
    lAddress = AddInfo(info, 1, 0, names.addressCaption, p.address, 5);
    lPayable = AddInfo(info, 2, 0, names.payableCaption, names.payableName);
    lPaid = AddInfo(info, 2, 1, names.paidCaption, names.paidName);
    // This caption is a member because its wording follows the balance: searchDocuments changes it
    // between owed and prepaid, and FormActivate puts the neutral text back.
    chae = new QLabel(names.restCaption, RzGroupBox_Info);
    chae->setObjectName(QStringLiteral("chae"));
    lRest = new QLabel(RzGroupBox_Info);
    lRest->setObjectName(names.restName);
    info->addWidget(chae, 2, 4);
    info->addWidget(lRest, 2, 5);
    for (QLabel* l : {lPayable, lPaid, chae, lRest}) SetRole(l, QStringLiteral("alert"));
    btnAccounts2 = MakeButton(RzGroupBox_Info, names.accounts2Button, QStringLiteral("查看账务情况"), [this] { openAccounts(); });
    btnAccounts2->setFlat(true);
    QFont bold = btnAccounts2->font();
    bold.setBold(true);
    btnAccounts2->setFont(bold);
    info->addWidget(btnAccounts2, 2, 6);
    info->setColumnStretch(7, 1);

    // The pick panel: the partners not forbidden, filtered by the search text.
    pickPanel = new QFrame(this);
    pickPanel->setObjectName(names.panelName);
    pickPanel->setFrameShape(QFrame::StyledPanel);
    pickGrid = new DataGrid(pickPanel, names.panelGrid);
    pickGrid->addColumn(p.sn, QStringLiteral("编号"), 70);
    pickGrid->addColumn(p.name, names.gridNameCaption, 180);
    pickGrid->addColumn(p.lxr, QStringLiteral("联系人"), 80);
    pickGrid->addColumn(p.tele, QStringLiteral("联系电话"), 110);
    pickGrid->addColumn(p.address, QStringLiteral("联系地址"), 200);
    pickGrid->setKeywordFields({p.name, p.jm, p.sn});
    pickGrid->setQuery(partners_);
    connect(pickGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { pickPartner(); }); });
    // Ties F5 and Escape to the panel being visible, so that these keys do not pick a partner or
    // hide the panel while the tabs are shown.
    const auto panelShown = [this] { return pickPanel->isVisible(); };
    btnPickOk = KeyButton(this, names.panelOk, QStringLiteral("确定"), Qt::Key_F5, panelShown, [this] { pickPartner(); });
    btnPickExit = KeyButton(this, names.panelExit, QStringLiteral("退出"), Qt::Key_Escape, panelShown,
                            [this] { hidePickPanel(); });
    // The buttons are created on the window and then moved into the panel, so that they show and
    // hide together with it.
    btnPickOk->setParent(pickPanel);
    btnPickExit->setParent(pickPanel);
    auto* pl = new QVBoxLayout(pickPanel);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(pickGrid, 1);
    pl->addLayout(ButtonBar({btnPickOk, btnPickExit}));
    // The panel and the tabs share the space below the contact data. showPickPanel and
    // hidePickPanel swap them, so one of the two is visible at a time.
    pickPanel->hide();

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildDocumentsTab(), names.tab1Caption);
    cxPage->addTab(buildNotesTab(), QStringLiteral("备注联系记录"));
    cxPage->addTab(buildContractsTab(), QStringLiteral("合同管理"));
    cxPage->widget(0)->setObjectName(QStringLiteral("cxTab1"));
    cxPage->widget(1)->setObjectName(QStringLiteral("cxTab2"));
    cxPage->widget(2)->setObjectName(QStringLiteral("cxTab3"));
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already changes the current index and would call enterTab during construction.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int tab) { Guarded([this, tab] { enterTab(tab); }); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(topPanel);
    l->addWidget(RzGroupBox_Info);
    l->addWidget(pickPanel, 1);
    l->addWidget(cxPage, 1);
    resize(1100, 680);
}

QWidget* PartnerView::buildDocumentsTab()
{
    auto* tab = new QWidget(this);
    cxGrid11View = new DataGrid(tab, QStringLiteral("cxGrid11View"));
    cxGrid11View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    cxGrid11View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    cxGrid11View->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 100).yuan().sum().redFooter();
    cxGrid11View->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 100).yuan().sum().redFooter();
    cxGrid11View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    const QString kind = ViewSideOf(side()).kindColumn;
    const QString code = PartnerOf(side()).sn;
    // Both sides hold the same three fields and differ in column order. The code and dsort are
    // hidden but remain part of the grid.
    if (IsCustomer(side())) {
        cxGrid11View->addColumn(QStringLiteral("dsort"), QStringLiteral("dsort")).hidden();
        cxGrid11View->addColumn(code, code).hidden();
        cxGrid11View->addColumn(kind, QStringLiteral("单据类型"), 80);
    } else {
        cxGrid11View->addColumn(kind, QStringLiteral("单据类型"), 80);
        cxGrid11View->addColumn(code, code).hidden();
        cxGrid11View->addColumn(QStringLiteral("dsort"), QStringLiteral("dsort")).hidden();
    }
    cxGrid11View->setQuery(documents_);
    // One click loads the lines of the document into the right grid, while a double click or the
    // menu opens the preview.
    connect(cxGrid11View->view(), &QAbstractItemView::clicked, this,
            [this] { Guarded([this] { showDocumentLines(); }); });
    connect(cxGrid11View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { previewDocument(); }); });
    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    barPopupMenu->addAction(QStringLiteral("查看单据(&Z)"), this, [this] { Guarded([this] { previewDocument(); }); })
        ->setObjectName(QStringLiteral("btnChaKan"));
    cxGrid11View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid11View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pt) { barPopupMenu->popup(cxGrid11View->mapToGlobal(pt)); });

    cxGrid12View = new DataGrid(tab, QStringLiteral("cxGrid12View"));
    cxGrid12View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid12View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid12View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid12View->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).yuan();
    cxGrid12View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum().redFooter();
    cxGrid12View->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).yuan().sum().redFooter();
    cxGrid12View->setQuery(lines_);

    auto* left = new QGroupBox(names_.documentsGroup, tab);
    (new QVBoxLayout(left))->addWidget(cxGrid11View);
    auto* right = new QGroupBox(QStringLiteral("详细内容"), tab);
    (new QVBoxLayout(right))->addWidget(cxGrid12View);
    auto* split = new QSplitter(Qt::Horizontal, tab);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(split);
    return tab;
}

QWidget* PartnerView::buildNotesTab()
{
    auto* tab = new QWidget(this);
    tnote = new QPlainTextEdit(tab);
    tnote->setObjectName(QStringLiteral("tnote"));
    // Saves the note alone; contacts are written by their own dialogs, so leaving this button
    // unpressed does not affect them.
    btnSave = MakeButton(tab, QStringLiteral("btnSave"), QStringLiteral("保存"), [this] { saveNote(); });
    auto* noteBox = new QGroupBox(QStringLiteral("备注"), tab);
    auto* nl = new QVBoxLayout(noteBox);
    nl->addWidget(tnote, 1);
    nl->addLayout(ButtonBar({btnSave}));

    cxGrid21View = new DataGrid(tab, QStringLiteral("cxGrid21View"));
    cxGrid21View->addColumn(QStringLiteral("lx_rq"), QStringLiteral("联系日期"), 90).count(QStringLiteral("记录数："));
    cxGrid21View->addColumn(QStringLiteral("lx_note"), QStringLiteral("联系内容"), 360);
    cxGrid21View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80);
    cxGrid21View->addColumn(QStringLiteral("id"), QStringLiteral("id")).hidden();
    cxGrid21View->addColumn(QStringLiteral("u_sn"), QStringLiteral("u_sn")).hidden();
    cxGrid21View->addColumn(PartnerOf(side()).sn, PartnerOf(side()).sn).hidden();
    cxGrid21View->setQuery(contacts_);
    btnAdd = MakeButton(tab, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { addContact(); });
    btnModi = MakeButton(tab, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { modifyContact(); });
    btnDele = MakeButton(tab, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { deleteContact(); });
    auto* logBox = new QGroupBox(QStringLiteral("联系记录"), tab);
    auto* ll = new QVBoxLayout(logBox);
    ll->addWidget(cxGrid21View, 1);
    ll->addLayout(ButtonBar({btnAdd, btnModi, btnDele}));

    auto* l = new QHBoxLayout(tab);
    l->addWidget(noteBox, 2);
    l->addWidget(logBox, 3);
    return tab;
}

QWidget* PartnerView::buildContractsTab()
{
    auto* tab = new QWidget(this);
    auto* mid = new QFrame(tab);
    mid->setObjectName(QStringLiteral("RzPanel_Mid"));
    mid->setFrameShape(QFrame::StyledPanel);
    title = MakeLabel(mid, QStringLiteral("合同管理目录"), QStringLiteral("title"));
    SetRole(title, QStringLiteral("strong"));
    title2 = MakeLabel(mid, QString(), QStringLiteral("title2"));
    htsm = MakeLabel(mid, QString(), QStringLiteral("htsm"));
    jbr = MakeLabel(mid, QString(), QStringLiteral("jbr"));
    btnLink = MakeButton(mid, QStringLiteral("btnLink"), QStringLiteral("点击开始"));
    btnLink->setFlat(true);
    btnLink->setStyleSheet(QStringLiteral("QPushButton { color: #1f4e9c; text-decoration: underline; border: none; }"
                                          "QPushButton:hover { color: red; }"));
    auto* ml = new QVBoxLayout(mid);
    ml->addWidget(title);
    ml->addWidget(title2);
    ml->addWidget(htsm);
    ml->addWidget(jbr);
    ml->addStretch(1);
    ml->addWidget(btnLink);

    listView_Ht = new QListWidget(tab);
    listView_Ht->setObjectName(QStringLiteral("listView_Ht"));
    listView_Ht->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listView_Ht, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { Guarded([this, i] { contractClicked(i); }); });
    connect(listView_Ht, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { Guarded([this, i] { openContract(i); }); });

    // The two contract menus: the list's and the link's, item for item alike.
    const auto fill = [this](QMenu* m, const QString& sub, const QStringList& styleNames, const QStringList& names) {
        QMenu* s = m->addMenu(sub);
        const QStringList captions{QStringLiteral("大图标(&W)"), QStringLiteral("小图标(&X)"), QStringLiteral("列表(&Y)"),
                                   QStringLiteral("详细资料(&Z)")};
        // The loop index is passed on as the ListStyle value, so the captions and the object names
        // must both stand in enum order.
        for (int i = 0; i < 4; ++i)
            s->addAction(captions[i], this, [this, i] { setListStyle(i); })->setObjectName(styleNames[i]);
        m->addAction(QStringLiteral("增加合同(&X)"), this, [this] { Guarded([this] { addContract(); }); })
            ->setObjectName(names[0]);
        m->addAction(QStringLiteral("修改合同(&Y)"), this, [this] { Guarded([this] { modifyContract(); }); })
            ->setObjectName(names[1]);
        m->addAction(QStringLiteral("删除合同(&Z)"), this, [this] { Guarded([this] { deleteContract(); }); })
            ->setObjectName(names[2]);
    };
    barPopupMenu1 = new QMenu(this);
    barPopupMenu1->setObjectName(QStringLiteral("barPopupMenu1"));
    // The last list names the add, modify and delete actions in that order, since fill takes them
    // by position.
    fill(barPopupMenu1, QStringLiteral("查看(W)"),
         {QStringLiteral("btnRDtb"), QStringLiteral("btnTxtb"), QStringLiteral("btnRLb"), QStringLiteral("btnRXxzl")},
         {QStringLiteral("btnRAdd"), QStringLiteral("btnRModi"), QStringLiteral("btnRDele")});
    PopupMenu_Tree = new QMenu(this);
    PopupMenu_Tree->setObjectName(QStringLiteral("PopupMenu_Tree"));
    fill(PopupMenu_Tree, QStringLiteral("查看(&W)"),
         {QStringLiteral("btnDtb"), QStringLiteral("btnXtb"), QStringLiteral("btnLb"), QStringLiteral("btnXXzl")},
         {QStringLiteral("btnAdd2"), QStringLiteral("btnModi2"), QStringLiteral("btnDele2")});
    // The item view reports this point relative to its viewport, so the viewport and not the list
    // widget has to translate it to the screen.
    connect(listView_Ht, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pt) { barPopupMenu1->popup(listView_Ht->viewport()->mapToGlobal(pt)); });
    connect(btnLink, &QPushButton::clicked, this,
            [this] { PopupMenu_Tree->popup(btnLink->mapToGlobal(QPoint(-8, 18))); });

    auto* l = new QHBoxLayout(tab);
    l->addWidget(mid, 1);
    l->addWidget(listView_Ht, 3);
    return tab;
}

// Resets the reused window and then shows a first partner. The old code and name are cleared
// before loading, so if there are no partners the view stays blank and the accounts button stays
// hidden.
void PartnerView::FormActivate()
{
    cxPage->setCurrentIndex(DocumentsTab);
    tkey->clear();
    for (QLabel* l : {lName, lContact, lPhone, lAddress, lPayable, lPaid, lRest}) l->clear();
    tnote->clear();
    // The last partner shown may have left the owed or prepaid wording here.
    chae->setText(names_.restCaption);
    btnAccounts2->hide();
    hidePickPanel();
    shownCode_.clear();
    shownName_.clear();
    documents_->close();
    lines_->close();
    loadPartners();
    // The first partner by id is shown.
    if (!partners_->isEmpty()) {
        pickGrid->filterKeyword(QString());
        pickGrid->setCurrentRow(0);
        pickPartner();
    }
}

void PartnerView::FormClose()
{
    partners_->close();
    contacts_->close();
    documents_->close();
    lines_->close();
}

void PartnerView::loadPartners()
{
    const SqlText s = ViewPartnersSql(side());
    partners_->setSql(s.sql, s.params);
    partners_->open();
    // The search text is applied again after loading, so a reload keeps the filter the operator
    // typed.
    pickGrid->filterKeyword(tkey->text().trimmed());
}

void PartnerView::showPickPanel()
{
    // This runs for every edit of the search text. The partners are read only if their query is
    // closed; otherwise the rows already loaded are just filtered.
    if (!partners_->active()) loadPartners();
    pickGrid->filterKeyword(tkey->text().trimmed());
    // Makes sure a row is current when anything matches, so that F5 can take the first match
    // without a click.
    if (pickGrid->currentRow() < 0 && pickGrid->rowCount() > 0) pickGrid->setCurrentRow(0);
    cxPage->hide();
    pickPanel->show();
}

void PartnerView::hidePickPanel()
{
    pickPanel->hide();
    cxPage->show();
}

void PartnerView::pickPartner()
{
    const int row = pickGrid->currentRow();
    if (row < 0) return;
    // A grid row is not a record number once the list is filtered: if the fifth partner is the
    // first match, row 0 has to lead to that fifth record. queryRow does this translation, and the
    // fields below are read from the record it selects.
    partners_->setRecNo(pickGrid->queryRow(row));
    const PartnerTexts& p = PartnerOf(side());
    // Going back to the documents tab also protects the other two tabs. They load on entry, so
    // staying on one of them would leave the previous partner's note or contracts on screen under
    // the new name.
    cxPage->setCurrentIndex(DocumentsTab);
    shownCode_ = partners_->str(p.sn);
    shownName_ = partners_->str(p.name);
    lName->setText(shownName_);
    lContact->setText(partners_->str(p.lxr));
    lPhone->setText(partners_->str(p.tele));
    lAddress->setText(partners_->str(p.address));
    // searchDocuments returns before it sets the balance when the partner has no documents, so the
    // zeros must already be there.
    for (QLabel* l : {lPayable, lPaid, lRest}) l->setText(QStringLiteral("0"));
    hidePickPanel();
    searchDocuments();
    btnAccounts2->show();
}

void PartnerView::searchDocuments()
{
    documents_->setSqlInTurn(ViewDocumentsSql(side(), shownCode_));
    documents_->open();
    // Closed before the empty check, so that a partner without documents does not keep the lines
    // of the one shown before.
    lines_->close();
    if (documents_->isEmpty()) return;
    cxGrid11View->setCurrentRow(0);
    showDocumentLines();
    // The balance is summed from the documents just listed, so the labels describe the same rows
    // the operator sees.
    const BalanceTexts b = ViewBalanceTexts(side(), SumListedRows(*documents_));
    lPayable->setText(b.payable);
    lPaid->setText(b.paid);
    lRest->setText(b.rest);
    if (!b.caption.isEmpty()) chae->setText(b.caption);
}

void PartnerView::showDocumentLines()
{
    const int row = cxGrid11View->currentRow();
    // Without a current row there is no document to read, so the line grid is emptied.
    if (row < 0) {
        lines_->close();
        return;
    }
    documents_->setRecNo(cxGrid11View->queryRow(row));
    const std::optional<SqlText> s = ViewDocumentLinesSql(side(), documents_->str(QStringLiteral("djh")));
    // No query comes back when this document number has no lines to list. The grid is emptied
    // rather than left on the lines of another document.
    if (!s) {
        lines_->close();
        return;
    }
    lines_->setSql(s->sql, s->params);
    lines_->open();
}

void PartnerView::previewDocument()
{
    // The contact and contract tabs have no document to preview, so a call made from there is
    // ignored.
    if (cxPage->currentIndex() != DocumentsTab) return;
    const int row = cxGrid11View->currentRow();
    if (row < 0) return;
    documents_->setRecNo(cxGrid11View->queryRow(row));
    const QString no = documents_->str(QStringLiteral("djh"));
    const PartnerViewSide& v = ViewSideOf(side());
    // The number's prefix decides whether a preview exists: document, return or money for this
    // side. A number with another prefix is passed over without a message.
    for (const QString& prefix : {v.docPrefix, v.returnPrefix, v.moneyPrefix})
        if (no.startsWith(prefix)) {
            PreviewDocument(no, this,
                            {documents_->str(QStringLiteral("ck_name")), QString(), documents_->str(QStringLiteral("u_name"))});
            return;
        }
}

// Loads a tab when it is entered, for the partner shown at that moment. The documents tab needs
// nothing here because pickPartner has already filled it.
void PartnerView::enterTab(int tab)
{
    if (tab == NotesTab) {
        // Without a partner the note is left empty and is not looked up.
        tnote->setPlainText(shownCode_.isEmpty() ? QString() : PartnerNote(side(), shownCode_));
        const SqlText s = ContactLogSql(side(), shownCode_);
        contacts_->setSql(s.sql, s.params);
        contacts_->open();
    } else if (tab == ContractsTab) {
        // The details of a contract clicked earlier are cleared, because the list is about to be
        // rebuilt and may belong to another partner.
        title2->clear();
        jbr->clear();
        htsm->clear();
        setListStyle(LargeIcons);
        setListView();
    }
}

void PartnerView::saveNote()
{
    const Outcome<> done = SavePartnerNote(PostingContext::Current(), side(), shownCode_, tnote->toPlainText());
    // Success is silent; a message appears only when the save is refused.
    if (!done) ShowInfo(done.refusal());
}

void PartnerView::addContact()
{
    if (shownCode_.isEmpty()) {
        ShowInfo(ViewSideOf(side()).noPartner);
        return;
    }
    addDialog()->addFor(shownCode_);
    // The log is read again whether or not the dialog saved, so its return value is not needed.
    contacts_->refresh();
}

void PartnerView::modifyContact()
{
    const int row = cxGrid21View->currentRow();
    if (contacts_->isEmpty() || row < 0) return;
    // The query is moved to the selected row first, since the id, date, text and handler handed to
    // the dialog are read from the query's current record.
    contacts_->setRecNo(cxGrid21View->queryRow(row));
    modifyDialog()->modify(shownCode_, contacts_->field(QStringLiteral("id")).asInt64(),
                           contacts_->str(QStringLiteral("lx_rq")), contacts_->str(QStringLiteral("lx_note")),
                           contacts_->str(QStringLiteral("u_name")));
    contacts_->refresh();
}

void PartnerView::deleteContact()
{
    const int row = cxGrid21View->currentRow();
    if (contacts_->isEmpty() || row < 0) return;
    contacts_->setRecNo(cxGrid21View->queryRow(row));
    // The id is taken before the question is asked, so the answer applies to the row that was
    // selected then.
    const qint64 id = contacts_->field(QStringLiteral("id")).asInt64();
    if (!AskYesNo(QStringLiteral("您确定要删除该联系信息吗？"))) return;
    DeleteContact(PostingContext::Current(), side(), shownCode_, id);
    contacts_->refresh();
}

ContractSide PartnerView::contractSide() const
{
    return IsCustomer(side()) ? ContractSide::Customer : ContractSide::Supplier;
}

// Rebuilds the contract list. An item carries its code under UserRole, its date under the next
// role and the handler under the one after; currentContract, openContract and contractClicked rely
// on these places.
void PartnerView::setListView()
{
    listView_Ht->clear();
    if (shownCode_.isEmpty()) return;
    for (const ContractRow& c : PartnerContracts(contractSide(), shownCode_)) {
        auto* item = new QListWidgetItem(c.name, listView_Ht);
        item->setData(Qt::UserRole, c.code);
        item->setData(Qt::UserRole + 1, c.date);
        item->setData(Qt::UserRole + 2, c.handlerName);
        // The two spaces between the parts are a separator: setListStyle and contractClicked cut
        // the name back out at the first pair, so all three places must change together.
        item->setToolTip(QStringLiteral("%1  %2  %3").arg(c.name, c.date, c.handlerName));
    }
}

void PartnerView::setListStyle(int style)
{
    const bool icons = style == LargeIcons || style == SmallIcons;
    listView_Ht->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    listView_Ht->setIconSize(style == LargeIcons ? QSize(48, 48) : QSize(16, 16));
    // Icons run from left to right and wrap as a picture view; the plain list and the details run
    // from top to bottom.
    listView_Ht->setFlow(style == PlainList ? QListView::TopToBottom : icons ? QListView::LeftToRight
                                                                              : QListView::TopToBottom);
    for (int i = 0; i < listView_Ht->count(); ++i) {
        QListWidgetItem* item = listView_Ht->item(i);
        const QString name = item->toolTip().section(QStringLiteral("  "), 0, 0);
        // The details style shows the whole tooltip, that is name, date and handler. The other
        // styles restore the bare name, so switching back and forth loses nothing.
        item->setText(style == Details ? item->toolTip() : name);
        item->setIcon(this->style()->standardIcon(QStyle::SP_FileIcon));
    }
}

QString PartnerView::currentContract() const
{
    const QListWidgetItem* item = listView_Ht->currentItem();
    // An item can stay current after its selection is cleared. Requiring both keeps modify and
    // delete from acting on a contract that is not highlighted; they stop at the empty code
    // returned.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

void PartnerView::contractClicked(QListWidgetItem* item)
{
    if (!item) return;
    title2->setText(item->toolTip().section(QStringLiteral("  "), 0, 0));
    htsm->setText(QStringLiteral("加入日期：") + item->data(Qt::UserRole + 1).toString());
    jbr->setText(QStringLiteral("经办人：") + item->data(Qt::UserRole + 2).toString());
}

void PartnerView::openContract(QListWidgetItem* item)
{
    if (item) OpenContractFile(contractSide(), item->data(Qt::UserRole).toString());
}

void PartnerView::addContract()
{
    if (shownName_.isEmpty()) {
        ShowInfo(ViewSideOf(side()).noPartner);
        return;
    }
    AddContractFor(this, contractSide(), shownCode_);
    // The list is rebuilt from the stored contracts after the dialog, whether or not one was
    // added.
    setListView();
}

void PartnerView::modifyContract()
{
    const QString code = currentContract();
    if (code.isEmpty()) return;
    ModifyContractOf(this, contractSide(), code);
    setListView();
}

void PartnerView::deleteContract()
{
    const QString code = currentContract();
    if (code.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该合同吗？"))) return;
    const Outcome<> done = DeleteContract(PostingContext::Current(), contractSide(), code);
    // A refused deletion leaves the item in the list, so the list keeps matching what is stored.
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list, so the remaining items keep their
    // place and style without a reload.
    delete listView_Ht->currentItem();
}

void PartnerView::openRegister()
{
    execRegister();
    // The register may have added, changed or forbidden partners; the partner
    // shown and its lists stay.
    loadPartners();
}

void PartnerView::openAccounts()
{
    // The accounts window is opened for the name shown, so there is nothing to open before a
    // partner is picked.
    if (shownName_.isEmpty()) return;
    execAccounts();
    // If the partner query is found closed on return, it is opened again so that the pick panel
    // has its rows.
    if (!partners_->active()) loadPartners();
}

} // namespace daily
