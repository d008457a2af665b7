/*
 * Works out the next code for master records, catalogue records, goods classes and goods, mostly
 * by adding one to the largest code stored. No code is reserved: until the caller stores the
 * record, a second call gives the same answer. Failures such as a used-up range are thrown as
 * DbError. The last two functions write a class's name, initials and code through the caller's
 * query and then reload the shared class list.
 */
#include "core/codes.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"

#include <QRegularExpression>
#include <QSet>

// Table and column names cannot be bound as parameters, so they are checked before they become
// part of a statement. kzm_goods passes; an empty name, 2abc and a name with a space or a quote
// throw.
void CheckSqlName(const QString& name)
{
    // A letter or underscore, then letters, digits and underscores (ASCII).
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    bool ok = !name.isEmpty() && letter(name.front().unicode());
    for (qsizetype i = 1; ok && i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        ok = letter(c) || (c >= u'0' && c <= u'9');
    }
    if (!ok) throw DbError(QStringLiteral("无效的表名或字段名：") + name, {});
}

void CheckSqlOrder(const QString& order)
{
    // Accepts plain column names, each with an optional asc or desc, separated by commas: "g_sn
    // desc, id" passes, while an empty text, "length(g_sn)" or a trailing semicolon throws.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(order).hasMatch()) throw DbError(QStringLiteral("无效的排序：") + order, {});
}

namespace {

// An empty table starts at 100001, and 100009 is followed by 100010. A code that is not a whole
// number, such as A17, throws because nothing can be counted on from it.
QString NextCode(const QString& largest)
{
    if (largest.isEmpty()) return QStringLiteral("100001");
    bool ok = false;
    const qint64 n = largest.trimmed().toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("\"%1\" 不是有效的整数").arg(largest), {});
    return QString::number(n + 1);
}

// The largest code in numeric order for codes of digits (longer codes are larger).
QString LargestCodeSql(const QString& table, const QString& column)
{
    CheckSqlName(table);
    CheckSqlName(column);
    return QStringLiteral("select %2 from %1 where %2 is not null and %2<>'' order by length(%2) desc, %2 desc limit 1")
        .arg(table, column);
}

} // namespace

QString NextMasterCode(const QString& table, const QString& column)
{
    return NextCode(QueryScalar(LargestCodeSql(table, column)));
}

QString NextCatalogCode(const QString& table, const QString& column)
{
    return NextCode(QueryScalarCatalog(LargestCodeSql(table, column)));
}

namespace {

QString DigitGlob(int n)
{
    // GLOB matches the whole text, so DigitGlob(3) accepts exactly three digits: 105 fits, 1050
    // and 10a do not.
    return QStringLiteral("[0-9]").repeated(n);
}

void ReloadClassList()
{
    // Without a data module there is no list to reload, and the stored change stands on its own.
    if (!F_DataModule) return;
    Query* q = F_DataModule->ADOQueryGoodsClass2;
    q->close();
    q->open();
}

} // namespace

QString NextGoodsClassCode(qint64 classKey)
{
    // The class must already be stored under this key, because its parent is looked up in the
    // table.
    const QString parent =
        QueryScalar(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? order by id limit 1"), {classKey});
    if (parent.isEmpty()) throw DbError(QStringLiteral("找不到商品类别：%1").arg(classKey), {});
    const qint64 parentKey = parent.toLongLong();
    if (parentKey == 0) throw DbError(QStringLiteral("根类别没有类别编号"), {});
    const QString parentCode =
        QueryScalar(QStringLiteral("select gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});
    const QString grandParent =
        QueryScalar(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});

    // Either test means that the parent is the root, which has no code of its own to build on.
    if (parentKey == 1 || grandParent == QLatin1String("0")) {
        // A top-level class: four digits from "1000".
        const QString largest = QueryScalar(
            QStringLiteral("select max(gc_sn) from kzm_goodsclass where length(gc_sn)=4 and glob(?, gc_sn)"), {DigitGlob(4)});
        if (largest.isEmpty()) return QStringLiteral("1000");
        // Codes of equal length sort as text just as they do as numbers, so max() finds the
        // largest: 1007 leads to 1008. Gaps are not refilled, and after 9999 the function refuses.
        const int next = largest.toInt() + 1;
        if (next > 9999) throw DbError(QStringLiteral("一级商品类别已达上限，不能再增加"), {});
        return QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    }
    if (parentCode.isEmpty()) throw DbError(QStringLiteral("上级商品类别还没有编号"), {});
    // A class below another: the parent's code and three digits from "100".
    const int len = int(parentCode.size());
    // For the parent code 1002 this looks at seven-character codes that begin with 1002 and have
    // three digits from position 5 on. If the largest is 1002104, the next is 1002105; the first
    // child gets 1002100.
    const QString largest =
        QueryScalar(QStringLiteral("select max(gc_sn) from kzm_goodsclass where length(gc_sn)=? and substr(gc_sn,1,?)=? "
                                   "and glob(?, substr(gc_sn,?))"),
                    {len + 3, len, parentCode, DigitGlob(3), len + 1});
    if (largest.isEmpty()) return parentCode + QStringLiteral("100");
    const int next = largest.right(3).toInt() + 1;
    if (next > 999) throw DbError(QStringLiteral("该商品类别的下级类别已达上限，不能再增加"), {});
    return parentCode + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

QString NextGoodsCode(qint64 classKey)
{
    // Keys of more than seven digits search by their first seven, the digits
    // their codes actually begin with.
    const QString prefix = QString::number(classKey).left(7);
    // Class key 25 is padded to 2500000 and a 1 is added, which makes 25000001 the first code.
    const QString first = prefix.leftJustified(7, u'0') + QLatin1Char('1');
    const SqlParams match{int(prefix.size()), prefix, DigitGlob(8)};
    const QString largest = QueryScalar(
        QStringLiteral("select max(g_sn) from kzm_goods where length(g_sn)=8 and substr(g_sn,1,?)=? and glob(?, g_sn)"), match);
    const QString candidate = largest.isEmpty() ? first : QString::number(largest.toLongLong() + 1);
    // After 25999999 the sum is 26000000, which no longer starts with 25. This test catches that
    // and goes on to the search for a gap.
    if (candidate.size() == 8 && candidate.startsWith(prefix) &&
        !RowExists(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {candidate}))
        return candidate;

    // The largest code was the last of the prefix: take the first free one.
    Query q(QStringLiteral("GoodsCodes"));
    q.setSql(QStringLiteral("select g_sn from kzm_goods where length(g_sn)=8 and substr(g_sn,1,?)=? and glob(?, g_sn)"),
             match);
    q.open();
    // The used codes are read once into a set, so the loop below needs no query for each number it
    // tries.
    QSet<qint64> taken;
    for (int i = 0; i < q.recordCount(); ++i) taken.insert(q.text(i, 0).toLongLong());
    // The prefix filled up with nines is the upper end: 25999999 for key 25. A seven-digit key
    // such as 1234567 leaves only 12345671 to 12345679, nine codes in all.
    const qint64 last = (prefix + QString(8 - prefix.size(), u'9')).toLongLong();
    for (qint64 n = first.toLongLong(); n <= last; ++n)
        if (!taken.contains(n)) return QString::number(n);
    throw DbError(QStringLiteral("该商品类别的商品编号已用完"), {});
}

void FinishNewGoodsClass(Query* q)
{
    // The code is worked out before edit(), so when no code can be given the exception leaves the
    // record out of edit mode.
    const QString code = NextGoodsClassCode(q->field(QStringLiteral("gc_cid")).asInt64());
    const QString initials = PinyinInitials(q->str(QStringLiteral("gc_name")));
    q->edit();
    q->setValue(QStringLiteral("gc_jm"), initials);
    q->setValue(QStringLiteral("gc_sn"), code);
    q->post();
    ReloadClassList();
}

void RenameGoodsClass(Query* q, const QString& name)
{
    // The initials change together with the name, while gc_sn stays, because the codes of the
    // classes below begin with it.
    q->edit();
    q->setValue(QStringLiteral("gc_name"), name);
    q->setValue(QStringLiteral("gc_jm"), PinyinInitials(name));
    q->post();
    ReloadClassList();
}
