#pragma once
// The stocktake search "盘点单查询": a period, a warehouse and an operator for
// the open-document list. Both of its buttons close it, and the opener applies
// its values whichever closed it:
//
//     const StocktakeFilter f = AskStocktakeFilter(this);
#include "inventory/engine/kcpd_posting.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class QComboBox;
class QDateEdit;

namespace inventory {

// The warehouse combo ("所有仓库" first) and the operator combo ("所有操作员"
// first, then every operator), both on their first item.
void FillStocktakeFilterCombos(QComboBox* comCk, QComboBox* comUser);
// The filter the two combos and the period set: the first items set no condition.
StocktakeFilter StocktakeFilterOf(const QComboBox* comCk, const QComboBox* comUser, const QDateEdit* from,
                                  const QDateEdit* to);

StocktakeFilter AskStocktakeFilter(QWidget* parent = nullptr);

class TF_Kcpd_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcpd_Cx(QWidget* parent = nullptr);

    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comUser;
    QPushButton* btnOk;
    QPushButton* btnExit;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Kcpd_Cx> F_Kcpd_Cx;

} // namespace inventory
