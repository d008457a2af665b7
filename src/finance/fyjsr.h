#pragma once
// Expenses and income (TF_Fyjsr, "财务报表管理--费用及收入"): per type the
// total of a period, the entries of the chosen type, the entry dialogs, the
// voucher of a stored entry and the two printed lists.
#include "platform/forms.h"

#include "finance/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;

namespace finance {

class TF_Fyjsr : public TForm {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget* parent = nullptr);

    QPushButton *btn_Zjfy, *btn_Zjsr, *btn_Prin, *btn_Exit;
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu1;
    QComboBox* comFy;
    QPushButton* btnSearch1;
    QComboBox* comUser;
    QPushButton* btnSearch2;
    QLabel* fymx;
    DataGrid* cxGrid1;
    DataGrid* cxGrid2;
    QMenu* PopupMenu_Prin;
    QMenu* PopupMenu_Fy;  // on the type totals
    QMenu* PopupMenu_Mx;  // on the entries

    void btnSearch1Click();
    void btnSearch2Click();
    // "增加费用" / "增加收入": the entry dialog, then both lists again.
    void btn_ZjfyClick();
    void btn_ZjsrClick();
    // "查看单据(&Z)": the voucher of the current entry.
    void btnChakanClick();
    // "只显示费用(&W)" …: the type-direction filter, then the search.
    void showSide(const QString& side);
    void printSummary();
    void printEntries();

protected:
    void FormActivate() override;

private:
    void addEntry(bool income);
    QString dateFrom() const;
    QString dateTo() const;
    bool preparing_ = false;
    bool searching_ = false;
};

extern QPointer<TF_Fyjsr> F_Fyjsr;

} // namespace finance
