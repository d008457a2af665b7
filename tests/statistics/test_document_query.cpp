// The document query's statements over books holding one document of every
// kind, each posted by its own posting: every kind listed once under its key
// with its amounts' signs, documents whose names are gone still listed, and
// the goods lines of each kind.
#include "docqueryfixture.h"
#include "statistics/engine/djcx_query.h"
#include "core/engine.h"
#include "core/query.h"
#include "testmain.h"

#include <QtTest>
#include <algorithm>

#include "statistics/engine/namespace.h"

namespace test_document_query {

using namespace statistics;
using namespace docquery_test;

namespace {

// The list's rows with each number replaced by its key in the book, those
// of one kind in the order of their text (the list orders by the kind only).
QStringList Listed(const DocumentBook& b, const QStringList& columns)
{
    Query q("List");
    q.setSqlInTurn(DocumentListSql());
    q.open();
    QList<QPair<int, QString>> rows;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) cells << q.text(r, q.fieldIndex(c));
        QString row = cells.join('|');
        for (auto it = b.no.cbegin(); it != b.no.cend(); ++it) row.replace(it.value(), it.key());
        const int key = q.text(r, q.fieldIndex("dsort")).toInt();
        if (!rows.isEmpty() && key < rows.last().first) return {"out of order at " + row};
        rows << qMakePair(key, row);
    }
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const auto& r : rows) out << r.second;
    return out;
}

// Every cell of every row as the grid shows it, and the columns with their kinds.
QStringList Cells(const Query& q)
{
    QStringList out;
    for (int c = 0; c < q.fieldCount(); ++c) out << q.fieldName(c) + ":" + QString::number(int(q.columnKind(c)));
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << q.text(r, c);
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestDocumentQuery : public QObject {
    Q_OBJECT
private slots:
    // Seventeen kinds in the order of their keys: returns negative as
    // stored, payment rows split into due (a debt, made positive) and paid,
    // a transfer under its sending warehouse, an outsourcing order under its
    // processor.
    void everyKindListedOnce()
    {
        TestDatabase db;
        const DocumentBook b;
        // The payments credited to a document show nothing themselves: the
        // document's paid amount holds them.
        const QStringList expected = {
            "1|CJ|2024-03-01|采购进货单|750|750|华东五金|主仓库|张三|HD-1001",
            "2|CT|2024-03-02|采购退货单|-8|0|华东五金|主仓库|张三|",
            "3|GF0|2024-03-01|期初应付|300|0|李氏_工具|------||------",
            "3|GF2|2024-03-03|转账|0|500|李氏_工具|------|张三|------",
            "3|GF|2024-03-03|现金|0|0|华东五金|------|张三|------",
            "4|XS|2024-03-04|商品销售单|50|50|华南商贸|主仓库|李四|Cj-88",
            "5|XT|2024-03-05|顾客退货单|-5|0|华南商贸|主仓库|张三|",
            "6|KF|2024-03-06|现金|0|0|华南商贸|------|张三|------",
            "7|DB|2024-03-07|库存调拨单|0|0|---------|主仓库|张三|------",
            "8|BS|2024-03-08|商品报损单|0|0|---------|主仓库|张三|------",
            "9|BY|2024-03-08|商品报溢单|0|0|---------|主仓库|张三|------",
            "10|CF|2024-03-09|商品拆分单|0|0|---------|主仓库|张三|------",
            "11|KB|2024-03-09|商品捆绑单|0|0|---------|主仓库|张三|------",
            "12|JG|2024-03-10|生产加工单|0|0|---------|主仓库|张三|------",
            "13|WF|2024-03-10|外发加工单|0|0|华东五金|------|张三|------",
            "14|SC|2024-03-10|生产入库单|0|0|生产部|主仓库|张三|------",
            "14|ST|2024-03-10|生产退库单|0|0|生产部|主仓库|张三|------",
            "15|LT|2024-03-10|部门退回单|0|0|生产部|主仓库|张三|------",
            "15|LY|2024-03-10|部门领用单|0|0|生产部|主仓库|张三|------",
        };
        QCOMPARE(Listed(b, {"dsort", "djh", "rq", "zflx", "yfje", "sfje", "ghskh", "ck_name", "u_name", "djh2"}), expected);
        // The operator and the notes come from the headers.
        QCOMPARE(Listed(b, {"djh", "a_name", "dnote"}).filter("BS|"), QStringList{"BS|admin|按cJ盘点"});
    }

    // A document whose handler, partner, department or warehouse row is gone
    // is still listed, with that name empty.
    void documentsWithMissingNamesListed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codeColumn");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("emptied");
        // The opening payable's seeded staff row has no name to begin with.
        QTest::newRow("handler") << "kzm_user" << "u_sn" << kLiSi << "u_name" << QStringList{"GF0", "XS"};
        QTest::newRow("supplier") << "kzm_ghsxx" << "ghs_sn" << kEast << "ghskh" << QStringList{"CJ", "CT", "GF", "WF"};
        QTest::newRow("customer") << "kzm_khxx" << "kh_sn" << kSouth << "ghskh" << QStringList{"XS", "XT", "KF"};
        QTest::newRow("department") << "kzm_dept" << "de_sn" << kProduction << "ghskh" << QStringList{"SC", "ST", "LT", "LY"};
        QTest::newRow("warehouse") << "kzm_ckxx" << "ck_sn" << kMain << "ck_name"
                                   << QStringList{"CJ", "CT", "XS", "XT", "DB", "BS", "BY", "CF", "KB", "JG", "SC", "ST", "LT", "LY"};
    }
    void documentsWithMissingNamesListed()
    {
        QFETCH(QString, table);
        QFETCH(QString, codeColumn);
        QFETCH(QString, code);
        QFETCH(QString, field);
        QFETCH(QStringList, emptied);
        TestDatabase db;
        const DocumentBook b;
        ExecSql(QString("delete from %1 where %2=?").arg(table, codeColumn), {code});
        QStringList empty;
        const QStringList rows = Listed(b, {"djh", field});
        QCOMPARE(rows.size(), 19);
        for (const QString& r : rows)
            if (r.section('|', 1).isEmpty()) empty << r.section('|', 0, 0);
        QCOMPARE(empty, emptied);
    }

    // The list read kind by kind holds the rows of the kinds' selects as one
    // union ordered by the key: the same rows, cells and column kinds, on the
    // embedded engine in the same order (the server promises only the
    // kinds' order for the union). Several documents of a kind, entered out
    // of their numbers' order, and the two kinds sharing a key.
    void sameRowsAsTheOrderedUnion()
    {
        TestDatabase db;
        const DocumentBook b;
        for (const char* n : {"CJ240309010009", "CJ240301010002", "CJ240305010005"})
            ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_qk) "
                    "values (?, ?, ?, '2024-03-09', 12.5, 2, ?, '', 'admin', 0)",
                    {QString(n), kEast, kMain, kZhang});
        for (const char* n : {"LT240310010009", "LY240310010005", "LT240310010002"})
            ExecSql("insert into kzm_bmlyd (gl_djh, ck_sn, de_sn, ly_rq, u_sn, ly_note, a_name) "
                    "values (?, ?, ?, '2024-03-10', ?, '', 'admin')",
                    {QString(n), kMain, kProduction, kZhang});
        BooksPlanted(); // headers of no posting, for the list only
        QStringList selects;
        for (const DocumentQueryKind& k : DocumentQueryKinds()) selects << k.select;
        Query reference("Reference");
        reference.setSql(selects.join(" union all ") + " order by dsort");
        reference.open();
        Query list("List");
        list.setSqlInTurn(DocumentListSql());
        list.open();
        QStringList listed = Cells(list), expected = Cells(reference);
        QCOMPARE(listed.size(), 12 + 19 + 6); // the columns, then the rows
        if (engine::IsServer()) {
            QList<int> keys;
            for (int r = 0; r < list.recordCount(); ++r) keys << list.text(r, list.fieldIndex("dsort")).toInt();
            QVERIFY(std::is_sorted(keys.begin(), keys.end()));
            std::sort(listed.begin() + 1, listed.end());
            std::sort(expected.begin() + 1, expected.end());
        }
        QCOMPARE(listed, expected);
    }

    // The goods lines of each kind by its number's prefix; payment rows and
    // numbers of no kind have none.
    void linesByPrefix_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lines");
        QTest::newRow("CJ") << "CJ" << "10100001|螺丝|100 / 10101101|螺母|50 / 10110001|扳手|10";
        QTest::newRow("CT") << "CT" << "10100001|螺丝|4";
        QTest::newRow("XS") << "XS" << "10100001|螺丝|10";
        QTest::newRow("XT") << "XT" << "10100001|螺丝|1";
        QTest::newRow("DB") << "DB" << "10101101|螺母|3";
        QTest::newRow("BS") << "BS" << "10101101|螺母|1";
        QTest::newRow("BY") << "BY" << "10100002|垫片|2";
        QTest::newRow("CF: the goods the split gives") << "CF" << "10100002|垫片|5";
        QTest::newRow("KB: the bundle's parts") << "KB" << "10100001|螺丝|2 / 10101101|螺母|1";
        QTest::newRow("JG: the products") << "JG" << "10110001|扳手|2";
        QTest::newRow("WF: the order's product") << "WF" << "10110001|扳手|1";
        QTest::newRow("SC") << "SC" << "10110001|扳手|2";
        QTest::newRow("ST") << "ST" << "10110001|扳手|1";
        QTest::newRow("LY") << "LY" << "10100001|螺丝|2";
        QTest::newRow("LT") << "LT" << "10100001|螺丝|1";
        QTest::newRow("GF") << "GF" << "(none)";
        QTest::newRow("KF") << "KF" << "(none)";
    }
    void linesByPrefix()
    {
        QFETCH(QString, key);
        QFETCH(QString, lines);
        TestDatabase db;
        const DocumentBook b;
        const std::optional<SqlText> t = DocumentLinesSql(b.no.value(key));
        QCOMPARE(t ? Rows(*t, {"g_sn", "g_name", "sl"}).join(" / ") : QString("(none)"), lines);
        QVERIFY(!DocumentLinesSql("ZZ240301010001"));
    }
};

KZM_TEST(TestDocumentQuery)

} // namespace test_document_query

#include "test_document_query.moc"
