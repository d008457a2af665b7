#pragma once
// The partner info box TF_Cgth_Ghs ("往来单位信息"): one partner's contact
// data and running amounts, shown for the partner the opener names:
//
//     ShowPartnerInfo(PartnerSide::Supplier, supplierCode, this);
//
// The amounts are what the partner's ledger says now (PartnerBalanceOf
// in core/ledger); a code that matches no partner leaves the amounts shown as
// they were. The box writes nothing.
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include "masterdata/engine/namespace.h"

class QLabel;

namespace masterdata {

class TF_Cgth_Ghs : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget* parent = nullptr);

    QLabel* lblName;
    QLabel* lblLxr;
    QLabel* lblTele;
    QLabel* lblAddress;
    QLabel* lblNote;
    // The totals, captioned by who owes whom: a supplier's "应  付  款：",
    // "实  付  款：", "我方欠款："; a customer's "应  收  款：", "实  收  款：",
    // "客户欠款：".
    QLabel* lblYfk;
    QLabel* lblSfk;
    QLabel* lblQk;
    QPushButton* btnExit;

    // Shows the partner modally.
    void run(PartnerSide side, const QString& partnerCode);
    // The partner the window shows when it is next shown.
    void setPartner(PartnerSide side, const QString& partnerCode);
    QString partnerCode() const { return partnerCode_; }

protected:
    void FormActivate() override;

private:
    PartnerSide side_ = PartnerSide::Supplier;
    QString partnerCode_;
    QLabel* totalCaptions_[3] = {};
};

extern QPointer<TF_Cgth_Ghs> F_Cgth_Ghs;

void ShowPartnerInfo(PartnerSide side, const QString& partnerCode, QWidget* parent = nullptr);

} // namespace masterdata
