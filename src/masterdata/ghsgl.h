#pragma once
// The supplier register: the list TF_Ghsgl ("供货商信息"), the record dialogs
// TF_Ghsgl_Add ("添加供货商") and TF_Ghsgl_Modi ("修改供货商"), the search
// TF_Ghsgl_Search ("供货商查找"), the customer-to-supplier copy
// TF_Ghsgl_Copy, and the dictionaries of supplier types TF_Ghsgl_Type and
// settlement methods TF_Ghsgl_Jsfs.
//
// Other windows open the record dialogs:
//     const auto code = Kept(F_Ghsgl_Add)->ask(); // the new supplier, nothing when cancelled;
//                                                 // Q_Ghsxx is refreshed when open
//
//     Kept(F_Ghsgl_Modi)->partnerCode = code; // or position Q_Ghsxx on it
//     F_Ghsgl_Modi->exec();
#include "masterdata/partnerwin.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget* parent = nullptr);

protected:
    PartnerDialog* addDialog() override;
    PartnerDialog* modifyDialog() override;
    FourFieldSearchForm* searchDialog() override;
    TForm* copyWindow() override;
};

class TF_Ghsgl_Add : public PartnerDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget* parent = nullptr);
};

class TF_Ghsgl_Modi : public PartnerDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget* parent = nullptr);
};

class TF_Ghsgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget* parent = nullptr);
};

// Makes a supplier from a customer ("复制客户资料到供货商信息").
class TF_Ghsgl_Copy : public PartnerCopyForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget* parent = nullptr);
};

class TF_Ghsgl_Type : public PartnerDictForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget* parent = nullptr);
};

class TF_Ghsgl_Jsfs : public PartnerDictForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Jsfs(QWidget* parent = nullptr);
};

extern QPointer<TF_Ghsgl> F_Ghsgl;
extern QPointer<TF_Ghsgl_Add> F_Ghsgl_Add;
extern QPointer<TF_Ghsgl_Modi> F_Ghsgl_Modi;
extern QPointer<TF_Ghsgl_Search> F_Ghsgl_Search;
extern QPointer<TF_Ghsgl_Copy> F_Ghsgl_Copy;
extern QPointer<TF_Ghsgl_Type> F_Ghsgl_Type;
extern QPointer<TF_Ghsgl_Jsfs> F_Ghsgl_Jsfs;

} // namespace masterdata
