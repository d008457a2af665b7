/*
 * Hands each call to the matching form obtained through Kept and passes back its answer where
 * there is one; the parent argument goes unused, so it has no influence on the form.
 */
#include "pos/posdialogs.h"

#include "pos/poskey.h"
#include "pos/posprinset.h"
#include "pos/posxs_jg.h"
#include "pos/posxs_kx.h"
#include "pos/posxs_xsws.h"

#include "pos/engine/namespace.h"

namespace pos {

std::optional<RecalledBill> ShowHeldBills(QWidget*)
{
    return Kept(F_Posxs_Jg)->recall();
}

bool EditPosKeys(QWidget*)
{
    return Kept(F_PosKey)->edit();
}

void EditPosPrinting(QWidget*, bool fromSaleScreen)
{
    Kept(F_PosPrinSet)->edit(fromSaleScreen);
}

void EditPosDecimals(QWidget*)
{
    Kept(F_Posxs_Xsws)->exec();
}

void EditCustomerDisplay(QWidget*)
{
    Kept(F_Posxs_Kx)->exec();
}

} // namespace pos
