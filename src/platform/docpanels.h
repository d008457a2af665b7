#pragma once
// Small panels the document windows share.
//
// AccountPanel ("RzPanel_Yhzh"): the cash/bank account that pays or receives
// the document's amount, with its close button "X". It shows while the paid
// edit has the focus (when cash/bank accounts are switched on) and hides when
// another field of the document gets it:
//
//     RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择付款账户："), tab);
//     RzPanel_Yhzh->follow(tsfje, {tghs, comCk, dateCg, comUser, tnote});
//
// BarcodePanel ("RzPanel_Tm"): the barcode box "条码：" with its menu
// ("隐藏条码输入面板(&Y)", the check "添加完商品后打开修改窗口(&Z)") and close
// button; Enter in the box runs onEnter.
#include <QFrame>
#include <functional>
#include <initializer_list>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

class AccountPanel : public QFrame {
    Q_OBJECT
public:
    AccountPanel(const QString& caption, QWidget* parent);
    QComboBox* comYhzh;
    // Fills the accounts (kzm_yhzh by id) and selects the first.
    void fill();
    // The panel shows when `paid` gets the focus while the books keep cash and
    // bank (CashBankKept), and hides when one of `fields` gets it.
    void follow(QWidget* paid, std::initializer_list<QWidget*> fields);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* paid_ = nullptr;
};

class BarcodePanel : public QFrame {
    Q_OBJECT
public:
    explicit BarcodePanel(QWidget* parent);
    QLineEdit* tSptm;
    QAction* actOpenAfterScan; // "添加完商品后打开修改窗口(&Z)"
    std::function<void()> onEnter;
    // The lines menu's toggle: its text for the panel's state.
    QString toggleText() const;
};

// The right-button menu of a document's lines: add, modify and delete a line,
// the print submenu, the window's own submenus (partner, parked documents …),
// a separator and the barcode panel's toggle (for a window with one). Captions come from the window;
// every command runs guarded.
struct DocLinesMenu {
    struct Item {
        QString caption;
        std::function<void()> run;
        bool enabled = true;
    };
    Item add, modify, remove;
    QString printCaption; // the submenu
    bool printEnabled = true;
    Item print, preview;
    std::function<void(QMenu*)> ownMenus; // after the print submenu
    BarcodePanel* barcode = nullptr;
};
void FillDocLinesMenu(QMenu* m, const DocLinesMenu& menu);
