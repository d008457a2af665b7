#pragma once
// The sale screen's customer panel (RzPanelKh): "查找客户(F2)：" searching every
// customer as it is typed, the lists of every customer and of the recent
// ones, and "确定(F5)", "添加客户(F8)", "修改(F9)", "退出(Esc)". The screen
// places it under its customer name and takes the customer chosen; the keys
// of the buttons are the screen's, which calls the panel's actions.
#include <QFrame>
#include <functional>

#include "pos/engine/namespace.h"

class DataGrid;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Query;

namespace pos {

class PosCustomerPanel : public QFrame {
public:
    // The lists show `customers` (every customer) and `recent`; the screen
    // opens them.
    PosCustomerPanel(QWidget* parent, Query* customers, Query* recent);

    QLineEdit* tkey;
    QTabWidget* khPages;
    DataGrid* cxGridKh;   // every customer
    DataGrid* cxGridKhLs; // the recent ones
    QPushButton *btnKhOK, *btnKhAdd, *btnKhModi, *btnKhExit;

    // "确定" and a double click: the screen takes the focused customer.
    std::function<void()> onTake;
    // "退出": the screen hides the panel and goes back to its entry.
    std::function<void()> onLeave;
    // Both lists read again after a customer was added or changed.
    std::function<void()> onChanged;

    // The list shown, for the customer to take.
    Query* shownList() const;
    // "添加客户(F8)": a new customer, the lists read again when one was added.
    void addCustomer();
    // "修改(F9)": the focused customer of every customer, the lists read again.
    void modifyCustomer();

private:
    Query* customers_;
    Query* recent_;
};

} // namespace pos
