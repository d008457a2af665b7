#pragma once
// TF_Kccx_Add ("添加参考进货商品" / "添加参考退货商品"): finds goods for a
// reference list by the period's net sales and stock, by goods (or the goods
// below their minimum stock) or by supplier, and adds the focused one through
// the quantity dialog.
#include "core/dcomm.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QCheckBox;
class QDateEdit;
class QFrame;
class QRadioButton;

namespace inventory {

class ClassPanel;

class TF_Kccx_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Add(QWidget* parent = nullptr);
    // Shows the dialog modally for the list "j" or "t".
    void run(const QString& kind);

    QRadioButton *rTj, *rSp, *rGhs;
    QFrame *RzPanel_Tj, *RzPanel_Sp, *RzPanel_Ghs;
    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
    QLineEdit* tsplb;
    ClassPanel* RzPanel_GClass;
    CurrencyEdit *txssl, *tkcsl;
    QPushButton *btnSearch1, *btnAdd1;
    QLineEdit* tsp;
    QCheckBox* chkBj;
    QPushButton *btnSearch2, *btnAdd2;
    QLineEdit* tghs;
    QPushButton *btnSearch3, *btnAdd3;
    QFrame* RzPanel_Ghs1;
    DataGrid* cxGridGhs;
    QPushButton *btnGhs1OK, *btnGhs1Exit;
    DataGrid* cxGrid1View;

    QString kind() const { return kind_; }
    void showMode(QFrame* panel);
    void btnSearch1Click();
    void btnSearch2Click();
    void searchGhs();
    void showSuppliers();
    void chooseSupplier();
    void addFocused();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void showResult(const SqlText& s);
    QString kind_ = QStringLiteral("j");
};

extern QPointer<TF_Kccx_Add> F_Kccx_Add;

} // namespace inventory
