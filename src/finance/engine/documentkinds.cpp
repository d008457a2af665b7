#include "finance/engine/documentkinds.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

const DocumentKind& LedgerEntryKind(const char* prefix)
{
    return RegisterDocumentKind({QString::fromLatin1(prefix), {QStringLiteral("kzm_ysyfk"), QStringLiteral("gl_djh")}});
}

} // namespace

const DocumentKind& ReceivableEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("YS");
    return k;
}

const DocumentKind& ReceiptEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("SK");
    return k;
}

const DocumentKind& PayableEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("YF");
    return k;
}

const DocumentKind& PaymentEntryKind()
{
    static const DocumentKind& k = LedgerEntryKind("FK");
    return k;
}

void RegisterDocumentKinds()
{
    ReceivableEntryKind();
    ReceiptEntryKind();
    PayableEntryKind();
    PaymentEntryKind();
}

} // namespace finance
