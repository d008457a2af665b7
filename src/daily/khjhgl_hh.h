#pragma once
// The return of lent goods "新增还货" (title "客户还货"): the returned quantity
// of one lent line of the register, booked against it; the customer's other
// outstanding lines are listed for information. The return's number is
// reserved when the window opens (DocEntry), follows its date and is the one
// booked. Also the lent line's box and
// the outstanding list that the conversion window shows the same way.
#include "core/money.h"
#include "platform/forms.h"

#include <memory>

#include "daily/engine/namespace.h"

class DataGrid;
class DocEntry;
class QDateEdit;
class QGridLayout;
class QVBoxLayout;

namespace daily {

// The lent line the register hands over (its current row).
struct LentLineRequest {
    qint64 id = 0;
    QString customerCode, customerName;
    QString warehouseName;
    QString goodsCode, goodsName;
    QString lentDate;
    Money outstanding;
    QString docNo;      // the lending number
    Money salePrice;    // the goods' g_sj
};

// The title row of the lent-line windows: the caption ("lTitle") and "单号"
// with the number's label ("gldjh"), which it returns.
QLabel* AddLentTitle(QWidget* form, QVBoxLayout* layout, const QString& caption);

// The labels of the lent line ("商品编号：" g_sn … "借货单据：" gl_djh) and of
// its customer and warehouse, in the grid from `row` on; filled by show().
class LentLineBox {
public:
    LentLineBox(QWidget* parent, QGridLayout* grid, int row);
    void show(const LentLineRequest& r);
    QLabel *kh_name, *ck_name, *g_sn, *g_name, *jh_rq, *jh_sl, *gl_djh;
};

// The customer's outstanding lent lines ("cxGrid1View" over "Q_Jhlist").
DataGrid* MakeOutstandingGrid(QWidget* parent, QObject* owner);
void OpenOutstanding(DataGrid* grid, const QString& customerCode);

class TF_Khjhgl_Hh : public TForm {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Hh(QWidget* parent = nullptr);
    ~TF_Khjhgl_Hh() override;

    QLabel* gldjh;
    QDateEdit* tdate;
    QComboBox* comUser;
    QLineEdit* tnote;
    CurrencyEdit* tsl;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    DataGrid* cxGrid1View;
    LentLineBox* line;

    LentLineRequest request;
    bool booked = false;

    // The question, then the booking; the window closes once booked.
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    std::unique_ptr<DocEntry> doc_;
};

extern QPointer<TF_Khjhgl_Hh> F_Khjhgl_Hh;

// Shows the return window for the lent line: true when a return was booked.
bool ReturnLentGoods(const LentLineRequest& request);

} // namespace daily
