#pragma once
// The staged goods picker that every "增加商品" window builds on: a search box
// filtering the active list in memory, tabs with the goods list and the class
// tree with its goods, the lines staged under the opening window's key
// (kzm_tempspxf, yl_djh = the key: the number the window reserved) on the
// right, and "确定(F5)" copying them onto a document. Its request names the
// key (`key`); the picker lists, changes, clears and copies only the lines of
// that key, so that another window's, in this copy or another, stay.
//
// A picker derives from TStagedGoodsPicker, sets columns and queries of the
// grids in its constructor and fills in the hooks:
//
//     class TF_X_Add : public TStagedGoodsPicker {
//         SqlText listQuery(int tab) const override;   // goods of a tab
//         SqlText stagedQuery() const override;        // the staged lines
//         void stageLine(Query* goods) override;       // line dialog, stage
//         void modifyLine(Query* staged) override;
//         void confirmLines() override;                // the copy step
//     };
//
// Extra tabs come from addListTab (a third list), extra widgets above the
// lists go into `aboveLists` (check boxes, a warehouse combo); admitLine
// refuses a goods before its line dialog opens. confirmLines runs the copy
// step, which is one transaction of the window's rules.
#include "core/dcomm.h"
#include "core/outcome.h"
#include "platform/forms.h"

#include <optional>

#include "masterdata/engine/namespace.h"

class DataGrid;
class QGroupBox;
class QHBoxLayout;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;
class Query;

namespace masterdata {

// What the picker's fixed parts are called in a window.
struct StagedPickerShape {
    QString goodsGrid = QStringLiteral("cxGridView");        // "商品清单"
    QString classGrid = QStringLiteral("cxGridGoods2View");  // goods of the class ("商品列表")
    QString stagedGrid = QStringLiteral("cxGrid1View");      // the staged lines
    QString classTree = QStringLiteral("DBTreeView");        // the plain class tree
    QString seleButton = QStringLiteral("btnSele");          // "加入所选商品"
    QString seleTip = QStringLiteral("把左侧选中的商品添加到当前的退货单据上!\n快捷键 F8");
    bool seleKeyInCaption = true;                            // "加入所选商品(F8)"; else F8 alone
    // The class tree: false lists the classes below the root, the first leaf
    // current; true is masterdata's GoodsClassTree (root included, class menu).
    bool fullClassTree = false;
    QString guide;                                         // line above the search box (none when empty)
    QString keyCaption = QStringLiteral("请输入商品编号或名称查询商品：");
    QString closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    QString deleteQuestion = QStringLiteral("您确定要删除当前选中的商品吗？"); // "删除" of a staged line
    bool clearStagedOnShow = false; // the key's staged lines dropped each time the picker shows
    bool stagedMenu = true;         // "修改/删除/删除全部" on the staged grid
    // The staged lines' buttons in one row with 确定/取消 (else two rows).
    bool oneButtonRow = false;
};

// What a picker gives its opener: the staged lines "确定" took (copied onto
// the document, or left for the opener to take).
struct PickedLines {
    int count = 0;
};

class TStagedGoodsPicker : public TForm {
    Q_OBJECT
public:
    TStagedGoodsPicker(const QString& instanceName, const QString& caption, const StagedPickerShape& shape,
                       QWidget* parent = nullptr);

    QLineEdit* tkey;
    QPushButton* btnSele;   // "加入所选商品" (F8)
    QTabWidget* cxPage;
    DataGrid* goodsGrid;    // tab 0
    QTreeWidget* classTree; // "DBTreeView" (a GoodsClassTree with fullClassTree)
    DataGrid* classGrid;    // tab 1
    DataGrid* stagedGrid;
    QPushButton* btnOK;     // "确定" (F5)
    QPushButton* btnCancel; // "取消" (Esc)
    QPushButton* btnModi;   // "修改" (F9)
    QPushButton* btnDel;    // "删除(Del)"

    // Fills the class tree and opens the lists and the staged lines (what
    // showing does).
    void prepare();
    void openGoods();  // the current tab's list, the keyword filter applied
    void openStaged();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void deleteAll();
    virtual void btnOKClick();

    DataGrid* activeGrid() const;
    QString currentClassCode() const;

    // Shows the picker modally: the lines taken, nothing when it was left
    // without taking any.
    std::optional<PickedLines> pick();

    // The key the lines are staged under (the opening window's number).
    void setStagingKey(const QString& key) { key_ = key; }
    const QString& stagingKey() const { return key_; }

protected:
    // Goods of a list tab (empty sql: the tab lists nothing of its own).
    virtual SqlText listQuery(int tab) const = 0;
    virtual SqlText stagedQuery() const = 0;
    // Refusal shown before the line dialog opens for the goods row.
    virtual Outcome<> admitLine(Query* goods);
    // Opens the line dialog for the current goods row and stages its line.
    virtual void stageLine(Query* goods) = 0;
    virtual void modifyLine(Query* staged) = 0;
    virtual void deleteLine(qint64 id);
    virtual int stagedLineCount() const;
    // Drops all of the key's staged lines ("删除全部", the close question's
    // "否"): the key's scratch rows, unless the picker keeps its lines
    // elsewhere.
    virtual void clearStaged();
    // Copies the staged lines onto the document (or hands them to the opener).
    virtual void confirmLines() = 0;

    // What confirmLines took (several takings in one showing add up).
    void linesTaken(int count);

    // Adds a list tab after the two fixed ones; returns its index.
    int addListTab(QWidget* page, DataGrid* grid, const QString& caption);

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    QGroupBox* leftBox;
    QGroupBox* rightBox;
    QVBoxLayout* aboveLists; // above the tabs, below the search row
    QHBoxLayout* guideRow;   // the guide line, with room for a button at its right

    // Fills the class tree again (a goods class added), the first leaf current.
    void fillClassTree();

private:
    void fitStagedPane();
    StagedPickerShape shape_;
    QString key_;
    QList<DataGrid*> tabGrids_;
    bool preparing_ = false;
    std::optional<PickedLines> taken_;
};

// Shows a picker (with a `request` member) for the request, its lines staged
// under the request's `key`: the lines it took.
template <class Picker, class Request>
std::optional<PickedLines> ExecStagedPicker(Picker* picker, const Request& request)
{
    picker->request = request;
    picker->setStagingKey(request.key);
    return picker->pick();
}

} // namespace masterdata
