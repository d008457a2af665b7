#pragma once
// Charts of the statistics views: one column of a query's rows against the
// rows' labels (a date, a month, a class), as bars, as a line or as a pie.
// Bars each take their own colour and show their value on top; pie slices
// each take their own colour and show their label and their share in
// percent. The legend is hidden unless a window switches it on, and the left
// axis (bars and line) carries the title of what is plotted.
//
//   auto* chart = new QueryChart(this, "DBChart_Tjh");
//   chart->plot(F_DataModule->query("Q_ChartXsdjcs"), "ls_xsrq", "xssl",
//               QueryChart::Kind::Bars, "销售总数量");
#include "core/money.h"

#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class Query;

class QueryChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bars, Line, Pie };

    explicit QueryChart(QWidget* parent = nullptr, const QString& name = QString());

    // Redraws the chart from every row of the query, in its order (an
    // inactive query draws nothing). Values are read exactly and shown as
    // they are, without trailing zeros.
    void plot(Query* q, const QString& labelField, const QString& valueField, Kind kind, const QString& axisTitle);
    // Removes every series and axis.
    void clear();
    // The legend beside the plot (hidden at first, and after every plot
    // until switched on again).
    void setLegendVisible(bool on);
    bool legendVisible() const;
    // The chart's title above the plot.
    void setTitle(const QString& title);
    QString title() const;

    // What is drawn, for the windows that print it and for tests.
    Kind kind() const { return kind_; }
    QStringList labels() const { return labels_; }
    QList<Money> values() const { return values_; }
    QString axisTitle() const { return axisTitle_; }
    // The colour the bar or slice of a row is drawn in.
    QColor barColor(int row) const;
    // The labels the pie's slices show ("name 25.0%"), in row order; empty
    // for bars and lines.
    QStringList sliceLabels() const { return sliceLabels_; }

    QChart* chart() const;
    QChartView* view() const { return view_; }

private:
    QChartView* view_ = nullptr;
    Kind kind_ = Kind::Bars;
    QStringList labels_;
    QList<Money> values_;
    QStringList sliceLabels_;
    QString axisTitle_;
};
