// Documents reprinted from the movement history and the stock transfer's
// printout: every name a template reads is supplied and holds the document's
// value (each document stored with every column filled), and the amounts in
// capitals read as the form's captions say.
#include "core/comm.h"
#include "testmain.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"
#include "inventory/engine/kccx_rules.h"
#include "inventory/engine/kcdb_rules.h"
#include "platform/report.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_reprints {

using namespace inventory;

namespace {

const QString kGoods = QStringLiteral("20010001");
const QString kMaterial = QStringLiteral("30010001");
const QString kCode = QStringLiteral("900001"); // the partner, warehouse, handler and department

// Inserts a row with every column filled: the given values, else one of the
// column's declared type.
void FillRow(const QString& table, const QHash<QString, SqlValue>& given)
{
    QStringList cols, marks;
    SqlParams params;
    for (const SchemaColumn& c : SchemaColumns(table)) {
        cols << c.name;
        marks << QStringLiteral("?");
        const QString type = c.declared.toLower();
        if (given.contains(c.name)) params << given.value(c.name);
        else if (type.startsWith(QLatin1String("money")) || type.startsWith(QLatin1String("numeric"))) params << Money(2);
        else if (type.startsWith(QLatin1String("int")) || type.startsWith(QLatin1String("bit"))) params << 1;
        else {
            static const QRegularExpression len(QStringLiteral("\\((\\d+)\\)"));
            const auto m = len.match(type);
            params << QStringLiteral("甲乙丙丁戊己").left(m.hasMatch() ? qMin(6, m.captured(1).toInt()) : 6);
        }
    }
    ExecSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
}

void SeedMasterData()
{
    FillRow("kzm_goods", {{"g_sn", kGoods}, {"g_name", QStringLiteral("钢制货架")}, {"g_sj", Money(12)}});
    FillRow("kzm_goods", {{"g_sn", kMaterial}, {"g_name", QStringLiteral("冷轧钢板")}});
    FillRow("kzm_ghsxx", {{"ghs_sn", kCode}, {"ghs_name", QStringLiteral("华联五金")}});
    FillRow("kzm_khxx", {{"kh_sn", kCode}, {"kh_name", QStringLiteral("远大建材")}});
    FillRow("kzm_ckxx", {{"ck_sn", kCode}, {"ck_name", QStringLiteral("一号仓库")}});
    FillRow("kzm_user", {{"u_sn", kCode}, {"u_name", QStringLiteral("刘强")}});
    FillRow("kzm_dept", {{"de_sn", kCode}, {"de_name", QStringLiteral("装配车间")}});
}

// A header and its lines, the codes tying them to each other and to the
// master data.
void Document(const QString& header, const QString& lines, const QString& no, QHash<QString, SqlValue> head = {},
              QHash<QString, SqlValue> line = {})
{
    const QString number = header == QLatin1String("kzm_jhd") ? QStringLiteral("j_sn") : QStringLiteral("gl_djh");
    QHash<QString, SqlValue> codes = {{number, no},      {"g_sn", kGoods},   {"pl_gsn", kMaterial}, {"ghs_sn", kCode},
                                      {"kh_sn", kCode},  {"ck_sn", kCode},   {"ck_out", kCode},     {"ck_in", kCode},
                                      {"u_sn", kCode},   {"de_sn", kCode}};
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (!head.contains(it.key())) head.insert(it.key(), it.value());
        if (!line.contains(it.key())) line.insert(it.key(), it.value());
    }
    FillRow(header, head);
    if (!lines.isEmpty()) FillRow(lines, line);
}

void SeedDocuments()
{
    Document("kzm_lsxsd", "kzm_lsxssp", "XS240315010001", {{"ls_yfje", Money(150)}, {"ls_sfje", Money(100)}});
    // A return's amounts are stored negative.
    Document("kzm_xsthd", "kzm_xsthsp", "XT240315010001",
             {{"th_yfje", Money::fromString("-1234.50")}, {"th_sfje", Money::fromString("-1234.50")}});
    // Bought on credit: nothing paid.
    Document("kzm_jhd", "kzm_jhsp", "CJ240315010001", {{"j_yfje", Money(150)}, {"j_sfje", Money()}});
    Document("kzm_thd", "kzm_thsp", "CT240315010001", {{"th_yfje", Money(-80)}, {"th_sfje", Money(-80)}});
    Document("kzm_kcdbd", "kzm_dbsp", "DB240315010001", {}, {{"db_sl", Money(3)}});
    Document("kzm_bsd", "kzm_bssp", "BS240315010001");
    Document("kzm_byd", "kzm_bysp", "BY240315010001");
    Document("kzm_cfd", "kzm_cfsp", "CF240315010001");
    Document("kzm_kbd", "kzm_kbsp", "KB240315010001");
    Document("kzm_scjgd", "kzm_scjgdlb", "JG240315010001");
    FillRow("kzm_scjgdpl", {{"gl_djh", QStringLiteral("JG240315010001")}, {"g_sn", kGoods}, {"pl_gsn", kMaterial}, {"ck_sn", kCode}});
    Document("kzm_wfjgd", "kzm_wfjgdpl", "WF240315010001");
    FillRow("kzm_wftzdpl", {{"gl_djh", QStringLiteral("WT240315010001")}, {"gl_djh2", QStringLiteral("WF240315010001")},
                            {"g_sn", kGoods}, {"pl_gsn", kMaterial}, {"ck_sn", kCode}});
    Document("kzm_wftzd", "", "WT240315010001");
    Document("kzm_scrkd", "kzm_scrksp", "SC240315010001", {{"sc_flag", 1}}, {{"sc_flag", 1}});
    Document("kzm_scrkd", "kzm_scrksp", "ST240315010001", {{"sc_flag", -1}}, {{"sc_flag", -1}});
    Document("kzm_bmlyd", "kzm_bmlysp", "LY240315010001", {}, {{"ly_flag", 1}});
    Document("kzm_bmlyd", "kzm_bmlysp", "LT240315010001", {}, {{"ly_flag", -1}});
}

// The value a template's name prints: the variable, else the field of the
// first line.
QString Printed(const Report& r, const Query& lines, const QString& name)
{
    for (const QString& v : r.variableNames())
        if (v.compare(name, Qt::CaseInsensitive) == 0) return r.variable(v);
    const int c = lines.fieldIndex(name);
    return c < 0 || lines.isEmpty() ? QString() : lines.text(0, c);
}

} // namespace

class TestReprints : public QObject {
    Q_OBJECT
private slots:
    void historyReprintsSupplyEveryName_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<int>("lines");
        for (const char* p : {"XS", "XT", "CJ", "CT", "DB", "BS", "BY", "CF", "KB", "JG", "WT", "SC", "ST", "LY", "LT"})
            QTest::newRow(p) << QString::fromLatin1(p) + QStringLiteral("240315010001") << 1;
        // The order's material and the adjustment made to it.
        QTest::newRow("WF") << QStringLiteral("WF240315010001") << 2;
    }
    void historyReprintsSupplyEveryName()
    {
        QFETCH(QString, no);
        QFETCH(int, lines);
        TestDatabase db;
        CompanyName = QStringLiteral("泽沃机械");
        CompanyPhone = QStringLiteral("0571-88886666");
        CompanyAddress = QStringLiteral("杭州市余杭区");
        SeedMasterData();
        SeedDocuments();

        const auto view = HistoryDocumentView(no);
        QVERIFY(view);
        Report r;
        r.loadFromFile(Report::templatePath(view->templateName));
        // No list row's facts: every form reads its date, warehouse and
        // handler from the document itself.
        const auto vars = HistoryReportVariables(*view, no, QString(), QString(), QString());
        for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
        Query q(QStringLiteral("Lines"));
        q.setSql(view->lines.sql, view->lines.params);
        q.open();
        r.setDataset(&q);
        QCOMPARE(q.recordCount(), lines);
        QCOMPARE(r.unsuppliedNames(), QStringList());
        QCOMPARE(r.blankNames(), QStringList());
        // The handler and the warehouse are the document's.
        if (vars.contains("uName")) QCOMPARE(r.variable("uName"), QStringLiteral("刘强"));
        if (vars.contains("ckName")) QCOMPARE(r.variable("ckName"), QStringLiteral("一号仓库"));
        for (const QString& name : Report::templateNames(r.templateSource()))
            QVERIFY2(!Printed(r, q, name).isEmpty(), qPrintable(view->templateName + ": " + name));

        if (no.startsWith(QLatin1String("XT"))) {
            // The refund prints under 应退/实退 as what is paid back.
            QCOMPARE(r.variable("yf"), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
            QCOMPARE(r.variable("sf"), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
        }
        if (no.startsWith(QLatin1String("CT"))) {
            // So does a purchase return: what the supplier pays back.
            QCOMPARE(r.variable("yf"), QStringLiteral("捌拾元整"));
            QCOMPARE(r.variable("sf"), QStringLiteral("捌拾元整"));
        }
        if (no.startsWith(QLatin1String("CJ"))) QCOMPARE(r.variable("sf"), QStringLiteral("零元整"));
        if (no.startsWith(QLatin1String("WF"))) {
            const int kind = q.fieldIndex("djlx");
            QCOMPARE(q.text(0, kind) + q.text(1, kind), QStringLiteral("原始配料调整配料"));
        }
        if (no.startsWith(QLatin1String("JG"))) QCOMPARE(r.variable("aName"), QStringLiteral("甲乙丙丁戊己"));
    }

    // The transfer printed from its window or its query tab: the amount at
    // the preset sale prices in capitals with the rest of its names.
    void transferPrintoutSuppliesItsAmount()
    {
        TestDatabase db;
        SeedMasterData();
        SeedDocuments();
        Report r;
        r.loadFromFile(Report::templatePath("kcdbd.fr3"));
        const auto vars = StockTransferReportVariables("DB240315010001", "2024-03-15", "刘强", "一号仓库", "二号仓库");
        for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
        Query q(QStringLiteral("Lines"));
        q.setSql("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, l.db_sl*g.g_sj as zje from kzm_dbsp l "
                 "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=?",
                 {"DB240315010001"});
        q.open();
        r.setDataset(&q);
        QCOMPARE(r.unsuppliedNames(), QStringList());
        QCOMPARE(r.blankNames(), QStringList());
        QCOMPARE(r.variable("yf"), QStringLiteral("叁拾陆元整")); // 3 × 12
        QVERIFY(r.renderText().contains(QStringLiteral("叁拾陆元整")));
    }
};

KZM_TEST(TestReprints)

} // namespace test_reprints

#include "test_reprints.moc"
