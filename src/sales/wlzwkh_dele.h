#pragma once
// "删除原因": deletes a posted sale or customer return of the accounts with
// customers, with the reason the clerk gives for the operation log
// (DeleteCustomerDocument: everything the posting wrote is taken back).
#include "masterdata/deletionreason.h"
#include "sales/engine/wlzwkh_dele_posting.h"

#include <QPointer>

#include "sales/engine/namespace.h"

namespace sales {

using TF_Wlzwkh_Dele = masterdata::PartnerDeletionDialog<masterdata::PartnerSide::Customer, DeleteCustomerDocument>;
extern QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

} // namespace sales
