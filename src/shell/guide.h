#pragma once
// The first-use guide TF_Guide ("使用向导"): five steps from the sample data
// to a database ready for real use, one panel each.
#include "platform/forms.h"

class QLabel;
class QRadioButton;
class QStackedWidget;

class TF_Guide : public TForm {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget* parent = nullptr);

    QLabel* lHead;
    QLabel* lFoot;
    QStackedWidget* panels;
    // Step 1.
    QRadioButton* rData;
    QRadioButton* rUse;
    QPushButton* btnOK1;
    // Step 2.
    QLineEdit* tname;
    QLineEdit* tjc;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QPushButton* btnNext2;
    // Step 3.
    QLabel* btnUrl;
    QRadioButton* rClear1;
    QRadioButton* rClear2;
    QRadioButton* rClear3;
    QRadioButton* rClear4;
    QPushButton* btnNext3;
    // Step 4.
    QPushButton* btnSet[7];
    QPushButton* btnNext4;
    // Step 5.
    QRadioButton* rSele51;
    QRadioButton* rSele52;
    QPushButton* btnNext5;

    // Opens the opening-stock window; none while the program has none.
    std::function<void()> openOpeningStock;

    // The panel shown, 1 to 5.
    int step() const;
    void showStep(int n);

    void btnOK1Click();
    void btnNext2Click();
    void btnNext3Click();
    void btnNext5Click();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Guide> F_Guide;
