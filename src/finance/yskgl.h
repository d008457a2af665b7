#pragma once
// The receivable and payable ledgers: TF_Yskgl ("应收款管理", the customers'
// rows) and TF_Yfkgl ("应付款管理", the suppliers'). A period, an optional
// partner picked from the partner panel, and two views of the partner ledger:
// "明细表" (per partner an opening line carried from before the period, then
// the period's rows with their running balance) and "汇总表" (per partner the
// period's sums due and paid). Print and export; the windows only read.
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include "finance/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QFrame;
class QRadioButton;
class Query;
struct ListReport;

namespace masterdata {
class PartnerPanel;
}

namespace finance {

struct LedgerPeriod;

// What tells the two ledgers apart.
struct LedgerWindowSpec {
    QString instance, caption;
    masterdata::PartnerSide side;
    QString kind;       // "kh" / "ghs"
    QString partnerBox; // "tKhName1" / "tkey"
    QString panel, panelGrid;
    QString due, paid, balance;  // "应收" / "已收" / "期末应收" column words
    QString detailTitle, summaryTitle;
    QString dueTotal, paidTotal; // the detail print's totals
};

class TLedgerWindow : public TForm {
    Q_OBJECT
public:
    TLedgerWindow(const LedgerWindowSpec& spec, QWidget* parent);

    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QLineEdit* partnerBox;
    QPushButton* btnGhsSele;
    QPushButton* btnSearch1;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QFrame* RzPanel_Mx;
    QFrame* RzPanel_Hz;
    DataGrid* cxGrid1; // detail
    DataGrid* cxGrid2; // summary
    masterdata::PartnerPanel* picker;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;

    void btnSearch1Click();
    void btn_PrinClick();
    void btn_ExportClick();
    // The partner the views are restricted to: the one picked, while the
    // partner box holds text; empty for every partner.
    QString restrictedPartner() const;
    QString selectedPartner() const { return selected_; }
    bool detailShown() const;
    ListReport listReport() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void showView();
    void takePartner(const QString& code, const QString& name);
    LedgerWindowSpec spec_;
    Query* detail_;
    Query* summary_;
    QString selected_;
};

class TF_Yskgl : public TLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yskgl(QWidget* parent = nullptr);
};

class TF_Yfkgl : public TLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget* parent = nullptr);
};

extern QPointer<TF_Yskgl> F_Yskgl;
extern QPointer<TF_Yfkgl> F_Yfkgl;

} // namespace finance
