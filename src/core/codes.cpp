#include "core/codes.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

void CheckSqlName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch()) throw DbError(QStringLiteral("无效的表名或字段名：") + name, {});
}

void CheckSqlOrder(const QString& order)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(order).hasMatch()) throw DbError(QStringLiteral("无效的排序：") + order, {});
}

namespace {

// True while a process of this workstation with the id runs (or when that
// cannot be told: a reservation is then kept).
bool ProcessRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0) return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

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

// Tables that hold numbers of a prefix besides its own table.
QStringList ExtraTables(const QString& prefix)
{
    if (prefix == QLatin1String("CJ")) return {QStringLiteral("kzm_shdj")};
    if (prefix == QLatin1String("XS"))
        return {QStringLiteral("kzm_shdj"), QStringLiteral("kzm_posxsd"), QStringLiteral("kzm_lsxssptemp")};
    if (prefix == QLatin1String("JG")) return {QStringLiteral("kzm_scjgdwsh")};
    if (prefix == QLatin1String("SC")) return {QStringLiteral("kzm_scrkdwsh")};
    return {};
}

struct NumberColumn {
    QString table;
    QString column;
};

// The tables holding the lines of a document being entered under its number.
QList<NumberColumn> LineTables(const QString& prefix)
{
    if (prefix == QLatin1String("CJ")) return {{QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn")}};
    if (prefix == QLatin1String("CT")) return {{QStringLiteral("kzm_thsp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("XS")) return {{QStringLiteral("kzm_lsxssp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("XT")) return {{QStringLiteral("kzm_xsthsp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("BS")) return {{QStringLiteral("kzm_bssp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("BY")) return {{QStringLiteral("kzm_bysp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("CF")) return {{QStringLiteral("kzm_cfsp"), QStringLiteral("gl_djh")}};
    if (prefix == QLatin1String("KB")) return {{QStringLiteral("kzm_kbsp"), QStringLiteral("gl_djh")}};
    return {};
}

QString PrefixOf(const QString& docNo)
{
    QString prefix;
    for (const QChar c : docNo) {
        if (!c.isLetter()) break;
        prefix += c;
    }
    return prefix;
}

QDate DocDate(const QString& date)
{
    // The date part of "yyyy-MM-dd" or "yyyy-M-d", a time after a blank ignored.
    const QString day = date.trimmed().section(u' ', 0, 0);
    QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(day, QStringLiteral("yyyy-M-d"));
    if (!d.isValid()) throw DbError(QStringLiteral("\"%1\" 不是有效的日期").arg(date), {});
    return d;
}

// Deletes the reservation and the lines under the number.
void DropReservation(const QString& docNo)
{
    for (const NumberColumn& t : LineTables(PrefixOf(docNo))) {
        CheckSqlName(t.table);
        CheckSqlName(t.column);
        ExecSql(QStringLiteral("delete from %1 where %2=?").arg(t.table, t.column), {docNo});
    }
    ExecSql(QStringLiteral("delete from kzm_djyl where yl_djh=?"), {docNo});
}

QString LargestNumber(const QString& table, const QString& column, const QString& stem)
{
    CheckSqlName(table);
    CheckSqlName(column);
    // Only numbers of the regular form count: a hand-edited number of another
    // length can never equal one handed out here.
    return QueryScalar(QStringLiteral("select max(%2) from %1 where %2 between ? and ? and glob(?, %2)").arg(table, column),
                       {stem + QStringLiteral("000000"), stem + QStringLiteral("999999"),
                        stem + QStringLiteral("[0-9][0-9][0-9][0-9][0-9][0-9]")});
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

QString NextDocNoOn(const QString& table, const QString& column, const QString& prefix, const QDate& date)
{
    const QString stem = prefix + date.toString(QStringLiteral("yyMMdd"));
    QList<NumberColumn> sources{{table, column}};
    for (const QString& extra : ExtraTables(prefix)) sources.append({extra, QStringLiteral("gl_djh")});
    sources.append(LineTables(prefix));
    sources.append({QStringLiteral("kzm_djyl"), QStringLiteral("yl_djh")});
    QString m;
    for (const NumberColumn& s : std::as_const(sources)) {
        const QString m2 = LargestNumber(s.table, s.column, stem);
        if (!m2.isEmpty() && m.compare(m2, Qt::CaseInsensitive) < 0) m = m2;
    }
    if (m.isEmpty()) return stem + QStringLiteral("010001");
    const int seq = m.right(6).toInt() + 1;
    if (seq > 999999) throw DbError(QStringLiteral("当日单据编号已用完：") + stem, {});
    return stem + QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0'));
}

QString NextDocNo(const QString& table, const QString& column, const QString& prefix)
{
    return NextDocNoOn(table, column, prefix, QDate::currentDate());
}

QString NextDocNoForDate(const QString& table, const QString& column, const QString& prefix, const QString& date)
{
    return NextDocNoOn(table, column, prefix, DocDate(date));
}

QString ReservationHolder()
{
    static const QString holder = QStringLiteral("%1:%2:%3")
                                      .arg(QSysInfo::machineHostName())
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return holder;
}

QString ReserveDocNo(const QString& table, const QString& column, const QString& prefix, const QString& date)
{
    const QDate d = DocDate(date);
    for (int attempt = 1;; ++attempt) {
        QString no;
        try {
            Transaction t;
            no = NextDocNoOn(table, column, prefix, d);
            ExecSql(QStringLiteral("insert into kzm_djyl (yl_djh, yl_zj, a_name, yl_sj) values (?, ?, ?, ?)"),
                    {no, ReservationHolder(), CurrentOperatorName,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            t.commit();
            return no;
        } catch (const DbError&) {
            // Another copy reserved the same number in between: take the next.
            if (attempt >= 5 || no.isEmpty() ||
                !RowExists(QStringLiteral("select 1 from kzm_djyl where yl_djh=?"), {no}))
                throw;
        }
    }
}

bool HoldsDocNo(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_djyl where yl_djh=? and yl_zj=?"), {docNo, ReservationHolder()});
}

bool DocNoHeldElsewhere(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_djyl where yl_djh=? and yl_zj<>?"), {docNo, ReservationHolder()});
}

void ConsumeCheckedDocNo(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_djyl where yl_djh=?"), {docNo});
}

void ConsumeDocNo(const QString& docNo)
{
    if (DocNoHeldElsewhere(docNo))
        throw DbError(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(docNo), {});
    ExecSql(QStringLiteral("delete from kzm_djyl where yl_djh=?"), {docNo});
}

bool GiveUpDocNo(const QString& docNo)
{
    Transaction t;
    if (!HoldsDocNo(docNo)) return false;
    DropReservation(docNo);
    t.commit();
    return true;
}

int GiveUpAbandonedDocNos()
{
    // A holder is "workstation:process:random"; a process of this workstation
    // that no longer runs left its reservations behind.
    const QString host = QSysInfo::machineHostName();
    Query q(QStringLiteral("Reservations"));
    q.setSql(QStringLiteral("select yl_djh, yl_zj from kzm_djyl order by id"));
    q.open();
    QStringList abandoned;
    for (int i = 0; i < q.recordCount(); ++i) {
        const QString holder = q.text(i, 1);
        const QStringList parts = holder.split(QLatin1Char(':'));
        if (parts.size() != 3 || parts[0] != host || holder == ReservationHolder()) continue;
        bool ok = false;
        const qint64 pid = parts[1].toLongLong(&ok);
        if (ok && !ProcessRuns(pid)) abandoned << q.text(i, 0);
    }
    if (abandoned.isEmpty()) return 0;
    Transaction t;
    for (const QString& no : std::as_const(abandoned)) DropReservation(no);
    t.commit();
    return int(abandoned.size());
}

namespace {

QString DigitGlob(int n)
{
    return QStringLiteral("[0-9]").repeated(n);
}

void ReloadClassList()
{
    if (!F_DataModule) return;
    Query* q = F_DataModule->ADOQueryGoodsClass2;
    q->close();
    q->open();
}

} // namespace

QString NextGoodsClassCode(qint64 classKey)
{
    const QString parent =
        QueryScalar(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? order by id limit 1"), {classKey});
    if (parent.isEmpty()) throw DbError(QStringLiteral("找不到商品类别：%1").arg(classKey), {});
    const qint64 parentKey = parent.toLongLong();
    if (parentKey == 0) throw DbError(QStringLiteral("根类别没有类别编号"), {});
    const QString parentCode =
        QueryScalar(QStringLiteral("select gc_sn from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});
    const QString grandParent =
        QueryScalar(QStringLiteral("select gc_pid from kzm_goodsclass where gc_cid=? order by id limit 1"), {parentKey});

    if (parentKey == 1 || grandParent == QLatin1String("0")) {
        // A top-level class: four digits from "1000".
        const QString largest = QueryScalar(
            QStringLiteral("select max(gc_sn) from kzm_goodsclass where length(gc_sn)=4 and glob(?, gc_sn)"), {DigitGlob(4)});
        if (largest.isEmpty()) return QStringLiteral("1000");
        const int next = largest.toInt() + 1;
        if (next > 9999) throw DbError(QStringLiteral("一级商品类别已达上限，不能再增加"), {});
        return QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    }
    if (parentCode.isEmpty()) throw DbError(QStringLiteral("上级商品类别还没有编号"), {});
    // A class below another: the parent's code and three digits from "100".
    const int len = int(parentCode.size());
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
    const QString first = prefix.leftJustified(7, u'0') + QLatin1Char('1');
    const SqlParams match{int(prefix.size()), prefix, DigitGlob(8)};
    const QString largest = QueryScalar(
        QStringLiteral("select max(g_sn) from kzm_goods where length(g_sn)=8 and substr(g_sn,1,?)=? and glob(?, g_sn)"), match);
    const QString candidate = largest.isEmpty() ? first : QString::number(largest.toLongLong() + 1);
    if (candidate.size() == 8 && candidate.startsWith(prefix) &&
        !RowExists(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {candidate}))
        return candidate;

    // The largest code was the last of the prefix: take the first free one.
    Query q(QStringLiteral("GoodsCodes"));
    q.setSql(QStringLiteral("select g_sn from kzm_goods where length(g_sn)=8 and substr(g_sn,1,?)=? and glob(?, g_sn)"),
             match);
    q.open();
    QSet<qint64> taken;
    for (int i = 0; i < q.recordCount(); ++i) taken.insert(q.text(i, 0).toLongLong());
    const qint64 last = (prefix + QString(8 - prefix.size(), u'9')).toLongLong();
    for (qint64 n = first.toLongLong(); n <= last; ++n)
        if (!taken.contains(n)) return QString::number(n);
    throw DbError(QStringLiteral("该商品类别的商品编号已用完"), {});
}

void FinishNewGoodsClass(Query* q)
{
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
    q->edit();
    q->setValue(QStringLiteral("gc_name"), name);
    q->setValue(QStringLiteral("gc_jm"), PinyinInitials(name));
    q->post();
    ReloadClassList();
}
