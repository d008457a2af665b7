/*
 * Holds the shared pointer to the deletion dialog, null once it is destroyed.
 */
#include "sales/wlzwkh_dele.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

} // namespace sales
