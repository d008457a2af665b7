#pragma once
// Writing Excel 97-2003 workbooks (.xls): our own small BIFF8 writer in a
// compound document. Several sheets, text (any language), numbers with a
// number format, dates as date cells, a bold style, column widths. A sheet
// holds at most 65,536 rows and 256 columns, a cell at most 8,000 characters.
#include "core/xlsread.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace xls {

enum class CellStyle { Normal, Bold };

// Number formats of date cells.
inline const QString kDateFormat = QStringLiteral("yyyy-mm-dd");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");

// The Excel number format of a display format of ours (core/numfmt.h):
// ",0.00;-,0.00" → "#,##0.00;-#,##0.00", "￥,0.00" → "\"￥\"#,##0.00", "0.000"
// stays; empty (General) for an empty format.
QString ExcelNumberFormat(const QString& pattern);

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
    // Money) as numbers in the column's number format, QDate and QDateTime as
    // date cells ("yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss"), a null or invalid
    // value as an empty cell, anything else as its text. Throws DbError past
    // 65,536 rows or 256 cells.
    void appendRow(int sheet, const QList<QVariant>& cells, CellStyle style = CellStyle::Normal);
    // One cell; a number format given here is used instead of the column's.
    void setCell(int sheet, int row, int col, const QVariant& value, CellStyle style = CellStyle::Normal,
                 const QString& numberFormat = QString());
    // The Excel number format ("#,##0.00", "0.000" …) of the numbers written
    // into a column from then on; empty for General.
    void setColumnFormat(int sheet, int col, const QString& format);
    // Column width in characters.
    void setColumnWidth(int sheet, int col, double characters);
    // What is typed into the column stays text (the format "@"): a code such
    // as 00120001 or a phone number keeps its leading zeros.
    void setColumnText(int sheet, int col);
    int rowCount(int sheet) const;

    QByteArray toBytes() const;
    // Writes the file (through a temporary file, replaced at the end). Throws DbError.
    void save(const QString& path) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace xls
