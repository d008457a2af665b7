/*
 * Shows the records of a Query as a table with banded captions, sorting, coloured cells, a footer
 * and export to a workbook. GridColumn holds how a field looks and reports changes to DataGrid,
 * which has GridModel reset itself, lays the columns out and restores the current row. GridModel
 * keeps the row order as index lists over the query, so sorting leaves the query's own rows in
 * place. The current record is shared both ways between the query and the view, with syncing_
 * stopping the echo. BandHeader and GridFooter paint from the same columns.
 */
#include "platform/grid.h"
#include "platform/filedialogs.h"

#include "core/comm.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "core/numfmt.h"
#include "core/xls.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The red style cxStyleRed: red text in Tahoma, 11 pixels.
QFont RedFont(const QFont& base)
{
    // The base font's family stays second in the list, so text still has a face to fall back on
    // where Tahoma is not installed.
    QFont f(base);
    f.setFamilies({QStringLiteral("Tahoma"), base.family()});
    f.setPixelSize(11);
    return f;
}

bool IsNumericKind(ColumnKind k)
{
    return k == ColumnKind::Money || k == ColumnKind::Integer || k == ColumnKind::Real;
}

bool IsNumericValue(const QVariant& v)
{
    // Looks at the type the value really carries, so a number in a column of a non-numeric kind is
    // still recognised. Money is tested in the default branch because its type id comes from
    // qMetaTypeId at run time and cannot be a case label.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return v.userType() == qMetaTypeId<Money>();
    }
}

// Builds the decimal part of a number pattern: 2 gives ".00", while 0 or a negative count gives an
// empty string, so no lone point remains.
QString Decimals(int n)
{
    return n > 0 ? QStringLiteral(".") + QString(n, u'0') : QString();
}

// Reads a flag from whatever type the field has by way of its text. Null, empty, "0" and "False"
// in any case mean off; anything else means on, so "2" counts as set.
bool FlagSet(const QVariant& v)
{
    if (v.isNull()) return false;
    const QString t = v.toString();
    return !(t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
}

} // namespace

// ---- GridColumn -------------------------------------------------------------

GridColumn::GridColumn(DataGrid* grid, const QString& field, const QString& caption, int width)
    : grid_(grid), field_(field), caption_(caption), width_(width)
{
}

// Columns the model makes up itself are built with a null grid, so setting them up triggers no
// refresh. For a declared column each setter refreshes the grid at once; footer is true only where
// the footer value must be computed again.
void GridColumn::changed(bool footer)
{
    if (grid_) grid_->columnChanged(footer);
}

GridColumn& GridColumn::caption(const QString& text) { caption_ = text; changed(); return *this; }
GridColumn& GridColumn::width(int pixels) { width_ = pixels; changed(); return *this; }
GridColumn& GridColumn::format(const QString& pattern)
{
    // An empty pattern goes back to the plain display, so pattern() and display() need no special
    // case for it.
    format_ = pattern.isEmpty() ? Format::Plain : Format::Pattern;
    pattern_ = pattern;
    changed();
    return *this;
}
// amount_ is a separate flag that a later format() leaves set, so an amount column given its own
// pattern is still aligned and fitted as a number.
GridColumn& GridColumn::money() { format_ = Format::Money; amount_ = true; changed(); return *this; }
GridColumn& GridColumn::quantity() { format_ = Format::Quantity; changed(); return *this; }
GridColumn& GridColumn::hidden(bool hide) { hidden_ = hide; changed(); return *this; }
GridColumn& GridColumn::band(const QString& caption) { band_ = caption; changed(); return *this; }
GridColumn& GridColumn::align(Qt::Alignment a) { align_ = a; alignSet_ = true; changed(); return *this; }
GridColumn& GridColumn::red(bool on) { red_ = on; changed(); return *this; }
GridColumn& GridColumn::checkBox(bool on) { checkBox_ = on; changed(); return *this; }
GridColumn& GridColumn::sum(const QString& prefix)
{
    footer_ = GridFooterKind::Sum;
    footerPrefix_ = prefix;
    // The footer's kind changed, so its value must be computed again; the other setters pass
    // nothing and keep the totals already there.
    changed(true);
    return *this;
}
GridColumn& GridColumn::count(const QString& prefix)
{
    footer_ = GridFooterKind::Count;
    footerPrefix_ = prefix;
    changed(true);
    return *this;
}
GridColumn& GridColumn::footerText(const QString& text)
{
    // With kind None the prefix is the whole footer text: nothing is computed and
    // GridModel::footerText returns it as it stands.
    footer_ = GridFooterKind::None;
    footerPrefix_ = text;
    changed(true);
    return *this;
}
// The pattern affects only how a sum is written, not its value, so the totals are not computed
// again.
GridColumn& GridColumn::footerFormat(const QString& pattern) { footerPattern_ = pattern; changed(); return *this; }
GridColumn& GridColumn::redFooter(bool on) { redFooter_ = on; changed(); return *this; }
GridColumn& GridColumn::toneWhen(GridTone tone, GridRowRule rule)
{
    // Rules are tried in the order they were added, so a more specific rule has to be added before
    // a broader one.
    tones_.emplace_back(tone, std::move(rule));
    changed();
    return *this;
}

GridTone GridColumn::toneOf(const GridRow& row) const
{
    for (const auto& [tone, rule] : tones_)
        if (rule(row)) return tone;
    return GridTone::None;
}

QVariant GridRow::value(const QString& field) const
{
    // A missing query, an unknown field or a negative row yields an invalid QVariant, so tone
    // rules can ask for a field without checking first that it exists.
    const int c = q_ ? q_->fieldIndex(field) : -1;
    return c < 0 || row_ < 0 ? QVariant() : q_->value(row_, c);
}

QString GridRow::text(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString().trimmed();
}

int GridRow::number(const QString& field) const
{
    // Text that is not a whole number gives 0, as does a null field; "12.5" therefore reads as 0,
    // not 12.
    return text(field).toInt();
}

QString GridColumn::pattern() const
{
    switch (format_) {
    case Format::Plain:
        return {};
    case Format::Pattern:
        return pattern_;
    case Format::Money:
        return AmountPattern();
    case Format::Quantity: {
        // The number of places is read on each call, so a changed setting shows at the next
        // repaint. With 2 places the result is "0.00;-0.00", the part after the semicolon being
        // for negative numbers; with 0 places the pattern is empty and the value is shown as it
        // stands.
        const int n = ConfiguredPlaces(QuantityDecimals, 0);
        return n ? QStringLiteral("0%1;-0%1").arg(Decimals(n)) : QString();
    }
    }
    return {};
}

bool GridColumn::isNumeric() const
{
    // Decides right alignment and whether fittedWidth measures the cells. A summed column counts
    // as numeric even when no number format was set on it.
    return amount_ || format_ == Format::Quantity || footer_ == GridFooterKind::Sum;
}

QString GridColumn::footerPattern() const
{
    // Without a pattern of its own the footer is written like the cells above it.
    return footerPattern_.isEmpty() ? pattern() : footerPattern_;
}

QString GridColumn::display(const QVariant& value, int kind) const
{
    if (value.isNull() || !value.isValid()) return QString();
    const QString p = pattern();
    // The pattern applies when either the column's kind or the value itself is numeric. Text in a
    // formatted column skips it, and a value that Money cannot convert falls through to the plain
    // text below instead of failing the paint.
    if (!p.isEmpty() && (IsNumericKind(ColumnKind(kind)) || IsNumericValue(value))) {
        try {
            return FormatFloat(p, Money::fromVariant(value));
        } catch (const std::exception&) {
        }
    }
    return Query::textOf(value, ColumnKind(kind));
}

// ---- Model --------------------------------------------------------------------

class GridModel : public QAbstractTableModel {
public:
    // The grid is the model's parent and also the owner of the columns, tone rules and colours,
    // which the model reads through grid_ without keeping copies.
    GridModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    const std::vector<std::unique_ptr<GridColumn>>& cols() const
    {
        // Columns made from the query's fields stand in only while none is declared; the first
        // addColumn switches the whole grid to the declared ones. An index into cols() is the
        // view's logical column, not the query's field index.
        return grid_->columns_.empty() ? grid_->autoColumns_ : grid_->columns_;
    }
    Query* q() const { return grid_->query_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table has no child rows, hence 0 under a valid parent. Without a query there are no
        // rows either, which keeps the view from asking for cells.
        return parent.isValid() || !q() ? 0 : q()->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(cols().size());
    }

    // Translates a shown row into the query's row. An empty order_ means the query's own order; a
    // row outside a sorted list gives -1.
    int srcRow(int row) const { return order_.empty() ? row : order_.value(row, -1); }
    int viewRow(int src) const
    {
        if (src < 0) return -1;
        // The reverse of srcRow, through inv_, so finding the shown place of the current record
        // takes no search.
        return order_.empty() ? src : inv_.value(src, -1);
    }
    // Gives -1 for a column whose field the query does not have; such a column stays in the grid
    // with empty cells.
    int srcCol(int col) const { return srcCol_.value(col, -1); }

    QVariant rawValue(int row, int col) const
    {
        const int c = srcCol(col);
        // The test on c also covers a grid without a query: resolveColumns then leaves srcCol_
        // empty, so c is -1 and q() is not touched.
        return c < 0 ? QVariant() : q()->value(srcRow(row), c);
    }
    ColumnKind kind(int col) const
    {
        const int c = srcCol(col);
        return c < 0 ? ColumnKind::Other : q()->columnKind(c);
    }

    // The red column style first, then the column's rules, then the row's.
    GridTone tone(int row, int col) const
    {
        const GridColumn& gc = *cols()[size_t(col)];
        if (gc.isRed()) return GridTone::Red;
        // The rules are given the query's row, not the shown one, so a row keeps its colour
        // wherever sorting puts it.
        const GridRow r(q(), srcRow(row));
        if (const GridTone t = gc.toneOf(r); t != GridTone::None) return t;
        for (const auto& [t, rule] : grid_->rowTones_)
            if (rule(r)) return t;
        return GridTone::None;
    }

    QString text(int row, int col) const
    {
        const GridColumn& gc = *cols()[size_t(col)];
        // The tick is for cellText and the export. In the view, data() returns no display text for
        // such a column, so the box stands there alone.
        if (gc.isCheckBox()) return FlagSet(rawValue(row, col)) ? QStringLiteral("√") : QString();
        return gc.display(rawValue(row, col), int(kind(col)));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !q()) return {};
        const GridColumn& gc = *cols()[size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole:
            return gc.isCheckBox() ? QVariant() : QVariant(text(index.row(), index.column()));
        case Qt::EditRole:
            // The edit role passes on the unformatted value of the field, unlike the display role,
            // which applies the column's pattern.
            return rawValue(index.row(), index.column());
        case Qt::CheckStateRole:
            if (!gc.isCheckBox()) return {};
            return FlagSet(rawValue(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            // An alignment set on the column beats the default. Without one, numbers go right and
            // the rest left, judged by the field's kind or by the column's own settings.
            if (gc.hasAlignment()) return int(gc.alignment());
            return int((IsNumericKind(kind(index.column())) || gc.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        case Qt::ForegroundRole:
            switch (tone(index.row(), index.column())) {
            case GridTone::Red: return QVariant(grid_->alertColor());
            case GridTone::Green: return QVariant(grid_->goodColor());
            default: return {};
            }
        case Qt::FontRole:
            // Red cells change the font as well as the colour; green ones keep the view's font.
            return tone(index.row(), index.column()) == GridTone::Red ? QVariant(RedFont(grid_->font())) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The box answers clicks through this flag even though the view has its edit triggers
        // turned off, because Qt's delegate handles check boxes apart from editors.
        if (index.isValid() && cols()[size_t(index.column())]->isCheckBox()) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || !q()) return false;
        const GridColumn& gc = *cols()[size_t(index.column())];
        if (!gc.isCheckBox()) return false;
        bool ok = false;
        Guarded([&] {
            Query* query = q();
            // The query edits its current record, so it is first moved to the clicked row,
            // translated through srcRow because the grid may be sorted.
            query->setRecNo(srcRow(index.row()));
            query->edit();
            query->setValue(gc.field(), value.toInt() == Qt::Checked ? 1 : 0);
            query->post();
            // Reached only after post() has returned, so a step that throws leaves ok false and
            // the caller learns that the box was not changed.
            ok = true;
        });
        return ok;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section >= 0 && section < int(cols().size()))
                return cols()[size_t(section)]->caption();
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            // Row numbers count the shown positions, so they still run 1, 2, 3 after sorting.
            return section + 1;
        case Qt::ForegroundRole:
            return section == highlight_ ? QVariant(grid_->alertColor()) : QVariant();
        case Qt::FontRole:
            if (section == highlight_) {
                QFont f = grid_->font();
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
        }
    }

    void setHighlight(int row)
    {
        if (row == highlight_) return;
        const int old = highlight_;
        highlight_ = row;
        // Only the two row headers concerned are announced. The range check is needed because the
        // old row may lie beyond the end once the query has fewer rows.
        if (old >= 0 && old < rowCount()) emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < rowCount()) emit headerDataChanged(Qt::Vertical, row, row);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // The column and direction are kept, not just applied, so rebuild() can put the rows in
        // the same order after the query is opened again or filtered.
        sortCol_ = column;
        sortOrder_ = order;
        beginResetModel();
        resort();
        endResetModel();
        // The reset dropped the view's current cell and selection. The query's record has not
        // moved, so both are set again from it at its new place.
        grid_->syncFromQuery();
    }

    // The query was reset (opened, closed, filtered) or its rows changed.
    void rebuild()
    {
        beginResetModel();
        // Columns come first: resort() and computeFooters() both go through srcCol_, which still
        // describes the old fields until this has run.
        resolveColumns();
        resort();
        computeFooters();
        // The old shown row means nothing after a rebuild; syncFromQuery, which DataGrid calls
        // afterwards when a query is set, highlights the right one.
        highlight_ = -1;
        endResetModel();
    }

    // A declared column changed how it shows: the rows and their order stand,
    // the footers are summed again only when a footer changed.
    void redisplay(bool footers)
    {
        beginResetModel();
        if (footers) computeFooters();
        highlight_ = -1;
        endResetModel();
    }

    void resolveColumns()
    {
        srcCol_.clear();
        if (!q()) return;
        if (grid_->columns_.empty()) {
            const QStringList names = q()->fieldNames();
            // The made-up columns are replaced only when the field names or their order differ, so
            // a plain requery keeps the same column objects.
            bool same = int(grid_->autoColumns_.size()) == names.size();
            for (int i = 0; same && i < names.size(); ++i) same = grid_->autoColumns_[size_t(i)]->field() == names[i];
            if (!same) {
                grid_->autoColumns_.clear();
                for (const QString& n : names)
                    grid_->autoColumns_.emplace_back(new GridColumn(nullptr, n, n, 80));
            }
        }
        // Runs after the made-up columns are in place, since cols() may return them. Gives one
        // entry per column, in column order, with -1 for an unknown field.
        for (const auto& c : cols()) srcCol_ << q()->fieldIndex(c->field());
    }

    // Builds order_ and inv_ for the chosen column. Leaving both empty means the query's own
    // order, which is the result without a query, a sort column, a matching field or any rows.
    void resort()
    {
        order_.clear();
        inv_.clear();
        if (!q() || sortCol_ < 0 || sortCol_ >= int(cols().size())) return;
        const int c = srcCol(sortCol_);
        const int n = q()->recordCount();
        if (c < 0 || n == 0) return;
        order_.resize(n);
        for (int i = 0; i < n; ++i) order_[i] = i;

        // A column of a non-numeric kind still sorts by number when each value that is not null is
        // numeric, so 9 comes before 10 rather than after it. One text value sends the whole
        // column to text sorting, because two ways of comparing cannot be mixed in one sort.
        bool numeric = IsNumericKind(q()->columnKind(c));
        if (!numeric) {
            numeric = true;
            for (int i = 0; i < n && numeric; ++i) {
                const QVariant v = q()->value(i, c);
                if (!v.isNull() && !IsNumericValue(v)) numeric = false;
            }
        }
        const bool desc = sortOrder_ == Qt::DescendingOrder;
        if (numeric) {
            struct Key { bool null; double v; };
            // Keys are read once and indexed by the query's row, so the comparisons during the
            // sort do not go back to the query.
            std::vector<Key> keys(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const QVariant v = q()->value(i, c);
                if (v.isNull()) keys[size_t(i)] = {true, 0};
                else if (v.userType() == qMetaTypeId<Money>()) keys[size_t(i)] = {false, v.value<Money>().toDouble()};
                else keys[size_t(i)] = {false, v.toDouble()};
            }
            auto less = [&](int a, int b) {
                const Key& x = keys[size_t(a)];
                const Key& y = keys[size_t(b)];
                // Nulls come before every number and tie with each other. Values 30, null, 10 give
                // order_ {1, 2, 0} ascending and {0, 2, 1} descending.
                if (x.null != y.null) return x.null;
                return x.v < y.v;
            };
            // Descending swaps the arguments instead of reversing the result, so rows with equal
            // keys stay in the query's order in both directions.
            if (desc) std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
            else std::stable_sort(order_.begin(), order_.end(), less);
        } else {
            // Text is compared by the rules of the Chinese locale and without regard to case, not
            // by character codes.
            QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
            coll.setCaseSensitivity(Qt::CaseInsensitive);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(size_t(n));
            const ColumnKind k = q()->columnKind(c);
            // A collation key per row is computed up front, since comparing ready keys is much
            // cheaper than collating both texts at each comparison.
            for (int i = 0; i < n; ++i) keys.push_back(coll.sortKey(Query::textOf(q()->value(i, c), k)));
            auto less = [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; };
            if (desc) std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
            else std::stable_sort(order_.begin(), order_.end(), less);
        }
        inv_.resize(n);
        // Turns the list round: with order_ {1, 2, 0}, inv_ becomes {2, 0, 1}, so the query's row
        // 0 is found at shown row 2.
        for (int i = 0; i < n; ++i) inv_[order_[i]] = i;
    }

    void computeFooters()
    {
        // One entry per column even without a query, since footer() indexes the list without
        // checking the range.
        footers_.assign(cols().size(), Money());
        if (!q()) return;
        const int n = q()->recordCount();
        for (size_t i = 0; i < cols().size(); ++i) {
            const GridColumn& gc = *cols()[i];
            if (gc.footerKind() == GridFooterKind::Count) {
                // Counts records, whether or not the column's own field is null in them.
                footers_[i] = Money::fromInt64(n);
            } else if (gc.footerKind() == GridFooterKind::Sum) {
                const int c = srcCol(int(i));
                if (c < 0) continue;
                Money total;
                for (int r = 0; r < n; ++r) {
                    const QVariant v = q()->value(r, c);
                    // Nulls add nothing, and a value that cannot be converted is passed over, so
                    // one odd text does not lose the total of the rest.
                    if (v.isNull()) continue;
                    try {
                        total += Money::fromVariant(v);
                    } catch (const std::exception&) {
                    }
                }
                footers_[i] = total;
            }
        }
    }

    // Before the first computation the list is empty and the footer reads as zero.
    Money footer(int col) const { return footers_.empty() ? Money() : footers_[size_t(col)]; }
    QString footerText(int col) const
    {
        const GridColumn& gc = *cols()[size_t(col)];
        switch (gc.footerKind()) {
        case GridFooterKind::None:
            return gc.footerPrefix();
        case GridFooterKind::Count:
            return gc.footerPrefix() + footer(col).toString();
        case GridFooterKind::Sum: {
            const QString p = gc.footerPattern();
            // The caption is put before the figure in one string, as both share the column's
            // footer cell on screen; the export takes them apart again.
            return gc.footerPrefix() + (p.isEmpty() ? footer(col).toString() : FormatFloat(p, footer(col)));
        }
        }
        return {};
    }

    // The logical column sorted by, or -1 for the query's order. It survives a rebuild, and
    // resort() ignores it while it lies beyond the last column.
    int sortCol_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

private:
    DataGrid* grid_;
    // The query's field index for each grid column, -1 where the field is missing.
    QVector<int> srcCol_;
    // For each shown row the query's row, and in inv_ the other way round. Both are empty or both
    // have one entry per record, so they must be changed together.
    QVector<int> order_;
    QVector<int> inv_;
    std::vector<Money> footers_;
    // The shown row whose number is drawn bold in the alert colour, or -1 for none.
    int highlight_ = -1;
};

// ---- Header with bands ------------------------------------------------------------

class BandHeader : public QHeaderView {
public:
    BandHeader(DataGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid) {}

    bool hasBands() const
    {
        for (int i = 0; i < grid_->columnCount(); ++i)
            if (!grid_->columnAt(i).band().isEmpty()) return true;
        return false;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // One column with a band is enough to double the height for the entire header, which
        // leaves an upper half for bands and a lower half for captions.
        if (hasBands()) s.setHeight(s.height() * 2);
        return s;
    }

protected:
    QString bandOf(int logical) const
    {
        return logical < grid_->columnCount() ? grid_->columnAt(logical).band() : QString();
    }

    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const QString band = bandOf(logical);
        if (band.isEmpty() || !hasBands()) {
            // A section without a band uses the full height for its caption, even when its
            // neighbours are split in two.
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const int half = rect.height() / 2;
        // The band cell spans the neighbouring sections of the same band.
        int first = visualIndex(logical), last = first;
        while (first > 0 && !isSectionHidden(logicalIndex(first - 1)) && bandOf(logicalIndex(first - 1)) == band) --first;
        while (last + 1 < count() && !isSectionHidden(logicalIndex(last + 1)) && bandOf(logicalIndex(last + 1)) == band) ++last;
        // Each section draws the entire band cell but is clipped to its own part. Two neighbours
        // 80 wide starting at 100 both draw a cell from 100 to 260 with its text centred on 180;
        // one shows the left half, the other the right, and they join without a seam.
        const int left = sectionViewportPosition(logicalIndex(first));
        const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, rect.top(), right - left, half);
        opt.text = band;
        opt.textAlignment = Qt::AlignCenter;
        opt.section = logical;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        painter->save();
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
        // The caption takes the rest of the height rather than a second half, so an odd height
        // loses no pixel: 41 splits into 20 and 21.
        QHeaderView::paintSection(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
                                  logical);
    }

private:
    DataGrid* grid_;
};

// ---- Footer -----------------------------------------------------------------------

class GridFooter : public QWidget {
public:
    GridFooter(DataGrid* grid, GridModel* model, QTableView* view)
        : QWidget(grid), grid_(grid), model_(model), view_(view)
    {
        setObjectName(QStringLiteral("footer"));
        setProperty("role", QStringLiteral("footer"));
        setFixedHeight(fontMetrics().height() + 8);
    }
    // Makes the footers of all columns red at once; a single column is marked through
    // GridColumn::redFooter instead.
    bool red = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        // A one-pixel outline is drawn one pixel beyond the given width and height, so the
        // rectangle is made smaller to keep its right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QHeaderView* h = view_->horizontalHeader();
        // Section positions count from the view's viewport, which begins to the right of the row
        // numbers. This is that start in the footer's own coordinates, so totals line up with
        // their columns when row numbers are shown or hidden.
        const int origin = view_->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
        const int clipLeft = origin, clipRight = origin + view_->viewport()->width();
        for (int col = 0; col < model_->columnCount(); ++col) {
            if (h->isSectionHidden(col)) continue;
            const QString text = model_->footerText(col);
            if (text.isEmpty()) continue;
            const int left = origin + h->sectionViewportPosition(col);
            const QRect cell(left + 3, 1, h->sectionSize(col) - 6, height() - 2);
            // Columns scrolled wholly out of sight are skipped; those partly in sight are cut by
            // the clip below. With origin 30, a section at viewport position -20 starts at 10 and
            // shows from 30 on.
            if (cell.right() < clipLeft || cell.left() > clipRight) continue;
            const GridColumn& gc = *model_->cols()[size_t(col)];
            const bool isRed = red || gc.isRedFooter();
            p.setFont(isRed ? RedFont(font()) : font());
            p.setPen(isRed ? grid_->alertColor() : palette().text().color());
            p.save();
            p.setClipRect(QRect(clipLeft, 0, clipRight - clipLeft, height()));
            // Sums and counts go right, under the figures they belong to; a fixed text goes left.
            const bool numeric = gc.footerKind() != GridFooterKind::None;
            p.drawText(cell, Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft), text);
            p.restore();
        }
    }

private:
    DataGrid* grid_;
    GridModel* model_;
    QTableView* view_;
};

// ---- DataGrid ---------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent, const QString& name) : QWidget(parent)
{
    if (!name.isEmpty()) setObjectName(name);
    view_ = new QTableView(this);
    view_->setObjectName(name.isEmpty() ? QStringLiteral("view") : name + QStringLiteral("View"));
    model_ = new GridModel(this);
    auto* header = new BandHeader(this, view_);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    view_->setHorizontalHeader(header);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    // The last column takes the width left over, so no row ends in a blank band.
    header->setStretchLastSection(true);
    // The indicator is cleared before sorting is turned on, because setSortingEnabled sorts at
    // once by the section it shows. With -1 the rows start in the query's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    QHeaderView* vh = view_->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(fontMetrics().height() + 6);
    vh->setDefaultAlignment(Qt::AlignCenter);
    vh->setMinimumWidth(30);

    footer_ = new GridFooter(this, model_, view_);
    footer_->setVisible(false);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(view_);
    lay->addWidget(footer_);

    // The footer is a separate widget that follows neither the header nor the scroll bar by
    // itself, so it is repainted whenever a column changes width or place or the view scrolls
    // sideways.
    auto repaintFooter = [this] { footer_->update(); };
    connect(header, &QHeaderView::sectionResized, this, repaintFooter);
    connect(header, &QHeaderView::sectionMoved, this, repaintFooter);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur, const QModelIndex& prev) {
                model_->setHighlight(cur.isValid() ? cur.row() : -1);
                // A view without a current row picks the first one of its own
                // when it gets the focus back; while a move of the query waits
                // to be shown, the query's row stands.
                const bool ownPick = syncPending_ && !prev.isValid();
                // The query is moved only for a pick that comes from the view. While syncFromQuery
                // is placing the cell, syncing_ is set and the query already has the right record.
                if (!syncing_ && !ownPick && query_ && cur.isValid()) {
                    syncing_ = true;
                    // syncing_ is set around the move so that the query's currentChanged does not
                    // schedule a sync back to the row the view already shows.
                    query_->setRecNo(model_->srcRow(cur.row()));
                    syncing_ = false;
                }
                emit currentRowChanged(cur.isValid() ? cur.row() : -1);
            });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
        if (idx.isValid()) emit rowDoubleClicked(idx.row());
    });
}

DataGrid::~DataGrid()
{
    // The view and the footer read the columns while they are taken down.
    delete footer_;
    delete view_;
}

GridColumn& DataGrid::addColumn(const QString& field, const QString& caption, int width)
{
    // The column is held by pointer, so the returned reference stays valid when more columns are
    // added and the list grows. It ends with clearColumns or the grid.
    columns_.emplace_back(new GridColumn(this, field, caption, width));
    columnsChanged();
    return *columns_.back();
}

GridColumn* DataGrid::column(const QString& field) const
{
    // Searches the declared columns only and returns the first match, ignoring case. The made-up
    // columns are not found here, so a null result does not mean that the grid shows no such
    // field.
    for (const auto& c : columns_)
        if (c->field().compare(field, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

void DataGrid::clearColumns()
{
    columns_.clear();
    columnsChanged();
}

void DataGrid::columnsChanged()
{
    // The order matters: the layout reads the new columns and their texts, and the current row can
    // be set only after the reset inside rebuild() has dropped it.
    model_->rebuild();
    applyColumnLayout();
    syncFromQuery();
}

void DataGrid::columnChanged(bool footer)
{
    // The lighter sibling of columnsChanged: the fields and the sort order stay, so a chain of
    // setters on a column does not sort the rows each time.
    model_->redisplay(footer);
    applyColumnLayout();
    syncFromQuery();
}

void DataGrid::addRowTone(GridTone tone, GridRowRule rule)
{
    // Added at the end of the list; for a cell that neither its column's red style nor its
    // column's rules have coloured, the first matching row rule wins.
    rowTones_.emplace_back(tone, std::move(rule));
    model_->redisplay(false);
}

GridTone DataGrid::cellTone(int gridRow, int column) const
{
    // The range is checked here because GridModel::tone indexes the columns unchecked.
    if (!query_ || gridRow < 0 || gridRow >= rowCount() || column < 0 || column >= columnCount()) return GridTone::None;
    return model_->tone(gridRow, column);
}

void DataGrid::setGoodColor(const QColor& c)
{
    if (goodColor_ == c) return;
    goodColor_ = c;
    model_->redisplay(false);
}

void DataGrid::setAlertColor(const QColor& c)
{
    if (alertColor_ == c) return;
    alertColor_ = c;
    model_->redisplay(false);
    // Red footers are drawn in this colour and are outside the view, so they need a repaint of
    // their own; the good colour is not used there.
    footer_->update();
}

void DataGrid::showEvent(QShowEvent* e)
{
    // The settings may have changed while the grid was hidden, so they are applied before the
    // widget is first painted again.
    applyConfiguredDecimals();
    QWidget::showEvent(e);
}

void DataGrid::applyConfiguredDecimals()
{
    if (decimalsApplied_ == qMakePair(AmountDecimals, QuantityDecimals)) return;
    // Stored before the formats are applied, so a call that arrives here again in the meantime
    // finds the pair equal and returns at once.
    decimalsApplied_ = qMakePair(AmountDecimals, QuantityDecimals);
    ApplyDecimalFormats(this);
}

int DataGrid::fittedWidth(int i) const
{
    const GridColumn& c = *model_->cols()[size_t(i)];
    QHeaderView* h = view_->horizontalHeader();
    const int headerMargin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // The caption is never cut.
    int need = h->fontMetrics().horizontalAdvance(c.caption()) + 2 * headerMargin + 6;
    // Nor are numbers (amounts, quantities, sums, counts): a cut figure reads
    // as another one. Names and notes may run on beyond the column.
    if (c.isNumeric() || c.footerKind() != GridFooterKind::None) {
        const QFontMetrics fm = view_->fontMetrics();
        // Room for what the style puts on both sides of a cell's text, plus a few pixels, so that
        // a figure that just fits is not cut with dots.
        const int cellMargin = 2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + 4;
        // At most the first 300 shown rows are measured, which bounds the cost of a layout on a
        // long list; a wider number further down does not widen the column.
        const int rows = qMin(model_->rowCount(), 300);
        if (c.isNumeric())
            for (int r = 0; r < rows; ++r) need = qMax(need, fm.horizontalAdvance(model_->text(r, i)) + cellMargin);
        // footerAllowed_ is asked as well because isVisible() is false while the window is not yet
        // shown, and applyColumnLayout fits the widths before it shows the footer.
        if (footer_->isVisible() || footerAllowed_)
            need = qMax(need, fm.horizontalAdvance(model_->footerText(i)) + cellMargin);
    }
    // The declared width is a minimum: with width 80 a need of 95 gives 95, and a need of 60
    // leaves 80.
    return qMax(c.width(), need);
}

void DataGrid::applyColumnLayout()
{
    bool anyFooter = false;
    const auto& cols = model_->cols();
    for (size_t i = 0; i < cols.size(); ++i) {
        const GridColumn& c = *cols[i];
        view_->setColumnHidden(int(i), c.isHidden());
        view_->setColumnWidth(int(i), fittedWidth(int(i)));
        if (!c.footerPrefix().isEmpty() || c.footerKind() != GridFooterKind::None) anyFooter = true;
    }
    // A band set or removed changes the header's size hint, and the view learns of it only through
    // this call.
    view_->horizontalHeader()->updateGeometry();
    // The footer appears when some column has a footer text or total and the footer has not been
    // switched off. Hidden columns count as well.
    footer_->setVisible(anyFooter && footerAllowed_);
    footer_->update();
    view_->verticalHeader()->setVisible(rowNumbers_);
}

void DataGrid::setQuery(Query* q)
{
    if (query_ == q) return;
    if (query_) {
        // Signals of the old query and of its model are cut separately, since they are two
        // objects; otherwise the old one would still refresh this grid.
        disconnect(query_, nullptr, this, nullptr);
        disconnect(query_->model(), nullptr, this, nullptr);
    }
    query_ = q;
    if (q) {
        QAbstractItemModel* src = q->model();
        connect(src, &QAbstractItemModel::modelReset, this, [this] {
            // A hidden grid skips this, as showEvent catches up on it.
            if (isVisible()) applyConfiguredDecimals();
            model_->rebuild();
            applyColumnLayout();
            syncFromQuery();
        });
        connect(src, &QAbstractItemModel::dataChanged, this, [this] {
            // Changed values alter the sums but do not sort the rows again, so a record keeps its
            // place while it is being edited. The next reset or sort moves it.
            model_->computeFooters();
            emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
            footer_->update();
        });
        connect(q, &Query::currentChanged, this, [this] {
            // Moves caused by this grid are ignored, and those after the first one are covered by
            // the sync already waiting. A loop over a thousand records thus moves the view once,
            // when control returns to the event loop.
            if (syncing_ || syncPending_) return;
            syncPending_ = true;
            // The grid is given as the timer's context, so the call is dropped if the grid is
            // destroyed first.
            QTimer::singleShot(0, this, [this] {
                syncPending_ = false;
                syncFromQuery();
            });
        });
        connect(q, &QObject::destroyed, this, [this] {
            // destroyed is emitted from QObject's destructor, when the Query part is already gone.
            // The pointer is cleared first so that rebuild() sees no query and empties the grid
            // without calling into it.
            query_ = nullptr;
            model_->rebuild();
        });
    }
    model_->rebuild();
    applyColumnLayout();
    syncFromQuery();
}

void DataGrid::syncFromQuery()
{
    if (!query_ || syncing_) return;
    // -1 when the query has no current record or the record has no shown row; the view then loses
    // its current cell and selection.
    const int row = gridRow(query_->recNo());
    // Setting the current cell fires currentRowChanged, whose handler would otherwise move the
    // query again.
    syncing_ = true;
    if (row < 0) {
        view_->selectionModel()->clearCurrentIndex();
        view_->clearSelection();
    } else {
        int col = 0;
        while (col < model_->columnCount() && view_->isColumnHidden(col)) ++col;
        // The current cell goes into the first visible column, so scrollTo does not aim at a
        // hidden one. With all columns hidden it falls back to column 0.
        const QModelIndex idx = model_->index(row, col < model_->columnCount() ? col : 0);
        if (view_->currentIndex() != idx) {
            view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view_->scrollTo(idx);
        }
    }
    // Set here as well as in the handler, because the handler does not run when the current cell
    // is unchanged, while a rebuild has reset the highlight to -1.
    model_->setHighlight(row);
    syncing_ = false;
}

void DataGrid::filterKeyword(const QString& text)
{
    // The keyword is remembered even when no query is set, though only a present query is
    // filtered.
    keyword_ = text;
    if (!query_) return;
    // A list that could not be read (the server was down) is read again
    // before it is searched; while it still cannot be, the failure says so.
    if (query_->openFailed()) query_->open();
    // Without chosen keyword fields the search covers every field of the query, including those
    // the grid does not show.
    const QStringList fields = keywordFields_.isEmpty() ? query_->fieldNames() : keywordFields_;
    query_->setKeywordFilter(fields, text);
}

void DataGrid::setRowNumbers(bool on)
{
    rowNumbers_ = on;
    view_->verticalHeader()->setVisible(on);
}

void DataGrid::setRedFooter(bool on)
{
    footer_->red = on;
    footer_->update();
}

void DataGrid::setFooterVisible(bool on)
{
    footerAllowed_ = on;
    // The whole layout runs again because the footer's texts count towards the column widths only
    // while the footer is allowed.
    applyColumnLayout();
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    view_->horizontalHeader()->setSortIndicator(column, order);
    // Sorts directly, so the rows are in order whether or not the header reports a change; setting
    // the indicator it already shows may bring no signal.
    model_->sort(column, order);
}

int DataGrid::sortColumn() const { return model_->sortCol_; }
Qt::SortOrder DataGrid::sortOrder() const { return model_->sortOrder_; }

int DataGrid::rowCount() const { return model_->rowCount(); }
int DataGrid::queryRow(int gridRow) const { return model_->srcRow(gridRow); }
int DataGrid::gridRow(int queryRow) const { return model_->viewRow(queryRow); }

int DataGrid::currentRow() const
{
    // Asks the query, not the view, so the answer is right even while a sync is still waiting to
    // be shown.
    return query_ ? gridRow(query_->recNo()) : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (!query_ || row < 0 || row >= rowCount()) return;
    query_->setRecNo(queryRow(row));
    // Shows the move at once instead of waiting for the sync that currentChanged puts off to the
    // event loop.
    syncFromQuery();
}

// Makes the row current when the list holds exactly one. With none or several it returns false and
// leaves the current record alone, so the caller can let the user choose.
bool DataGrid::takeSingleRow()
{
    if (rowCount() != 1) return false;
    setCurrentRow(0);
    return true;
}

QString DataGrid::cellText(int row, int column) const
{
    if (!query_ || row < 0 || row >= rowCount() || column < 0 || column >= model_->columnCount()) return {};
    return model_->text(row, column);
}

Money DataGrid::footerValue(const QString& field) const
{
    const auto& cols = model_->cols();
    // The first column with this field decides. A column without a total and an unknown field both
    // give zero, so zero alone does not show that a total exists.
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i]->field().compare(field, Qt::CaseInsensitive) == 0) return model_->footer(int(i));
    return Money();
}

QString DataGrid::footerDisplay(const QString& field) const
{
    const auto& cols = model_->cols();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i]->field().compare(field, Qt::CaseInsensitive) == 0) return model_->footerText(int(i));
    return {};
}

// Writes the grid as it is seen: shown column and row order, headings, formatted values and
// footers. It first settles what each column is, then fills sheets row by row, and adds the totals
// on the last sheet.
void DataGrid::exportToXls(const QString& path) const
{
    // Visible columns in the order shown.
    QVector<int> cols;
    QHeaderView* h = view_->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical >= 0 && !view_->isColumnHidden(logical)) cols << logical;
    }
    const auto& decl = model_->cols();
    bool bands = false, footers = false;
    // Looks only at the columns being exported, so a band or footer on a hidden column adds no
    // rows to the sheet.
    for (int c : std::as_const(cols)) {
        if (!decl[size_t(c)]->band().isEmpty()) bands = true;
        if (decl[size_t(c)]->footerKind() != GridFooterKind::None || !decl[size_t(c)]->footerPrefix().isEmpty())
            footers = true;
    }

    // Text columns holding only dates (or dates with a time) become date cells.
    const int n = rowCount();
    static const QRegularExpression dateRe(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    QVector<bool> dates(cols.size(), false);
    for (int i = 0; i < cols.size(); ++i) {
        const ColumnKind k = model_->kind(cols[i]);
        if (k != ColumnKind::Text && k != ColumnKind::Other) continue;
        bool any = false, all = true;
        for (int r = 0; r < n && all; ++r) {
            const QVariant v = model_->rawValue(r, cols[i]);
            if (v.isNull() || !v.isValid() || v.toString().isEmpty()) continue;
            const QString t = v.toString();
            // The pattern checks the shape and the parse checks the calendar: a thirtieth of
            // February has the right shape but is no date. A single such value keeps the whole
            // column as text, so a column never mixes date cells with text.
            all = dateRe.match(t).hasMatch() &&
                  (t.size() == 10 ? QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid()
                                  : QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
            any = true;
        }
        // A column with nothing but blanks is not taken for dates, since no value spoke for it.
        dates[i] = any && all;
    }

    // A cell shows what the grid shows: the column's display format (its
    // places and separators) as the cell's number format; none (General) where
    // the grid shows a number as it stands.
    QVector<QString> numberFormats(cols.size());
    for (int i = 0; i < cols.size(); ++i) numberFormats[i] = xls::ExcelNumberFormat(decl[size_t(cols[i])]->pattern());

    xls::WorkbookWriter w;
    const QString base = QFileInfo(path).completeBaseName();
    int sheet = -1;
    // Opens a sheet and repeats the widths, formats and headings on it, so each sheet of a long
    // export can be read by itself. sheet is shared with the loop below, which writes on to the
    // newest one.
    auto startSheet = [&] {
        sheet = w.addSheet(base);
        for (int i = 0; i < cols.size(); ++i) {
            const GridColumn& gc = *decl[size_t(cols[i])];
            // Turns the declared pixel width into character units: 70 becomes 10, which a date
            // column raises to 11 so that the date has room.
            w.setColumnWidth(sheet, i, qMax(dates[i] ? 11.0 : 4.0, gc.width() / 7.0));
            w.setColumnFormat(sheet, i, numberFormats[i]);
        }
        QList<QVariant> row;
        if (bands) {
            for (int c : std::as_const(cols)) row << decl[size_t(c)]->band();
            w.appendRow(sheet, row, xls::CellStyle::Bold);
            row.clear();
        }
        for (int c : std::as_const(cols)) row << decl[size_t(c)]->caption();
        w.appendRow(sheet, row, xls::CellStyle::Bold);
    };
    startSheet();
    QList<QVariant> row;
    for (int r = 0; r < n; ++r) {
        // Two rows are kept free when there are footers, one for the totals and one for captions
        // that find no cell beside them. A full sheet therefore still takes both without a further
        // check.
        if (w.rowCount(sheet) >= xls::kMaxRows - (footers ? 2 : 0)) startSheet();
        row.clear();
        for (int i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const GridColumn& gc = *decl[size_t(c)];
            const QVariant v = model_->rawValue(r, c);
            const ColumnKind k = model_->kind(c);
            if (v.isNull() || !v.isValid()) {
                row << QVariant();
            } else if (dates[i]) {
                const QString t = v.toString();
                if (t.size() == 10) row << QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                else row << QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            } else if (!gc.isCheckBox() && (IsNumericKind(k) || IsNumericValue(v)) && k != ColumnKind::Bit) {
                try {
                    // Money keeps its own conversion, while other numbers go through double. If
                    // the conversion throws, the cell gets the text shown in the grid.
                    row << (k == ColumnKind::Money ? Money::fromVariant(v).toVariant() : QVariant(v.toDouble()));
                } catch (const std::exception&) {
                    row << model_->text(r, c);
                }
            } else {
                row << model_->text(r, c);
            }
        }
        w.appendRow(sheet, row);
    }
    if (footers) {
        // The totals as numbers in the footer's format; a caption before a
        // total ("合计：") goes into the nearest free cell on its left, or, when
        // a caption finds none, all captions go into a row of their own above.
        QVector<QVariant> values(cols.size());
        QVector<QString> formats(cols.size());
        QVector<QString> captions(cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const GridColumn& gc = *decl[size_t(c)];
            switch (gc.footerKind()) {
            case GridFooterKind::None:
                if (!gc.footerPrefix().isEmpty()) values[i] = gc.footerPrefix();
                break;
            case GridFooterKind::Count:
                // Written as a whole number without a format, so the count appears without
                // decimals.
                values[i] = qint64(model_->footer(c).toDouble());
                captions[i] = gc.footerPrefix();
                break;
            case GridFooterKind::Sum:
                values[i] = model_->footer(c).toVariant();
                formats[i] = xls::ExcelNumberFormat(gc.footerPattern());
                captions[i] = gc.footerPrefix();
                break;
            }
        }
        // Captions are tried out on a copy, so that values is still intact if the attempt has to
        // be given up.
        QVector<QVariant> placed = values;
        bool fits = true;
        for (int i = 0; i < cols.size() && fits; ++i) {
            if (captions[i].isEmpty()) continue;
            int free = i - 1;
            while (free >= 0 && (placed[free].isValid() || !captions[free].isEmpty())) --free;
            // Example: columns 1 and 2 have captioned totals and column 0 is empty. The first
            // caption takes column 0; the second finds column 1 holding a total and column 0 now
            // taken, so free reaches -1 and no caption is placed in the row of totals.
            if (free < 0) fits = false;
            else placed[free] = captions[i];
        }
        if (!fits) {
            const int captionRow = w.rowCount(sheet);
            for (int i = 0; i < cols.size(); ++i)
                if (!captions[i].isEmpty()) w.setCell(sheet, captionRow, i, captions[i], xls::CellStyle::Bold);
            placed = values;
        }
        // Read after the captions are written, so the totals land below the caption row if there
        // is one and directly under the data otherwise.
        const int totalRow = w.rowCount(sheet);
        for (int i = 0; i < cols.size(); ++i)
            w.setCell(sheet, totalRow, i, placed[i], xls::CellStyle::Bold, formats[i]);
    }
    // Nothing in this method catches a failure to write; ExportGridWithDialog runs the export
    // inside Guarded for that reason.
    w.save(path);
}

void ExportGridToExcel(const QString& fileName, DataGrid* grid)
{
    if (!grid) return;
    grid->exportToXls(fileName);
}

// Returns true only when the export has run to its end. An empty grid, a cancelled dialog and a
// failed write all give false; the empty grid is turned away before the user is asked for a name.
bool ExportGridWithDialog(DataGrid* grid, QWidget* parent)
{
    if (!grid || grid->rowCount() == 0) return false;
    // Without a parent the dialog belongs to the grid's own window, so it opens over the window
    // the user is working in.
    const QString file = AskSaveFile(parent ? parent : grid->window(), QStringLiteral("导出到Excel"), QString(),
                                     QStringLiteral("Excel 文件 (*.xls)"), QStringLiteral("xls"));
    if (file.isEmpty()) return false;
    bool ok = false;
    Guarded([&] {
        ExportGridToExcel(file, grid);
        ok = true;
    });
    return ok;
}

bool HasRow(const DataGrid* grid)
{
    // The cast selects the overload that takes a query; a null grid answers false before that.
    return grid && HasRow(static_cast<const Query*>(grid->query()));
}

// Puts a line with the caption and the given label above the grid. The layouts make label and grid
// children of the returned box, so they are destroyed with it, and the box belongs to parent.
QWidget* GridWithCaption(QWidget* parent, const QString& caption, QLabel* label, DataGrid* grid)
{
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(caption, box));
    h->addWidget(label, 1);
    v->addLayout(h);
    // The stretch gives the grid the height left over, while the caption line keeps its natural
    // height.
    v->addWidget(grid, 1);
    return box;
}
