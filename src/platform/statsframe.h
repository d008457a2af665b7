#pragma once
// The frame of the statistics windows and of the list windows built like
// them: tabs whose statistics run when they become current (not while the
// window prepares itself), a period pair per tab or group of tabs with its
// preset button and its end-day rule, the conditions a conditions dialog gave
// (for one run or until confirmed again), and the chart tab with its bar/pie
// choice.
//
//   tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
//   period_ = tabs_->addPair(this, {"tdate1", "tdate2", "btnMenu"}, PeriodEndRule::BareDay, {0, 1, 2, 3});
//   void FormActivate() override { tabs_->activate([this] { …reset the window… }); }
#include "core/dcomm.h"
#include "core/period.h"
#include "platform/forms.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QDateEdit;
class QPushButton;
class QRadioButton;
class QBoxLayout;
class QTabWidget;
class Query;
class QueryChart;

// Opens the query on the statement with its bound values.
void OpenStatement(Query* q, const SqlText& t);

// The start and end pickers of a tab, with the preset button "▼".
struct PeriodPair {
    QDateEdit* from;
    QDateEdit* to;
    QPushButton* menu;
    PeriodEndRule rule;
    // The pickers' days with the pair's end rule.
    Period period() const;
    void setDates(const QDate& from, const QDate& to);
};

// The period of a condition bar: "caption", the start, "至", the end and the
// presets button.
void AddPeriodToBar(QBoxLayout* bar, const QString& caption, const PeriodPair* period);

struct PeriodPairNames {
    QString from, to, menu;
};

class StatsTabs : public QObject {
    Q_OBJECT
public:
    // `run` computes the statistics of a tab (by its index).
    StatsTabs(TForm* form, QTabWidget* page, std::function<void(int tab)> run);

    // A pair of pickers serving the given tabs; a preset chosen on one of
    // them sets this pair and runs the current tab.
    PeriodPair* addPair(QWidget* parent, const PeriodPairNames& names, PeriodEndRule rule, const QList<int>& tabs);
    // The pair of one tab named by its number n: "tdate<n>1", "tdate<n>2"
    // and "btnMenu<n>".
    PeriodPair* addNumberedPair(QWidget* parent, int n, PeriodEndRule rule, int tab);
    // The pair of a tab; null for a tab without one.
    PeriodPair* pairOf(int tab) const;
    PeriodPair* currentPair() const { return pairOf(current()); }
    int current() const;

    // Runs the current tab's statistics (F2, the statistics buttons).
    void runCurrent();
    // A preset: sets the current tab's pair and runs that tab; nothing on a
    // tab without a pair.
    void applyPreset(const QDate& from, const QDate& to);
    // The preparation of the window: no tab runs while `prepare` does;
    // then the first tab is current, every pair goes from the first of this
    // month to today, and the first tab's statistics run once.
    void activate(const std::function<void()>& prepare);
    bool activating() const { return activating_; }
    // Windows whose tabs prepare themselves when entered (their own period
    // and choices reset) take the change of tab here instead of running the
    // tab's statistics.
    void onEnter(std::function<void(int tab)> enter) { enter_ = std::move(enter); }

private:
    TForm* form_;
    QTabWidget* page_;
    std::function<void(int)> run_;
    std::function<void(int)> enter_;
    QList<QPair<QList<int>, PeriodPair*>> pairs_;
    QList<PeriodPair*> owned_;
    bool activating_ = false;

public:
    ~StatsTabs() override;
};

// How long the conditions of a conditions dialog hold.
enum class ConditionLife { OneRun, UntilConfirmed };

// The conditions a window's conditions dialog gave (`C` is the dialog's
// typed result). A window reads current() in its statistics and calls ran()
// after each run.
template <class C>
class HeldConditions {
public:
    explicit HeldConditions(ConditionLife life) : life_(life) {}
    void confirm(const C& c) { held_ = c; }
    const C& current() const { return held_ ? *held_ : empty_; }
    bool held() const { return held_.has_value(); }
    void ran()
    {
        if (life_ == ConditionLife::OneRun) held_.reset();
    }
    void reset() { held_.reset(); }

private:
    ConditionLife life_;
    std::optional<C> held_;
    C empty_{};
};

// The chart tab: the chart ("DBChart_Tjh") under the choice of "柱状显示"
// (rZxt, bars) and "饼状显示" (rBzt, pie); switching replots what was plotted.
class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent, const QString& chartName = QStringLiteral("DBChart_Tjh"));

    QueryChart* chart;
    QRadioButton* rZxt;
    QRadioButton* rBzt;

    // Plots the query's rows titled subject + "(" + from + "至" + to + ")"
    // (no title for an empty subject), the value axis titled `axisTitle`.
    // `titleTail` follows the period in the title.
    void plot(Query* q, const QString& labelField, const QString& valueField, const QString& subject,
              const Period& period, const QString& axisTitle, const QString& titleTail = {});
    // Bars again (the window's preparation).
    void reset();
    // The legend beside a pie (hidden with bars).
    bool legendWithPie = false;

private:
    void replot();
    Query* q_ = nullptr;
    QString label_, value_, title_, axis_;
};
