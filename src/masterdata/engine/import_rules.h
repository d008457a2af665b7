#pragma once
// Importing customers, suppliers and goods from an Excel 97-2003 worksheet:
// the worksheet is read whole, its columns are matched by header caption to
// the target table through the field map kzm_import, its rows are listed with
// a tick each, and the ticked rows are imported in one transaction. A row
// that fails its checks keeps its failure in its status and does not undo the
// rows imported before or after it; a database failure undoes the whole
// import. The column and row lists live in the wizard (one import per window),
// never in shared tables, so several workstations import at the same time.
#include "core/outcome.h"
#include "core/xlsread.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "masterdata/engine/namespace.h"

namespace masterdata {

enum class ImportMember { Customers, Suppliers, Goods };

// The target table ("kzm_khxx", "kzm_ghsxx", "kzm_goods").
QString ImportTable(ImportMember m);
// The template workbook of the member in "模板文件" ("客户模板.xls" …).
QString ImportTemplateFile(ImportMember m);
// The captions of the template's first row, in column order.
QStringList ImportTemplateCaptions(ImportMember m);
// Writes a template workbook: one sheet named like the file without ".xls",
// its first row the captions in bold; what is typed into the text columns
// (codes, names, phone numbers: counted from 0) stays text, leading zeros
// and all. Throws DbError.
void WriteTemplateWorkbook(const QString& path, const QStringList& captions, const QList<double>& widths = {},
                           const QList<int>& textColumns = {});
void WriteImportTemplate(ImportMember m, const QString& path);

// The name of a template's sheet: the file name without its extension
// ("客户模板.xls" has its sheet "客户模板").
QString ImportSheetName(const QString& path);
// Reads the sheet an import reads (the only sheet, whatever the file is
// called, or the sheet named like the file) with its first row as the header.
// Throws DbError with a message naming the file: missing, not a workbook, a
// .xlsx, damaged, protected, or without the sheet.
xls::Table ReadImportSheet(const QString& path);

// A goods code cell: read as a number (typed into a General cell, its
// leading zeros dropped) it comes back as the eight-digit code's text.
QString GoodsCodeCell(const xls::Table& t, int row, int col);

// A target column the field map offers for the member.
struct ImportField {
    QString id;      // i_fieldid
    QString caption; // i_fieldname
};
QList<ImportField> ImportFields(ImportMember m);

// One worksheet column: its header caption and the target column chosen
// (empty: the column takes no part).
struct ImportColumn {
    QString caption;
    QString fieldId;
};
// The worksheet's columns matched by caption through the field map.
QList<ImportColumn> MatchImportColumns(ImportMember m, const QStringList& captions);

enum class ImportState { Listed = 1, Imported = 2, Failed = 3 };

// One listed worksheet row.
struct ImportRow {
    int sheetRow = -1; // index among the table's data rows
    QString key;       // name, or "[" + code + "]" + name for goods
    bool ticked = true;
    ImportState state = ImportState::Listed;
    QString status;
};

struct GoodsImportOptions {
    qint64 classKey = 0; // gc_cid of the chosen class
    QString classCode;   // its gc_sn
    bool autoNumber = true;
    bool uniqueNames = false; // "商品名称不允许重复"
};

// The rows a worksheet gives: every row whose key is not empty (customers and
// suppliers: the name cell as it stands; goods: code and name both present,
// the code being the running preview code when numbering is on).
QList<ImportRow> ListImportRows(ImportMember m, const xls::Table& t, const QList<ImportColumn>& columns, bool tickAll,
                                const GoodsImportOptions& goods = {});

struct ImportSummary {
    int total = 0;
    int imported = 0;
    int failed = 0;
    int cancelled = 0;
};
// "导入完毕\n\n共N条记录\n\n成功导入N条\n\n失败N条\n\n取消导入N条".
QString ImportSummaryText(const ImportSummary& s);

// Told after each row with the number of rows walked; false stops the import
// (everything is undone).
using ImportProgress = std::function<bool(int done)>;

// Imports the ticked rows in one transaction and gives the counts; each row
// gets its state and status. Refused with "模板中没有数据，不能进行导入操作！"
// when no row is listed, and with "导入已取消，没有导入任何数据。" when the
// progress stops it (rows then as before). A database failure is thrown after
// the transaction is undone; the rows are then as before.
Outcome<ImportSummary> ImportRows(ImportMember m, const xls::Table& t, const QList<ImportColumn>& columns,
                                  QList<ImportRow>& rows, const GoodsImportOptions& goods = {},
                                  const ImportProgress& progress = {});

} // namespace masterdata
