#pragma once
// The sale screen's panels that change the focused line of the bill: the
// quantity panel (RzPanel_Spsl, "新数量：") and the price and discount panel
// (RzPanel_Xgdj, "数量："), the same fields under their own names: "商品名称：",
// "原数量：", "单价：", "折扣率：", the quantity, "确定(F5)" and "退出(Esc)".
#include <QFrame>
#include <QStringList>
#include <functional>

#include "pos/engine/namespace.h"

class CurrencyEdit;
class QLabel;
class QPushButton;
class Query;

namespace pos {

class PosLineEditor : public QFrame {
public:
    // The panel and its controls named by `names`: panel, goods name, old
    // quantity, price, rate, quantity, confirm and quit button.
    PosLineEditor(QWidget* parent, const QStringList& names, const QString& qtyCaption, std::function<void()> confirm,
                  std::function<void()> quit);

    QLabel* name;
    QLabel* old;
    CurrencyEdit* price;
    CurrencyEdit* rate;
    CurrencyEdit* qty;
    QPushButton* ok;
    QPushButton* quit;

    // The values of the bill's line in hand.
    void fill(const Query* line);
};

} // namespace pos
