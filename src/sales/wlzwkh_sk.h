#pragma once
// The customer receipt "收款单(客户)" TF_WlzwKh_SK with its mode dialog
// TF_Wlzwkh_Skfs ("选择收款方式") and its shortfall dialogs TF_WlzwKh_Sk_Chae
// (for one sale) and TF_Wlzwkh_Sk_Chae2 (spread over the open sales); started
// from the accounts with customers through RunCustomerReceipt.
#include "masterdata/settlementwindow.h"

#include <QPointer>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

class TF_Wlzwkh_Skfs : public masterdata::SettlementModeDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Skfs(QWidget* parent = nullptr);
};

class TF_WlzwKh_Sk_Chae : public masterdata::ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Sk_Chae(QWidget* parent = nullptr);
};

class TF_Wlzwkh_Sk_Chae2 : public masterdata::ShortfallDialog {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Sk_Chae2(QWidget* parent = nullptr);
};

class TF_WlzwKh_SK : public masterdata::SettlementWindow {
    Q_OBJECT
public:
    explicit TF_WlzwKh_SK(QWidget* parent = nullptr);

protected:
    masterdata::ShortfallDialog* shortfallDialog(bool forDocument) override;
};

extern QPointer<TF_Wlzwkh_Skfs> F_Wlzwkh_Skfs;
extern QPointer<TF_WlzwKh_Sk_Chae> F_WlzwKh_Sk_Chae;
extern QPointer<TF_Wlzwkh_Sk_Chae2> F_Wlzwkh_Sk_Chae2;
extern QPointer<TF_WlzwKh_SK> F_WlzwKh_SK;

// A receipt from the customer: for the document when it is a sale with
// something outstanding (the mode dialog asks), otherwise spread over the
// open sales. What was posted, nothing when the operator left.
std::optional<SettlementPosted> RunCustomerReceipt(const QString& customerCode, const QString& documentNo);

} // namespace sales
