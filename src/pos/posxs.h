#pragma once
// The till's sale screen "POS终端": one open bill at a time, rung up from the
// keyboard. Goods are found by code, name, pinyin or barcode in the chosen
// warehouse and written as the bill's lines (kzm_lsxssp under its "XS"
// number) at once; the function keys stored in kzm_gnb change quantities and
// discounts, delete, clear, hold and recall bills, open the drawer and pay
// (F5 always pays). Nothing else of the bill exists until it is paid or held.
#include "platform/forms.h"
#include "pos/engine/posxs_crk_posting.h"
#include "pos/engine/posxs_selehy_rules.h"
#include "pos/poscustomerpanel.h"
#include "pos/poslineeditor.h"

#include <optional>

#include <QPointer>

#include "pos/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class Query;

namespace pos {

class TF_Posxs : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs(QWidget* parent = nullptr);

    // Bill header.
    QLabel* gldjh;
    QLabel* pos_Name;
    QLineEdit* tkh;
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QComboBox* comUser;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    // Entry.
    QLineEdit* tbh;
    CurrencyEdit* tsl;
    DataGrid* cxGrid2; // the bill's lines
    QFrame* RzPanel_Goods;
    DataGrid* cxGrid1; // goods found
    // Totals and status.
    QLabel* hjje;
    QLabel* pos_Status;
    QLabel* zljeCaption; // "找零金额：", "退款金额：" after a return
    QLabel* zlje;        // the change of the bill just paid (the refund of the return just made), until the next scan
    QFrame* RzPanel_Bottom1; // member
    QFrame* RzPanel_Bottom2; // key help
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hl_name;
    QLabel* hl_zk;
    QLabel* hy_jf;
    QLabel* hy_zhye;
    // Quantity panel.
    PosLineEditor* RzPanel_Spsl;
    QLabel* spname;
    QLabel* ysl;
    CurrencyEdit* spyj;
    CurrencyEdit* dzl;
    CurrencyEdit* xsl;
    QPushButton* btnSave;
    QPushButton* btnExit;
    // Price and discount panel.
    PosLineEditor* RzPanel_Xgdj;
    QLabel* spname2;
    QLabel* ysl2;
    CurrencyEdit* spyj2;
    CurrencyEdit* dzl2;
    CurrencyEdit* xsl2;
    QPushButton* btnOK;
    QPushButton* btnExitDj;
    // Customer panel.
    PosCustomerPanel* RzPanelKh;
    QTabWidget* khPages;
    QLineEdit* tkey;
    DataGrid* cxGridKh;
    DataGrid* cxGridKhLs;
    // Menus.
    QPushButton* btnMenuSZ;
    QMenu* PopupMenu_Set;
    QPushButton* btnMenuXT; // "系统功能(&Y)"
    QMenu* PopupMenu_Xt;

    QString currentCustomerSn() const { return customerSn_; }
    QString billNo() const;
    // Function keys as loaded (the codes of kzm_gnb).
    int getKeyValue(const QString& function) const;

    // Starts a new bill (empty number) or shows the bill of the number again.
    void setInitValue(const QString& docNo = QString());
    void loadKey();
    void setFilterGoods(const QString& key);
    void selectGoods();
    void updateBottomHjje();
    void delCurrRec();
    void delAllRec();
    void posGD();
    void posJG();
    // Opens the payment; true when the bill was paid.
    bool posFk();
    void posYxsp();
    void posXgdj();
    void openDrawer();
    void confirmQuantityPanel();
    void confirmPricePanel();
    void showCustomerPanel();
    void takeCustomer();
    void setFontSize(int size);
    int lineCount() const;
    // The member of the bill: chosen by card and password, the lines priced again.
    void posHy();
    // Shows the member (or none) and prices the bill's lines for it.
    void takeMember(const std::optional<PosMember>& member);
    const std::optional<PosMember>& member() const { return member_; }
    // The shift hand-over; true when the shift was handed over (the screen closes).
    bool huanBan();
    void lockTill();
    // A return after a supervisor's authorisation.
    void posTh();
    // Deposits and withdrawals after a supervisor's authorisation.
    void posCrk(DrawerMovement kind);
    QString shiftStartTime() const { return shiftStart_; }

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildTop();
    QWidget* buildEntry();
    QFrame* buildGoodsPanel(QWidget* parent);
    DataGrid* buildLinesGrid(QWidget* parent);
    QWidget* buildBottom();
    QFrame* buildKeyHelp(QWidget* parent);
    QFrame* buildMemberPanel(QWidget* parent);
    QFrame* buildTotals(QWidget* parent);
    void buildLinePanels();
    void buildCustomerPanel();
    void buildMenu();
    void reopenLines();
    // The money handed out last: the change of a paid bill, or the refund
    // of a return; nothing hides both.
    void showChange(const std::optional<Money>& change);
    void showRefund(Money refund);
    void hidePanels();
    void placePanel(QFrame* panel, QWidget* anchor);
    void leaveCustomerPanel();
    // The keys of FormKeyDown: of the customer panel, of a line panel, Enter
    // in the entry, and the function keys of the key table.
    bool customerPanelKey(const QKeyEvent* e);
    bool linePanelKey(const QKeyEvent* e, PosLineEditor* panel);
    bool enterKey();
    bool functionKey(const QKeyEvent* e);
    void toggleHelp();
    void loadKeyHelp();
    void reloadCustomers();
    void leaveBill();
    bool confirmLine(CurrencyEdit* price, CurrencyEdit* rate, CurrencyEdit* qty, QFrame* panel);
    void chooseFont();

    Query* lines_;
    Query* goods_;
    Query* customers_;
    Query* recentCustomers_;
    QString customerSn_;
    QHash<QString, int> keys_;
    QHash<QString, QLabel*> keyLabels_;
    std::optional<PosMember> member_;
    QString shiftStart_;
    bool helpShown_ = true;
};

extern QPointer<TF_Posxs> F_Posxs;

} // namespace pos
