#pragma once
// The document search "单据选择" of the sales line dialog: the operator types
// the number of one of the ten newest sales of the goods item and gets that
// line's price and quantity:
//
//     if (const auto line = SearchRecentSaleLine(goodsCode, this)) … line->price, line->quantity
#include "platform/forms.h"
#include "sales/engine/spxs_kh_rules.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// Shows the search modally; the line found, none when it was left with "退出".
std::optional<RecentSaleLine> SearchRecentSaleLine(const QString& goodsCode, QWidget* parent = nullptr);

class TF_Spxs_Sele_Search : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele_Search(QWidget* parent = nullptr);

    QLineEdit* tdjh; // "单据号："
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the search for the goods item modally: the line found by "确定",
    // none when it was left with "退出".
    std::optional<RecentSaleLine> run(const QString& goodsCode);

    void btnOKClick();

private:
    QString goodsCode_;
    std::optional<RecentSaleLine> found_;
};

extern QPointer<TF_Spxs_Sele_Search> F_Spxs_Sele_Search;

} // namespace sales
