/*
 * Describes the counter's three document kinds, each by its prefix and the table and column that
 * hold its numbers. A function-local static registers a kind on the first call, and later calls
 * return the same reference.
 */
#include "pos/engine/documentkinds.h"

#include "pos/engine/namespace.h"

namespace pos {

const DocumentKind& DrawerDepositKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("RK"), {QStringLiteral("kzm_crk"), QStringLiteral("gl_djh")}});
    return k;
}

const DocumentKind& DrawerWithdrawalKind()
{
    // Shares table and column with the deposits, so the prefix alone tells the two number series
    // apart.
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("CK"), {QStringLiteral("kzm_crk"), QStringLiteral("gl_djh")}});
    return k;
}

const DocumentKind& GiftRedemptionKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("DH"), {QStringLiteral("kzm_dhd"), QStringLiteral("gl_djh")}});
    return k;
}

void RegisterDocumentKinds()
{
    // Calling each accessor once triggers the registration that would otherwise wait for first
    // use.
    DrawerDepositKind();
    DrawerWithdrawalKind();
    GiftRedemptionKind();
}

} // namespace pos
