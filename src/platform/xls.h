#pragma once
// Excel 97-2003 workbooks (.xls).
//
// Reading goes through libfreexl: sheets by name, cells as values (text, a
// whole number as qint64, any other number as double, dates as "yyyy-MM-dd"
// text), the first row taken as the header when a sheet is read as a table.
// Every failure (missing file, a file that is not a workbook, a damaged one, a
// missing sheet) is thrown as a DbError with a message the user can read.
//
// Writing is our own small BIFF8 writer in a compound document: several
// sheets, text (any language) and numbers, a bold header row, column widths.
// A sheet holds at most 65,536 rows and 256 columns, a cell at most 8,000
// characters.
//
// Q_Excel (connection "XLSConn") is opened from here: OpenWorkbookQuery reads
// the sheet named in its statement from the workbook set by SetExcelFile.
#include "core/dcomm.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Query;

namespace xls {

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
// Longer texts are cut when written.
inline constexpr int kMaxText = 8000;

// One worksheet as read: rows of cells, a null QVariant for an empty cell.
// Trailing rows without any value are dropped.
struct Sheet {
    QString name;
    int columnCount = 0;
    QVector<QVector<QVariant>> rows;

    int rowCount() const { return rows.size(); }
    QVariant value(int row, int col) const;
    // The cell as the import windows read it: a whole number without ".0",
    // other numbers without trailing zeros, empty for an empty cell.
    QString text(int row, int col) const;
};

// Text form of a cell value read from a workbook.
QString CellText(const QVariant& v);

// A workbook read whole into memory.
class Workbook {
public:
    // Throws DbError: "找不到Excel文件…", "…不是Excel 97-2003 工作簿…",
    // "…已损坏…", "…设有密码…".
    static Workbook open(const QString& path);

    QString path() const { return path_; }
    QStringList sheetNames() const;
    bool hasSheet(const QString& name) const;
    // Exact name first, then case-insensitively. Throws DbError when missing.
    const Sheet& sheet(const QString& name) const;
    const Sheet& sheetAt(int index) const { return sheets_.at(index); }
    int sheetCount() const { return sheets_.size(); }

private:
    QString path_;
    QVector<Sheet> sheets_;
};

// A sheet read with its first row as the header: field names from the header
// captions (an empty caption becomes "F" + its column number, counted from 1).
struct Table {
    QStringList fields;
    QVector<QVector<QVariant>> rows; // data rows, each as wide as fields
    int column(const QString& caption) const; // exact caption, -1 when missing
    QString text(int row, int col) const { return CellText(rows.value(row).value(col)); }
};
Table SheetTable(const Sheet& sheet);
Table ReadTable(const QString& path, const QString& sheetName);

// Writing.
enum class CellStyle { Normal, Bold };

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Adds a sheet and returns its index. Characters Excel refuses in sheet
    // names ([ ] : * ? / \) become "_", the name is cut to 31 characters and a
    // name already taken gets " (2)", " (3)" ….
    int addSheet(const QString& name);
    QString sheetName(int sheet) const;
    // Appends a row to the sheet: QString text, numbers (int, qint64, double,
    // Money) as numbers, a null or invalid value as an empty cell, anything
    // else as its text. Throws DbError past 65,536 rows or 256 cells.
    void appendRow(int sheet, const QList<QVariant>& cells, CellStyle style = CellStyle::Normal);
    void setCell(int sheet, int row, int col, const QVariant& value, CellStyle style = CellStyle::Normal);
    // Column width in characters.
    void setColumnWidth(int sheet, int col, double characters);
    int rowCount(int sheet) const;

    QByteArray toBytes() const;
    // Writes the file (through a temporary file, replaced at the end). Throws DbError.
    void save(const QString& path) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Opens Q_Excel (or any query on "XLSConn"): the statement must be
// "select * from [<sheet>$]", optionally followed by "where 1>2" (columns
// only). The workbook is ExcelFile(); the sheet name is only looked up, never
// run as SQL. Fields are the header captions; a column whose cells are all
// numbers reads as numbers, any other as text.
void OpenWorkbookQuery(Query& q);
// Makes Q_Excel read through OpenWorkbookQuery (once at start).
void InstallWorkbookLoader();

} // namespace xls
