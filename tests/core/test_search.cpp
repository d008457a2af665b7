// Keyword searches match what was typed literally, the same in a statement
// (KeywordCondition) as in a query's in-memory filter (setKeywordFilter).
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/search.h"
#include "fixture.h"

#include <QtTest>

namespace {

const QStringList kNames{"100%纯棉", "100x纯棉", "a_b", "axb", "a\\b", "ABC", "50%_off", "50%off"};

QString Join(QStringList names)
{
    names.sort();
    return names.join(u'|');
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void keywordsMatchLiterally_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("percent") << "%" << QStringList{"100%纯棉", "50%_off", "50%off"};
        QTest::newRow("percent inside") << "0%纯" << QStringList{"100%纯棉"};
        QTest::newRow("underscore") << "_" << QStringList{"a_b", "50%_off"};
        QTest::newRow("underscore inside") << "a_b" << QStringList{"a_b"};
        QTest::newRow("both") << "%_" << QStringList{"50%_off"};
        QTest::newRow("twice percent") << "%%" << QStringList{};
        QTest::newRow("backslash") << "\\" << QStringList{"a\\b"};
        QTest::newRow("any case") << "abc" << QStringList{"ABC"};
        QTest::newRow("trimmed") << "  x纯 " << QStringList{"100x纯棉"};
        QTest::newRow("blank keeps all") << " " << kNames;
    }
    void keywordsMatchLiterally()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        TestDatabase db;
        ExecSql(QString("create table kzm_t (%1, t_name %2, t_note %2)").arg(engine::IdColumnDdl(), engine::TextTypeDdl()));
        for (const QString& n : kNames) ExecSql("insert into kzm_t (t_name, t_note) values (?, null)", {n});

        // In a statement: the keyword over two columns, one of them null.
        const SqlText c = KeywordCondition({"t_note", "t_name"}, keyword);
        Query sql("Q_SearchSql");
        OpenQuery(&sql, "select t_name from kzm_t where " + c.sql + " order by id", c.params);
        QStringList bySql;
        for (sql.first(); !sql.eof(); sql.next()) bySql << sql.str("t_name");
        QCOMPARE(Join(bySql), Join(found));

        // In memory: the same rows loaded, filtered by the query.
        Query mem("Q_SearchMemory");
        OpenQuery(&mem, "select t_name, t_note from kzm_t order by id");
        mem.setKeywordFilter({"t_note", "t_name"}, keyword);
        QStringList byFilter;
        for (mem.first(); !mem.eof(); mem.next()) byFilter << mem.str("t_name");
        QCOMPARE(Join(byFilter), Join(found));
    }
    void columnsArePlainNames()
    {
        TestDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbError, KeywordCondition({"t_name) or (1=1"}, "x"));
        QCOMPARE(KeywordCondition({"t_name"}, " ").sql, QString("1=1"));
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
