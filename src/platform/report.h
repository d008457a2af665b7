#pragma once
// Printed documents and reports from templates in the folder "report" (the
// files keep their documented names, "report/cgjh.fr3" …; the content is our
// own format): HTML with tags in double braces, filled from report variables
// and a dataset, laid out by Qt's rich-text engine on pages, shown in a print
// preview, sent to the printer (one printer dialog, then N copies) or written
// to PDF.
//
// Template tags (names of variables and fields ignore case):
//   {{name}}              a report variable; outside a rows block a dataset field
//                         of the first row when no variable has that name
//   {{name|money}}        amounts with AmountDecimals places (at least two) and
//                         thousands separators; |qty quantities, |yuan with "￥",
//                         |rate discount rates as entered (0.85, 0.90),
//                         or a number pattern such as |#,##0.00 (platform/numfmt.h)
//   {{#rows}} … {{/rows}} repeated for each dataset row; inside, {{field}} is the
//                         row's field (then a variable), {{@line}} the row number
//   {{#group field}} … {{/group}}  one part per run of rows with the same value of
//                         the field; inside, fields read the run's first row and
//                         {{#rows}}, {{@sum}} and {{@count}} cover the run
//   {{@sum field|fmt}}    exact sum of the field over the rows in scope
//   {{@count}}            number of rows in scope
//   {{#if name}} … {{#else}} … {{/if}}  by whether a variable/field is non-empty
//   {{#header}} … {{/header}}, {{#footer}} … {{/footer}}  page header and footer,
//                         with {{@page}} and {{@pages}}
//   {{#continued}} … {{/continued}}  the short document header at the top of
//                         every page after the first (title, number, partner)
//   {{@date}}, {{@time}}  the print date "yyyy-MM-dd" and time "yyyy-MM-dd hh:mm:ss"
//   {{page size=A4 orientation=portrait margins=10}}  page set-up (size A4, A5,
//                         B5, Letter or W×H in millimetres such as 80x200, or
//                         80xauto for a roll as long as its content; margins in
//                         millimetres, one or four values l,t,r,b)
//
// Pages: a table holding a {{#rows}} block is the document's line table; its
// heading (from "<table" to the rows) repeats on every page it runs over, a
// row is never split, the table is closed at each page break, and the totals
// (the rest of the table) with everything after them stay with the last row.
// A group goes to the next page whole when it fits there. Numbers and words
// never break inside; the columns of a line table are sized over the whole
// document so its widest values fit, the width taken from the free column.
// A line table whose columns declare no widths (a printed list) shares the
// width by what its text needs: step by step to the column whose wrapping
// makes the most rows tall, the goods name as a rule; such a list takes
// smaller type, down to 8 pt, when its rows then keep to fewer lines and
// that saves a sixth of its pages. A roll ("80xauto") keeps at least 4 mm a
// side, 5 mm when 60 mm wide or less: what a receipt printer prints.
//   {{! note }}           a comment
// Values are inserted as text in one pass: a note holding "'", "[", "<", "&"
// or "{{" prints exactly as typed.
//
//   Report r;
//   r.loadFromFile(Report::templatePath("cgjh.fr3"));
//   r.setVariable("comName", CompanyName);
//   r.setVariable("Note", tnote->text());
//   r.setDataset(F_DataModule->Q_GoodsPrin);
//   r.preview(this);            // or r.print(2, this); r.exportPdf(path);
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class Query;

struct ReportPage {
    QPageLayout layout() const;
    QString sizeName = QStringLiteral("A4");
    QSizeF customSize;   // millimetres, when sizeName is empty
    bool continuous = false; // a roll: one page as long as its content
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // millimetres
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // program folder + "report/" + name.
    static QString templatePath(const QString& fileName);

    // Loads a template file. A missing, unreadable or malformed file throws DbError.
    void loadFromFile(const QString& path);
    // As loadFromFile, except that a missing or unreadable file leaves an
    // empty report and returns false (a malformed one still throws).
    bool loadFromFileOrEmpty(const QString& path);
    // Uses the text as the template; throws DbError (naming the line) when malformed.
    void setTemplate(const QString& source);
    QString templateSource() const { return source_; }
    QString fileName() const { return file_; }
    bool isEmpty() const;
    // Checks a template text; the error message, empty when it is sound.
    static QString checkTemplate(const QString& source);
    // The names of the variables and fields a sound template reads, each once,
    // in lower case.
    static QStringList templateNames(const QString& source);
    // The names this report's template prints (the conditions of {{#if}}
    // aside) that are neither a variable nor a field of the dataset, in lower
    // case: what a print path forgot to supply.
    QStringList unsuppliedNames() const;
    // The names this report's template prints that are supplied as variables
    // with an empty text, in lower case: a fact the print path read from the
    // wrong place shows as a blank on the form.
    QStringList blankNames() const;

    void clearVariables();
    void setVariable(const QString& name, const QString& value);
    QString variable(const QString& name) const;
    QStringList variableNames() const;

    // The dataset: a query read row by row at print time (normally
    // F_DataModule->Q_GoodsPrin), or rows held by the report.
    void setDataset(Query* q);
    void setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows);
    Query* dataset() const { return data_; }

    ReportPage page() const;

    // The body as HTML, and everything (first page header, body, last page
    // footer) as plain text.
    QString renderHtml() const;
    QString renderText() const;

    // Paints the pages, `copies` times in one job, on a printer or PDF writer
    // whose page layout is already set (see applyPage).
    void renderTo(QPagedPaintDevice* device, int copies = 1) const;
    void applyPage(QPagedPaintDevice* device) const;
    // Writes a PDF file; throws DbError when it cannot be written.
    void exportPdf(const QString& path, int copies = 1) const;
    // The print preview (modal).
    void preview(QWidget* parent = nullptr) const;
    // One printer dialog, then `copies` copies without a further dialog.
    // Nothing and false when copies < 1 or the dialog is cancelled.
    bool print(int copies = 1, QWidget* parent = nullptr) const;
    // "直接打印": `copies` copies on the default printer, no dialog. Throws
    // DbError when the system has no printer.
    void printDirect(int copies = 1) const;
    // The same on the printer of that name; on the default printer when the
    // name is empty or no installed printer has it.
    void printDirect(int copies, const QString& printerName) const;

    struct Node;
    struct Parsed;

private:
    // The names the template prints (conditions aside) for which faulty holds.
    QStringList printedNames(const std::function<bool(const QString&)>& faulty) const;
    std::shared_ptr<Parsed> parsed_;
    QString source_;
    QString file_;
    QHash<QString, QString> vars_; // by lower-case name
    QHash<QString, QString> names_; // lower-case → name as set
    Query* data_ = nullptr;
    std::unique_ptr<Query> ownRows_;
};

// Test hook: when set, print() calls it instead of showing the printer dialog,
// and printDirect() instead of choosing the default printer; it may set up the
// printer (a PDF file, say) and returns whether to print.
void SetPrintDialogHandler(std::function<bool(QPrinter*)> handler);
// Test hook: when set, preview() hands the report to it instead of showing
// the preview dialog.
void SetPreviewHandler(std::function<void(const Report&)> handler);
// Test hook: when set, called with every report about to be previewed,
// printed or written to PDF.
void SetReportObserver(std::function<void(const Report&)> observer);
