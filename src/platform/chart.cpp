/*
 * Turns the rows of a query into a Qt Charts drawing. plot empties the chart, copies the labels
 * and values of the rows into lists and then draws from those lists alone, so the accessors in the
 * header report what the last plot drew. A pie is finished early and has no axes; bars and lines
 * share the axes set up before them and the range set after them. Bars and slices take their
 * colours from one palette, indexed by row.
 */
#include "platform/chart.h"

#include "core/query.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

// The colours bars take in turn.
const QList<QColor>& Palette()
{
    static const QList<QColor> colors{QColor(0xE5, 0x39, 0x35), QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47),
                                      QColor(0xFB, 0x8C, 0x00), QColor(0x8E, 0x24, 0xAA), QColor(0x00, 0xAC, 0xC1),
                                      QColor(0xFD, 0xD8, 0x35), QColor(0x6D, 0x4C, 0x41), QColor(0xD8, 0x1B, 0x60),
                                      QColor(0x54, 0x6E, 0x7A), QColor(0x7C, 0xB3, 0x42), QColor(0x39, 0x49, 0xAB)};
    return colors;
}

} // namespace

QueryChart::QueryChart(QWidget* parent, const QString& name) : QWidget(parent)
{
    if (!name.isEmpty()) setObjectName(name);
    view_ = new QChartView(new QChart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->chart()->legend()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

QChart* QueryChart::chart() const { return view_->chart(); }

QColor QueryChart::barColor(int row) const
{
    // Colours repeat after the twelfth row: row 13 takes 13 % 12 = 1, the second colour. The row
    // must not be negative, because at() needs an index inside the list.
    return Palette().at(row % Palette().size());
}

void QueryChart::clear()
{
    QChart* c = chart();
    c->removeAllSeries();
    // axes() returns a list of its own, so axes can be removed while looping over it. removeAxis
    // hands ownership back to the caller, hence the delete; removeAllSeries above deletes the
    // series itself.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    labels_.clear();
    values_.clear();
    sliceLabels_.clear();
}

void QueryChart::setLegendVisible(bool on)
{
    chart()->legend()->setVisible(on);
}

bool QueryChart::legendVisible() const
{
    return chart()->legend()->isVisible();
}

void QueryChart::setTitle(const QString& title)
{
    chart()->setTitle(title);
}

QString QueryChart::title() const
{
    return chart()->title();
}

void QueryChart::plot(Query* q, const QString& labelField, const QString& valueField, Kind kind,
                      const QString& axisTitle)
{
    clear();
    kind_ = kind;
    axisTitle_ = axisTitle;
    QChart* c = chart();
    c->legend()->hide();
    // The old drawing is already gone here, so a null or inactive query leaves an empty chart
    // rather than the previous one.
    if (!q || !q->active()) return;

    const int label = q->fieldIndex(labelField);
    const int value = q->fieldIndex(valueField);
    for (int r = 0; r < q->recordCount(); ++r) {
        // A column that is not found still adds an empty label or a zero value for each row. Both
        // lists thus stay equally long, which the drawing loops need when they index them
        // together.
        labels_ << (label < 0 ? QString() : Query::textOf(q->value(r, label), q->columnKind(label)));
        values_ << (value < 0 ? Money() : Money::fromVariant(q->value(r, value)));
    }
    const int n = int(values_.size());

    if (kind == Kind::Pie) {
        // A share is the value over the sum of the values, as shown to one decimal.
        Money total;
        for (const Money& m : values_) total += m;
        auto* series = new QPieSeries;
        for (int r = 0; r < n; ++r) {
            // Values of 30 and 10 give 75.0% and 25.0%. A zero total shows 0.0% instead of
            // dividing by zero.
            const double share = total.isZero() ? 0.0 : values_[r].toDouble() / total.toDouble() * 100.0;
            const QString text = labels_[r] + QLatin1Char(' ') + QString::number(share, 'f', 1) + QLatin1Char('%');
            sliceLabels_ << text;
            QPieSlice* slice = series->append(text, values_[r].toDouble());
            slice->setColor(barColor(r));
            slice->setBorderColor(barColor(r).darker(130));
            slice->setLabelVisible(true);
        }
        series->setPieSize(0.6);
        c->addSeries(series);
        return;
    }

    auto* x = new QBarCategoryAxis;
    x->append(labels_);
    if (n > 8) x->setLabelsAngle(-90); // dates side by side would be cut
    auto* y = new QValueAxis;
    y->setTitleText(axisTitle);
    // The axes must belong to the chart before a series can be attached to them.
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    // Starting from 0 keeps the zero line in view: values 5 and 8 give the range 0 to 8, not 5 to
    // 8.
    double lo = 0, hi = 0;
    for (const Money& m : values_) {
        lo = std::min(lo, m.toDouble());
        hi = std::max(hi, m.toDouble());
    }
    if (hi == lo) hi = lo + 1;

    if (kind == Kind::Bars) {
        // One bar set per colour, each holding the rows of its colour and 0
        // elsewhere, stacked: every bar stands alone in its own colour.
        auto* series = new QStackedBarSeries;
        // With 14 rows there are 12 sets, and row 13 falls into set 1, the colour barColor gives
        // it. With no rows the loop is not entered, so r % colours never divides by zero.
        const int colours = std::min(n, int(Palette().size()));
        for (int k = 0; k < colours; ++k) {
            auto* set = new QBarSet(QString());
            set->setColor(Palette().at(k));
            set->setBorderColor(Palette().at(k).darker(130));
            set->setLabelColor(QColor(0x33, 0x33, 0x33));
            for (int r = 0; r < n; ++r) set->append(r % colours == k ? values_[r].toDouble() : 0.0);
            series->append(set);
        }
        series->setBarWidth(0.6);
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->setLabelsPrecision(15); // values have at most four decimals: all of them shown
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        hi += (hi - lo) * 0.1; // room for the values above the bars
    } else {
        auto* series = new QLineSeries;
        // The row number is the x value because a category axis places its categories at 0, 1, 2
        // and so on.
        for (int r = 0; r < n; ++r) series->append(r, values_[r].toDouble());
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    y->setRange(lo, hi);
    // This rounds the range outwards to even tick values, so it has to follow setRange.
    y->applyNiceNumbers();
}
