#pragma once
// Pieces the stock query windows share: the class field with its pop-up
// class panel.
#include <QFrame>
#include <QList>
#include <QString>
#include <functional>

#include "inventory/engine/namespace.h"

namespace masterdata { class GoodsClassTree; }
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace inventory {

// The class field "所有类别" and the panel of the class tree it opens: "确定"
// or a double click puts the class into the field, hides the panel and calls
// `chosen`; "退出" hides it.
class ClassPanel : public QFrame {
    Q_OBJECT
public:
    ClassPanel(QWidget* parent, QLineEdit* field, std::function<void()> chosen);
    // Reloads the classes and selects the root ("所有类别", no code).
    void reset();
    QString classCode() const { return code_; }
    void choose();

    GoodsClassTree* tree;
    QPushButton *btnOK, *btnExit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* field_;
    std::function<void()> chosen_;
    QString code_;
};

// The conditions both stock queries start with: "所在仓库", "商品类别",
// "商品编号或名称" and the two switches, in one row that ends in a stretch.
struct StockQueryBar {
    QComboBox* comCk;
    QLineEdit *tsplb, *tkey;
    QCheckBox *chk0, *chkJy;
    QHBoxLayout* row;
};
// Makes the bar's fields on `parent`; a change of the warehouse or of a
// switch calls `rerun` (in `context`).
StockQueryBar MakeStockQueryBar(QWidget* parent, QObject* context, const std::function<void()>& rerun);

} // namespace inventory
