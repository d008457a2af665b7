#pragma once
// The quotation price dialogs "报价商品信息": `TF_Bjgl_Sele` asks the price of a
// goods item being added to a quotation batch, `TF_Bjgl_Modi` changes the
// price of a staged line or of a saved quotation. Both show the goods' code,
// name and preset prices and give back the price confirmed; a negative price
// is refused ("报价不能为负数！") and the dialog stays open.
//
//     if (auto p = AskQuotePrice({goods, QuotePriceLabel(side), start}, QuotePriceUse::Add)) stage(*p);
#include "core/money.h"
#include "daily/engine/bjgl_rules.h"
#include "platform/forms.h"

#include <optional>

#include "daily/engine/namespace.h"

class QLabel;

namespace daily {

struct QuotePriceRequest {
    QString goodsCode;
    QString priceLabel; // "我方报价：" / "供货商报价："
    Money price;        // what the edit starts with
};

// "我方报价：" or "供货商报价：".
QString QuotePriceLabel(QuoteSide side);

class TF_Bjgl_Sele : public TForm {
    Q_OBJECT
public:
    explicit TF_Bjgl_Sele(QWidget* parent = nullptr, const QString& instanceName = QStringLiteral("F_Bjgl_Sele"));

    QLabel* gsn;
    QLabel* gname;
    QLabel* gjj;
    QLabel* gsj;
    QLabel* lBj;
    CurrencyEdit* tgsj;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Set before the dialog shows, read after it closed.
    QuotePriceRequest request;
    std::optional<Money> result;
    void btnOKClick();

protected:
    void FormActivate() override;
};

class TF_Bjgl_Modi : public TF_Bjgl_Sele {
    Q_OBJECT
public:
    explicit TF_Bjgl_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Bjgl_Sele> F_Bjgl_Sele;
extern QPointer<TF_Bjgl_Modi> F_Bjgl_Modi;

enum class QuotePriceUse { Add, Modify };
// Shows the dialog of the use modally: the price confirmed, nothing when left.
std::optional<Money> AskQuotePrice(const QuotePriceRequest& request, QuotePriceUse use);

} // namespace daily
