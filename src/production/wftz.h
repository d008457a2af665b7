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
#include "masterdata/stagedpicker.h"
#include "platform/forms.h"
#include "production/outsourcingforms.h"

#include <QPointer>
#include <memory>
#include <optional>

#include "production/engine/namespace.h"

class DataGrid;
class DocEntry;
class Query;
class QComboBox;
class QDateEdit;
class QLabel;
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
// and the lines chosen for the adjustment being entered (staged at once:
// "确定" and closing keep them, the adjustment window shows them).
struct AdjustmentPickRequest {
    QString processor;     // ghs_sn
    QString processorName; // shown
    QString key;           // the adjustment window's number, its lines staged under it
};
void PickAdjustmentLines(const AdjustmentPickRequest& request, QWidget* parent);

class TF_Wftz_Add : public masterdata::TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Wftz_Add(QWidget* parent = nullptr);
    AdjustmentPickRequest request;

    QLabel* ghsname;
    QDateEdit *tdate11, *tdate12;
    QPushButton *btnMenu1, *btnSearch1;
    DataGrid* cxGrid1; // the orders' material lines
    DataGrid* cxGrid2; // the lines chosen

    void btnSearch1Click();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void deleteLine(qint64 id) override;
    void confirmLines() override {}

private:
    Money lastQty_;
};

// "物料调整": the quantity of one adjustment line (never 0). Gives the
// quantity accepted, nothing when the dialog was left.
using AdjustmentQtyRequest = MaterialQtyRequest;
std::optional<Money> AskAdjustmentQty(const AdjustmentQtyRequest& request, QWidget* parent);

class TF_Wftz_Sele : public TMaterialQtyDialog {
    Q_OBJECT
public:
    explicit TF_Wftz_Sele(QWidget* parent = nullptr);
};

} // namespace production
