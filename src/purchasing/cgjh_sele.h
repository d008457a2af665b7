#pragma once
// The purchase line dialog "商品信息(采购进货)": one goods item with its stock,
// its last ten purchases and the current supplier's quotations; takes the unit
// price and quantity of one line and writes it where FormModeCode says:
//   "cgjh_add"    a staging line of the goods picker
//   "cgjh_modi"   the picker's current staging line
//   "cgjh_new"    a new line of the open receipt (goods just created)
//   "cgjh"        the receipt's current line
//   "cgjh_ghs"    a new line of the receipt at the quoted price in DifferenceChoice
//   "cgjh_modish" the current line of the waiting receipt
//   "bjgl"        a new line under a fresh receipt number (quotation window),
//                 at the quoted price it hands over in DifferenceChoice
// CurrentGoodsSn names the goods; PassedKeyword "all" shows the stock of all
// warehouses. Also the document search "选择单据" that copies price and
// quantity from a listed purchase.
#include "core/money.h"
#include "platform/forms.h"

#include <functional>

class DataGrid;
class QTabWidget;
class Query;

class TF_Cgjh_Sele : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);
    ~TF_Cgjh_Sele() override;

    QLabel* lSpbh;
    QLabel* lSpmc;
    QLabel* lGgxh;
    QLabel* lDw;
    QLabel* lColor;
    QLabel* lSccs;
    QLabel* lBz;
    QLabel* lKc;
    QLabel* lScjj;
    CurrencyEdit* tdj;
    CurrencyEdit* tsl;
    QTabWidget* cxPage;
    DataGrid* cxGridJh; // last purchases (Q_CgjhSeleJh)
    DataGrid* cxGridBj; // quotations (Q_CgjhSeleBj)
    QWidget* tabBj;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    // The purchase row / quotation row under the cursor into the dialog.
    void takeHistoryRow();
    void takeQuotationRow();
    void openSearch();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString warehouse_;
    bool quantitySet_ = false;
};

class TF_Cgjh_Sele_Search : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele_Search(QWidget* parent = nullptr);
    ~TF_Cgjh_Sele_Search() override;

    QLineEdit* tdjh;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Where to look (rows with j_sn, jh_dj, jh_sl) and what to do with the
    // found row's unit price and quantity; set by the opening line dialog.
    void setSource(Query* purchases, std::function<void(Money price, Money qty)> apply);
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Query* source_ = nullptr;
    std::function<void(Money, Money)> apply_;
};

extern TF_Cgjh_Sele* F_Cgjh_Sele;
extern TF_Cgjh_Sele_Search* F_Cgjh_Sele_Search;
