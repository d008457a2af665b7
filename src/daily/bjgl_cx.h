#pragma once
// The advanced search of the customer quotations "我方报价高级查询": a customer
// text (typed or picked from the list), the quoting staff member and a goods
// text. The texts stay from one use to the next.
#include "platform/forms.h"

#include <optional>

#include "daily/engine/namespace.h"

class QComboBox;
namespace masterdata { class PartnerPanel; }

namespace daily {

// What "确定" confirmed; an empty staff code is every staff member.
struct QuoteConditions {
    QString customerText;
    QString staffCode;
    QString goodsText;
};

class TF_Bjgl_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Bjgl_Cx(QWidget* parent = nullptr);

    QLineEdit* tKh;
    QPushButton* btnSearch;
    PartnerPanel* RzPanel_Kh;
    QComboBox* comUser;
    QLineEdit* tspxx;
    QPushButton* btnOk;
    QPushButton* btnExit;

    std::optional<QuoteConditions> result;
    void btnOkClick();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Bjgl_Cx> F_Bjgl_Cx;

// Shows the dialog: the conditions confirmed, nothing when left.
std::optional<QuoteConditions> AskQuoteConditions();

} // namespace daily
