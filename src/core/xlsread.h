#pragma once
// Reading Excel 97-2003 workbooks (.xls) through libfreexl: sheets by name,
// cells as values (text, a whole number as qint64, any other number as double,
// a date as QDate, a date with a time as QDateTime), the first row taken as the
// header when a sheet is read as a table. Every failure (missing file, a file
// that is not a workbook, a damaged one, a missing sheet) is thrown as a
// DbError with a message the user can read.
//
// Q_Excel (connection "XLSConn") is opened from here: OpenWorkbookQuery reads
// the sheet named in its statement from the workbook set by SetExcelFile.
#include "core/dcomm.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class Query;

namespace xls {

// Limits of the file format: rows and columns of a sheet, characters of a
// text cell (longer texts are cut when written).
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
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
    // The number format code of a cell ("#,##0.00", "yyyy-mm-dd" …), empty
    // for General or an empty cell.
    QString format(int row, int col) const;
    QHash<quint32, QString> formats; // by row << 8 | column
};

// Text form of a cell value read from a workbook.
QString CellText(const QVariant& v);
// A cell read where a code of `width` digits is expected: a whole number
// (the code typed into a General cell, which dropped its leading zeros) with
// fewer digits comes back zero-padded ("120001" → "00120001"); anything else
// as CellText.
QString CodeText(const QVariant& v, int width);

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
    // The sheet an import reads: the only sheet of a one-sheet workbook,
    // whatever the file is called; else the sheet named like the file without
    // its extension ("客户模板.xls": "客户模板"). Throws DbError when missing.
    const Sheet& importSheet() const;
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

// Opens Q_Excel (or any query on "XLSConn"): the statement must be
// "select * from [<sheet>$]", optionally followed by "where 1>2" (columns
// only). The workbook is ExcelFile(); the sheet name is only looked up, never
// run as SQL. Fields are the header captions; a column whose cells are all
// numbers reads as numbers, any other as text.
void OpenWorkbookQuery(Query& q);
// Makes Q_Excel read through OpenWorkbookQuery (once at start).
void InstallWorkbookLoader();

} // namespace xls
