#include "sales/engine/documentkinds.h"
#include "core/document.h"

#include "sales/engine/namespace.h"

namespace sales {

const DocumentKind& SaleKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XS"),
                                                         {QStringLiteral("kzm_lsxsd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_lsxssp"), QStringLiteral("gl_djh")},
                                                         {{QStringLiteral("kzm_shdj"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_posxsd"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_lsxssptemp"), QStringLiteral("gl_djh")}}});
    return k;
}

const DocumentKind& CustomerReturnKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XT"),
                                                         {QStringLiteral("kzm_xsthd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_xsthsp"), QStringLiteral("gl_djh")}});
    return k;
}

const DocumentKind& CustomerReceiptKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("KF"), {QStringLiteral("kzm_khfk"), QStringLiteral("kf_sn")}});
    return k;
}

void RegisterDocumentKinds()
{
    SaleKind();
    CustomerReturnKind();
    CustomerReceiptKind();
}

} // namespace sales
