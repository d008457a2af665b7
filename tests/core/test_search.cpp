// Keyword searches match what was typed literally, the same in a statement
// (KeywordCondition) as in a query's in-memory filter (setKeywordFilter).
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"
#include "fixture.h"
#include "oddnames.h"
#include "testmain.h"

#include <QtTest>

namespace test_search {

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
    // The statements' search_text and the in-memory SearchText are one form on
    // every engine, character for character.
    void oneFormInStatementsAndInMemory()
    {
        TestDatabase db;
        QString ascii;
        for (int c = 1; c < 128; ++c) ascii += QChar(c);
        QStringList texts{ascii, "全角（括号）＋－％“”‘’", "", "  两端  ", "abcABC"};
        texts += OddNames();
        for (const QString& t : texts) {
            QCOMPARE(QueryScalar("select search_text(?)", {t}), SearchText(t));
            QCOMPARE(SearchText(SearchText(t)), SearchText(t));
        }
        QCOMPARE(QueryScalar("select coalesce(search_text(null), 'null')"), QString("null"));
        QCOMPARE(SearchText("O'Neil (A-1)/x"), QString("O‘Neil （A－1）x"));
    }

    // Each odd name, stored as typed, through SanitizeName or through
    // SanitizeText, is found by its own text typed as it reads or in
    // full-width form: by a statement's keyword and prefix conditions and by
    // the in-memory filter.
    void oddNamesFoundByTheirOwnText()
    {
        TestDatabase db;
        ExecSql(QString("create table kzm_t (%1, t_code %2, t_name %2)").arg(engine::IdColumnDdl(), engine::TextTypeDdl()));
        const QStringList names = OddNames();
        const auto stored = StoredForms();
        for (int i = 0; i < names.size(); ++i)
            for (int f = 0; f < stored.size(); ++f)
                ExecSql("insert into kzm_t (t_code, t_name) values (?, ?)",
                        {QString("%1.%2").arg(i).arg(f), stored[f].form(names[i])});
        Query mem("Q_SearchOdd");
        OpenQuery(&mem, "select t_code, t_name from kzm_t order by id");
        for (int i = 0; i < names.size(); ++i) {
            for (const StoredForm& typed : TypedForms()) {
                const QString keyword = typed.form(names[i]);
                const QString what = names[i] + " typed " + typed.how;
                const SqlText c = KeywordCondition({"t_name"}, keyword);
                const QStringList bySql = Rows("select t_code from kzm_t where " + c.sql, c.params);
                const SqlText p = PrefixCondition({"t_name"}, keyword);
                const QStringList byPrefix = Rows("select t_code from kzm_t where " + p.sql, p.params);
                mem.setKeywordFilter({"t_name"}, keyword);
                QStringList byFilter;
                for (mem.first(); !mem.eof(); mem.next()) byFilter << mem.str("t_code");
                for (int f = 0; f < stored.size(); ++f) {
                    const QString code = QString("%1.%2").arg(i).arg(f);
                    const QByteArray msg = (what + ", stored " + stored[f].how).toUtf8();
                    QVERIFY2(bySql.contains(code), msg.constData());
                    QVERIFY2(byPrefix.contains(code), msg.constData());
                    QVERIFY2(byFilter.contains(code), msg.constData());
                }
            }
        }
        // Literal still: the brackets and "%_" of one name find no other.
        const SqlText c = KeywordCondition({"t_name"}, "%_o");
        QCOMPARE(Rows("select distinct substr(t_code, 1, 2) from kzm_t where " + c.sql, c.params), QStringList{"1."});
    }

    // A server database whose search function is missing or of an older form
    // gets the current one when it is opened.
    void serverSearchFunctionRenewedOnOpen()
    {
        if (!engine::IsServer()) QSKIP("the server's functions only");
        TestDatabase db;
        ExecSql("create or replace function kzm.search_text(s text) returns kzm.citext "
                "language sql immutable strict as $$ select s::kzm.citext $$");
        QCOMPARE(QueryScalar("select search_text('(x)')"), QString("(x)"));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select search_text('(x)')"), QString("（x）"));
        ExecSql("drop function kzm.search_text(text)");
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select search_text('(x)')"), QString("（x）"));
    }

    void columnsArePlainNames()
    {
        TestDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbError, KeywordCondition({"t_name) or (1=1"}, "x"));
        QCOMPARE(KeywordCondition({"t_name"}, " ").sql, QString("1=1"));
    }
};

KZM_TEST_GUILESS(TestSearch)

} // namespace test_search

#include "test_search.moc"
