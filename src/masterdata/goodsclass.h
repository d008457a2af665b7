#pragma once
// The goods class tree as the goods windows show it: a tree built from a
// query of kzm_goodsclass (by gc_cid and gc_pid) whose current row follows the
// selected node, with the pop-up menu that creates, renames and deletes
// classes; and the pane of two tabs (the tree, the flat list of classes) that
// the goods list and the goods editors put it in.
#include <QTreeWidget>
#include <QWidget>

#include "masterdata/engine/namespace.h"

class DataGrid;
class QAction;
class QMenu;
class QTabWidget;
class Query;

namespace masterdata {

class GoodsClassTree : public QTreeWidget {
    Q_OBJECT
public:
    // `q` holds every class ("select * from kzm_goodsclass order by id"); the
    // tree reads it on reload() and keeps its current row on the selected class.
    GoodsClassTree(Query* q, QWidget* parent = nullptr, const QString& name = QStringLiteral("DBTreeView"));

    Query* query() const { return q_; }
    // Rebuilds the nodes from the query (opened by the window), all expanded.
    void reload();
    bool selectKey(qint64 classKey);
    void selectRoot();
    // The first class below the root when there is one, else the root.
    void selectInitial();
    // The first node in tree order whose text equals the name, expanded with
    // all levels beneath it; false when none.
    bool selectByName(const QString& name);

    bool hasCurrent() const { return currentItem() != nullptr; }
    bool currentIsRoot() const;
    qint64 currentKey() const;
    QString currentCode() const;
    QString currentName() const;

    QMenu* barPopupMenu;
    QAction* btnAdd;
    QAction* btnRename;
    QAction* btnDel;
    QAction* btnUpLevel;
    QAction* btnDownLevel;
    QAction* btnMove;

    // Enables the items that fit the current class (only "创建类别" for the root).
    void prepareMenu();
    // Shows the class menu at a point of the screen.
    void popupMenu(const QPoint& globalPos);
    void btnAddClick();
    void btnRenameClick();
    void btnDelClick();

signals:
    // A click on a class (also the root, code empty).
    void classClicked(const QString& code);
    void classDoubleClicked();
    // A class was created, renamed or deleted.
    void classesChanged();
    void classRenamed();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void onCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void refreshIcons();
    Query* q_;
    bool building_ = false;
};

// Tabs with the tree (tabList) and the flat list of classes (tabHistory,
// ADOQueryGoodsClass2: one column gc_name, no header, footer "合计: " count).
class GoodsClassPane : public QWidget {
    Q_OBJECT
public:
    GoodsClassPane(Query* treeQuery, const QString& treeCaption, const QString& listCaption,
                   QWidget* parent = nullptr);
    QTabWidget* tabs;
    QWidget* tabList;
    QWidget* tabHistory;
    GoodsClassTree* tree;
    DataGrid* classList;
    bool treeShown() const;
    void showTree();
    // gc_sn / gc_cid / gc_name of the flat list's current row (empty / 0 when none).
    QString listCode() const;
    qint64 listKey() const;
    QString listName() const;
};

// Fills a plain tree with every class but the root ("所有类别"), each item
// with its class code as its Qt::UserRole data, expanded.
void FillClassesBelowRoot(QTreeWidget* tree);

} // namespace masterdata
