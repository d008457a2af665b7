#pragma once
// The held bills of the till (TF_Posxs_Jg, "解挂"): the bills held in a
// period, found by their member's name or card number, with the focused
// bill's lines; one brought back onto the sale screen under its own number,
// deleted, or listed on paper (a summary of the bills, or the lines of one).
#include "platform/forms.h"
#include "pos/engine/posxs_held.h"

#include <optional>

#include "pos/engine/namespace.h"

class DataGrid;
class Query;
struct ListReport;
class QDateEdit;
class QLabel;
class QMenu;

namespace pos {

class TF_Posxs_Jg : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget* parent = nullptr);

    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
    QLineEdit* tkey;
    QPushButton* btnSearch2;
    QPushButton* btnSave;
    QPushButton* btn_Modi;
    QMenu* PopupMenu_Prin;
    QAction *btnPrinHz, *btnPrinMx;
    QPushButton* btnDel;
    QPushButton* btnExit;
    DataGrid* cxGridView;  // the held bills (Q_PosJg)
    QLabel* Label1;
    DataGrid* cxGrid1View; // the focused bill's lines (Q_PosJg2)

    // Shows the window; the bill brought back, or nothing.
    std::optional<RecalledBill> recall();

    void btnSearch2Click();
    void setDjList();
    void btnSaveClick();
    void btnDelClick();
    void btnPrinHzClick();
    void btnPrinMxClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString focusedNo() const;
    void preview(const QString& file, Query* rows, ListReport lr);
    std::optional<RecalledBill> recalled_;
};

extern QPointer<TF_Posxs_Jg> F_Posxs_Jg;

} // namespace pos
