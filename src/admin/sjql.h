#pragma once
// Data clearing: TF_Sjql ("软件数据清理(系统初始化)").
#include "admin/engine/maintenance.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class QDateEdit;
class QRadioButton;
class QWidget;

namespace admin {

class TF_Sjql : public TForm {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget* parent = nullptr);

    QWidget* RzPanel1;
    QRadioButton* rSele11;
    QRadioButton* rSele12;
    QPushButton* btnOk;
    QPushButton* btnExit;
    QWidget* RzPanel2;
    QRadioButton* rSele21;
    QRadioButton* rSele22;
    QRadioButton* rSele23;
    QRadioButton* rSele24;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnOK2;
    QPushButton* btnExit2;

    // Opens the first-use guide; none while the program has no guide.
    std::function<void()> openGuide;

    void btnOkClick();
    void btnOK2Click();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Sjql> F_Sjql;

} // namespace admin
