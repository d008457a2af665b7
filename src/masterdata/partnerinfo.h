#pragma once
// The partner info box TF_Cgth_Ghs ("往来单位信息"): one partner's contact
// data and running amounts. The opener sets PartnerKind ("ghs" or "kh") and
// keeps the partner's code in CurrentPartnerSn (suppliers) or
// CurrentCustomerSn (customers), shows the box modally and clears PartnerKind
// afterwards:
//
//     PartnerKind = "ghs";
//     Ensure(F_Cgth_Ghs, this)->exec();
//     PartnerKind.clear();
//
// The amounts come from LoadSupplierBalance / LoadCustomerBalance
// (PartnerPayable, PartnerPaid, PartnerUnpaid). The box writes nothing.
#include "platform/forms.h"

class QLabel;

class TF_Cgth_Ghs : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget* parent = nullptr);
    ~TF_Cgth_Ghs() override;

    QLabel* lblName;
    QLabel* lblLxr;
    QLabel* lblTele;
    QLabel* lblAddress;
    QLabel* lblNote;
    QLabel* lblYfk; // "应  付  款：" amount
    QLabel* lblSfk; // "实  付  款：" amount
    QLabel* lblQk;  // "欠款：" amount
    QPushButton* btnExit;

protected:
    void FormActivate() override;
};

extern TF_Cgth_Ghs* F_Cgth_Ghs;
