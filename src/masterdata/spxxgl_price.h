#pragma once
// Named sales prices of a goods item: the list "商品售价列表" and its edit
// dialog "修改售价". The opener sets formFlag (its caller code) and the goods
// code, and registers where the chosen price goes:
//
//     RegisterPickerTarget(kGoodsPricePicker, "spxs_sele",
//                          [this](const PickerChoice& c) { tgsj->setValue(Money::fromString(c.text)); });
//     OpenGoodsPriceList("spxs_sele", CurrentGoodsSn, this);
//
// "确定" hands over the focused price as text (c.text, e.g. "12.5").
#include "platform/forms.h"

class CurrencyEdit;
class DataGrid;
class QPushButton;
class Query;

inline constexpr const char* kGoodsPricePicker = "TF_Spxxgl_Price";

class TF_Spxxgl_Price : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price(QWidget* parent = nullptr);
    ~TF_Spxxgl_Price() override;

    // Mode: the opener's caller code ("spxxgl_add", "spxxgl_modi",
    // "cgjh_goods_add", "cppl_add", "cppl_modi", "spxs_sele").
    QString formFlag;
    // The goods item listed; in mode "spxs_sele" an empty code means CurrentGoodsSn.
    QString goodsCode;

    DataGrid* cxGrid;
    QPushButton* btn_Modi;
    QPushButton* btnOK;
    QPushButton* btn_Exit;
    void btn_ModiClick();
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

class TF_Spxxgl_Price_Modi : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price_Modi(QWidget* parent = nullptr);
    ~TF_Spxxgl_Price_Modi() override;
    QLineEdit* tname;
    CurrencyEdit* tprice;
    QPushButton* btnSave;
    QPushButton* btnExit;
    void btnSaveClick();

protected:
    void FormActivate() override;

private:
    qint64 id_ = 0;
};

extern TF_Spxxgl_Price* F_Spxxgl_Price;
extern TF_Spxxgl_Price_Modi* F_Spxxgl_Price_Modi;

// The goods item's named prices (made on first use), shown modally.
void OpenGoodsPriceList(const QString& formFlag, const QString& goodsCode, QWidget* parent);
// The data-module query of the list.
Query* GoodsPriceQuery();
