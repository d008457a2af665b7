#pragma once
// Pieces the stock query windows share: the class field with its pop-up
// class panel.
#include <QFrame>
#include <QList>
#include <QString>
#include <functional>

#include "inventory/engine/namespace.h"

namespace masterdata { class GoodsClassTree; }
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

} // namespace inventory
