/*
 * Fills combo boxes from database tables, finds and selects entries by the code kept in each
 * item's user data, and looks up the default staff member, supplier, customer and warehouse. The
 * table fillers all end in FillPlain or FillCoded, which read the rows first and rebuild the list
 * only afterwards, so an error thrown while reading leaves the old entries in place. Entries
 * carrying kActionCode are no data: ConnectActionItem turns choosing one into a call of the
 * picker. The default lookups first settle on one row id and then read a single column of that
 * row.
 */
#include "core/combos.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/query.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

// The rows of "select * from table [condition] order by order".
struct Rows {
    Query q{QStringLiteral("ComboFill")};
    int name = -1;
    // Stays -1 when no code column was asked for; AddRows then adds the text alone.
    int code = -1;
};

// Names cannot be bound as parameters, so they are checked before they are joined into the
// statement. The condition brings its own "where", with its values in params: table kzm_ckxx,
// condition "where ck_default=?" and order "id" give "select * from kzm_ckxx where ck_default=?
// order by id".
void ReadRows(Rows& r, const QString& table, const QString& nameColumn, const QString& codeColumn,
              const QString& order, const QString& condition, const SqlParams& params)
{
    CheckSqlName(table);
    CheckSqlName(nameColumn);
    if (!codeColumn.isEmpty()) CheckSqlName(codeColumn);
    CheckSqlOrder(order);
    QString sql = QStringLiteral("select * from ") + table;
    if (!condition.trimmed().isEmpty()) sql += QLatin1Char(' ') + condition.trimmed();
    sql += QStringLiteral(" order by ") + order;
    r.q.setSql(sql, params);
    r.q.open();
    r.name = r.q.fieldIndex(nameColumn);
    // With "select *" a wrong name column need not fail in the database, so it is caught here.
    if (r.name < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(table, nameColumn), sql);
    if (!codeColumn.isEmpty()) {
        r.code = r.q.fieldIndex(codeColumn);
        if (r.code < 0) throw DbError(QStringLiteral("%1: 找不到字段 %2").arg(table, codeColumn), sql);
    }
}

void AddRows(QComboBox* list, const Rows& r)
{
    for (int i = 0; i < r.q.recordCount(); ++i) {
        // The second argument lands in Qt::UserRole, where ComboItemCode and FindComboCode look
        // for it.
        if (r.code >= 0) list->addItem(r.q.text(i, r.name), r.q.text(i, r.code));
        else list->addItem(r.q.text(i, r.name));
    }
}

// Clears the list and runs the filling without change signals; nothing is
// selected afterwards.
template <class F>
void Refill(QComboBox* list, F&& fill)
{
    const QSignalBlocker blocker(list);
    list->clear();
    fill();
    // Qt can make the first item added to an empty list current, so the selection is taken back
    // here, while signals are still blocked.
    list->setCurrentIndex(-1);
}

// headerFirst only decides how the header and the blank entry are ordered: with both present the
// list starts header, blank, rows when it is true, and blank, header, rows when it is false. None
// of these entries has a code.
void FillPlain(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
               const QString& header, bool headerFirst)
{
    Rows r;
    ReadRows(r, table, column, {}, order, {}, {});
    Refill(list, [&] {
        if (headerFirst && !header.isEmpty()) list->addItem(header);
        if (blank) list->addItem(QString());
        if (!headerFirst && !header.isEmpty()) list->addItem(header);
        AddRows(list, r);
    });
}

// Header and trailer frame the rows and both carry kActionCode, so choosing either one acts
// instead of selecting data. An empty text leaves the entry out.
void FillCoded(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
               const QString& order, const QString& condition, const SqlParams& params, const QString& header,
               const QString& trailer)
{
    Rows r;
    ReadRows(r, table, nameColumn, codeColumn, order, condition, params);
    Refill(list, [&] {
        if (!header.isEmpty()) list->addItem(header, kActionCode);
        AddRows(list, r);
        if (!trailer.isEmpty()) list->addItem(trailer, kActionCode);
    });
}

// The id of the first row (by id) meeting `preferred`, else of the first
// meeting `fallback`; 0 when none. Only rows with a non-empty code count, so
// a default's code and name always come from one row.
qint64 DefaultRow(const QString& table, const QString& codeColumn, const QString& preferred, const QString& fallback)
{
    for (const QString& cond : {preferred, fallback}) {
        // The parentheses keep an "or" inside the condition from bypassing the test for a code. A
        // null code counts as empty.
        const QString id = QueryScalar(QStringLiteral("select id from %1 where (%2) and coalesce(%3,'')<>'' "
                                                      "order by id limit 1")
                                           .arg(table, cond, codeColumn));
        // Empty text means no row met this condition, so the loop goes on to the fallback.
        if (!id.isEmpty()) return id.toLongLong();
    }
    return 0;
}

// Id 0, the answer of DefaultRow when nothing fits, gives an empty text without a query.
QString ValueOfRow(const QString& table, const QString& column, qint64 id)
{
    if (id <= 0) return {};
    return QueryScalar(QStringLiteral("select %2 from %1 where id=?").arg(table, column), {id});
}

// Prefers a staff row that has a code but no name; DefaultStaffName is then empty. Only when there
// is none does the lowest id with a code win.
qint64 DefaultStaffRow()
{
    return DefaultRow(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), QStringLiteral("coalesce(u_name,'')=''"),
                      QStringLiteral("1=1"));
}

// Forbidden suppliers never become the default, even when marked so: if id 3 is default and
// forbidden and id 5 is neither, the result is 5. Null flags count as 0.
qint64 DefaultSupplierRow()
{
    return DefaultRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"),
                      QStringLiteral("coalesce(ghs_default,0)<>0 and coalesce(ghs_forbid,0)=0"),
                      QStringLiteral("coalesce(ghs_forbid,0)=0"));
}

// Follows the same rule as the suppliers, on the customer columns.
qint64 DefaultCustomerRow()
{
    return DefaultRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"),
                      QStringLiteral("coalesce(kh_default,0)<>0 and coalesce(kh_forbid,0)=0"),
                      QStringLiteral("coalesce(kh_forbid,0)=0"));
}

// Warehouses are not tested for being forbidden here; without a marked one the lowest id with a
// code is taken.
qint64 DefaultWarehouseRow()
{
    return DefaultRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"), QStringLiteral("coalesce(ck_default,0)<>0"),
                      QStringLiteral("1=1"));
}

void OpenStandardList(Query* q, const QString& standardSql)
{
    if (!q) return;
    // A list already open on this statement is left alone and not read again. Spacing differences
    // do not count, but bound parameters do, since they mean the query was last set up for
    // something else.
    if (q->active() && q->sql().simplified() == standardSql.simplified() && q->params().isEmpty()) return;
    q->setSql(standardSql);
    q->open();
}

} // namespace

void FillComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                  const QString& header)
{
    FillPlain(list, table, column, order, blank, header, false);
}

void FillCxComboBox(QComboBox* list, const QString& table, const QString& column, const QString& order, bool blank,
                    const QString& header)
{
    FillPlain(list, table, column, order, blank, header, true);
}

// The entries are fixed, not read from a table. Code "2" exists only for the kinds "cg" and "xs";
// any other kind gets "1" alone.
void FillSettleModeCombo(QComboBox* list, const QString& kind)
{
    Refill(list, [&] {
        list->addItem(QStringLiteral("按实付款结算"), QStringLiteral("1"));
        if (kind == QLatin1String("cg")) list->addItem(QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
        else if (kind == QLatin1String("xs")) list->addItem(QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
    });
}

void FillCodeCombo(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                   const QString& order, const QString& header)
{
    FillCoded(list, table, nameColumn, codeColumn, order, {}, {}, header, {});
}

void FillCodeComboHeader(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                         const QString& order, const QString& condition, const QString& header,
                         const SqlParams& params)
{
    FillCoded(list, table, nameColumn, codeColumn, order, condition, params, header, {});
}

void FillCodeComboTrailer(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                          const QString& order, const QString& condition, const QString& trailer,
                          const SqlParams& params)
{
    // The trailer appears only when a condition narrows the rows; with a blank condition the whole
    // table is listed and the trailer is dropped.
    FillCoded(list, table, nameColumn, codeColumn, order, condition, params, {},
              condition.trimmed().isEmpty() ? QString() : trailer);
}

void FillCodeComboVcl(QComboBox* list, const QString& table, const QString& nameColumn, const QString& codeColumn,
                      const QString& order)
{
    FillCoded(list, table, nameColumn, codeColumn, order, {}, {}, {}, {});
}

// Empty text covers several cases: no list, an index out of range (such as -1 for no selection)
// and an item without a code.
QString ComboItemCode(const QComboBox* list, int index)
{
    if (!list || index < 0 || index >= list->count()) return {};
    const QVariant v = list->itemData(index, Qt::UserRole);
    return v.isValid() ? v.toString() : QString();
}

QString CxComboItemCode(const QComboBox* list, int index)
{
    return ComboItemCode(list, index);
}

QString CurrentComboCode(const QComboBox* list)
{
    return list ? ComboItemCode(list, list->currentIndex()) : QString();
}

// Returns the first exact match. Items without user data are skipped, so searching for an empty
// code does not stop at a plain entry.
int FindComboCode(const QComboBox* list, const QString& code)
{
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i) {
        const QVariant v = list->itemData(i, Qt::UserRole);
        if (v.isValid() && v.toString() == code) return i;
    }
    return -1;
}

bool SelectComboCode(QComboBox* list, const QString& code)
{
    const int i = FindComboCode(list, code);
    // An unknown code gives -1, which clears the selection instead of keeping the old one. Signals
    // are not blocked here, so change handlers run.
    list->setCurrentIndex(i);
    return i >= 0;
}

void AddComboItem(QComboBox* list, const QString& text, const QString& code)
{
    list->addItem(text, code);
}

void ConnectActionItem(QComboBox* list, std::function<void()> openPicker)
{
    // The activated signal comes from the user's choice only, so filling or selecting by code
    // never opens the picker. Each call adds another connection, so call this once per list.
    QObject::connect(list, &QComboBox::activated, list, [list, open = std::move(openPicker)](int index) {
        if (ComboItemCode(list, index) != kActionCode) return;
        // The action entry is deselected before the picker opens, so that a selection made by the
        // picker is not wiped afterwards and a cancelled one leaves the list empty.
        list->setCurrentIndex(-1);
        if (list->isEditable()) list->setEditText(QString());
        if (open) open();
    });
}

QString DefaultStaffCode()
{
    return ValueOfRow(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), DefaultStaffRow());
}

QString DefaultStaffName()
{
    return ValueOfRow(QStringLiteral("kzm_user"), QStringLiteral("u_name"), DefaultStaffRow());
}

QString DefaultSupplierCode()
{
    return ValueOfRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), DefaultSupplierRow());
}

QString DefaultSupplierName()
{
    return ValueOfRow(QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_name"), DefaultSupplierRow());
}

QString DefaultCustomerCode()
{
    return ValueOfRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), DefaultCustomerRow());
}

QString DefaultCustomerName()
{
    return ValueOfRow(QStringLiteral("kzm_khxx"), QStringLiteral("kh_name"), DefaultCustomerRow());
}

QString DefaultWarehouseCode()
{
    return ValueOfRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_sn"), DefaultWarehouseRow());
}

QString DefaultWarehouseName()
{
    return ValueOfRow(QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), DefaultWarehouseRow());
}

void OpenSupplierList()
{
    if (F_DataModule)
        OpenStandardList(F_DataModule->Q_Ghsxx, QStringLiteral("select * from kzm_ghsxx where ghs_forbid=0 order by id"));
}

void OpenCustomerList()
{
    if (F_DataModule)
        OpenStandardList(F_DataModule->Q_Khxx, QStringLiteral("select * from kzm_khxx where kh_forbid=0 order by id"));
}

// The condition includes its own "where". The test is on the column's text, so a row found with an
// empty value there counts as not existing; pass a column that is filled.
bool RecordExists(const QString& table, const QString& column, const QString& condition, const SqlParams& params)
{
    CheckSqlName(table);
    CheckSqlName(column);
    return !QueryScalar(QStringLiteral("select %2 from %1 %3 limit 1").arg(table, column, condition.trimmed()), params)
                .isEmpty();
}

// If a caption is stored twice for the table, the lowest id decides.
QString ImportFieldId(const QString& caption, const QString& table)
{
    return QueryScalar(QStringLiteral("select i_fieldid from kzm_import where i_tablename=? and i_fieldname=? "
                                      "order by id limit 1"),
                       {table, caption});
}
