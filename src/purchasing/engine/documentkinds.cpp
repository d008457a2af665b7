#include "purchasing/engine/documentkinds.h"
#include "core/document.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

const DocumentKind& ReceiptKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("CJ"),
                                                         {QStringLiteral("kzm_jhd"), QStringLiteral("j_sn")},
                                                         {QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn")},
                                                         {{QStringLiteral("kzm_shdj"), QStringLiteral("gl_djh")}}});
    return k;
}

const DocumentKind& PurchaseReturnKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("CT"),
                                                         {QStringLiteral("kzm_thd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_thsp"), QStringLiteral("gl_djh")}});
    return k;
}

void RegisterDocumentKinds()
{
    ReceiptKind();
    PurchaseReturnKind();
}

} // namespace purchasing
