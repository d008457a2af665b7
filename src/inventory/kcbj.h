#pragma once
// TF_Kcbj ("库存报警查询"): goods below their minimum stock, over all
// warehouses or in one, with the purchase, return, sales and customer-return
// lines of the focused goods in a period; the minimum stock edit
// TF_Kcbj_Modi ("修改商品库存下限", only under "所有仓库"); the reference
// list commands; print and export.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;

namespace inventory {

class TF_Kcbj_Modi : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcbj_Modi(QWidget* parent = nullptr);
    // Shows the goods; true when a new minimum was stored.
    bool run(const QString& goods);
    void load(const QString& goods);

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gkc, *gbz, *gzdkc;
    QLineEdit* tsl;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    QString goods_;
    bool saved_ = false;
};

class TF_Kcbj : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget* parent = nullptr);

    QComboBox* comCk;
    QLineEdit* tkey;
    QPushButton* btnCx;
    DataGrid* cxGrid1View;
    QLabel* khmsg;
    QDateEdit *tdate1, *tdate2;
    QPushButton *btnSearch1, *btnMenu, *btnModi1, *btn_Jhck, *btn_Thck, *btn_Kcpc, *btn_Prin, *btn_Export, *btn_Exit;
    DataGrid* cxGrid2View;

    QString warehouseCode() const; // empty for "所有仓库"
    void btnCxClick();
    void btnSearch1Click();
    void btnModi1Click();
    void addReference(const QString& kind);
    void btn_PrinClick();

protected:
    void FormActivate() override;

private:
    bool activating_ = false;
};

extern QPointer<TF_Kcbj_Modi> F_Kcbj_Modi;
extern QPointer<TF_Kcbj> F_Kcbj;

} // namespace inventory
