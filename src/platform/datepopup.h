#pragma once
// The period popup "▼" beside the two date pickers of the query windows:
// each item sets both dates and runs the window's query at once.
#include <QDate>
#include <QPair>
#include <functional>

class QDateEdit;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

enum class PeriodItem {
    Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime,
    LastSixMonths,   // the first day of the month six months back .. today
    LastTwelveMonths // the first day of the month twelve months back .. today
};

// The items of a period menu: the eight of every query window, or those with
// "最近6个月(&6)" and "最近12个月(&1)" before "所有时间(&A)".
enum class PeriodMenuItems { Standard, WithMonths };

// The first and last day of an item, counted from `today`.
QPair<QDate, QDate> PeriodFor(PeriodItem item, const QDate& today);

// The menu of the eight items ("今天(&T)" … "所有时间(&A)"); choosing one
// calls `setPeriod` with its days counted from the day it is chosen.
QMenu* MakePeriodMenu(QWidget* parent, std::function<void(const QDate&, const QDate&)> setPeriod,
                     PeriodMenuItems items = PeriodMenuItems::Standard);

// The button with that menu: an item puts its days into `from` and `to`,
// then runs `run` (errors shown).
QPushButton* DatePopup(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> run,
                       const QString& name = QStringLiteral("btnMenu"),
                       PeriodMenuItems items = PeriodMenuItems::Standard);

// Appends a query window's period to its filter bar: the caption, `from`
// "至" `to`, and the popup button beside them.
void AddPeriodFields(QHBoxLayout* bar, QDateEdit* from, QDateEdit* to, QPushButton* popup,
                     const QString& caption = QStringLiteral("查询日期："));
