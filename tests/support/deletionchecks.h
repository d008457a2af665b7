#pragma once
// The checks every deletion of a posted document shares: its refusals
// change nothing, not even the log, and a failure at any of its statements
// leaves every table as it was.
//
//     void refusals_data() { AddRefusalColumns(); AddReasonRefusalRows(); QTest::newRow(…) << …; }
//     CheckRefusedUnchanged([&] { return DeleteX(ctx, no, reason); }, refusal);
#include "core/outcome.h"
#include "fixture.h"

#include <QStringList>
#include <QtTest>
#include <functional>

// The columns of a refusals table: the number (empty: the case's own
// document), the reason given and the refusal expected.
inline void AddRefusalColumns()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("refusal");
}

// A blank and an empty reason, refused for the case's own document.
inline void AddReasonRefusalRows()
{
    QTest::newRow("blank reason") << "" << " \t " << "删除原因不能为空！";
    QTest::newRow("empty reason") << "" << "" << "删除原因不能为空！";
}

// A table of the kinds of document (column "kind"), one row each.
inline void AddKindRows(const QStringList& kinds)
{
    QTest::addColumn<QString>("kind");
    for (const QString& k : kinds) QTest::newRow(qPrintable(k)) << k;
}

// The deletion refused with `refusal`, no table changed.
inline void CheckRefusedUnchanged(const std::function<Outcome<>()>& deletion, const QString& refusal)
{
    const auto before = FullDump();
    const Outcome<> o = deletion();
    QVERIFY(!o);
    QCOMPARE(o.refusal(), refusal);
    QCOMPARE(ChangedTables(before, FullDump()), QStringList());
}

// A failure at each statement of the deletion (more than ten) leaves every
// table as it was.
inline void CheckUndoneAtEveryStatement(const std::function<void()>& deletion)
{
    int statements = 0;
    QCOMPARE(CheckFailureAtEveryStatement(deletion, &statements), QString());
    QVERIFY(statements > 10);
}
