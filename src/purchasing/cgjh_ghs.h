#pragma once
// The supplier card of the purchase receipt "往来单位管理": the receipt's
// supplier (CurrentPartnerSn) with its contact data, account and quotations.
// A double-click on a quotation hands it back: FormModeCode "cgjh_ghs",
// CurrentGoodsSn the quoted goods, DifferenceChoice the quoted price.
#include "platform/forms.h"

class DataGrid;

class TF_Cgjh_Ghs : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Ghs(QWidget* parent = nullptr);
    ~TF_Cgjh_Ghs() override;

    QLabel* lName;
    QLabel* lLxr;
    QLabel* lTele;
    QLabel* lAddress;
    QLabel* lNote;
    QLabel* lYf;
    QLabel* lSf;
    QLabel* lWf;
    DataGrid* cxGridBj; // Q_Zjbj
    QPushButton* btnCancel;

    void takeQuotation();

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern TF_Cgjh_Ghs* F_Cgjh_Ghs;
