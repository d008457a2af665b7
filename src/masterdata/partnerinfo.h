#pragma once
// The partner info box TF_Cgth_Ghs ("往来单位信息"): one partner's contact
// data and running amounts, shown for the partner the opener names:
//
//     ShowPartnerInfo(PartnerSide::Supplier, supplierCode, this);
//
// The amounts come from SupplierBalance / CustomerBalance; a code that matches
// no partner leaves the amounts shown as they were. The box writes nothing.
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
    QLabel* lblYfk; // "应  付  款：" amount
    QLabel* lblSfk; // "实  付  款：" amount
    QLabel* lblQk;  // "欠款：" amount
    QPushButton* btnExit;

    // The partner shown (set by the opener).
    PartnerSide side = PartnerSide::Supplier;
    QString partnerCode;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Cgth_Ghs> F_Cgth_Ghs;

void ShowPartnerInfo(PartnerSide side, const QString& partnerCode, QWidget* parent = nullptr);

} // namespace masterdata
