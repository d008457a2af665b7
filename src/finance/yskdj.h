#pragma once
// The four registers of the partner ledger, one frame with the register's
// partner side, entries and texts: TF_Yskdj ("应收款登记"), TF_Ysksk
// ("收款登记"), TF_Yfkdj ("应付款登记") and TF_Yfkfk ("付款登记"). The period
// and partner on top, the register's entries of the period newest first,
// and "增加", "修改", "删除", "导出", "打印", "退出". Entries are added and
// changed in the register's entry dialog (yskdj_sele.h), deleted here; the
// list is read again after each.
#include "finance/engine/yskdj_posting.h"
#include "platform/forms.h"

#include "finance/engine/namespace.h"

class DataGrid;
class Query;

namespace finance {

class PartnerPeriodBar;

class RegisterWindow : public TForm {
    Q_OBJECT
public:
    Register reg() const { return reg_; }

    PartnerPeriodBar* bar;
    DataGrid* cxGrid1View;
    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Export;
    QPushButton* btn_Prin;
    QPushButton* btn_Exit;

    // The window's list of entries ("Q_Yskdj").
    Query* entries() const { return entries_; }

    void btnSearch1Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();

protected:
    RegisterWindow(Register r, const QString& instanceName, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    // The list read again after a change, standing on the entry when given.
    void reread(qint64 id = 0);
    Register reg_;
    Query* entries_;
};

class TF_Yskdj : public RegisterWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(QWidget* parent = nullptr);
};
class TF_Ysksk : public RegisterWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(QWidget* parent = nullptr);
};
class TF_Yfkdj : public RegisterWindow {
    Q_OBJECT
public:
    explicit TF_Yfkdj(QWidget* parent = nullptr);
};
class TF_Yfkfk : public RegisterWindow {
    Q_OBJECT
public:
    explicit TF_Yfkfk(QWidget* parent = nullptr);
};

extern QPointer<TF_Yskdj> F_Yskdj;
extern QPointer<TF_Ysksk> F_Ysksk;
extern QPointer<TF_Yfkdj> F_Yfkdj;
extern QPointer<TF_Yfkfk> F_Yfkfk;

} // namespace finance
