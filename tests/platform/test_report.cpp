// Reports: templates filled from variables and a dataset, written to PDF and
// read back with pdftotext; the printer path with N copies; faults of a template.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "platform/report.h"
#include "platform/reportcatalog.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* kTemplate = R"({{page size=A4 orientation=portrait margins=10}}
{{#header}}<p align="right">{{comName}} 第{{@page}}页/共{{@pages}}页</p>{{/header}}
<h2 align="center">采购进货单</h2>
<p>供货商：{{ghsName}} 单号：{{gl_djh}} 备注：{{Note}}</p>
<table border="1" cellspacing="0" cellpadding="2" width="100%">
<thead><tr><th>序号</th><th>商品名称</th><th>单价</th><th>数量</th><th>金额</th></tr></thead>
{{#rows}}<tr><td>{{@line}}</td><td>{{g_name}}</td><td>{{jh_dj|money}}</td><td>{{jh_sl|qty}}</td><td>{{jh_zje|money}}</td></tr>
{{/rows}}<tr><td colspan="3">合计 {{@count}} 行</td><td>{{@sum jh_sl}}</td><td>{{@sum jh_zje|money}}</td></tr>
</table>
{{#if yf}}<p>应付金额：{{yf}}</p>{{#else}}<p>无应付</p>{{/if}}
{{#footer}}<p>打印日期：{{@date}}</p>{{/footer}})";

void Lines(Report& r, int n)
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("CJ240101010001"), QStringLiteral("螺丝钉%1").arg(i + 1), 0.1, 3.0, 0.3});
    r.setRows({"gl_djh", "g_name", "jh_dj", "jh_sl", "jh_zje"}, rows);
}

// Qt's PDF writer names each glyph by the lowest code point the font maps
// to it, so an ideograph whose glyph the CJK font shares with a radical comes
// back from the PDF as that radical (页 as U+2EDA). Such radicals are mapped
// back to the ideograph of the same glyph.
QHash<char32_t, QChar> RadicalMap()
{
    QHash<char32_t, QChar> map;
    for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(20);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid()) continue;
        QHash<quint32, QChar> byGlyph;
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) ideographs += QChar(c);
        const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
        for (int i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] && !byGlyph.contains(glyphs[i])) byGlyph.insert(glyphs[i], ideographs[i]);
        for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(r)));
            if (!g.isEmpty() && g[0] && byGlyph.contains(g[0]) && !map.contains(r)) map.insert(r, byGlyph.value(g[0]));
        }
    }
    return map;
}

QString PdfText(const QString& pdf)
{
    static const QHash<char32_t, QChar> radicals = RadicalMap();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (QChar& c : text)
        if (radicals.contains(c.unicode())) c = radicals.value(c.unicode());
    return text;
}

int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(out).captured(1).toInt();
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
        AmountDecimals = 2;
        QuantityDecimals = 2;
    }

    void variablesPrintAsTyped_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("quotes") << "客户说'尽快'发货，\"加急\"";
        QTest::newRow("brackets and tags") << "[ghsName] {{Note}} <b>粗</b> & 100%";
        QTest::newRow("placeholder of a field") << "{{#rows}}{{g_name}}";
    }
    void variablesPrintAsTyped()
    {
        QFETCH(QString, note);
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        r.setVariable("ghsName", "华联五金");
        r.setVariable("note", note); // names ignore case
        Lines(r, 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cgjh.pdf");
        r.exportPdf(pdf);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("备注：") + note), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("供货商：华联五金")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("螺丝钉")), 2); // the note did not add rows
    }

    void rowsTotalsAndPagesInThePdf()
    {
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        r.setVariable("comName", "泽沃机械");
        r.setVariable("yf", "壹拾伍元整");
        Lines(r, 120); // several pages
        QTemporaryDir dir;
        const QString pdf = dir.filePath("many.pdf");
        r.exportPdf(pdf);
        const int pages = PdfPages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("单号：CJ240101010001"))); // a field of the first row
        QVERIFY(text.contains(QStringLiteral("螺丝钉120")));
        QVERIFY(text.contains(QStringLiteral("合计 120 行")));
        QVERIFY(text.contains(QStringLiteral("360"))); // 120 × 3
        QVERIFY2(text.contains(QStringLiteral("36.00")), qPrintable(text)); // 120 × 0.3, exactly
        QVERIFY(text.contains(QStringLiteral("应付金额：壹拾伍元整")));
        QVERIFY(text.contains(QStringLiteral("泽沃机械 第1页/共%1页").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("第%1页/共%1页").arg(pages)));
        QCOMPARE(text.count(QStringLiteral("商品名称")), pages); // the column captions repeat on each page
        QVERIFY(text.contains(QStringLiteral("打印日期：") + QDate::currentDate().toString("yyyy-MM-dd")));
    }

    void groupsAndConditions()
    {
        Report r;
        r.setTemplate("{{#group gsn}}[{{gsn}}:{{@count}}:{{@sum pl_sl}}]{{#rows}}({{@line}}{{gname}}){{/rows}}{{/group}}"
                      "{{#if missing}}有{{#else}}无{{/if}}");
        r.setRows({"gsn", "gname", "pl_sl"}, {{"A", "钢板", 1.5}, {"A", "螺丝", 2}, {"B", "油漆", 0.25}});
        QCOMPARE(r.renderText(), QStringLiteral("[A:2:3.5](1钢板)(2螺丝)[B:1:0.25](1油漆)无"));
    }

    void printDialogThenCopies_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("pages");
        QTest::newRow("two copies") << 2 << true << 2;
        QTest::newRow("three copies") << 3 << true << 3;
        QTest::newRow("no copies") << 0 << true << 0;
        QTest::newRow("dialog cancelled") << 2 << false << 0;
    }
    void printDialogThenCopies()
    {
        QFETCH(int, copies);
        QFETCH(bool, accept);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        int dialogs = 0;
        SetPrintDialogHandler([&](QPrinter* p) {
            ++dialogs;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return accept;
        });
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        Lines(r, 3);
        QCOMPARE(r.print(copies), pages > 0);
        SetPrintDialogHandler(nullptr);
        QCOMPARE(dialogs, copies > 0 ? 1 : 0);
        if (pages == 0) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(PdfPages(pdf), pages);
        QCOMPARE(PdfText(pdf).count(QStringLiteral("螺丝钉3")), copies);
    }

    void templateFaults_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open rows") << "a\n{{#rows}}b" << "第 2 行";
        QTest::newRow("stray end") << "{{/rows}}" << "没有对应的开始标记";
        QTest::newRow("unclosed tag") << "x {{g_name" << "没有对应的“}}”";
        QTest::newRow("bad name") << "{{g name}}" << "不是有效的名称";
        QTest::newRow("unknown word") << "{{@total}}" << "不认识的标记";
        QTest::newRow("bad page") << "{{page size=A9}}" << "不认识的纸张";
    }
    void templateFaults()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString msg = Report::checkTemplate(source);
        QVERIFY2(msg.contains(expected), qPrintable(msg));
    }

    void missingTemplateFile()
    {
        TestProgramFolder folder;
        Report r;
        try {
            r.loadFromFile(Report::templatePath("nosuch.fr3"));
            QFAIL("loaded");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(QStringLiteral("找不到报表模板文件")));
        }
        QVERIFY(!r.loadFromFileOrEmpty(Report::templatePath("nosuch.fr3")));
        QVERIFY(r.isEmpty());
        QTemporaryDir dir;
        r.exportPdf(dir.filePath("blank.pdf")); // an empty report still gives a page
        QCOMPARE(PdfPages(dir.filePath("blank.pdf")), 1);
    }

    void shippedTemplatesRenderSampleData_data()
    {
        QTest::addColumn<QString>("file");
        for (const ReportTemplateInfo& t : ReportTemplates()) QTest::newRow(qPrintable(t.file)) << t.file;
    }
    void shippedTemplatesRenderSampleData()
    {
        QFETCH(QString, file);
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate(file);
        QVERIFY(info);
        Report r;
        r.loadFromFile(Report::templatePath(file));
        FillSampleData(r, *info);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("t.pdf");
        r.exportPdf(pdf);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(info->title), qPrintable(text));
        for (const QString& probe : info->sampleProbes) QVERIFY2(text.contains(probe), qPrintable(probe + "\n" + text));
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
