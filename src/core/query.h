#pragma once
// A query of the data module: its statement and bound values and, once opened,
// all its rows held in memory (a static client cursor). Fields are read by
// name; the cursor moves first/next/prior/last; rows can be located and
// filtered; edits are written back to the table by `id`. model() serves grids.

#include "core/dcomm.h"
#include "core/rowstore.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>

class QSqlQuery;
class Query;

// How a column's values read as text (see Query::textOf).
enum class ColumnKind { Text, Integer, Money, Bit, Real, Other };

// A field of the current row, read the way the rest of the system expects.
class FieldRef {
public:
    FieldRef(const Query* q, int col) : q_(q), col_(col) {}
    QString asString() const;
    Money asMoney() const;
    int asInteger() const;
    qint64 asInt64() const;
    bool asBoolean() const; // a flag: off when it reads "0", "False" or is empty
    QVariant value() const;
    bool isNull() const;

private:
    const Query* q_;
    int col_;
};

class QueryModel;

// Queries on the workbook connection (Q_Excel) are read by a loader that the
// workbook layer installs at start; core itself reads no workbooks.
inline constexpr const char* kWorkbookConnection = "XLSConn";
using WorkbookLoader = std::function<void(Query&)>;
void SetWorkbookLoader(WorkbookLoader loader);

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(const QString& name, const QString& defaultSql = {},
                   const char* connection = kMainConnection, QObject* parent = nullptr);
    ~Query() override;

    QString name() const { return objectName(); }
    QString connectionName() const { return connection_; }
    const QString& sql() const { return sql_; }
    const SqlParams& params() const { return params_; }

    // Closes the query and replaces its statement.
    void setSql(const QString& sql, const SqlParams& params = {});
    // Closes the query and gives it statements run one after the other: open()
    // holds their rows as one list, those of each statement after those of the
    // one before, the columns named and kinded by the first. A list made of
    // parts in a fixed order, without the engine sorting the whole of it.
    void setSqlInTurn(const QList<SqlText>& statements);
    void open();   // runs the statement and loads every row; cursor on the first
    void close();
    void refresh(); // reopens with the same statement, keeping the current id when possible
    bool active() const { return active_; }
    // True when the last opening of the statement failed (the server could
    // not be reached, say): a list showing the query opens it again on its
    // next use instead of showing nothing.
    bool openFailed() const { return failed_; }

    // Navigation over the rows that pass the filter.
    int recordCount() const { return visible_.size(); }
    bool isEmpty() const { return visible_.isEmpty(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return cur_; } // 0-based position among visible rows, -1 none
    void setRecNo(int pos);

    // Fields (names case-insensitive).
    int fieldCount() const { return names_.size(); }
    QString fieldName(int col) const { return names_.value(col); }
    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const; // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    ColumnKind columnKind(int col) const { return kinds_.value(col, ColumnKind::Other); }
    FieldRef field(const QString& name) const; // throws DbError for an unknown field
    FieldRef operator[](const QString& name) const { return field(name); }
    QString str(const QString& name) const { return field(name).asString(); }
    Money money(const QString& name) const { return field(name).asMoney(); }
    int integer(const QString& name) const { return field(name).asInteger(); }

    // Raw access by visible row and column.
    QVariant value(int row, int col) const;
    QString text(int row, int col) const;
    int sourceRow(int visibleRow) const { return visible_.value(visibleRow, -1); }
    int rowCountAll() const { return rows_.rows(); }
    QVariant rawValue(int sourceRow, int col) const { return rows_.value(sourceRow, col); }

    // Fills the query from rows read elsewhere (a worksheet); it becomes active.
    void loadRows(const QStringList& names, const QVector<ColumnKind>& kinds, QVector<QVector<QVariant>> rows);

    // Moves to the first visible row whose field equals the value (as text).
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = false);

    // Filters: a predicate over source rows, or a keyword contained
    // (as every search compares, "%" and "_" literal: KeywordMatches) in any of the
    // given fields. Cursor goes to the first row.
    void setFilter(std::function<bool(const Query&, int sourceRow)> pred);
    void setKeywordFilter(const QStringList& fields, const QString& keyword);
    void clearFilter();
    bool filtered() const { return static_cast<bool>(filter_); }

    // Editing, written back to `updateTable()` by id. The table is taken from the
    // statement's first "from" unless set.
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    enum class State { Browse, Edit, Insert };
    State state() const { return state_; }
    void append();
    void edit();
    void setValue(const QString& field, const SqlValue& value);
    void post();
    void cancel();
    void deleteRecord();

    QAbstractItemModel* model();

    // Text form of a stored value: a flag gives "True"/"False", an amount its
    // digits without trailing zeros, a null the empty text.
    static QString textOf(const QVariant& v, ColumnKind kind);
    static ColumnKind kindOfDeclType(const QByteArray& decl);
    static ColumnKind kindOfStatementColumn(const QSqlQuery& q, int col);

signals:
    void opened();
    void closed();
    void currentChanged(int recNo);
    void rowsChanged();

private:
    friend class FieldRef;
    friend class QueryModel;
    // The statement's rows appended to rows_ (its columns set by the first
    // statement read), its names and kinds into the given lists.
    void load(QStringList& names, QVector<ColumnKind>& kinds);
    void loadGeneric(QStringList& names, QVector<ColumnKind>& kinds); // through the generic query layer (the server)
    void rebuildVisible();
    void setCursor(int pos);
    QVariant current(int col) const;
    void resetModel();

    QString connection_;
    QString sql_;
    SqlParams params_;
    QList<SqlText> turns_; // the statements run in turn, when given so
    QString updateTable_;
    bool active_ = false;
    bool failed_ = false;
    QStringList names_;
    QVector<ColumnKind> kinds_;
    RowStore rows_;
    QVector<int> visible_;
    std::function<bool(const Query&, int)> filter_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    State state_ = State::Browse;
    QVector<QVariant> buffer_;
    QVector<bool> changed_;
    QueryModel* model_ = nullptr;
};

// Grid model over a query's visible rows. DisplayRole gives the text form,
// EditRole the stored value, Qt::UserRole the column kind.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(Query* q);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Query* query() const { return q_; }
    void reset() { beginResetModel(); endResetModel(); }

private:
    Query* q_;
};

// True when the query is open and stands on one of its rows.
inline bool HasRow(const Query* q)
{
    return q && q->active() && !q->isEmpty() && q->recNo() >= 0;
}
