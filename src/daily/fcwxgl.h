#pragma once
// The repair register "返厂维修管理": customers' goods sent back to their
// maker, still at the factory (first tab "故障维修管理": add, modify, take
// back, delete) and taken back (second tab "维修记录查询"); both lists by the
// sending day with the whole end day counted and a customer keyword, each
// with its printed list and export. The customer lookup finds customers by
// name, short code, code, phone and address and puts the name picked into
// the active tab's customer edit.
#include "daily/fcwxgl_dialogs.h"
#include "platform/forms.h"
#include "platform/statsframe.h"

#include "daily/engine/namespace.h"

class DataGrid;
class QTabWidget;

namespace daily {

class TF_Fcwxgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Fcwxgl(QWidget* parent = nullptr);

    enum Tab { AtFactoryTab, TakenBackTab };

    QTabWidget* cxPage;
    PeriodPair* period1;
    PeriodPair* period2;
    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Quhui;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    QPushButton* btn_Prin2;
    QPushButton* btn_Export2;
    QPushButton* btn_Exit2;
    QLineEdit* tKhName1;
    QLineEdit* tKhName2;
    QPushButton* btnKhSele;
    QPushButton* btnKhSele2;
    QPushButton* btnSearch1;
    QPushButton* btnSearch2;
    DataGrid* cxGrid11View;
    DataGrid* cxGrid21View;
    PartnerPanel* RzPanelKh;

    // The filter a tab's search runs with.
    RepairFilter filterOf(int tab) const;
    void runTab(int tab);
    void btn_AddClick();
    void btn_ModiClick();
    void btn_QuhuiClick();
    void btn_DeleClick();
    void printList(int tab);
    void exportList(int tab);
    void takeCustomer(const QString& code, const QString& name);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildTab(int tab);
    RepairRowRequest currentRow() const;
    StatsTabs* tabs_;
};

extern QPointer<TF_Fcwxgl> F_Fcwxgl;

} // namespace daily
