#include "inventory/engine/documentkinds.h"
#include "core/document.h"

#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/cfkb_rules.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

// A kind whose headers and lines both number by gl_djh.
const DocumentKind& GlKind(const char* prefix, const char* header, const char* lines)
{
    return RegisterDocumentKind({QString::fromLatin1(prefix),
                                 {QString::fromLatin1(header), QStringLiteral("gl_djh")},
                                 {QString::fromLatin1(lines), QStringLiteral("gl_djh")}});
}

} // namespace

const DocumentKind& TransferKind()
{
    static const DocumentKind& k = GlKind("DB", "kzm_kcdbd", "kzm_dbsp");
    return k;
}

const DocumentKind& LossDocumentKind()
{
    static const DocumentKind& k = GlKind("BS", "kzm_bsd", "kzm_bssp");
    return k;
}

const DocumentKind& OverflowDocumentKind()
{
    static const DocumentKind& k = GlKind("BY", "kzm_byd", "kzm_bysp");
    return k;
}

const DocumentKind& SplitDocumentKind()
{
    static const DocumentKind& k = GlKind("CF", "kzm_cfd", "kzm_cfsp");
    return k;
}

const DocumentKind& BundleDocumentKind()
{
    static const DocumentKind& k = GlKind("KB", "kzm_kbd", "kzm_kbsp");
    return k;
}

const DocumentKind& DocumentKindOf(LossKind kind)
{
    return kind == LossKind::Overflow ? OverflowDocumentKind() : LossDocumentKind();
}

const DocumentKind& DocumentKindOf(CfkbKind kind)
{
    return kind == CfkbKind::Bundle ? BundleDocumentKind() : SplitDocumentKind();
}

void RegisterDocumentKinds()
{
    TransferKind();
    LossDocumentKind();
    OverflowDocumentKind();
    SplitDocumentKind();
    BundleDocumentKind();
}

} // namespace inventory
