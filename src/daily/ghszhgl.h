/*
 * Declares the supplier variant of the shared partner view: the two dialogs fix the arguments of
 * ContactDialog, and the view overrides the methods that lead to them.
 */
#pragma once
// The supplier view "供货商管理" and its contact dialogs "供货商联系记录".
#include "daily/partnerview.h"

#include <QPointer>

#include "daily/engine/namespace.h"

namespace daily {

class TF_Ghslx_Add : public ContactDialog {
    Q_OBJECT
public:
    explicit TF_Ghslx_Add(QWidget* parent = nullptr);
};

class TF_Ghslx_Modi : public ContactDialog {
    Q_OBJECT
public:
    explicit TF_Ghslx_Modi(QWidget* parent = nullptr);
};

class TF_GhsZhgl : public PartnerView {
    Q_OBJECT
public:
    explicit TF_GhsZhgl(QWidget* parent = nullptr);

protected:
    void execRegister() override;
    void execAccounts() override;
    ContactDialog* addDialog() override;
    ContactDialog* modifyDialog() override;
};

// Qt sets these to null when the window or dialog is destroyed.
extern QPointer<TF_GhsZhgl> F_GhsZhgl;
extern QPointer<TF_Ghslx_Add> F_Ghslx_Add;
extern QPointer<TF_Ghslx_Modi> F_Ghslx_Modi;

} // namespace daily
