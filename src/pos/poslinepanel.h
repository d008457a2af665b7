#pragma once
// What the till's return and gift windows share: their line table and the
// quantity panel beside it ("商品名称：", "原  数  量：", "新  数  量：");
// the buttons and layout of such a window (`PosLineParts`); and what its
// bill lists share: the focused bill's lines below the list.
#include "core/money.h"

#include <QStringList>
#include <functional>

#include "pos/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QFrame;
class QLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QWidget;
class TForm;

namespace pos {

struct PosQuantityPanel {
    QFrame* panel;     // RzPanel_Sl
    QLabel* name;      // spname
    QLabel* old;       // ysl
    CurrencyEdit* qty; // txsl, whole numbers
    QPushButton* ok;   // btnOk2
    QPushButton* quit; // btnExit2
};
// The panel, hidden; `confirm` runs on "确定" and on Enter in the quantity.
PosQuantityPanel MakePosQuantityPanel(QWidget* parent, const std::function<void()>& confirm);
// Shows the panel for a line of the name and quantity, the quantity focused.
void OpenPosQuantityPanel(const PosQuantityPanel& p, const QString& name, Money qty);

// The read-only line table `cxGridView`, one row selected at a time.
QTableWidget* MakePosLineTable(QWidget* parent, const QStringList& captions);
// Fills the table with the rows' cells, the current row kept (the first when none).
void FillPosLineTable(QTableWidget* table, const QList<QStringList>& rows);

// The line table, the quantity panel beside it and the buttons "删除"(F3),
// "数量"(F4), "确定"(F5) and "退出"(Esc: the shown panel first, else the
// window) of a till window of lines; the window derives from it beside TForm.
struct PosLineParts {
    QTableWidget* cxGridView = nullptr;
    QPushButton *btnDel = nullptr, *btnSl = nullptr, *btnSave = nullptr, *btnExit = nullptr;
    QFrame* RzPanel_Sl = nullptr;
    QLabel *spname = nullptr, *ysl = nullptr;
    CurrencyEdit* txsl = nullptr;
    QPushButton *btnOk2 = nullptr, *btnExit2 = nullptr;

protected:
    struct LineActions {
        std::function<void()> confirmQuantity, deleteLine, showQuantity, post;
    };
    void buildLineParts(TForm* form, const QStringList& captions, const LineActions& actions);
    // `head` above the table with the panel, `footer` (when given) and the buttons.
    void layOutLineParts(QWidget* form, QLayout* head, QWidget* footer);

    PosQuantityPanel quantity_{};
};

// The lines of a counter bill (kzm_posxssp) on the window's own query of the
// name: 商品编号 … 金额 with the count and the sums of quantity and amount.
DataGrid* MakePosBillLinesGrid(QWidget* parent, const QString& name, const QString& queryName);
// A list above a label and the list of its focused row, in a splitter (3 : 2).
QSplitter* PosListOverDetail(QWidget* parent, QWidget* bills, QLabel* label, QWidget* lines);
// The bill's lines under "单据 N 的详细信息"; an empty number clears both.
void ShowPosBillLines(QLabel* label, DataGrid* lines, const QString& docNo);

} // namespace pos
