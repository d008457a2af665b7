#pragma once
// Goods and stock for the inventory tests, and whole-database dumps to show
// that a failed posting left every table as it was.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/money.h"
#include "core/schema.h"
#include "fixture.h"

#include <QMap>
#include <QStringList>
#include <QtTest>

#include "inventory/engine/namespace.h"

using namespace inventory;

namespace inventory_test {

inline const QString kMain = QStringLiteral("100001");  // 主仓库
inline const QString kOther = QStringLiteral("100002"); // 配料仓库
inline const QString kHandler = QStringLiteral("100002");
inline const QString kBolt = QStringLiteral("20010001");  // preset purchase price 5
inline const QString kNut = QStringLiteral("20010002");   // preset purchase price 2.5
inline const QString kFree = QStringLiteral("20010003");  // no preset purchase price (0)

inline void SeedGoods()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '张三', 0, 0, 1, 1, 1)",
            {kHandler});
    const char* insert = "insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy, dw_name, "
                         "gg_name, color_name, gc_sn) values (?, ?, ?, ?, 0, 0, 0, 0, 0, '个', '', '', '1000')";
    ExecSql(insert, {kBolt, QStringLiteral("螺栓"), QStringLiteral("LS"), Money(5)});
    ExecSql(insert, {kNut, QStringLiteral("螺母"), QStringLiteral("LM"), Money::fromString("2.5")});
    ExecSql(insert, {kFree, QStringLiteral("赠品"), QStringLiteral("ZP"), Money()});
}

// A stock row of the goods in the warehouse; the goods total moves with it.
// An empty cost leaves kc_cbj null.
inline void StockRow(const QString& goods, const QString& warehouse, const QString& qty, const QString& cost)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
            {warehouse, goods, Money::fromString(qty), cost.isEmpty() ? SqlValue::null() : SqlValue(Money::fromString(cost))});
    ExecSql("update kzm_goods set g_kc=g_kc+? where g_sn=?", {Money::fromString(qty), goods});
}

// Runs `post` once failing at each of its statements in turn; every failure
// must leave the whole database as it was. Gives the number of statements.
template <class Post>
int FailAtEveryStatement(const Post& post)
{
    int statements = 0;
    const QString err = CheckFailureAtEveryStatement(post, &statements);
    if (!err.isEmpty()) QTest::qFail(qPrintable(err), __FILE__, __LINE__);
    return statements;
}

} // namespace inventory_test
