/*
 * Browses contracts in one list that is refilled for each level: the two sides, the partners of a
 * side, a partner's contracts or a search result. level_ says where the list stands, and
 * levelKind() and side() read it. A double click, the back button and the search set level_ first
 * and then call the setStep method that fills the list. Each fill calls setColumns, which notes
 * the item to keep and clears the list, and ends in showDetails, which selects that item again.
 * Changing and deleting go by the code in a hidden column of the current item.
 */
#include "daily/htgl.h"

#include "daily/htgl_add.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Htgl> F_Htgl;

namespace {

// Used both to fill comFw and to read the choice back in btnSearchClick, so the texts can change
// here without breaking the comparison.
const QString kAllContractsOfCustomers = QStringLiteral("所有客户合同");
const QString kAllContractsOfSuppliers = QStringLiteral("所有供货商合同");

// Constructing the item with the list as parent appends it and gives the list ownership, so
// clear() deletes it.
QTreeWidgetItem* AddItem(QTreeWidget* list, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(list, texts);
    return item;
}

} // namespace

TF_Htgl::TF_Htgl(QWidget* parent) : TForm(QStringLiteral("F_Htgl"), QStringLiteral("合同管理"), parent)
{
    RzPanel_Btns = new QWidget(this);
    RzPanel_Btns->setObjectName(QStringLiteral("RzPanel_Btns"));
    btn_Add = MakeButton(RzPanel_Btns, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = MakeButton(RzPanel_Btns, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = MakeButton(RzPanel_Btns, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(RzPanel_Btns, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    // Toggles the search panel; each press also empties the keyword and goes back to the first
    // scope, the customers.
    btn_Search = MakeButton(RzPanel_Btns, QStringLiteral("btn_Search"), QStringLiteral("查找"), [this] {
        tKey->clear();
        comFw->setCurrentIndex(0);
        RzPanel_Left->setVisible(!RzPanel_Left->isVisible());
    });
    btn_Back = MakeButton(RzPanel_Btns, QStringLiteral("btn_Back"), QStringLiteral("后退"), [this] { btn_BackClick(); });
    auto* bar = new QHBoxLayout(RzPanel_Btns);
    bar->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {btn_Add, btn_Modi, btn_Dele, btn_Exit, btn_Search, btn_Back}) bar->addWidget(b);
    bar->addStretch(1);

    RzPanel_Left = new QWidget(this);
    RzPanel_Left->setObjectName(QStringLiteral("RzPanel_Left"));
    tKey = MakeEdit(RzPanel_Left, QStringLiteral("tKey"), 30);
    RefusePunctuation(tKey);
    comFw = MakeCombo(RzPanel_Left, QStringLiteral("comFw"));
    comFw->addItems({kAllContractsOfCustomers, kAllContractsOfSuppliers});
    btnSearch = MakeButton(RzPanel_Left, QStringLiteral("btnSearch"), QStringLiteral("开始查找"), [this] { btnSearchClick(); });
    btnCloseLeft = CloseButton(RzPanel_Left, QStringLiteral("btnCloseLeft"), [this] { RzPanel_Left->hide(); });
    sNum = MakeLabel(RzPanel_Left, QString(), QStringLiteral("sNum"));
    auto* left = new QVBoxLayout(RzPanel_Left);
    auto* head = new QHBoxLayout;
    auto* headLabel = MakeLabel(RzPanel_Left, QStringLiteral("查找"));
    SetRole(headLabel, QStringLiteral("strong"));
    head->addWidget(headLabel);
    head->addStretch(1);
    head->addWidget(btnCloseLeft);
    left->addLayout(head);
    left->addWidget(MakeLabel(RzPanel_Left, QStringLiteral("要查找的合同名称：")));
    left->addWidget(tKey);
    left->addWidget(MakeLabel(RzPanel_Left, QStringLiteral("查找范围：")));
    left->addWidget(comFw);
    left->addWidget(btnSearch);
    left->addWidget(sNum);
    left->addStretch(1);
    RzPanel_Left->setFixedWidth(200);

    auto* mid = new QWidget(this);
    mid->setObjectName(QStringLiteral("RzPanel_Mid"));
    title = MakeLabel(mid, QString(), QStringLiteral("title"));
    SetRole(title, QStringLiteral("caption"));
    title2 = MakeLabel(mid, QString(), QStringLiteral("title2"));
    SetRole(title2, QStringLiteral("strong"));
    htsm = MakeLabel(mid, QString(), QStringLiteral("htsm"));
    jbr = MakeLabel(mid, QString(), QStringLiteral("jbr"));
    auto* midLayout = new QVBoxLayout(mid);
    for (QLabel* l : {title, title2, htsm, jbr}) midLayout->addWidget(l);
    midLayout->addStretch(1);
    mid->setFixedWidth(180);

    listView_Ht = new QTreeWidget(this);
    listView_Ht->setObjectName(QStringLiteral("listView_Ht"));
    listView_Ht->setRootIsDecorated(false);
    listView_Ht->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listView_Ht, &QTreeWidget::itemClicked, this, [this] { Guarded([this] { listView_HtClick(); }); });
    connect(listView_Ht, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { listView_HtDblClick(); }); });

    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    QMenu* subItem = barPopupMenu->addMenu(QStringLiteral("查看(W)"));
    subItem->setObjectName(QStringLiteral("subItem"));
    // Only the entry for details shows the column header; the other three hide it.
    const auto style = [this](bool details) {
        listView_Ht->header()->setVisible(details);
    };
    subItem->addAction(QStringLiteral("大图标(&W)"), this, [style] { style(false); })->setObjectName("btnRDtb");
    subItem->addAction(QStringLiteral("小图标(&X)"), this, [style] { style(false); })->setObjectName("btnTxtb");
    subItem->addAction(QStringLiteral("列表(&Y)"), this, [style] { style(false); })->setObjectName("btnRLb");
    subItem->addAction(QStringLiteral("详细资料(&Z)"), this, [style] { style(true); })->setObjectName("btnRXxzl");
    barPopupMenu->addAction(QStringLiteral("增加(&X)"), this, [this] { Guarded([this] { btn_AddClick(); }); })
        ->setObjectName("btnRAdd");
    barPopupMenu->addAction(QStringLiteral("修改(&Y)"), this, [this] { Guarded([this] { btn_ModiClick(); }); })
        ->setObjectName("btnRModi");
    barPopupMenu->addAction(QStringLiteral("删除(&Z)"), this, [this] { Guarded([this] { btn_DeleClick(); }); })
        ->setObjectName("btnRDele");
    // A scroll area reports this position in the coordinates of its viewport, so it is mapped from
    // there; mapping from the list itself would be off by the header's height.
    connect(listView_Ht, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { barPopupMenu->popup(listView_Ht->viewport()->mapToGlobal(p)); });

    auto* body = new QHBoxLayout;
    body->addWidget(RzPanel_Left);
    body->addWidget(mid);
    body->addWidget(listView_Ht, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RzPanel_Btns);
    l->addLayout(body, 1);
    resize(820, 520);
}

// Each activation starts again at the top level with the search panel hidden and the header shown,
// whatever was open before.
void TF_Htgl::FormActivate()
{
    RzPanel_Left->hide();
    listView_Ht->header()->setVisible(true);
    for (QLabel* l : {title2, htsm, jbr, sNum}) l->clear();
    setStep0ListView();
}

// Decodes level_: "0" is the root, "kh" or "gs" alone a partner list, "khall" or "gsall" a search
// result, and a side followed by a partner code, such as "kh0001", that partner's contracts.
TF_Htgl::Level TF_Htgl::levelKind() const
{
    if (level_ == QLatin1String("0")) return Level::Root;
    if (level_.size() == 2) return Level::Partners;
    if (level_.mid(2) == QLatin1String("all")) return Level::Search;
    return Level::Contracts;
}

// The root "0" would come out as the supplier side, so callers deal with the root before they ask.
ContractSide TF_Htgl::side() const
{
    return level_.startsWith(QLatin1String("kh")) ? ContractSide::Customer : ContractSide::Supplier;
}

// Call it after level_ is set and before items are added: it compares level_ with shownLevel_, the
// level of the items still in the list, and then clears them.
void TF_Htgl::setColumns(const QStringList& captions, const QList<int>& widths)
{
    // The item to keep current: the same one when the level is shown again
    // (its figures read anew), the partner whose contracts were shown when
    // going back to the partners.
    keep_.clear();
    // The code sits in column 2 for sides and partners and in column 3 for contracts; showDetails
    // must be given the same column.
    const int keyColumn = levelKind() == Level::Root || levelKind() == Level::Partners ? 2 : 3;
    if (shownLevel_ == level_) {
        if (const QTreeWidgetItem* item = listView_Ht->currentItem()) keep_ = item->text(keyColumn);
    } else if (levelKind() == Level::Partners && shownLevel_.size() > 2 && shownLevel_.left(2) == level_ &&
               shownLevel_.mid(2) != QLatin1String("all")) {
        // Going back from "kh0001" to "kh" keeps "0001", so that partner is selected again. A
        // search result belongs to no partner and keeps nothing.
        keep_ = shownLevel_.mid(2);
    }
    listView_Ht->clear();
    listView_Ht->setColumnCount(int(captions.size()));
    listView_Ht->setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i) {
        // Width 0 marks a hidden column. The flag is set both ways because column 2 hides a code
        // in the upper levels but shows the handler among contracts.
        listView_Ht->setColumnHidden(i, widths[i] == 0);
        if (widths[i] > 0) listView_Ht->setColumnWidth(i, widths[i]);
    }
}

// The hidden texts "gs" and "kh" become level_ when the row is double-clicked, so they must be the
// prefixes that side() tells apart.
void TF_Htgl::setStep0ListView()
{
    level_ = QStringLiteral("0");
    const int suppliers = CountPartners(ContractSide::Supplier);
    const int customers = CountPartners(ContractSide::Customer);
    setColumns({QStringLiteral("名称"), QStringLiteral("数目"), QString()}, {300, 100, 0});
    title->setText(QStringLiteral("供货商或客户"));
    AddItem(listView_Ht, {QStringLiteral("供货商"), QString::number(suppliers), QStringLiteral("gs")});
    AddItem(listView_Ht, {QStringLiteral("客户"), QString::number(customers), QStringLiteral("kh")});
    showDetails(2);
}

// Expects level_ to hold the side alone; the title is set by the caller where it has to change.
void TF_Htgl::setStep1ListView()
{
    setColumns({QStringLiteral("名称"), QStringLiteral("合同数目"), QString()}, {300, 100, 0});
    for (const auto& p : PartnersWithContractCounts(side()))
        AddItem(listView_Ht, {p.name, QString::number(p.contracts), p.code});
    showDetails(2);
}

void TF_Htgl::setStep2ListView()
{
    // Takes at most eight characters after the side. A search reads tKey at each fill, so showing
    // the result again uses the text that is in the edit then.
    const QString code = level_.mid(2, 8);
    const auto rows = code == QLatin1String("all") ? SearchContracts(side(), tKey->text())
                                                   : PartnerContracts(side(), code);
    // The attached file under the name it was chosen by (its copy's is the program's).
    setColumns({QStringLiteral("名称"), QStringLiteral("加入日期"), QStringLiteral("经办人"), QString(), QString(),
                QStringLiteral("合同文件")},
               {260, 80, 80, 0, 0, 200});
    // The order matters to the other methods: they read the date from column 1, the handler from 2
    // and the contract code from 3.
    for (const auto& r : rows) AddItem(listView_Ht, {r.name, r.date, r.handlerName, r.code, r.partnerCode, r.fileName});
    if (levelKind() == Level::Search) sNum->setText(QStringLiteral("共找到 %1 份合同").arg(rows.size()));
    showDetails(3);
}

// Ends each fill and also follows a deletion, when the list was changed without a refill. With
// keep_ empty, or its item gone, nothing is selected here.
void TF_Htgl::showDetails(int keyColumn)
{
    // Updated only now, since setColumns needed the previous level to find the item to keep.
    shownLevel_ = level_;
    for (QLabel* l : {title2, htsm, jbr}) l->clear();
    for (int i = 0; i < listView_Ht->topLevelItemCount() && !keep_.isEmpty(); ++i) {
        QTreeWidgetItem* item = listView_Ht->topLevelItem(i);
        if (item->text(keyColumn) != keep_) continue;
        listView_Ht->setCurrentItem(item);
        // setCurrentItem does not emit itemClicked, so the labels are filled by a direct call.
        listView_HtClick();
        return;
    }
    // No contract in hand: the partner whose contracts these are, and how many.
    if (levelKind() == Level::Contracts) {
        title2->setText(title->text());
        htsm->setText(QStringLiteral("合同数目：") + QString::number(listView_Ht->topLevelItemCount()));
    }
}

// Column 1 holds a count for sides and partners but the date for contracts and search results,
// hence the different captions.
void TF_Htgl::listView_HtClick()
{
    const QTreeWidgetItem* item = listView_Ht->currentItem();
    if (!item) return;
    title2->setText(item->text(0));
    jbr->clear();
    switch (levelKind()) {
    case Level::Root:
        htsm->setText((item->text(2) == QLatin1String("gs") ? QStringLiteral("供货商数目：") : QStringLiteral("客户数目："))
                      + item->text(1));
        break;
    case Level::Partners:
        htsm->setText(QStringLiteral("合同数目：") + item->text(1));
        break;
    default:
        htsm->setText(QStringLiteral("加入日期：") + item->text(1));
        jbr->setText(QStringLiteral("经办人：") + item->text(2));
    }
}

// Goes one level down, or opens the file of a contract. The texts are taken from the item before
// the setStep call, because the refill deletes it.
void TF_Htgl::listView_HtDblClick()
{
    const QTreeWidgetItem* item = listView_Ht->currentItem();
    if (!item) return;
    switch (levelKind()) {
    case Level::Root:
        title->setText(item->text(0));
        level_ = item->text(2);
        setStep1ListView();
        break;
    case Level::Partners:
        title->setText(item->text(0));
        // The side stays in front of the code: "gs" and the partner "0001" give "gs0001".
        level_ = level_.left(2) + item->text(2);
        setStep2ListView();
        break;
    default:
        OpenContractFile(side(), item->text(3));
    }
}

// From a search result this leads to the partners of the side searched: "gsall" is cut to "gs". At
// the root it does nothing.
void TF_Htgl::btn_BackClick()
{
    switch (levelKind()) {
    case Level::Root:
        return;
    case Level::Partners:
        setStep0ListView();
        return;
    default:
        level_ = level_.left(2);
        // The title may still hold the name of the partner that was opened, so it is set back to
        // the side.
        title->setText(side() == ContractSide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户"));
        setStep1ListView();
    }
}

void TF_Htgl::btnSearchClick()
{
    level_ = comFw->currentText() == kAllContractsOfSuppliers ? QStringLiteral("gsall") : QStringLiteral("khall");
    setStep2ListView();
}

QString TF_Htgl::rootRefusal(const QString& operation) const
{
    return QStringLiteral("请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行%1操作！").arg(operation);
}

// Adds a partner or a contract, depending on the level. The list is refilled even if the dialog
// was left without saving; the current item is kept by its code.
void TF_Htgl::btn_AddClick()
{
    switch (levelKind()) {
    case Level::Root:
    // A search result names no partner to add a contract for.
    case Level::Search:
        ShowInfo(rootRefusal(QStringLiteral("添加")));
        return;
    case Level::Partners:
        if (side() == ContractSide::Supplier)
            Kept(F_Ghsgl_Add)->ask();
        else
            Kept(F_Khgl_Add)->ask();
        setStep1ListView();
        return;
    case Level::Contracts:
        AddContractFor(this, side(), level_.mid(2, 8));
        setStep2ListView();
        return;
    }
}

// Search results can be changed too, since their rows carry the contract code in column 3. After
// either refill item points to a deleted row and must not be used.
void TF_Htgl::btn_ModiClick()
{
    if (levelKind() == Level::Root) {
        ShowInfo(rootRefusal(QStringLiteral("修改")));
        return;
    }
    const QTreeWidgetItem* item = listView_Ht->currentItem();
    if (!item) return;
    if (levelKind() == Level::Partners) {
        if (side() == ContractSide::Supplier)
            Kept(F_Ghsgl_Modi)->ask(item->text(2));
        else
            Kept(F_Khgl_Modi)->ask(item->text(2));
        setStep1ListView();
        return;
    }
    ModifyContractOf(this, side(), item->text(3));
    setStep2ListView();
}

void TF_Htgl::btn_DeleClick()
{
    if (levelKind() == Level::Root) {
        ShowInfo(rootRefusal(QStringLiteral("删除")));
        return;
    }
    QTreeWidgetItem* item = listView_Ht->currentItem();
    if (!item) return;
    if (levelKind() == Level::Partners) {
        const bool supplier = side() == ContractSide::Supplier;
        const QString code = item->text(2);
        // The refusals come before the question.
        if (const auto check = CheckContractPartnerDelete(side(), code); !check) {
            ShowInfo(check.refusal());
            return;
        }
        if (!AskYesNo(supplier ? QStringLiteral("您确定要删除该供货商吗？") : QStringLiteral("您确定要删除该客户吗？")))
            return;
        // Can still refuse after the check and the question; the row leaves the list only once the
        // deletion has succeeded.
        if (const auto r = DeletePartnerWithContracts(side(), code); !r) {
            ShowInfo(r.refusal());
            return;
        }
        // Deleting the item also takes it out of the tree, so no refill is needed.
        delete item;
        // keep_ still holds the code noted at the last fill; without clearing it, showDetails
        // would select that item again.
        keep_.clear();
        showDetails(2);
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该合同吗？"))) return;
    if (const auto r = DeleteContract(PostingContext::Current(), side(), item->text(3)); !r) {
        ShowInfo(r.refusal());
        return;
    }
    delete item;
    keep_.clear();
    // At a partner's contracts this also renews the count, which is taken from the rows left:
    // after deleting one of 3 it shows 2.
    showDetails(3);
}

} // namespace daily
