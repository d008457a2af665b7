#pragma once
// The stocktake posting wizard "盘盈盘亏": step 1 chooses open stocktake
// documents, step 2 reviews (and corrects) their counts, with the list of
// stock no chosen document counted, step 3 shows count − stock for every
// counted stock row and "修正库存" posts them.
#include "core/document.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QGroupBox;
class QStackedWidget;

namespace inventory {

class TF_Kcpd_Pd : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcpd_Pd(QWidget* parent = nullptr);

    QStackedWidget* steps;
    // Step 1.
    QComboBox* comCk;
    QComboBox* comUser;
    DataGrid* cxGrid1;
    QPushButton* btnSearch1;
    QPushButton* btnNext1;
    // Step 2.
    QGroupBox* RzGroup2;
    DataGrid* cxGrid2;
    QGroupBox* RzPanel_Input;
    QLabel* lgsn;
    QLabel* lgname;
    QLabel* lgldjh;
    CurrencyEdit* tpdsl;
    QPushButton* btnOk2;
    QPushButton* btnWpsp;
    QPushButton* btnNext2;
    // Uncounted stock.
    DataGrid* cxGrid3;
    // Step 3: differences.
    DataGrid* cxGrid4;
    QPushButton* btnXzkc;

    void btnSearch1Click();
    void btnNext1Click();
    void openChosenLines();
    void btnRModiClick();
    void btnOk2Click();
    void btnWpspClick();
    void btnNext2Click();
    void openDifferences();
    void btnXzkcClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    ScratchKey key_; // the selection's rows are kept under it
};

extern QPointer<TF_Kcpd_Pd> F_Kcpd_Pd;

} // namespace inventory
