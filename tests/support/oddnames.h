#pragma once
// Names that a search must find by their own text: brackets, quotes, "%" and
// "_", half- and full-width punctuation, backslash, slash and emoji; and the
// forms in which such a name is stored and typed.
#include "core/textutil.h"

#include <QList>
#include <QString>
#include <QStringList>

inline QStringList OddNames()
{
    return {QStringLiteral("[括号](x)"),      QStringLiteral("100%_off"),         QStringLiteral("O'Neil (A-1)"),
            QStringLiteral("\"双引号\"货"),   QStringLiteral("全角（括号）＋－％"), QStringLiteral("a\\b_c"),
            QStringLiteral("C++/C#"),         QStringLiteral("半角,全角，混合."),  QStringLiteral("表情😀🎉"),
            QStringLiteral("M8.5*20 @厂~$&!?"), QStringLiteral("【方括号】《书名》"), QStringLiteral("^`尖/斜`^")};
}

// How a name reaches the books: as typed (an import, a goods name), through
// SanitizeName (the partner and staff windows) or SanitizeText (older books,
// departments and the like).
struct StoredForm {
    const char* how;
    QString (*form)(const QString&);
};
inline QString AsTyped(const QString& s)
{
    return s;
}
inline QList<StoredForm> StoredForms()
{
    return {{"as typed", AsTyped}, {"SanitizeName", SanitizeName}, {"SanitizeText", SanitizeText}};
}

// How a clerk types a name into a search box: as it reads (pasted, or handed
// over by another window), or with the full-width punctuation a Chinese input
// method gives (the search boxes refuse the ASCII forms as typed).
inline QList<StoredForm> TypedForms()
{
    return {{"as it reads", AsTyped}, {"full-width", SanitizeText}};
}
