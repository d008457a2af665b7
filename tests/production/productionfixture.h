#pragma once
// Goods, formulas and stock for the production tests, and the rows of the
// books a production posting writes.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/money.h"
#include "core/posting.h"
#include "fixture.h"

#include <QStringList>
#include <QtTest>

#include "production/engine/namespace.h"

namespace production_test {

inline const QString kMain = QStringLiteral("100001");  // 主仓库
inline const QString kParts = QStringLiteral("100002"); // 配料仓库
inline const QString kHandler = QStringLiteral("U1");
inline const QString kDept = QStringLiteral("100001"); // 生产部
inline const QString kDate = QStringLiteral("2024-03-15");

// Rows and log in one operator's name, at a fixed time.
inline PostingContext As(const QString& op)
{
    return {op, op, QStringLiteral("2024-03-15 10:00:00")};
}

inline Money M(const QString& text)
{
    return Money::fromString(text);
}

// Finished P1 (R1 × 2 from the parts warehouse, R2 × 0.5 from the main one)
// and P2 (R1 × 1, semi-finished S1 × 0.25, both from the parts warehouse);
// raw R1 at 3, R2 at 4.4, semi-finished S1 at 10; P3 finished without a
// formula. Every goods has g_pjjj 7.
inline void SeedGoods()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cg) values (?, '李四', 1)", {kHandler});
    const char* insert = "insert into kzm_goods (g_sn, g_name, g_jm, g_lx, g_jj, g_cbj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jgpl, "
                         "g_plpl, g_jy, dw_name, gg_name, color_name, gc_sn) values (?, ?, ?, ?, ?, ?, 0, 7, ?, 0, ?, 0, 0, "
                         "'个', '', '', ?)";
    ExecSql(insert, {"P1", "产品一", "CPY", "成品", M("1"), M("1"), 0, 0, "C1"});
    ExecSql(insert, {"P2", "产品二", "CPE", "成品", M("1"), M("1"), 0, 0, "C1"});
    ExecSql(insert, {"P3", "产品三", "CPS", "成品", M("1"), M("1"), 0, 0, "C2"});
    ExecSql(insert, {"R1", "原料一", "YLY", "原材料", M("3"), M("3"), 0, 0, "C3"});
    ExecSql(insert, {"R2", "原料二", "YLE", "原材料", M("4.4"), M("4.4"), 0, 0, "C3"});
    ExecSql(insert, {"S1", "半成品一", "BCP", "半成品", M("10"), M("10"), 0, 0, "C3"});
}

inline void Formula(const QString& product, const QString& material, const QString& warehouse, const QString& perUnit)
{
    ExecSql("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, ?, ?)", {product, material, warehouse, M(perUnit)});
}

// A stock row; the goods total moves with it.
inline void StockRow(const QString& goods, const QString& warehouse, const QString& qty, const QString& cost)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
            {warehouse, goods, M(qty), M(cost)});
    ExecSql("update kzm_goods set g_kc=g_kc+? where g_sn=?", {M(qty), goods});
}

// The goods, formulas and material stock the processing tests start from.
inline void SeedProcessing()
{
    SeedGoods();
    Formula("P1", "R1", kParts, "2");
    Formula("P1", "R2", kMain, "0.5");
    Formula("P2", "R1", kParts, "1");
    Formula("P2", "S1", kParts, "0.25");
    StockRow("R1", kParts, "100", "3");
    StockRow("R2", kMain, "10", "4.4");
    StockRow("S1", kParts, "8", "10");
}

inline QString Dump(const QString& sql, const SqlParams& params = {})
{
    return Rows(sql, params).join(QStringLiteral(" / "));
}

// Goods whose total is not the sum of their warehouse rows.
inline QString TotalsMismatch()
{
    return Dump("select g.g_sn, g.g_kc from kzm_goods g where g.g_kc <> "
                "coalesce((select sum(k.kc_sl) from kzm_kcsp k where k.g_sn=g.g_sn), 0)");
}

inline QString StockRows()
{
    return Dump("select ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp order by id");
}

inline QString GoodsRows()
{
    return Dump("select g_sn, g_kc, g_jgpl, g_plpl, g_jj, g_cbj, g_pjjj from kzm_goods where g_sn<>'00000000' order by g_sn");
}

inline QString MonthRows()
{
    return Dump("select ck_sn, js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-03' order by ck_sn");
}

inline QString JournalRows()
{
    return Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, u_name, a_name, "
                "gl_kdrq, gl_djh from kzm_goodslist order by id");
}

// The rows of the tables a posting writes, without their ids, to compare two
// roads to the same books.
inline QStringList Books(const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        out << t;
        for (const QString& row : Rows(QStringLiteral("select * from %1 order by id").arg(t))) out << row.section('|', 1);
    }
    return out;
}

// Runs `post` once failing at each of its statements in turn; every failure
// must leave the whole database as it was.
template <class Post>
void FailAtEveryStatement(const Post& post)
{
    const QString err = CheckFailureAtEveryStatement(post);
    if (!err.isEmpty()) QTest::qFail(qPrintable(err), __FILE__, __LINE__);
}

} // namespace production_test
