/*
 * Runs a statement on a named connection, keeps its rows in memory and lets callers walk, filter,
 * edit and show them. open() fills the row store, then rebuildVisible() lists in visible_ the
 * store rows that pass the filter; the cursor cur_ is a position in visible_, not a store row.
 * Field reads go through current(), which prefers the edit buffer while a record is being changed.
 * append(), edit() and setValue() touch only that buffer until post() writes the database first
 * and the store after it. The table model reads the same visible rows, so a change to that list is
 * followed by resetModel().
 */
#include "core/query.h"

#include "core/engine.h"
#include "core/search.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace {
WorkbookLoader& WorkbookLoaderFn()
{
    // Built on first use, so a loader can be registered even while other static objects are still
    // being set up.
    static WorkbookLoader loader;
    return loader;
}
} // namespace

// One loader serves the whole process, and a later call replaces it. Until one is set, open()
// throws on the workbook connection.
void SetWorkbookLoader(WorkbookLoader loader)
{
    WorkbookLoaderFn() = std::move(loader);
}

namespace dcomm_detail {
std::shared_ptr<QSqlQuery> RunStatement(const QString& conn, const QString& sql, const SqlParams& params);
// Runs a select on a SQLite connection and reads its names, column kinds and
// every row straight from the engine, each value as the generic layer gives
// it; false (nothing run) when the generic layer must run it.
// The error of a statement that failed, told as every statement's failure is.
DbError StatementFailure(const QSqlError& e, const QString& sql);
// The rows are appended to `rows`; a store without columns takes the
// statement's.
bool ReadRowsDirect(const QString& conn, const QString& sql, const SqlParams& params, QStringList& names,
                    QVector<ColumnKind>& kinds, RowStore& rows);
}

namespace {
// Rounding to fifteen digits hides binary noise: 0.1 + 0.2 reads as "0.3".
QString RealText(double d)
{
    // Fifteen significant digits, the way a floating value reads as text.
    QString s = QString::number(d, 'g', 15);
    // Negative zero would otherwise count as true in asBoolean() and not match "0" in locate().
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}
} // namespace

// ---- FieldRef -------------------------------------------------------------

QVariant FieldRef::value() const
{
    return q_->current(col_);
}

bool FieldRef::isNull() const
{
    return q_->current(col_).isNull();
}

// The column's kind shapes the text: a stored 1 reads as "True" in a Bit column and as "1" in an
// Integer one.
QString FieldRef::asString() const
{
    return Query::textOf(q_->current(col_), q_->columnKind(col_));
}

Money FieldRef::asMoney() const
{
    const QVariant v = q_->current(col_);
    try {
        return Money::fromVariant(v);
    } catch (const std::exception& e) {
        // Turned into a DbError so that the message names the field and shows the value that could
        // not be read.
        throw DbError(QStringLiteral("字段 %1 的值不是有效的数值：%2").arg(q_->fieldName(col_), v.toString()), {});
    }
}

// Null and blank text give 0. Types without a case of their own, a bool among them, are read
// through their text.
qint64 FieldRef::asInt64() const
{
    const QVariant v = q_->current(col_);
    if (v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double:
        // Rounds to the nearest whole number rather than cutting off: 2.5 gives 3.
        return qRound64(v.toDouble());
    default: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return 0;
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (ok) return i;
        // Text with decimals is read as Money, rounded to whole units and freed of its scale:
        // "12.6" gives 13.
        if (auto m = Money::parse(s)) return m->rounded(0).raw() / Money::Scale;
        // A bool variant arrives here as "true", so the comparison must ignore case.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return 1;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
        throw DbError(QStringLiteral("字段 %1 的值不是有效的整数：%2").arg(q_->fieldName(col_), s), {});
    }
    }
}

int FieldRef::asInteger() const
{
    return int(asInt64());
}

// Null, empty text, "0" and "False" are false and any other text is true. In a Bit column textOf()
// has already reduced the value to "True" or "False".
bool FieldRef::asBoolean() const
{
    const QString t = asString();
    return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("False"));
}

// ---- Query ----------------------------------------------------------------

Query::Query(const QString& name, const QString& defaultSql, const char* connection, QObject* parent)
    : QObject(parent), connection_(QString::fromLatin1(connection)), sql_(defaultSql)
{
    // The name also begins this query's error messages.
    setObjectName(name);
}

Query::~Query() = default;

void Query::setSql(const QString& sql, const SqlParams& params)
{
    close();
    sql_ = sql;
    params_ = params;
    // Drops statements left by setSqlInTurn(), or open() would run those instead of the new text.
    turns_.clear();
    failed_ = false;
}

void Query::setSqlInTurn(const QList<SqlText>& statements)
{
    // An empty list leaves an empty statement here, since value(0) then gives a default SqlText.
    setSql(statements.value(0).sql, statements.value(0).params);
    // Must follow setSql(), which clears turns_.
    turns_ = statements;
}

// Matches by prefix so that a size may follow: "numeric(18,2)" is Money. Character types are
// matched anywhere in the name, which takes in "varchar(50)" and "nvarchar(20)".
ColumnKind Query::kindOfDeclType(const QByteArray& declRaw)
{
    const QByteArray decl = declRaw.trimmed().toLower();
    // SQLite declares no type for a computed column such as count(*).
    if (decl.isEmpty()) return ColumnKind::Other;
    if (decl.startsWith("bit")) return ColumnKind::Bit;
    if (decl.startsWith("money") || decl.startsWith("numeric") || decl.startsWith("decimal") ||
        decl.startsWith("currency"))
        return ColumnKind::Money;
    if (decl.startsWith("int") || decl.startsWith("integer") || decl.startsWith("counter") ||
        decl.startsWith("smallint") || decl.startsWith("bigint"))
        return ColumnKind::Integer;
    if (decl.startsWith("real") || decl.startsWith("double") || decl.startsWith("float"))
        return ColumnKind::Real;
    if (decl.contains("char") || decl.startsWith("text") || decl.contains("clob") || decl.startsWith("datetime"))
        return ColumnKind::Text;
    return ColumnKind::Other;
}

ColumnKind Query::kindOfStatementColumn(const QSqlQuery& q, int col)
{
    return engine::KindOfColumn(q, col);
}

// Gives the one text form that the grid, locate() and the keyword filter compare and show. The
// kind is looked at first; what it does not settle falls through to the switch on the value's own
// type.
QString Query::textOf(const QVariant& v, ColumnKind kind)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (kind) {
    case ColumnKind::Bit: {
        // A flag may be stored as text: "True" and "False" stay, "1" becomes "True", and "0" or
        // text that is no number becomes "False".
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            if (s == QLatin1String("True") || s == QLatin1String("False")) return s;
            bool ok = false;
            const double d = s.toDouble(&ok);
            return (ok && d != 0) ? QStringLiteral("True") : QStringLiteral("False");
        }
        return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    case ColumnKind::Money:
        if (v.typeId() == QMetaType::Double) {
            // Going through Money gives a double the same text as a Money value of that amount;
            // one that Money refuses is shown as a plain real.
            try {
                return Money::fromDouble(v.toDouble()).toString();
            } catch (const std::exception&) {
                return RealText(v.toDouble());
            }
        }
        break;
    case ColumnKind::Integer:
        // A comparison read as a value: 1 or 0, whatever the engine's type.
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    default:
        break;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
        return RealText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        // Money's type id is known only at run time, so it cannot be a case label.
        if (v.userType() == qMetaTypeId<Money>()) return v.value<Money>().toString();
        return v.toString();
    }
}

void Query::open()
{
    close();
    if (connection_ == QLatin1String(kWorkbookConnection)) {
        if (!WorkbookLoaderFn()) throw DbError(QStringLiteral("不能读取Excel文件。"), sql_);
        // The loader receives this query and open() sets nothing afterwards, so the loader must
        // fill and activate it, as loadRows() does.
        WorkbookLoaderFn()(*this);
        return;
    }
    rows_.clear();
    try {
        if (turns_.isEmpty()) {
            load(names_, kinds_);
        } else {
            // Each statement read as the only one, its rows after those
            // before; sql_ names the one running, should it fail.
            QStringList names;
            QVector<ColumnKind> kinds;
            for (const SqlText& t : turns_) {
                sql_ = t.sql;
                params_ = t.params;
                load(names, kinds);
                // The first statement that gives columns names the whole list; rows of later ones
                // are matched to it by position, not by name.
                if (names_.isEmpty()) {
                    names_ = names;
                    kinds_ = kinds;
                }
            }
            // Back to the first statement, because updateTable() may take the table to write from
            // sql_.
            sql_ = turns_.first().sql;
            params_ = turns_.first().params;
        }
    } catch (...) {
        // A statement that failed part way leaves the query closed, holding nothing.
        if (!turns_.isEmpty()) {
            sql_ = turns_.first().sql;
            params_ = turns_.first().params;
        }
        names_.clear();
        kinds_.clear();
        rows_.clear();
        failed_ = true;
        throw;
    }
    failed_ = false;
    // Set before rebuildVisible(), so that the filter and the slots of currentChanged() already
    // see an open query.
    active_ = true;
    state_ = State::Browse;
    rebuildVisible();
    emit opened();
}

void Query::load(QStringList& names, QVector<ColumnKind>& kinds)
{
    // A false result means nothing was run, so the generic path does not run the statement twice.
    if (!dcomm_detail::ReadRowsDirect(connection_, sql_, params_, names, kinds, rows_)) loadGeneric(names, kinds);
}

void Query::loadGeneric(QStringList& names, QVector<ColumnKind>& kinds)
{
    auto q = dcomm_detail::RunStatement(connection_, sql_, params_);
    const QSqlRecord rec = q->record();
    const int n = rec.count();
    names.clear();
    kinds.clear();
    names.reserve(n);
    kinds.reserve(n);
    for (int i = 0; i < n; ++i) {
        names << rec.fieldName(i);
        kinds << engine::KindOfColumn(*q, rec, i);
    }
    // Only the first statement shapes the store; later ones append to it.
    if (rows_.columns() == 0 && rows_.isEmpty()) rows_.reset(n);
    const int kept = rows_.columns();
    while (q->next()) {
        for (int i = 0; i < kept; ++i) {
            // Each row must add exactly `kept` cells. With three columns kept, a statement of two
            // gets an invalid third cell, and one of five loses its last two.
            if (i < n) rows_.addValue(q->value(i));
            else rows_.addInvalid();
        }
    }
    // A row the engine failed to give is a failed statement, not a shorter list.
    if (q->lastError().isValid()) {
        const QSqlError e = q->lastError();
        q->finish();
        throw dcomm_detail::StatementFailure(e, sql_);
    }
    // Ends the statement now instead of when the last holder of the shared pointer lets go.
    q->finish();
}

void Query::loadRows(const QStringList& names, const QVector<ColumnKind>& kinds, QVector<QVector<QVariant>> rows)
{
    close();
    names_ = names;
    kinds_ = kinds;
    // Keeps one kind for each name: a short list is padded with the enum's zero value and a long
    // one is cut.
    kinds_.resize(names_.size());
    rows_.reset(int(names_.size()));
    for (const QVector<QVariant>& r : std::as_const(rows)) rows_.appendRow(r);
    active_ = true;
    state_ = State::Browse;
    rebuildVisible();
    emit opened();
}

void Query::close()
{
    // Closing a query that holds nothing stays silent, so closed() is not sent again. The
    // statement, its parameters and the filter survive a close.
    if (!active_ && rows_.isEmpty() && names_.isEmpty()) return;
    active_ = false;
    rows_.clear();
    visible_.clear();
    names_.clear();
    kinds_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    state_ = State::Browse;
    resetModel();
    emit closed();
}

void Query::refresh()
{
    // The id must be read before open() clears the rows. If that record is gone afterwards, the
    // cursor stays on the first row.
    qint64 id = -1;
    const int idc = fieldIndex(QStringLiteral("id"));
    if (active_ && cur_ >= 0 && idc >= 0) id = current(idc).toLongLong();
    open();
    if (id >= 0) locate(QStringLiteral("id"), id);
}

void Query::rebuildVisible()
{
    visible_.clear();
    visible_.reserve(rows_.rows());
    const int n = rows_.rows();
    // The filter gets a store row number. visible_ is still being built here, so a filter must not
    // use that number with value() or text(), which expect a visible position.
    for (int i = 0; i < n; ++i)
        if (!filter_ || filter_(*this, i)) visible_.push_back(i);
    resetModel();
    setCursor(visible_.isEmpty() ? -1 : 0);
    eof_ = bof_ = visible_.isEmpty();
    // On the first of several rows bof_ is true and eof_ false; an empty list has both true.
    if (!visible_.isEmpty()) bof_ = true;
}

// Signals even when the position is unchanged. Callers set eof_ and bof_ after this, so slots
// still see the old flags.
void Query::setCursor(int pos)
{
    cur_ = pos;
    emit currentChanged(pos);
}

void Query::first()
{
    setCursor(visible_.isEmpty() ? -1 : 0);
    bof_ = true;
    eof_ = visible_.isEmpty();
}

void Query::last()
{
    setCursor(visible_.isEmpty() ? -1 : visible_.size() - 1);
    eof_ = true;
    bof_ = visible_.isEmpty();
}

// Stepping past the last row sets eof_ but leaves the cursor there. With three rows the cursor
// goes 0, 1, 2, and the third call ends the loop.
void Query::next()
{
    if (visible_.isEmpty()) { eof_ = true; return; }
    if (cur_ + 1 < visible_.size()) {
        setCursor(cur_ + 1);
        eof_ = false;
    } else {
        eof_ = true;
    }
    bof_ = false;
}

void Query::prior()
{
    if (visible_.isEmpty()) { bof_ = true; return; }
    if (cur_ > 0) {
        setCursor(cur_ - 1);
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = false;
}

// Counts from 0 and ignores a position out of range. Both flags are cleared even on the first or
// last row, unlike in first() and last().
void Query::setRecNo(int pos)
{
    if (pos < 0 || pos >= visible_.size()) return;
    setCursor(pos);
    eof_ = bof_ = false;
}

// Ignores case; when two columns share a name the first one wins.
int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

FieldRef Query::field(const QString& name) const
{
    const int c = fieldIndex(name);
    if (c < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(objectName(), name), sql_);
    return FieldRef(this, c);
}

// While a record is edited or inserted its unposted values are returned, so a caller reads back
// what it set. Without a current row the result is an invalid variant.
QVariant Query::current(int col) const
{
    if (state_ != State::Browse && col < buffer_.size()) return buffer_[col];
    if (cur_ < 0 || cur_ >= visible_.size()) return {};
    return rows_.value(visible_[cur_], col);
}

// Takes a visible position and reads the store, not the buffer, so a grid shows posted values
// only.
QVariant Query::value(int row, int col) const
{
    const int s = visible_.value(row, -1);
    if (s < 0) return {};
    return rows_.value(s, col);
}

QString Query::text(int row, int col) const
{
    // A text or null reads as itself in every column but a flag's.
    if (const ColumnKind kind = columnKind(col); kind != ColumnKind::Bit) {
        const int s = visible_.value(row, -1);
        QString t;
        if (s >= 0 && rows_.text(s, col, &t)) return t;
        return textOf(value(row, col), kind);
    }
    // Flags skip the shortcut above, because a flag stored as the text "1" must read as "True".
    return textOf(value(row, col), ColumnKind::Bit);
}

// Compares texts over the visible rows only. When nothing matches, the cursor and flags stay as
// they were. A Bit column needs true or "True": the number 1 becomes "1" and does not match.
bool Query::locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    const int c = fieldIndex(fieldName);
    if (c < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(objectName(), fieldName), sql_);
    const ColumnKind k = columnKind(c);
    QString want = value.userType() == qMetaTypeId<Money>() ? value.value<Money>().toString()
                                                            : textOf(value, ColumnKind::Other);
    // A number sought in a Money column takes Money's text form, as the cells do. A string is
    // compared as given.
    if (k == ColumnKind::Money && value.typeId() != QMetaType::QString) {
        try { want = Money::fromVariant(value).toString(); } catch (...) {}
    }
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < visible_.size(); ++i) {
        if (textOf(rows_.value(visible_[i], c), k).compare(want, cs) == 0) {
            setCursor(i);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

void Query::setFilter(std::function<bool(const Query&, int)> pred)
{
    filter_ = std::move(pred);
    rebuildVisible();
}

void Query::setKeywordFilter(const QStringList& fields, const QString& keyword)
{
    const QString k = SearchKeyword(keyword);
    // A keyword with nothing left to search for shows all rows.
    if (k.isEmpty()) { clearFilter(); return; }
    QVector<int> cols;
    for (const QString& f : fields) {
        const int c = fieldIndex(f);
        // Unknown fields are skipped; if none is found, no row passes. The column numbers are
        // fixed here, so the query must already have its columns.
        if (c >= 0) cols << c;
    }
    // Captured by value, because the filter outlives this call and runs again on each open().
    setFilter([cols, k](const Query& q, int row) {
        for (int c : cols)
            if (KeywordMatches(Query::textOf(q.rows_.value(row, c), q.columnKind(c)), k)) return true;
        return false;
    });
}

void Query::clearFilter()
{
    filter_ = nullptr;
    rebuildVisible();
}

// Without a table set explicitly, the name after the first "from" is used: "select id from
// [items]" gives items.
QString Query::updateTable() const
{
    if (!updateTable_.isEmpty()) return updateTable_;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql_);
    return m.hasMatch() ? m.captured(1) : QString();
}

void Query::append()
{
    if (!active_) throw DbError(QStringLiteral("%1: 查询未打开").arg(objectName()), sql_);
    // A change still pending is written first, since the buffer holds one record only.
    if (state_ != State::Browse) post();
    buffer_ = QVector<QVariant>(names_.size());
    changed_ = QVector<bool>(names_.size(), false);
    state_ = State::Insert;
}

void Query::edit()
{
    if (!active_ || cur_ < 0) throw DbError(QStringLiteral("%1: 没有可修改的记录").arg(objectName()), sql_);
    // A second call keeps the values already set instead of reloading the row over them.
    if (state_ == State::Edit) return;
    buffer_ = rows_.row(visible_[cur_]);
    changed_ = QVector<bool>(names_.size(), false);
    state_ = State::Edit;
}

void Query::setValue(const QString& fieldName, const SqlValue& v)
{
    // Setting a value while browsing starts an edit of the current record.
    if (state_ == State::Browse) edit();
    const int c = fieldIndex(fieldName);
    if (c < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(objectName(), fieldName), sql_);
    buffer_[c] = v.variant();
    changed_[c] = true;
}

// If the statement throws, the store, the state and the buffer are untouched, so the caller can
// post again or cancel.
void Query::post()
{
    if (state_ == State::Browse) return;
    const QString table = updateTable();
    if (table.isEmpty()) throw DbError(QStringLiteral("%1: 无法确定要写入的表").arg(objectName()), sql_);
    const int idc = fieldIndex(QStringLiteral("id"));
    QStringList cols;
    SqlParams vals;
    for (int i = 0; i < names_.size(); ++i) {
        // Only columns that were set are written, leaving the others to the database's defaults on
        // an insert. The id is never written.
        if (!changed_[i] || i == idc) continue;
        cols << QLatin1Char('"') + names_[i] + QLatin1Char('"');
        vals << SqlValue(buffer_[i]);
    }
    const QByteArray conn = connection_.toLatin1();
    if (state_ == State::Insert) {
        QString sql;
        // An insert without columns needs its own form; empty brackets are not valid in SQLite.
        if (cols.isEmpty()) {
            sql = QStringLiteral("insert into %1 default values").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), marks.join(u','));
        }
        ExecSqlOn(conn.constData(), sql, vals);
        if (idc >= 0) {
            // The new id belongs to the connection that made the insert, so it is asked for there,
            // before another insert can replace it.
            const QString id = connection_ == QLatin1String(kCatalogConnection)
                                   ? QueryScalarCatalog(engine::LastInsertIdSql())
                                   : QueryScalar(engine::LastInsertIdSql());
            buffer_[idc] = id.toLongLong();
        }
        rows_.appendRow(buffer_);
        // Must come before the filter and setCursor(), so that current() reads the stored row and
        // no longer the buffer.
        state_ = State::Browse;
        const int added = rows_.rows() - 1;
        const bool pass = !filter_ || filter_(*this, added);
        // A new record that the filter rejects is saved but not shown, and the cursor stays where
        // it was.
        if (pass) visible_.push_back(added);
        resetModel();
        if (pass) setCursor(visible_.size() - 1);
        eof_ = bof_ = visible_.isEmpty();
    } else {
        if (!cols.isEmpty()) {
            if (idc < 0) throw DbError(QStringLiteral("%1: 没有 id 字段，不能修改").arg(objectName()), sql_);
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral("=?");
            // Bound last to match the closing "where id=?": two changed columns give their two
            // values, then the id.
            vals << SqlValue(buffer_[idc]);
            ExecSqlOn(conn.constData(), QStringLiteral("update %1 set %2 where id=?").arg(table, sets.join(u',')), vals);
        }
        rows_.setRow(visible_[cur_], buffer_);
        state_ = State::Browse;
        // The filter is not run again, so an edited record stays listed even if it no longer
        // matches.
        if (model_) emit model_->dataChanged(model_->index(cur_, 0), model_->index(cur_, names_.size() - 1));
    }
    buffer_.clear();
    emit rowsChanged();
}

// append() did not move the cursor, so the record that was current before is current again.
void Query::cancel()
{
    state_ = State::Browse;
    buffer_.clear();
}

void Query::deleteRecord()
{
    // A record not yet posted exists only in the buffer, so dropping that is the whole deletion.
    if (state_ == State::Insert) { cancel(); return; }
    cancel();
    if (!active_ || cur_ < 0) throw DbError(QStringLiteral("%1: 没有可删除的记录").arg(objectName()), sql_);
    const int idc = fieldIndex(QStringLiteral("id"));
    if (idc < 0) throw DbError(QStringLiteral("%1: 没有 id 字段，不能删除").arg(objectName()), sql_);
    const QString table = updateTable();
    const QByteArray conn = connection_.toLatin1();
    const int src = visible_[cur_];
    ExecSqlOn(conn.constData(), QStringLiteral("delete from %1 where id=?").arg(table), {SqlValue(rows_.value(src, idc))});
    rows_.removeRow(src);
    // Store rows behind the removed one move up by one. With visible rows 0, 2, 5 and row 2
    // deleted, the list becomes 0, 2, 4 and, after removeAt(), 0, 4.
    for (int& v : visible_)
        if (v > src) --v;
    visible_.removeAt(cur_);
    resetModel();
    // The cursor keeps its position and so lands on the following record. After the last one it
    // steps back, to -1 when none is left.
    if (cur_ >= visible_.size()) setCursor(visible_.size() - 1);
    eof_ = bof_ = visible_.isEmpty();
    emit rowsChanged();
}

void Query::resetModel()
{
    if (model_) model_->reset();
}

QAbstractItemModel* Query::model()
{
    // Made on first request and owned by the query, so it must not be used after the query is
    // gone.
    if (!model_) model_ = new QueryModel(this);
    return model_;
}

// ---- QueryModel -----------------------------------------------------------

QueryModel::QueryModel(Query* q) : QAbstractTableModel(q), q_(q) {}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : q_->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : q_->fieldCount();
}

// Views get the display text, the stored value for editing, and the column kind under UserRole.
QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return q_->text(index.row(), index.column());
    case Qt::EditRole:
        return q_->value(index.row(), index.column());
    case Qt::UserRole:
        return int(q_->columnKind(index.column()));
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return q_->fieldName(section);
    // Row headers count from 1, while positions in the query count from 0.
    return section + 1;
}
