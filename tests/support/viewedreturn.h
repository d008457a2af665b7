#pragma once
// "查看单据" on a return listed by its window's query tab: the one form it
// previews, with every name its template reads supplied, shows the listed
// return (its partner, warehouse, handler, today's date and its own lines),
// not the return on screen.
//
//     PreviewRecorder::Shown shown;
//     CheckViewedReturn([&] { w->btnViewClick(); }, {"ghsName", kSupplierName, …}, shown);
#include "previews.h"

#include <QDate>
#include <QtTest>
#include <functional>

struct ViewedReturn {
    QString partnerVariable, partner;
    QString warehouse, handler;
    QString goods;      // a goods name of the listed return
    QString otherGoods; // one only the return on screen has
};

inline void CheckViewedReturn(const std::function<void()>& view, const ViewedReturn& expected,
                              PreviewRecorder::Shown& shown)
{
    PreviewRecorder previews;
    UnsuppliedNames unsupplied;
    view();
    QCOMPARE(previews.count(), 1);
    QCOMPARE(unsupplied.faults, QStringList());
    shown = previews.last();
    QCOMPARE(shown.var(expected.partnerVariable), expected.partner);
    QCOMPARE(shown.var("ckName"), expected.warehouse);
    QCOMPARE(shown.var("uName"), expected.handler);
    QCOMPARE(shown.var("jhDate"), QDate::currentDate().toString("yyyy-MM-dd"));
    QVERIFY2(shown.text.contains(expected.goods) && !shown.text.contains(expected.otherGoods), qPrintable(shown.text));
}
