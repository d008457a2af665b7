/*
 * Brings customers, suppliers or goods from a worksheet into their tables, and writes the empty
 * templates for them. Captions are matched to target columns, the rows that have a key are listed
 * for ticking, and ImportRows then takes the ticked ones one by one. A column table per member
 * drives the templates, the mapping and the length checks alike. One importer lives for one run
 * and remembers names and codes between rows. All rows share one transaction: a row that fails a
 * check is marked and passed over, while stopping the run drops everything.
 */
#include "masterdata/engine/import_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/textutil.h"
#include "masterdata/engine/partner_rules.h"
#include "core/xlswrite.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// A target column: its caption (as in the field map and the templates), the
// most characters its database column takes (0: no limit), and whether its
// cell is stored trimmed.
struct TargetColumn {
    const char* id;
    const char* caption;
    int maxLength;
    bool trimmed;
};

// The order here is also the column order of the templates. The trimmed mark must agree with what
// the importers store, since TooLong measures by it.
const QList<TargetColumn>& TargetColumns(ImportMember m)
{
    static const QList<TargetColumn> customers = {
        {"kh_name", "客户名称", 128, true},   {"kh_lxr", "联系人", 32, true},   {"kh_tele", "联系电话", 64, true},
        {"kt_name", "客户类型", 32, true},    {"z_name", "所属地区", 32, false}, {"kh_address", "联系地址", 128, true},
        {"kh_note", "备注", 0, true}};
    static const QList<TargetColumn> suppliers = {
        {"ghs_name", "供货商名称", 128, true}, {"ghs_lxr", "联系人", 32, true},   {"ghs_tele", "联系电话", 64, true},
        {"gt_name", "供货商类型", 32, true},   {"z_name", "所属地区", 32, false}, {"ghs_address", "联系地址", 128, true},
        {"ghs_note", "备注", 0, true}};
    static const QList<TargetColumn> goods = {
        {"g_sn", "商品编号", 32, true},    {"g_name", "商品名称", 64, true},  {"g_lx", "商品类型", 0, true},
        {"dw_name", "单位", 64, false},    {"gg_name", "规格型号", 64, false}, {"color_name", "颜色", 64, false},
        {"g_jj", "预设进价", 0, true},     {"g_sj", "预设售价", 0, true},     {"g_zdkc", "最低库存", 0, true},
        {"g_sccs", "生产厂商", 64, true},  {"g_bz", "备注", 64, true}};
    switch (m) {
    case ImportMember::Customers: return customers;
    case ImportMember::Suppliers: return suppliers;
    // Goods leaves the switch for the return below, so each path ends in a return.
    case ImportMember::Goods: break;
    }
    return goods;
}

// Anything but Customers comes out as Supplier, so it must not be asked about goods.
PartnerSide SideOf(ImportMember m)
{
    return m == ImportMember::Customers ? PartnerSide::Customer : PartnerSide::Supplier;
}

// Target column → worksheet column: a later worksheet column naming the same
// target wins.
QHash<QString, int> ColumnMap(ImportMember m, const QList<ImportColumn>& columns)
{
    QSet<QString> known;
    for (const TargetColumn& c : TargetColumns(m)) known.insert(QString::fromLatin1(c.id));
    QHash<QString, int> map;
    // A caption that matched no field has an id that is not a target, and its column is dropped
    // here. With kh_name on worksheet columns 0 and 3, the second insert replaces the first and 3
    // stays.
    for (int i = 0; i < columns.size(); ++i)
        if (known.contains(columns[i].fieldId)) map.insert(columns[i].fieldId, i);
    return map;
}

// The cells of one worksheet row by target column.
class RowCells {
public:
    RowCells(const xls::Table& t, const QHash<QString, int>& map, int row) : t_(t), map_(map), row_(row) {}
    bool mapped(const char* id) const { return map_.contains(QString::fromLatin1(id)); }
    // The cell as it stands; empty when the column is not mapped.
    QString raw(const char* id) const
    {
        const int col = map_.value(QString::fromLatin1(id), -1);
        if (col < 0) return QString();
        // The goods code has its own reading, the same for the list and the import, so both see
        // the same code for a cell.
        return qstrcmp(id, "g_sn") == 0 ? GoodsCodeCell(t_, row_, col) : t_.text(row_, col);
    }
    QString trimmed(const char* id) const { return raw(id).trimmed(); }

private:
    // Table and map are held by reference and must outlive the object; the loops below make one
    // per row and let it go.
    const xls::Table& t_;
    const QHash<QString, int>& map_;
    int row_;
};

// Wraps a reason in the text shown in the row's status, so reasons are passed without closing
// punctuation.
QString Failed(const QString& why)
{
    return QStringLiteral("导入失败,") + why + QLatin1Char('!');
}

// The first mapped column whose stored text is longer than its database
// column takes, as a failure text; empty when all fit. `unused` names a
// column whose cell is not stored.
QString TooLong(ImportMember m, const RowCells& cells, const char* unused = nullptr)
{
    for (const TargetColumn& c : TargetColumns(m)) {
        // A column without a limit, one not mapped and the one named as unused cannot be too long.
        if (c.maxLength <= 0 || !cells.mapped(c.id) || (unused && qstrcmp(unused, c.id) == 0)) continue;
        const QString v = c.trimmed ? cells.trimmed(c.id) : cells.raw(c.id);
        // A customer name of 129 characters gives "导入失败,客户名称超过128个字符!"; one of exactly 128 passes.
        if (v.size() > c.maxLength)
            return Failed(QStringLiteral("%1超过%2个字符").arg(QString::fromUtf8(c.caption)).arg(c.maxLength));
    }
    return {};
}

// Reads the names once into a set, so that each row is tested in memory and not by a query. The
// comparison is exact, case and spaces included.
QSet<QString> Names(const QString& sql)
{
    Query q(QStringLiteral("ImportNames"));
    q.setSql(sql);
    q.open();
    QSet<QString> names;
    names.reserve(q.recordCount());
    for (int i = 0; i < q.recordCount(); ++i) names.insert(q.text(i, 0));
    return names;
}

// A dictionary (types, regions, units …) that gains the names it lacks.
class GrowingDictionary {
public:
    GrowingDictionary(QString table, QString sn, QString name, QString isDefault = {})
        : table_(std::move(table)), sn_(std::move(sn)), name_(std::move(name)), default_(std::move(isDefault))
    {
        // The table name is put into the statement as text, which no parameter can do, so it is
        // checked before the first use.
        CheckSqlName(table_);
        names_ = Names(QStringLiteral("select %1 from %2").arg(name_, table_));
    }
    void ensure(const QString& value)
    {
        // Trimming serves the test for blank alone. The value is compared and stored as it stands,
        // so a unit with a trailing space is a different entry from the same unit without it.
        if (value.trimmed().isEmpty() || names_.contains(value)) return;
        const QString code = NextMasterCode(table_, sn_);
        // Dictionaries with a default column get an explicit 0, so an imported entry does not
        // become the default.
        if (default_.isEmpty())
            ExecSql(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(table_, sn_, name_), {code, value});
        else
            ExecSql(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, 0)").arg(table_, sn_, name_, default_),
                    {code, value});
        // Without this the next row with the same name would insert it a second time.
        names_.insert(value);
    }

private:
    QString table_, sn_, name_, default_;
    QSet<QString> names_;
};

// A money cell: empty reads as 0; anything else must be a number.
std::optional<Money> NumberCell(const QString& text)
{
    // Callers pass trimmed text, so a cell of spaces also reads as 0.
    if (text.isEmpty()) return Money();
    return Money::parse(text);
}

// Thrown from within the transaction when the user stops the run, so that RunInTransaction is left
// by an exception and not by a normal return. ImportRows catches it and turns it into a refusal.
struct Stopped {};

// Inserts one customer or supplier per call of import. The names, both dictionaries and the last
// code carry over from row to row, so one object must serve the whole run.
class PartnerImporter {
public:
    explicit PartnerImporter(ImportMember m)
        : m_(m), p_(PartnerOf(SideOf(m))),
          types_(m == ImportMember::Customers ? QStringLiteral("kzm_khtype") : QStringLiteral("kzm_ghstype"),
                 m == ImportMember::Customers ? QStringLiteral("kt_sn") : QStringLiteral("gt_sn"), p_.type,
                 m == ImportMember::Customers ? QStringLiteral("kt_default") : QStringLiteral("gt_default")),
          zones_(QStringLiteral("kzm_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_default"))
    {
        // Holds the names already in the table; import adds its own, so a name repeated within the
        // worksheet is refused as well.
        names_ = Names(QStringLiteral("select %1 from %2").arg(p_.name, p_.table));
    }

    // The failure text, or empty after the row was inserted.
    QString import(const RowCells& c, QString& success)
    {
        const bool kh = m_ == ImportMember::Customers;
        // RowCells takes plain character pointers. The byte arrays stay in local variables so that
        // the pointers remain valid through the function.
        const QByteArray nameId = p_.name.toLatin1(), lxr = p_.lxr.toLatin1(), tele = p_.tele.toLatin1(),
                         address = p_.address.toLatin1(), note = p_.note.toLatin1(), type = p_.type.toLatin1();
        const QString name = c.trimmed(nameId.constData());
        if (name.isEmpty()) return Failed(kh ? QStringLiteral("客户名称不能为空") : QStringLiteral("供货商名称不能为空"));
        if (names_.contains(name)) return Failed(kh ? QStringLiteral("客户已经存在") : QStringLiteral("供货商已经存在"));
        // The last test before anything is inserted: a row that fails leaves no partner, type or
        // region behind.
        if (const QString tooLong = TooLong(m_, c); !tooLong.isEmpty()) return tooLong;

        const QString typeName = c.trimmed(type.constData());
        // The region is kept as the cell has it, in line with its untrimmed mark in the column
        // table, while the type is trimmed.
        const QString zone = c.raw("z_name");
        // Columns and values are paired by position, thirteen of each; a change to one list needs
        // the same change in the other.
        QStringList cols{p_.sn, p_.name, p_.jm, p_.lxr, p_.tele, p_.address, p_.note, p_.type, p_.zone,
                         p_.isDefault, p_.forbid, p_.lwje, p_.pl};
        SqlParams values{takeCode(), name, PinyinInitials(name), c.trimmed(lxr.constData()),
                         c.trimmed(tele.constData()), c.trimmed(address.constData()), c.trimmed(note.constData()),
                         typeName, zone, 0, 0, 0, 0};
        // Suppliers have one column more, which starts at 0 and makes the pair fourteen long.
        if (!kh) {
            cols << QStringLiteral("ghs_lwje2");
            values << 0;
        }
        // The placeholders are counted from the columns: thirteen question marks for a customer,
        // fourteen for a supplier.
        ExecSql(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(p_.table, cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                values);
        names_.insert(name);
        // The partner row holds the name of its type and region, so the dictionaries are completed
        // afterwards with whatever they lack.
        types_.ensure(typeName);
        zones_.ensure(zone);
        success = QStringLiteral("导入成功");
        return {};
    }

private:
    // One more than the last code given while that one is free; the table's
    // next code otherwise (finding the largest code reads the whole table).
    QString takeCode()
    {
        // After 100057 the next try is 100058, which costs one lookup; if that code is taken,
        // NextMasterCode decides. At the start next_ is 0 and there is nothing to try.
        QString code = next_ > 0 ? QString::number(next_) : QString();
        if (code.isEmpty() || RowExists(QStringLiteral("select id from %1 where %2=?").arg(p_.table, p_.sn), {code}))
            code = NextMasterCode(p_.table, p_.sn);
        next_ = code.toLongLong() + 1;
        return code;
    }

    ImportMember m_;
    // Must stay declared before types_, because members are initialised in declaration order and
    // types_ takes its name column from p_.
    const PartnerTexts& p_;
    GrowingDictionary types_;
    GrowingDictionary zones_;
    QSet<QString> names_;
    qint64 next_ = 0;
};

// The types accepted from a worksheet; they have to match exactly after trimming.
const QStringList kGoodsTypes = {QStringLiteral("成品"), QStringLiteral("半成品"), QStringLiteral("原材料")};

// The counterpart of PartnerImporter for goods, with the same state kept between rows. The options
// decide whether codes come from the worksheet or from the class, and whether names may repeat.
class GoodsImporter {
public:
    explicit GoodsImporter(const GoodsImportOptions& o)
        : o_(o), units_(QStringLiteral("kzm_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name")),
          specs_(QStringLiteral("kzm_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name")),
          colours_(QStringLiteral("kzm_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"))
    {
        // The worksheet has no supplier column, so all goods of the run get the default supplier,
        // the first by id when several are marked.
        supplier_ = QueryScalar(QStringLiteral("select ghs_sn from kzm_ghsxx where ghs_default<>0 order by id limit 1"));
        // Existing names are read just when they must be unique, since import does not consult the
        // set otherwise.
        if (o_.uniqueNames) names_ = Names(QStringLiteral("select g_name from kzm_goods"));
        // Used by takeCode to notice that counting up has left the class.
        prefix_ = QString::number(o_.classKey).left(7);
    }

    QString import(const RowCells& c, QString& success)
    {
        const QString code = c.trimmed("g_sn");
        const QString name = c.trimmed("g_name");
        if (code.isEmpty()) return Failed(QStringLiteral("商品编号不能为空"));
        if (name.isEmpty()) return Failed(QStringLiteral("商品名称不能为空"));
        if (c.trimmed("dw_name").isEmpty()) return Failed(QStringLiteral("单位不能为空"));
        // Rows inserted earlier in the run are found too, so a code repeated in the worksheet is
        // refused. With automatic numbers the worksheet's code is not stored and need not be free.
        if (!o_.autoNumber && RowExists(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {code}))
            return Failed(QStringLiteral("商品编号已经存在"));
        if (o_.uniqueNames && names_.contains(name)) return Failed(QStringLiteral("商品名称已经存在"));

        // An unknown, empty or unmapped type does not fail the row: it is stored as "成品" and the
        // status says so. The text counts only if no later test fails, as the caller ignores it
        // beside a failure.
        QString type = QStringLiteral("成品");
        success = QStringLiteral("类型未定义,默认为成品");
        if (c.mapped("g_lx") && kGoodsTypes.contains(c.trimmed("g_lx"))) {
            type = c.trimmed("g_lx");
            success = QStringLiteral("导入成功");
        }
        // With automatic numbers the code cell is not stored, so its length does not matter.
        if (const QString tooLong = TooLong(ImportMember::Goods, c, o_.autoNumber ? "g_sn" : nullptr); !tooLong.isEmpty())
            return tooLong;
        const auto price = NumberCell(c.trimmed("g_jj"));
        if (!price) return Failed(QStringLiteral("预设进价不是数字"));
        const auto sale = NumberCell(c.trimmed("g_sj"));
        if (!sale) return Failed(QStringLiteral("预设售价不是数字"));
        const auto minStock = NumberCell(c.trimmed("g_zdkc"));
        // A remainder means a fraction: 12.5 is refused and 12 passes. The bound of 2000000000
        // lies below 2147483647, the largest 32-bit int, so the cast in the insert cannot
        // overflow.
        if (!minStock || minStock->raw() % Money::Scale != 0 || minStock->abs() > Money(2000000000))
            return Failed(QStringLiteral("最低库存必须是整数"));

        // Taken after all tests, so a failed row uses up no number.
        const QString sn = o_.autoNumber ? takeCode() : code;
        const QString unit = c.raw("dw_name"), spec = c.raw("gg_name"), colour = c.raw("color_name");
        // The purchase price fills four columns: g_jj, g_scjj, g_cbj and g_pjjj. Stock and the
        // counters start as literals within the statement, so the eighteen parameters skip those
        // places; count the columns when changing either.
        ExecSql(QStringLiteral("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_zdkc, g_tjsp, g_sccs, g_bz, "
                               "g_kc, g_scjj, g_cbj, g_pjjj, g_cgpl, g_xspl, g_jgpl, g_plpl, g_jy, g_sptm, ghs_sn, "
                               "gc_cid, gc_sn, dw_name, gg_name, color_name, g_lx) "
                               "values (?,?,?,?,?,?,0,?,?,0,?,?,?,0,0,0,0,0,'',?,?,?,?,?,?,?)"),
                {sn, name, PinyinInitials(name).left(32), *price, *sale, int(minStock->raw() / Money::Scale),
                 c.trimmed("g_sccs"), c.trimmed("g_bz"), *price, *price, *price, supplier_, SqlValue(o_.classKey),
                 o_.classCode, unit, spec, colour, type});
        // Makes a repeated name within the same worksheet count as existing.
        names_.insert(name);
        units_.ensure(unit);
        specs_.ensure(spec);
        colours_.ensure(colour);
        return {};
    }

private:
    // The next free code of the class: one more than the last one given, or
    // the class's next code when that one is taken or leaves the class.
    QString takeCode()
    {
        QString candidate = next_ > 0 ? QString::number(next_) : QString();
        // For a class key of 1001, the code after 10019999 would be 10020000; it no longer starts
        // with 1001, so NextGoodsCode is asked instead. The first call arrives here with an empty
        // candidate and takes the same way.
        if (candidate.size() != 8 || !candidate.startsWith(prefix_) ||
            RowExists(QStringLiteral("select id from kzm_goods where g_sn=? limit 1"), {candidate}))
            candidate = NextGoodsCode(o_.classKey);
        next_ = candidate.toLongLong() + 1;
        return candidate;
    }

    GoodsImportOptions o_;
    GrowingDictionary units_, specs_, colours_;
    QString supplier_;
    QSet<QString> names_;
    QString prefix_;
    qint64 next_ = 0;
};

} // namespace

QString ImportTable(ImportMember m)
{
    switch (m) {
    case ImportMember::Customers: return QStringLiteral("kzm_khxx");
    case ImportMember::Suppliers: return QStringLiteral("kzm_ghsxx");
    case ImportMember::Goods: break;
    }
    return QStringLiteral("kzm_goods");
}

QString ImportTemplateFile(ImportMember m)
{
    switch (m) {
    case ImportMember::Customers: return QStringLiteral("客户模板.xls");
    case ImportMember::Suppliers: return QStringLiteral("供货商模板.xls");
    case ImportMember::Goods: break;
    }
    return QStringLiteral("商品信息模板.xls");
}

QStringList ImportTemplateCaptions(ImportMember m)
{
    QStringList captions;
    // Keeps the order of the column table, on which the column numbers in WriteImportTemplate
    // rely.
    for (const TargetColumn& c : TargetColumns(m)) captions << QString::fromUtf8(c.caption);
    return captions;
}

void WriteTemplateWorkbook(const QString& path, const QStringList& captions, const QList<double>& widths,
                           const QList<int>& textColumns)
{
    xls::WorkbookWriter w;
    const int sheet = w.addSheet(ImportSheetName(path));
    QList<QVariant> header;
    for (int i = 0; i < captions.size(); ++i) {
        header << captions[i];
        // A column without a given width is sized by its caption, 10 at least: four characters
        // give 2.5 * 4 + 2 = 12, while two give 7 and become 10.
        w.setColumnWidth(sheet, i, widths.value(i, qMax(10.0, 2.5 * captions[i].size() + 2)));
        if (textColumns.contains(i)) w.setColumnText(sheet, i);
    }
    w.appendRow(sheet, header, xls::CellStyle::Bold);
    w.save(path);
}

void WriteImportTemplate(ImportMember m, const QString& path)
{
    // Every column is text but the prices and the minimum stock.
    QList<int> text;
    const QList<TargetColumn>& columns = TargetColumns(m);
    for (int i = 0; i < columns.size(); ++i) {
        const QLatin1String id(columns[i].id);
        // The position in the column table is also the worksheet column, because the captions are
        // written in that order.
        if (id != QLatin1String("g_jj") && id != QLatin1String("g_sj") && id != QLatin1String("g_zdkc")) text << i;
    }
    // No widths are given, so each column is sized by its caption.
    WriteTemplateWorkbook(path, ImportTemplateCaptions(m), {}, text);
}

QString ImportSheetName(const QString& path)
{
    // Drops the last suffix and keeps earlier dots: "a.b.xls" gives "a.b".
    return QFileInfo(path).completeBaseName();
}

xls::Table ReadImportSheet(const QString& path)
{
    const xls::Workbook wb = xls::Workbook::open(path);
    return xls::SheetTable(wb.importSheet());
}

QString GoodsCodeCell(const xls::Table& t, int row, int col)
{
    // Both lookups yield an empty default when the row or cell does not exist, so a short row is
    // read without going out of range.
    return xls::CodeText(t.rows.value(row).value(col), kGoodsCodeDigits);
}

QList<ImportField> ImportFields(ImportMember m)
{
    Query q(QStringLiteral("ImportFields"));
    // The order by id matters: MatchImportColumns keeps the first field of a repeated caption.
    q.setSql(QStringLiteral("select i_fieldid, i_fieldname from kzm_import where i_tablename=? order by id"), {ImportTable(m)});
    q.open();
    QList<ImportField> fields;
    for (int i = 0; i < q.recordCount(); ++i) fields.append({q.text(i, 0), q.text(i, 1)});
    return fields;
}

QList<ImportColumn> MatchImportColumns(ImportMember m, const QStringList& captions)
{
    QHash<QString, QString> byCaption;
    // Here the first field with a caption wins, whereas ColumnMap lets the last worksheet column
    // win.
    for (const ImportField& f : ImportFields(m))
        if (!byCaption.contains(f.caption)) byCaption.insert(f.caption, f.id);
    QList<ImportColumn> columns;
    // Each caption gets an entry, matched or not, so that the position in the list stays the
    // worksheet column. ColumnMap depends on that.
    for (const QString& caption : captions) columns.append({caption, byCaption.value(caption)});
    return columns;
}

QList<ImportRow> ListImportRows(ImportMember m, const xls::Table& t, const QList<ImportColumn>& columns, bool tickAll,
                                const GoodsImportOptions& goods)
{
    const QHash<QString, int> map = ColumnMap(m, columns);
    QList<ImportRow> rows;
    qint64 running = 0;
    // These numbers are for the list alone. The import draws its own through takeCode, so they can
    // differ once a row is unticked or fails.
    if (m == ImportMember::Goods && goods.autoNumber) running = NextGoodsCode(goods.classKey).toLongLong();
    for (int r = 0; r < t.rows.size(); ++r) {
        const RowCells c(t, map, r);
        QString key;
        if (m == ImportMember::Goods) {
            // The number advances for each worksheet row, also for one that is then left out for
            // want of a name.
            const QString code = goods.autoNumber ? QString::number(running++) : c.raw("g_sn");
            const QString name = c.raw("g_name");
            if (!code.isEmpty() && !name.isEmpty()) key = QLatin1Char('[') + code + QLatin1Char(']') + name;
        } else {
            key = c.raw(m == ImportMember::Customers ? "kh_name" : "ghs_name");
        }
        // A row without a key is not listed, so it is neither imported nor counted. The key is
        // untrimmed: a name of spaces is listed and fails later, when the importer trims it.
        if (key.isEmpty()) continue;
        ImportRow row;
        // The index in the table, not in the list, as skipped rows make the two differ. ImportRows
        // must therefore be given the same table.
        row.sheetRow = r;
        row.key = key;
        row.ticked = tickAll;
        rows.append(row);
    }
    return rows;
}

QString ImportSummaryText(const ImportSummary& s)
{
    return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条\n\n取消导入%4条")
        .arg(s.total)
        .arg(s.imported)
        .arg(s.failed)
        .arg(s.cancelled);
}

Outcome<ImportSummary> ImportRows(ImportMember m, const xls::Table& t, const QList<ImportColumn>& columns,
                                  QList<ImportRow>& rows, const GoodsImportOptions& goods, const ImportProgress& progress)
{
    // Also the outcome when no name column was matched, because then no row has a key.
    if (rows.isEmpty()) return Outcome<ImportSummary>::Refused(QStringLiteral("模板中没有数据，不能进行导入操作！"));
    const QHash<QString, int> map = ColumnMap(m, columns);
    // The run works on a copy, so the caller's rows keep their states when it is stopped or ends
    // in an exception.
    QList<ImportRow> work = rows;
    ImportSummary s;
    try {
        RunInTransaction([&] {
            // Exactly one of the two is made, and inside the transaction, so the names they
            // remember belong to this run and go with it.
            std::optional<PartnerImporter> partners;
            std::optional<GoodsImporter> goodsImporter;
            if (m == ImportMember::Goods) goodsImporter.emplace(goods);
            else partners.emplace(m);
            for (int i = 0; i < work.size(); ++i) {
                ImportRow& row = work[i];
                ++s.total;
                // An unticked row is counted but keeps its state and status.
                if (!row.ticked) {
                    ++s.cancelled;
                } else {
                    const RowCells c(t, map, row.sheetRow);
                    QString success;
                    // A failure is a text and not an exception: it marks its row and the loop goes
                    // on, leaving the rows imported before in place.
                    const QString failure = goodsImporter ? goodsImporter->import(c, success) : partners->import(c, success);
                    row.state = failure.isEmpty() ? ImportState::Imported : ImportState::Failed;
                    row.status = failure.isEmpty() ? success : failure;
                    if (failure.isEmpty()) ++s.imported;
                }
                // Called after each row, unticked ones included, with the count so far starting at
                // 1. A false answer drops the whole run, even after the last row.
                if (progress && !progress(i + 1)) throw Stopped{};
            }
        });
    } catch (const Stopped&) {
        return Outcome<ImportSummary>::Refused(QStringLiteral("导入已取消，没有导入任何数据。"));
    }
    // Of ten rows with seven imported and two unticked, one has failed.
    s.failed = s.total - s.imported - s.cancelled;
    // Reached once the transaction has ended normally, so the states shown match what was stored.
    rows = work;
    return s;
}

} // namespace masterdata
