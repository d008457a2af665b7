#include "core/document.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/schema.h"
#include "core/textutil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSysInfo>
#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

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

struct KindRegistry {
    QMutex mutex;
    QHash<QString, const DocumentKind*> byPrefix;
    // Every kind registered lives as long as the program: references handed
    // out stay valid when a prefix is registered again.
    QList<std::shared_ptr<const DocumentKind>> kept;
};

KindRegistry& Registry()
{
    static KindRegistry r;
    return r;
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
    // "yyyy-MM-dd" as the program writes it (a time after a blank), read
    // without the parser.
    if (date.size() == 10 || (date.size() > 10 && date.at(10) == u' '))
        if (const QDate d = IsoDate(QStringView(date).first(10)); d.isValid()) return d;
    const QString day = date.trimmed().section(u' ', 0, 0);
    QDate d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(day, QStringLiteral("yyyy-M-d"));
    if (!d.isValid()) throw DbError(QStringLiteral("\"%1\" 不是有效的日期").arg(date), {});
    return d;
}

// The tables of the lines entered under a number of the kind.
QList<NumberColumn> LineTablesOf(const DocumentKind& kind)
{
    QList<NumberColumn> tables;
    if (!kind.lines.table.isEmpty()) tables << kind.lines;
    tables += kind.moreLines;
    for (const NumberColumn& t : std::as_const(tables)) {
        CheckSqlName(t.table);
        CheckSqlName(t.column);
    }
    return tables;
}

// Deletes the rows the scratch tables keep under the key.
void DropScratchRows(const QString& key)
{
    for (const QString& table : SchemaScratchTables())
        ExecSql(QStringLiteral("delete from %1 where yl_djh=?").arg(table), {key});
}

// Deletes the reservation, the lines under the number and the scratch rows
// kept under it.
void DropReservation(const QString& docNo)
{
    if (const DocumentKind* kind = FindDocumentKind(docNo))
        for (const NumberColumn& t : LineTablesOf(*kind))
            ExecSql(QStringLiteral("delete from %1 where %2=?").arg(t.table, t.column), {docNo});
    DropScratchRows(docNo);
    ExecSql(QStringLiteral("delete from kzm_djyl where yl_djh=?"), {docNo});
}

// Reserves for this copy the next number of the kind for the date.
QString ReserveNext(const DocumentKind& kind, const QDate& d)
{
    for (int attempt = 1;; ++attempt) {
        QString no;
        try {
            Transaction t;
            no = NextDocNoOn(kind, d);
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

QString LargestNumber(const QList<NumberColumn>& sources, const QString& stem)
{
    // Only numbers of the regular form count: a hand-edited number of another
    // length can never equal one handed out here. The largest of a column is
    // the first such number walking its index down from the day's end: one
    // seek, however many documents and lines the day already has (an
    // aggregate over the range would read every one of them on the server).
    // All the columns in one statement, one round trip; the text is made
    // once for each list of columns. (The pattern is cast: SQLite prepares a
    // statement again on every run whose glob pattern is a bare mark, to see
    // whether the pattern's head could narrow the index range, which the
    // range here already does.)
    static QHash<QString, QString> texts;
    static QMutex textsMutex;
    QString sql;
    {
        QString key;
        for (const NumberColumn& s : sources) key += s.table + QLatin1Char('.') + s.column + QLatin1Char(' ');
        QMutexLocker lock(&textsMutex);
        sql = texts.value(key);
        if (sql.isEmpty()) {
            QStringList parts;
            for (const NumberColumn& s : sources) {
                CheckSqlName(s.table);
                CheckSqlName(s.column);
                parts << QStringLiteral("select (select %2 from %1 where %2 between ? and ? "
                                        "and glob(cast(? as text), %2) order by %2 desc limit 1) as n")
                             .arg(s.table, s.column);
            }
            sql = QStringLiteral("select max(n) from (") + parts.join(QStringLiteral(" union all ")) +
                  QStringLiteral(") as numbers");
            texts.insert(key, sql);
        }
    }
    SqlParams params;
    for (qsizetype i = 0; i < sources.size(); ++i)
        params << stem + QStringLiteral("000000") << stem + QStringLiteral("999999")
               << stem + QStringLiteral("[0-9][0-9][0-9][0-9][0-9][0-9]");
    return QueryScalar(sql, params);
}

} // namespace

const DocumentKind& RegisterDocumentKind(const DocumentKind& kind)
{
    KindRegistry& r = Registry();
    QMutexLocker lock(&r.mutex);
    const DocumentKind*& slot = r.byPrefix[kind.prefix];
    const auto same = [&](const DocumentKind& k) {
        const auto eq = [](const NumberColumn& a, const NumberColumn& b) { return a.table == b.table && a.column == b.column; };
        const auto eqList = [&](const QList<NumberColumn>& a, const QList<NumberColumn>& b) {
            if (a.size() != b.size()) return false;
            for (int i = 0; i < a.size(); ++i)
                if (!eq(a[i], b[i])) return false;
            return true;
        };
        return eq(k.header, kind.header) && eq(k.lines, kind.lines) && eqList(k.otherNumbers, kind.otherNumbers) &&
               eqList(k.moreLines, kind.moreLines);
    };
    if (!slot || !same(*slot)) {
        r.kept << std::make_shared<const DocumentKind>(kind);
        slot = r.kept.last().get();
    }
    return *slot;
}

const DocumentKind* FindDocumentKind(const QString& prefixOrNumber)
{
    KindRegistry& r = Registry();
    QMutexLocker lock(&r.mutex);
    return r.byPrefix.value(PrefixOf(prefixOrNumber), nullptr);
}

QList<const DocumentKind*> DocumentKinds()
{
    KindRegistry& r = Registry();
    QMutexLocker lock(&r.mutex);
    QList<const DocumentKind*> out;
    for (const DocumentKind* k : std::as_const(r.byPrefix)) out << k;
    return out;
}

qint64 AddDocumentLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& line)
{
    const DocumentKind* kind = FindDocumentKind(docNo);
    if (!kind || !kind->addLine) throw DbError(QStringLiteral("单据号%1不能增加商品").arg(docNo), {});
    return kind->addLine(ctx, docNo, line);
}

QString NextDocNoOn(const DocumentKind& kind, const QDate& date)
{
    const QString stem = kind.prefix + date.toString(QStringLiteral("yyMMdd"));
    QList<NumberColumn> sources{kind.header};
    sources += kind.otherNumbers;
    if (!kind.lines.table.isEmpty()) sources << kind.lines;
    sources << NumberColumn{QStringLiteral("kzm_djyl"), QStringLiteral("yl_djh")};
    const QString m = LargestNumber(sources, stem);
    if (m.isEmpty()) return stem + QStringLiteral("010001");
    const int seq = m.right(6).toInt() + 1;
    if (seq > 999999) throw DbError(QStringLiteral("当日单据编号已用完：") + stem, {});
    return stem + QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0'));
}

QString NextDocNo(const DocumentKind& kind, const QString& date)
{
    return NextDocNoOn(kind, date.isEmpty() ? QDate::currentDate() : DocDate(date));
}

QString ReservationHolder()
{
    static const QString holder = QStringLiteral("%1:%2:%3")
                                      .arg(QSysInfo::machineHostName())
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return holder;
}

QString ReserveDocNo(const DocumentKind& kind, const QString& date)
{
    // Giving the number up later must know where its lines are.
    RegisterDocumentKind(kind);
    return ReserveNext(kind, DocDate(date));
}

QString ReserveScratchKey()
{
    // Numbered like documents, among the reservations alone: no kind of
    // document has the prefix, so giving a key up touches no document's lines.
    static const DocumentKind keys{QStringLiteral("ZC"), {QStringLiteral("kzm_djyl"), QStringLiteral("yl_djh")}};
    return ReserveNext(keys, QDate::currentDate());
}

void ClearScratch(const QString& key)
{
    if (key.isEmpty()) return;
    Transaction t;
    DropScratchRows(key);
    t.commit();
}

QString ScratchKey::get()
{
    if (key_.isEmpty()) key_ = ReserveScratchKey();
    return key_;
}

void ScratchKey::release()
{
    GiveUpDocNo(std::exchange(key_, QString()));
}

QString RenumberDocument(const DocumentKind& kind, const QString& docNo, const QString& date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid() && docNo.startsWith(kind.prefix) &&
        docNo.mid(kind.prefix.size(), 6) == d.toString(QStringLiteral("yyMMdd")) && HoldsDocNo(docNo))
        return docNo;
    Transaction t;
    const QString no = ReserveDocNo(kind, date);
    if (!docNo.isEmpty() && HoldsDocNo(docNo)) {
        for (const NumberColumn& t : LineTablesOf(kind))
            ExecSql(QStringLiteral("update %1 set %2=? where %2=?").arg(t.table, t.column), {no, docNo});
        for (const QString& table : SchemaScratchTables())
            ExecSql(QStringLiteral("update %1 set yl_djh=? where yl_djh=?").arg(table), {no, docNo});
        GiveUpDocNo(docNo);
    }
    t.commit();
    return no;
}

void DeleteDatedDocuments(const DocumentKind& kind, const char* dateColumn, const DatedRows& rows)
{
    CheckSqlName(kind.header.table);
    CheckSqlName(kind.header.column);
    const SqlText w = rows.on(dateColumn);
    for (const NumberColumn& t : LineTablesOf(kind))
        ExecSql(QStringLiteral("delete from %1 where %2 in (select %3 from %4 where %5)")
                    .arg(t.table, t.column, kind.header.column, kind.header.table, w.sql),
                w.params);
    ExecSql(QStringLiteral("delete from %1 where %2").arg(kind.header.table, w.sql), w.params);
}

bool HoldsDocNo(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_djyl where yl_djh=? and yl_zj=?"), {docNo, ReservationHolder()});
}

bool ReserveKnownDocNo(const QString& docNo)
{
    if (DocNoHeldElsewhere(docNo)) return false;
    if (HoldsDocNo(docNo)) return true;
    ExecSql(QStringLiteral("insert into kzm_djyl (yl_djh, yl_zj, a_name, yl_sj) values (?, ?, ?, ?)"),
            {docNo, ReservationHolder(), CurrentOperatorName,
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    return true;
}

bool DocNoHeldElsewhere(const QString& docNo)
{
    static const KeptSql held(u"select 1 from kzm_djyl where yl_djh=? and yl_zj<>?");
    Statement q(held);
    q.values(docNo, ReservationHolder());
    return q.next();
}

namespace {
// Ends the reservation of the number (every posting of a document ends one).
void EndReservation(const QString& docNo)
{
    static const KeptSql remove(u"delete from kzm_djyl where yl_djh=?");
    Statement(remove).bind(docNo).exec();
}
} // namespace

void ConsumeCheckedDocNo(const QString& docNo)
{
    EndReservation(docNo);
}

void ConsumeDocNo(const QString& docNo)
{
    if (DocNoHeldElsewhere(docNo))
        throw DbError(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(docNo), {});
    EndReservation(docNo);
}

bool GiveUpDocNo(const QString& docNo)
{
    if (docNo.isEmpty()) return false;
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

Outcome<DocumentParties> CheckDocument(const DocumentKind& kind, DocumentToCheck doc)
{
    doc.headerTable = kind.header.table;
    doc.headerNoColumn = kind.header.column;
    doc.headerSaved = kind.headerSaved;
    DocumentParties parties = ReadDocumentParties(doc);
    if (const Outcome<> ok = CheckDocumentParties(doc, parties); !ok)
        return Outcome<DocumentParties>::Refused(ok.refusal());
    return parties;
}

namespace document_detail {

bool PostingFrame::start(const DocumentKind& kind, DocumentToCheck doc, QString* refusal)
{
    const QString docNo = doc.docNo;
    Outcome<DocumentParties> checked = CheckDocument(kind, std::move(doc));
    if (!checked) {
        *refusal = checked.refusal();
        return false;
    }
    parties_ = *checked;
    // The number's reservation ends with the posting (checked above: no other
    // copy holds it).
    ConsumeCheckedDocNo(docNo);
    return true;
}

} // namespace document_detail

Outcome<> RunDeletion(const QString& reason, const std::function<Outcome<>(const QString& why)>& body)
{
    const QString why = reason.trimmed();
    if (why.isEmpty()) return Outcome<>::Refused(QStringLiteral("删除原因不能为空！"));
    return RunInTransaction([&]() -> Outcome<> { return body(why); });
}

void LogDeletion(const PostingContext& ctx, const QString& what, const QString& docNo, const QString& why)
{
    LogPosting(ctx, what + docNo + QStringLiteral(",删除原因为：") + SanitizeName(why));
}
