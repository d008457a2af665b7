#pragma once
// Pieces of the statistics statements that several of them share.
#include "core/dcomm.h"

#include <QList>
#include <QPair>
#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// A partner chosen from a pick list, or typed and never picked. A pick is the
// condition; a typed text matches the partners whose listed columns contain
// it; neither: no condition.
struct PartnerChoice {
    QString code = {};
    QString keyword = {};
};

// "and column=?" with the value bound, when the value is set.
inline void AddEqualCondition(SqlText& t, const QString& column, const QString& value)
{
    if (value.isEmpty()) return;
    t.sql += QStringLiteral(" and ") + column + QStringLiteral("=?");
    t.params << value;
}

// The kind chosen in a conditions dialog as its numbers' prefix: `kinds`
// pairs each kind's text with its prefix; any other kind adds nothing.
inline void AddKindPrefixCondition(SqlText& t, const QString& numberColumn, const QString& kind,
                                   const QList<QPair<QString, QString>>& kinds)
{
    for (const auto& [text, prefix] : kinds)
        if (kind == text) t.sql += QStringLiteral(" and substr(%1, 1, 2)='%2'").arg(numberColumn, prefix);
}

// A ratio in percent rounded to cents, 0 when the divisor is 0.
inline QString Percent(const QString& part, const QString& whole)
{
    return QStringLiteral("case when %2=0 then 0 else round(%1*100.0/(%2), 2) end").arg(part, whole);
}

} // namespace statistics
