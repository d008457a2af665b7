#pragma once
// "删除原因": deletes a posted purchase receipt or purchase return of the
// accounts with suppliers, with the reason the clerk gives for the operation
// log (DeleteSupplierDocument: everything the posting wrote is taken back).
#include "masterdata/deletionreason.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"

#include <QPointer>

#include "purchasing/engine/namespace.h"

namespace purchasing {

using TF_WlzwGhs_Dele = masterdata::PartnerDeletionDialog<masterdata::PartnerSide::Supplier, DeleteSupplierDocument>;
extern QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

} // namespace purchasing
