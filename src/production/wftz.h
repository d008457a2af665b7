#pragma once
// The material adjustment "外发加工物料调整": more material sent to a
// processor after its outsourced orders (a positive quantity) or material it
// sends back (a negative one). Lines are chosen in "调整商品添加"
// (TF_Wftz_Add) among the material lines of the processor's orders and their
// quantity asked in "物料调整" (TF_Wftz_Sele); they are staged for the
// operator until the adjustment is saved (wftz_posting). The number is
// reserved when the window opens (DocEntry) and is the one saved and printed.
#include "core/money.h"
#include "core/outcome.h"
#include "platform/forms.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "production/engine/namespace.h"

class DataGrid;
class DocEntry;
class Query;
class QComboBox;
class QDateEdit;
namespace masterdata { class PartnerPanel; }

namespace production {

class TF_Wftz : public TForm {
    Q_OBJECT
public:
    explicit TF_Wftz(QWidget* parent = nullptr);
    ~TF_Wftz() override;

    QLabel* gldjh;
    QLineEdit* tghs;
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin;
    DataGrid* cxGridView;
    QComboBox* comUser;
    QLineEdit* tnote;
    QPushButton *btnOK, *btnCancel;
    masterdata::PartnerPanel* RzPanelGhs;

    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrinClick();
    bool btnOKClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void openLines();
    std::unique_ptr<DocEntry> doc_;
    Query* Q_Wftz;
    QString processor_;
};

extern QPointer<TF_Wftz> F_Wftz;

// "调整商品添加": the material lines of the processor's orders of a period,
// and the lines chosen for the adjustment being entered.
struct AdjustmentPickRequest {
    QString processor;     // ghs_sn
    QString processorName; // shown
};
void PickAdjustmentLines(const AdjustmentPickRequest& request, QWidget* parent);

class TF_Wftz_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Wftz_Add(QWidget* parent = nullptr);
    void run(const AdjustmentPickRequest& request);

    QLabel* ghsname;
    QLineEdit* tkey;
    QDateEdit *tdate11, *tdate12;
    QPushButton *btnMenu1, *btnSearch1, *btnSele;
    DataGrid* cxGrid1;
    DataGrid* cxGrid2;
    QPushButton *btnModi, *btnDel, *btnOK, *btnCancel;

    void btnSearch1Click();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();

private:
    void openChosen();
    Query* Q_Wftz1;
    Query* Q_Wftz2;
    AdjustmentPickRequest request_;
    Money lastQty_;
};

// "物料调整": the quantity of one adjustment line (never 0). Gives the
// quantity accepted, nothing when the dialog was left.
struct AdjustmentQtyRequest {
    QString material;
    Money qty;
    std::function<Outcome<>(Money)> accept; // writes the line; a refusal keeps the dialog open
};
std::optional<Money> AskAdjustmentQty(const AdjustmentQtyRequest& request, QWidget* parent);

} // namespace production
