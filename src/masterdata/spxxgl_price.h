#pragma once
// Named sales prices of a goods item: the list "商品售价列表" and its edit
// dialog "修改售价". The opener gives the goods
// code and writes the chosen price where it belongs:
//
//     if (auto price = PickGoodsPrice(code, this)) g_sj->setValue(*price);
#include "platform/forms.h"

#include <optional>

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QPushButton;
class Query;

namespace masterdata {

class TF_Spxxgl_Price : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price(QWidget* parent = nullptr);

    // Shows the prices of the goods item modally: the price chosen with
    // "确定", none when it was left without one.
    std::optional<Money> run(const QString& goodsCode);
    // The goods item listed when the window is next shown.
    void setGoods(const QString& goodsCode);

    DataGrid* cxGrid;
    QPushButton* btn_Modi;
    QPushButton* btnOK;
    QPushButton* btn_Exit;
    void btn_ModiClick();
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString goodsCode_; // the goods item listed
    std::optional<Money> choice_;
};

class TF_Spxxgl_Price_Modi : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price_Modi(QWidget* parent = nullptr);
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

extern QPointer<TF_Spxxgl_Price> F_Spxxgl_Price;
extern QPointer<TF_Spxxgl_Price_Modi> F_Spxxgl_Price_Modi;

// The goods item's named prices (made on first use), shown modally: the price
// chosen, nothing when the list was left without one.
std::optional<Money> PickGoodsPrice(const QString& goodsCode, QWidget* parent = nullptr);
// The data-module query of the list.
Query* GoodsPriceQuery();

} // namespace masterdata
