/*
 * Defines the pointer through which the supplier deletion dialog is kept.
 */
#include "purchasing/wlzwghs_dele.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

} // namespace purchasing
