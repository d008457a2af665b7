/*
 * The goods class tree is built from a query and edited in place, next to a pane that also offers
 * the classes as a flat list. Selecting an item moves the query to the same class, because
 * renaming works on the query's current row. The flag building_ marks changes made by the code
 * itself, so that only a user's edit reaches the rename rule. Adding and deleting go through the
 * rules, then rebuild the tree, select a class again and announce the change by signal.
 */
#include "masterdata/goodsclass.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// NameRole keeps the name last accepted by the rules, while the item's text may hold an
// unconfirmed edit; comparing the two reveals a rename. ParentRole holds gc_pid, which is 0 for
// the root.
enum Role { KeyRole = Qt::UserRole, CodeRole, ParentRole, NameRole };

// The in-place editor of a class name: as long as a short code can follow it,
// refusing the punctuation that names refuse.
class ClassNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setMaxLength(32);
        RefusePunctuation(e);
        return e;
    }
};

// Font and colour changes raise itemChanged as an edit does, so callers set building_ around this.
// An empty QVariant removes the colour override and gives the item its normal text colour back.
void SetHighlighted(QTreeWidgetItem* item, bool on)
{
    QFont f = item->font(0);
    f.setBold(on);
    item->setFont(0, f);
    if (on) item->setForeground(0, QColor(Qt::red));
    else item->setData(0, Qt::ForegroundRole, QVariant());
}

void ReloadClassList()
{
    Query* q2 = F_DataModule->ADOQueryGoodsClass2;
    if (q2->active()) q2->refresh();
}

} // namespace

GoodsClassTree::GoodsClassTree(Query* q, QWidget* parent, const QString& name) : QTreeWidget(parent), q_(q)
{
    setObjectName(name);
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new ClassNameDelegate(this));
    // With no edit triggers, an editor opens only through btnRenameClick, which turns the root
    // away. A double click stays free for classDoubleClicked.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMinimumWidth(160);

    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    auto add = [this](const char* objName, const QString& caption, void (GoodsClassTree::*fn)()) {
        QAction* a = barPopupMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(objName));
        // An entry with a null handler is created but not connected.
        if (fn) connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
        return a;
    };
    btnAdd = add("btnAdd", QStringLiteral("创建类别(&X)"), &GoodsClassTree::btnAddClick);
    btnRename = add("btnRename", QStringLiteral("重命名(&Y)"), &GoodsClassTree::btnRenameClick);
    btnDel = add("btnDel", QStringLiteral("删除类别(&Z)"), &GoodsClassTree::btnDelClick);
    // Moving classes would leave their codes behind the tree: never offered.
    btnUpLevel = add("btnUpLevel", QStringLiteral("移到上级栏目(&U)"), nullptr);
    btnDownLevel = add("btnDownLevel", QStringLiteral("移到下级栏目(&D)"), nullptr);
    btnMove = add("btnMove", QStringLiteral("拖动栏目(&M)"), nullptr);
    for (QAction* a : {btnUpLevel, btnDownLevel, btnMove}) a->setVisible(false);

    connect(this, &QTreeWidget::currentItemChanged, this, &GoodsClassTree::onCurrentChanged);
    connect(this, &QTreeWidget::itemChanged, this, &GoodsClassTree::onItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit classClicked(item->data(0, CodeRole).toString());
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit classDoubleClicked(); });
}

// Items are created in one pass and attached in a second, so a child may come before its parent in
// the query. With rows of key and parent (1,0), (3,2), (2,1), item 3 still ends up under 2.
// Rebuilding drops the current item, so callers select one afterwards.
void GoodsClassTree::reload()
{
    building_ = true;
    clear();
    QHash<qint64, QTreeWidgetItem*> byKey;
    QList<QTreeWidgetItem*> order;
    if (q_->active()) {
        const int cKey = q_->fieldIndex(QStringLiteral("gc_cid"));
        const int cParent = q_->fieldIndex(QStringLiteral("gc_pid"));
        const int cName = q_->fieldIndex(QStringLiteral("gc_name"));
        const int cCode = q_->fieldIndex(QStringLiteral("gc_sn"));
        for (int r = 0; r < q_->recordCount(); ++r) {
            auto* item = new QTreeWidgetItem;
            const qint64 key = q_->value(r, cKey).toLongLong();
            item->setText(0, q_->text(r, cName));
            item->setData(0, KeyRole, key);
            item->setData(0, CodeRole, q_->text(r, cCode));
            item->setData(0, ParentRole, q_->value(r, cParent).toLongLong());
            item->setData(0, NameRole, q_->text(r, cName));
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // If a key occurs twice, the first row becomes the parent of the children, though both
            // rows get an item.
            if (!byKey.contains(key)) byKey.insert(key, item);
            order << item;
        }
    }
    for (QTreeWidgetItem* item : order) {
        QTreeWidgetItem* parent = byKey.value(item->data(0, ParentRole).toLongLong());
        // A row whose parent is absent, or that names itself as parent, goes to the top level
        // instead of being lost.
        if (parent && parent != item) parent->addChild(item);
        else addTopLevelItem(item);
    }
    refreshIcons();
    expandAll();
    building_ = false;
}

void GoodsClassTree::refreshIcons()
{
    const QIcon branch = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) (*it)->setIcon(0, (*it)->childCount() > 0 ? branch : leaf);
}

// Setting the current item also moves q_ through onCurrentChanged. If the key is not found, the
// selection stays as it was and the result is false.
bool GoodsClassTree::selectKey(qint64 classKey)
{
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if ((*it)->data(0, KeyRole).toLongLong() == classKey) {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    return false;
}

void GoodsClassTree::selectRoot()
{
    if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

// The iterator walks in tree order, so the second item is the first class below the root. A tree
// with a single item falls back to it, and an empty tree selects nothing.
void GoodsClassTree::selectInitial()
{
    QTreeWidgetItemIterator it(this);
    if (*it) ++it;
    if (*it) setCurrentItem(*it);
    else selectRoot();
}

// Needs an exact match with the text shown. Should several classes share the name, the first in
// tree order wins.
bool GoodsClassTree::selectByName(const QString& name)
{
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if ((*it)->text(0) == name) {
            setCurrentItem(*it);
            (*it)->setExpanded(true);
            expandRecursively(indexFromItem(*it));
            scrollToItem(*it);
            return true;
        }
    return false;
}

// The root is known by its parent key 0, not by its position. Without a current item the answer is
// false.
bool GoodsClassTree::currentIsRoot() const
{
    return currentItem() && currentItem()->data(0, ParentRole).toLongLong() == 0;
}

qint64 GoodsClassTree::currentKey() const
{
    return currentItem() ? currentItem()->data(0, KeyRole).toLongLong() : 0;
}

QString GoodsClassTree::currentCode() const
{
    return currentItem() ? currentItem()->data(0, CodeRole).toString() : QString();
}

QString GoodsClassTree::currentName() const
{
    return currentItem() ? currentItem()->data(0, NameRole).toString() : QString();
}

void GoodsClassTree::onCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    // The old value is put back rather than false, since this can also run while the flag is
    // already set and must not end that state early.
    const bool wasBuilding = building_;
    building_ = true;
    if (before) SetHighlighted(before, false);
    if (now) SetHighlighted(now, true);
    building_ = wasBuilding;
    // Keeps the query on the selected class, so code that works on its current row meets the class
    // the user sees.
    if (now && q_->active()) q_->locate(QStringLiteral("gc_cid"), now->data(0, KeyRole));
}

// Runs for every change of item data, not just for edits, hence the two early returns: one for
// changes made by the code, one for text equal to the stored name.
void GoodsClassTree::onItemChanged(QTreeWidgetItem* item, int)
{
    if (building_) return;
    const QString stored = item->data(0, NameRole).toString();
    if (item->text(0) == stored) return;
    Guarded([&] {
        // This refusal stands if the class can no longer be found in q_; otherwise the rule's own
        // result replaces it.
        Outcome<> renamed = Outcome<>::Refused(QStringLiteral("找不到该商品类别！"));
        if (q_->locate(QStringLiteral("gc_cid"), item->data(0, KeyRole)))
            renamed = RenameCurrentGoodsClass(q_, item->text(0));
        // Writing the text and the role raises itemChanged again, and the flag keeps that from
        // starting a second rename. With "A" stored and " B " typed, success leaves "B" in both
        // text and role, while a refusal brings back "A".
        building_ = true;
        if (renamed) {
            item->setText(0, item->text(0).trimmed());
            item->setData(0, NameRole, item->text(0));
        } else {
            item->setText(0, stored);
        }
        building_ = false;
        if (!renamed) {
            ShowInfo(renamed.refusal());
            return;
        }
        emit classRenamed();
        emit classesChanged();
    });
}

// Everything is enabled first because an earlier opening on the root may have left entries
// disabled. On the root only adding a subclass remains.
void GoodsClassTree::prepareMenu()
{
    for (QAction* a : barPopupMenu->actions()) a->setEnabled(true);
    if (currentIsRoot())
        for (QAction* a : {btnDel, btnRename, btnUpLevel, btnDownLevel, btnMove}) a->setEnabled(false);
}

void GoodsClassTree::popupMenu(const QPoint& globalPos)
{
    prepareMenu();
    barPopupMenu->popup(globalPos);
}

void GoodsClassTree::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton) {
        // The item under the pointer becomes current before the menu opens, since the menu's
        // actions work on the current item. A click on empty space keeps the previous one.
        if (QTreeWidgetItem* item = itemAt(e->position().toPoint())) setCurrentItem(item);
        popupMenu(e->globalPosition().toPoint());
    }
}

// The new class goes below the current one. The tree must be rebuilt before selectKey can find the
// returned key.
void GoodsClassTree::btnAddClick()
{
    if (!hasCurrent()) return;
    const auto key = CreateGoodsClass(q_, currentKey());
    if (!key) {
        ShowInfo(key.refusal());
        return;
    }
    reload();
    selectKey(*key);
    emit classesChanged();
}

void GoodsClassTree::btnRenameClick()
{
    if (!hasCurrent() || currentIsRoot()) return;
    editItem(currentItem(), 0);
}

void GoodsClassTree::btnDelClick()
{
    if (!hasCurrent()) return;
    if (currentIsRoot()) return;
    // Checked before the question, so nobody confirms a deletion that cannot happen.
    // DeleteGoodsClass checks again, as goods may have been filed in the class while the question
    // was open.
    const auto r = CheckGoodsClassDelete(currentKey());
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前类别吗？"))) return;
    // Read now, because reload destroys the items, the current one included.
    const qint64 parentKey = currentItem()->data(0, ParentRole).toLongLong();
    const auto late = DeleteGoodsClass(currentKey());
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    // The tree is built from the rows of q_, so the query has to be brought up to date before
    // reload.
    q_->open();
    reload();
    selectKey(parentKey);
    ReloadClassList();
    emit classesChanged();
}

// The two tabs have separate sources: the tree shows treeQuery, while the list shows the data
// module's ADOQueryGoodsClass2. Their current rows can therefore differ, and a caller asks
// treeShown which one counts.
GoodsClassPane::GoodsClassPane(Query* treeQuery, const QString& treeCaption, const QString& listCaption,
                               QWidget* parent)
    : QWidget(parent)
{
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPageControl"));
    tabList = new QWidget;
    tabList->setObjectName(QStringLiteral("tabList"));
    tabHistory = new QWidget;
    tabHistory->setObjectName(QStringLiteral("tabHistory"));
    tree = new GoodsClassTree(treeQuery, tabList);
    auto* l1 = new QVBoxLayout(tabList);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(tree);
    classList = new DataGrid(tabHistory, QStringLiteral("cxGridClass"));
    classList->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 150).count(QStringLiteral("合计: "));
    classList->setRowNumbers(false);
    classList->view()->horizontalHeader()->hide();
    classList->setQuery(F_DataModule->ADOQueryGoodsClass2);
    auto* l2 = new QVBoxLayout(tabHistory);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(classList);
    tabs->addTab(tabList, treeCaption);
    tabs->addTab(tabHistory, listCaption);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tabs);
}

bool GoodsClassPane::treeShown() const
{
    return tabs->currentWidget() == tabList;
}

void GoodsClassPane::showTree()
{
    tabs->setCurrentWidget(tabList);
}

// Gives an empty code when the list is closed or has no current row; listKey gives 0 and listName
// an empty name in the same cases.
QString GoodsClassPane::listCode() const
{
    Query* q = F_DataModule->ADOQueryGoodsClass2;
    return q->active() && q->recNo() >= 0 ? q->str(QStringLiteral("gc_sn")) : QString();
}

qint64 GoodsClassPane::listKey() const
{
    Query* q = F_DataModule->ADOQueryGoodsClass2;
    return q->active() && q->recNo() >= 0 ? q->field(QStringLiteral("gc_cid")).asInt64() : 0;
}

QString GoodsClassPane::listName() const
{
    Query* q = F_DataModule->ADOQueryGoodsClass2;
    return q->active() && q->recNo() >= 0 ? q->str(QStringLiteral("gc_name")) : QString();
}

// Uses a query of its own, so the current rows of the shared class queries do not move.
void FillClassesBelowRoot(QTreeWidget* tree)
{
    tree->clear();
    Query q(QStringLiteral("ClassesBelowRoot"));
    q.setSql(QStringLiteral("select gc_cid, gc_pid, gc_name, gc_sn from kzm_goodsclass where gc_pid<>0 order by id"));
    q.open();
    QHash<qint64, QTreeWidgetItem*> items;
    QList<QPair<qint64, QTreeWidgetItem*>> pending;
    for (int i = 0; i < q.recordCount(); ++i) {
        auto* item = new QTreeWidgetItem({q.text(i, 2)});
        // Here Qt::UserRole holds the class code, whereas in GoodsClassTree the same role holds
        // the numeric key.
        item->setData(0, Qt::UserRole, q.text(i, 3));
        items.insert(q.value(i, 0).toLongLong(), item);
        pending.append({q.value(i, 1).toLongLong(), item});
    }
    for (const auto& [parentKey, item] : pending) {
        // The root is not selected, so its direct children find no parent and become top-level
        // items. With 2 under root 1 and 5 under 2, class 2 stands at the top and 5 below it.
        if (QTreeWidgetItem* parent = items.value(parentKey)) parent->addChild(item);
        else tree->addTopLevelItem(item);
    }
    tree->expandAll();
}

} // namespace masterdata
