#pragma once
// The customer register: the list TF_Khgl ("客户信息"), the record dialogs
// TF_Khgl_Add ("增加客户") and TF_Khgl_Modi ("修改客户"), the search
// TF_Khgl_Search ("客户查找"), the supplier-to-customer copy TF_Khgl_Copy and
// the customer-type dictionary TF_Khgl_Type.
//
// Other windows open the record dialogs:
//     if (const auto code = Kept(F_Khgl_Add)->ask()) select *code …
//                                          // Q_Khxx is refreshed when open
//
//     Kept(F_Khgl_Modi)->partnerCode = code; // or position Q_Khxx on it
//     F_Khgl_Modi->exec();
#include "masterdata/partnerwin.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget* parent = nullptr);

protected:
    PartnerDialog* addDialog() override;
    PartnerDialog* modifyDialog() override;
    FourFieldSearchForm* searchDialog() override;
    TForm* copyWindow() override;
};

class TF_Khgl_Add : public PartnerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget* parent = nullptr);
};

class TF_Khgl_Modi : public PartnerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(QWidget* parent = nullptr);
};

class TF_Khgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget* parent = nullptr);
};

// Makes a customer from a supplier ("复制供货商信息到客户资料").
class TF_Khgl_Copy : public PartnerCopyForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget* parent = nullptr);
};

class TF_Khgl_Type : public PartnerDictForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget* parent = nullptr);
};

extern QPointer<TF_Khgl> F_Khgl;
extern QPointer<TF_Khgl_Add> F_Khgl_Add;
extern QPointer<TF_Khgl_Modi> F_Khgl_Modi;
extern QPointer<TF_Khgl_Search> F_Khgl_Search;
extern QPointer<TF_Khgl_Copy> F_Khgl_Copy;
extern QPointer<TF_Khgl_Type> F_Khgl_Type;

} // namespace masterdata
