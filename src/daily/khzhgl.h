/*
 * Declares the customer versions of the shared partner view and contact dialog; the base classes
 * run the windows and call the overrides when customer windows are needed.
 */
#pragma once
// The customer view "客户管理" and its contact dialogs "客户联系记录".
#include "daily/partnerview.h"

#include <QPointer>

#include "daily/engine/namespace.h"

namespace daily {

class TF_Khlx_Add : public ContactDialog {
    Q_OBJECT
public:
    explicit TF_Khlx_Add(QWidget* parent = nullptr);
};

class TF_Khlx_Modi : public ContactDialog {
    Q_OBJECT
public:
    explicit TF_Khlx_Modi(QWidget* parent = nullptr);
};

class TF_Khzhgl : public PartnerView {
    Q_OBJECT
public:
    explicit TF_Khzhgl(QWidget* parent = nullptr);

protected:
    void execRegister() override;
    void execAccounts() override;
    // The base class uses the returned dialog without deleting it, so it must outlive the call.
    ContactDialog* addDialog() override;
    ContactDialog* modifyDialog() override;
};

extern QPointer<TF_Khzhgl> F_Khzhgl;
extern QPointer<TF_Khlx_Add> F_Khlx_Add;
extern QPointer<TF_Khlx_Modi> F_Khlx_Modi;

} // namespace daily
