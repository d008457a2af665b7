#pragma once
// The data grid of the windows: a read-only table over a query of the data
// module, with declared columns (caption, width, display format, visibility,
// band), footer cells with exact sums and counts, row numbers, sorting by a
// click on a column header, a keyword filter run by the query itself, the
// current row kept in step with the query's cursor both ways, and export of
// what it shows (visible columns, filtered rows, current order) to .xls.
//
//   auto* grid = new DataGrid(this, "cxGrid1");
//   grid->addColumn("g_name", "商品名称", 140).count("记录数：");
//   grid->addColumn("jh_dj", "单价", 80).money();
//   grid->addColumn("jh_sl", "数量", 70).quantity().sum();
//   grid->addColumn("jh_zje", "总金额", 90).money().sum();
//   grid->setRedFooter(true);                  // the red footer style cxStyleRed
//   grid->setQuery(F_DataModule->query("Q_Jhsp"));
//   grid->setKeywordFields({"g_name", "g_sn", "g_jm"});
//   grid->filterKeyword(tkey->text());         // OR of "contains", any case
//   ExportGridToExcel(fileName, grid);
#include "core/money.h"

#include <QColor>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class DataGrid;
class GridModel;
class GridFooter;
class Query;
class QTableView;

enum class GridFooterKind { None, Sum, Count };

// The colours a rule can give a cell's text: the red alert colour or green.
enum class GridTone { None, Red, Green };

// One row of a grid's query as a colour rule sees it: its fields by name.
class GridRow {
public:
    GridRow(const Query* q, int row) : q_(q), row_(row) {}
    QVariant value(const QString& field) const; // null for an unknown field
    QString text(const QString& field) const;   // the value as text, trimmed
    int number(const QString& field) const;     // the value as an integer, 0 when empty
private:
    const Query* q_;
    int row_;
};
using GridRowRule = std::function<bool(const GridRow&)>;

class GridColumn {
public:
    // Display of numbers: as stored (no trailing zeros), an explicit pattern
    // (see core/numfmt.h), amounts in the one written form of amounts
    // (FormatAmount: ",0.00;-,0.00" with AmountDecimals places when it is 3
    // to 5), or quantities (QuantityDecimals places when it is 3 to 5, else
    // as stored).
    enum class Format { Plain, Pattern, Money, Quantity };

    GridColumn& caption(const QString& text);
    GridColumn& width(int pixels);
    GridColumn& format(const QString& pattern);
    GridColumn& money();
    GridColumn& quantity();
    GridColumn& hidden(bool hide = true);
    GridColumn& band(const QString& caption); // the caption of the band above the column
    GridColumn& align(Qt::Alignment a);
    GridColumn& red(bool on = true);        // content in the red style
    GridColumn& checkBox(bool on = true);   // a flag shown as a tick box; clicking posts it to the query
    // Footer cell: the sum of the column, or the number of rows, after an
    // optional leading text ("合计：", "记录数：").
    GridColumn& sum(const QString& prefix = QString());
    GridColumn& count(const QString& prefix = QString());
    GridColumn& footerText(const QString& text); // a fixed text only
    GridColumn& footerFormat(const QString& pattern);
    GridColumn& redFooter(bool on = true);
    // The column's text in the tone on the rows where the rule holds (the
    // first rule that holds wins; a whole-row rule of the grid comes after).
    GridColumn& toneWhen(GridTone tone, GridRowRule rule);

    // Same as the chained setters, for routines that adjust a declared column.
    void setDisplayFormat(const QString& pattern) { format(pattern); }
    void setFooterFormat(const QString& pattern) { footerFormat(pattern); }

    QString field() const { return field_; }
    QString caption() const { return caption_; }
    int width() const { return width_; }
    bool isHidden() const { return hidden_; }
    QString band() const { return band_; }
    Format formatKind() const { return format_; }
    // Declared an amount, also after the configured decimals
    // gave it an explicit pattern.
    bool isAmount() const { return amount_; }
    // Shown right-aligned: amounts, quantities and summed columns.
    bool isNumeric() const;
    QString pattern() const;       // the display pattern in force, empty for plain
    QString footerPattern() const; // the footer pattern in force, empty for plain
    GridFooterKind footerKind() const { return footer_; }
    QString footerPrefix() const { return footerPrefix_; }
    bool isRed() const { return red_; }
    bool isRedFooter() const { return redFooter_; }
    bool isCheckBox() const { return checkBox_; }
    Qt::Alignment alignment() const { return align_; }
    bool hasAlignment() const { return alignSet_; }
    GridTone toneOf(const GridRow& row) const;

    // The cell text of a stored value in this column's format.
    QString display(const QVariant& value, int kind) const;

private:
    friend class DataGrid;
    friend class GridModel;
    GridColumn(DataGrid* grid, const QString& field, const QString& caption, int width);
    void changed(bool footer = false);

    DataGrid* grid_;
    QString field_;
    QString caption_;
    int width_;
    Format format_ = Format::Plain;
    QString pattern_;
    QString footerPattern_;
    bool hidden_ = false;
    QString band_;
    Qt::Alignment align_;
    bool alignSet_ = false;
    bool red_ = false;
    bool checkBox_ = false;
    GridFooterKind footer_ = GridFooterKind::None;
    QString footerPrefix_;
    bool redFooter_ = false;
    bool amount_ = false;
    std::vector<std::pair<GridTone, GridRowRule>> tones_;
};

class DataGrid : public QWidget {
    Q_OBJECT
    // The colour of red columns and footers; the skins set it
    // (`DataGrid { qproperty-alertColor: #… }`) so it reads on their background.
    Q_PROPERTY(QColor alertColor READ alertColor WRITE setAlertColor)
    // The colour of green rule tones, set by the skins alike.
    Q_PROPERTY(QColor goodColor READ goodColor WRITE setGoodColor)
public:
    explicit DataGrid(QWidget* parent = nullptr, const QString& name = QString());
    ~DataGrid() override;

    // Columns in display order. A grid without declared columns shows every
    // field of its query under the field's name.
    GridColumn& addColumn(const QString& field, const QString& caption, int width = 80);
    GridColumn* column(const QString& field) const;
    int columnCount() const { return int(columns_.size()); }
    GridColumn& columnAt(int i) const { return *columns_[size_t(i)]; }
    void clearColumns();

    void setQuery(Query* q);
    Query* query() const { return query_; }

    // Fields searched by filterKeyword (hidden and undeclared fields too).
    void setKeywordFields(const QStringList& fields) { keywordFields_ = fields; }
    QStringList keywordFields() const { return keywordFields_; }
    // Keeps the rows where any keyword field contains the text, ignoring case
    // and compared as every search compares (KeywordMatches); an empty text
    // shows every row. The query itself is filtered, so its
    // record count and navigation follow.
    void filterKeyword(const QString& text);
    QString keyword() const { return keyword_; }

    void setRowNumbers(bool on);
    void setRedFooter(bool on); // every footer cell in the red style
    // Every cell of the rows where the rule holds in the tone, unless the
    // column has a tone of its own for the row.
    void addRowTone(GridTone tone, GridRowRule rule);
    // The tone a shown cell is drawn in (column = declared index).
    GridTone cellTone(int gridRow, int column) const;
    void setFooterVisible(bool on);
    // The width a column is laid out with: as declared, widened so that its
    // caption, and for a numeric or footed column its figures and footer,
    // are shown whole.
    int fittedWidth(int column) const;

    // Sorting (also by clicking a header); a column of -1 restores the query's order.
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    // Rows as shown, and the query's visible row behind a shown row.
    int rowCount() const;
    int queryRow(int gridRow) const;
    int gridRow(int queryRow) const;
    int currentRow() const;        // shown row of the current record, -1 none
    void setCurrentRow(int gridRow);
    // With exactly one row shown (a search that found one match): makes it
    // the current row and gives true; otherwise false.
    bool takeSingleRow();
    // Shown text of a cell, the way the grid paints it (column = declared index).
    QString cellText(int gridRow, int column) const;

    // Footer of a column by field: the exact sum (Sum) or the row count, and
    // the text the footer shows.
    Money footerValue(const QString& field) const;
    QString footerDisplay(const QString& field) const;

    // Writes the visible columns and rows, in the order shown, to an .xls
    // workbook: a header row of captions (with a band row above when the grid
    // has bands), the rows (numbers as numbers), and the footer row when the
    // grid has footers. Past 65,535 rows the rows go on in further sheets. The
    // sheet is named after the file. Throws DbError when the file cannot be written.
    void exportToXls(const QString& path) const;

    QTableView* view() const { return view_; }

    QColor alertColor() const { return alertColor_; }
    void setAlertColor(const QColor& c);
    QColor goodColor() const { return goodColor_; }
    void setGoodColor(const QColor& c);
    // The configured decimals (AmountDecimals, QuantityDecimals; see
    // platform/decimals.h) on the declared columns; the grid does it itself
    // when it is shown and when its query opens while shown.
    void applyConfiguredDecimals();

signals:
    void currentRowChanged(int gridRow);
    void rowDoubleClicked(int gridRow);

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class GridColumn;
    friend class GridModel;
    void columnsChanged();                // columns added or removed
    void columnChanged(bool footer);      // a column's display (and footer) changed
    void syncFromQuery();
    void applyColumnLayout();

    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<std::unique_ptr<GridColumn>> autoColumns_;
    Query* query_ = nullptr;
    QTableView* view_ = nullptr;
    GridModel* model_ = nullptr;
    GridFooter* footer_ = nullptr;
    QStringList keywordFields_;
    QString keyword_;
    bool syncing_ = false;
    bool syncPending_ = false;
    bool rowNumbers_ = true;
    bool footerAllowed_ = true;
    QColor alertColor_ = QColor(Qt::red);
    QColor goodColor_ = QColor(0, 128, 0);
    std::vector<std::pair<GridTone, GridRowRule>> rowTones_;
    QPair<int, int> decimalsApplied_{-1, -1};
};

// The grid export the windows call with the file chosen in a save dialog.
void ExportGridToExcel(const QString& fileName, DataGrid* grid);
// The whole export command: nothing when the grid shows no row; otherwise a
// save dialog (filter "*.xls", empty file name, default extension "xls") and
// the export of the grid to the chosen file. False when nothing was written.
bool ExportGridWithDialog(DataGrid* grid, QWidget* parent = nullptr);

// True when the grid's query is open and stands on one of its rows.
bool HasRow(const DataGrid* grid);

class QLabel;
// A grid under a caption line: the caption, then `label` (a count or a note)
// taking the rest of the line.
QWidget* GridWithCaption(QWidget* parent, const QString& caption, QLabel* label, DataGrid* grid);
