#pragma once
// Gifts: TF_Zpgl2 ("赠品管理") and its add dialog TF_Zpgl2_Add ("增加赠品信息").
// The window keeps no gifts: its lists stay empty and the add dialog checks
// its entries and closes without storing them.
#include "admin/engine/zpgl2_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QLabel;
class QMenu;
class QSpinBox;

namespace admin {

class TF_Zpgl2_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Zpgl2_Add(QWidget* parent = nullptr);

    QLineEdit* tsn;
    QLineEdit* tname;
    CurrencyEdit* tsl;
    QSpinBox* tjf;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    void FormActivate() override;
};

class TF_Zpgl2 : public TForm {
    Q_OBJECT
public:
    explicit TF_Zpgl2(QWidget* parent = nullptr);

    QPushButton* btn_Jh;
    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    QLineEdit* tkey;
    QPushButton* btnSearch;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnMenu;
    QMenu* PopupMenu_Date;
    QPushButton* btnSearch2;
    QLabel* lDetail;
    DataGrid* cxGrid1View;
    DataGrid* cxGrid2View;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Zpgl2> F_Zpgl2;
extern QPointer<TF_Zpgl2_Add> F_Zpgl2_Add;

} // namespace admin
