#include "daily/engine/documentkinds.h"

#include <functional>
#include "core/dcomm.h"
#include "core/document.h"

#include <QDate>

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// A lent line entered under the number: the staging day, the quantity, the
// operator; the rest is written when the document is saved.
qint64 WriteLendingLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    ExecSql(QStringLiteral("insert into kzm_jhgl (gl_djh, g_sn, jh_sl, jh_rq, jh_flag, a_name) values (?, ?, ?, ?, 'j', ?)"),
            {docNo, l.goods, l.qty, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), ctx.operatorName});
    return LastInsertId();
}

} // namespace

const DocumentKind& LendingKind()
{
    static const DocumentKind& k = [] {
        DocumentKind kind{QStringLiteral("JH"),
                          {QStringLiteral("kzm_jhgl"), QStringLiteral("gl_djh")},
                          {QStringLiteral("kzm_jhgl"), QStringLiteral("gl_djh")},
                          {},
                          WriteLendingLine};
        // The lines and the saved rows share the table: a number is saved
        // once its lines carry a customer.
        kind.headerSaved = QStringLiteral("coalesce(kh_sn, '')<>''");
        return std::cref(RegisterDocumentKind(kind));
    }();
    return k;
}

const DocumentKind& LentReturnKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("HH"), {QStringLiteral("kzm_jhgl"), QStringLiteral("gl_djh")}});
    return k;
}

void RegisterDocumentKinds()
{
    LendingKind();
    LentReturnKind();
}

} // namespace daily
