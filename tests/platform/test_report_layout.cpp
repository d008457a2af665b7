// Printed forms as the page shows them: every shipped template filled with a
// clerk's data (long names and specifications, prices of 1,234,567.89,
// amounts of 123,456,789.12), written to PDF and read back word by word with
// the boxes the words are drawn in: nothing beyond the printable area, every
// number whole, the columns where they were on the page before, and the text
// of the PDF the text on the page.
#include "core/comm.h"
#include "testmain.h"
#include "core/query.h"
#include "fixture.h"
#include "formsamples.h"
#include "pdfpages.h"
#include "platform/listreport.h"
#include "platform/report.h"
#include "platform/reportcatalog.h"

#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace test_report_layout {

namespace {

// Amount variables of the forms without lines, and the capitals, at their
// widest.
void WidenVariables(Report& r)
{
    for (const char* v : {"cfZje", "wf_zje", "ws_yfje", "ws_sfje", "zcb"}) r.setVariable(v, QStringLiteral("123456789.12"));
    for (const char* v : {"cfCbj", "wf_dj"}) r.setVariable(v, QStringLiteral("1234567.89"));
    for (const char* v : {"yf", "sf"}) r.setVariable(v, QStringLiteral("壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"));
}

QStringList WholeValues()
{
    return {formsamples::kAmount, formsamples::kPrice, formsamples::kSpec, formsamples::kOrder, formsamples::kColour};
}

// A printed list of `n` rows whose texts wrap to several lines at the
// list's type (a goods name, a specification, a customer, a note).
void LoadWrappingList(Report& r, Query& q, int n)
{
    const QStringList fields{"rq", "djh", "g_sn", "g_name", "gg_name", "dw_name", "sl", "dj", "zje", "kh_name", "note"};
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i)
        rows << QVector<QVariant>{QStringLiteral("2024-03-15"), QStringLiteral("XS2403150%1").arg(10001 + i),
                                  QStringLiteral("2001%1").arg(i, 4, 10, QChar(u'0')),
                                  QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈，工业级专用款）%1").arg(i),
                                  QStringLiteral("GB/T 5782 M12×80 8.8级 热镀锌 配平垫圈"), QStringLiteral("套"), 1000 + i,
                                  12345.67, 1234567.89, QStringLiteral("宁波华联五金机电有限公司华东区销售分公司第二经营部"),
                                  QStringLiteral("月底前结清货款，发票随货同行，送货前请先电话联系仓库收货人")};
    q.loadRows(fields, QVector<ColumnKind>(fields.size(), ColumnKind::Other), rows);
    ListReport lr{.title = QStringLiteral("商品销售明细表")};
    const QStringList captions{"日期", "单据号", "商品编号", "商品名称", "规格型号", "单位", "数量", "单价", "金额", "客户名称", "备注"};
    for (int c = 0; c < fields.size(); ++c)
        lr.columns.append({fields[c], captions[c], c == 6 ? "qty" : c == 7 || c == 8 ? "money" : ""});
    lr.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    lr.load(r, &q);
}

// The pages of the report as the PDF export and as the print path (a
// printer writing PDF) lay it out.
std::pair<int, int> PrintedPages(const Report& r, const QString& dir)
{
    const QString exported = dir + QStringLiteral("/exported.pdf"), printed = dir + QStringLiteral("/printed.pdf");
    r.exportPdf(exported);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        r.applyPage(&printer);
        r.renderTo(&printer);
    }
    return {int(ReadPdfPages(exported).size()), int(ReadPdfPages(printed).size())};
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
        AmountDecimals = 2;
        QuantityDecimals = 2;
    }

    // Each template with the widest values (three lines; the report test
    // prints sixty): no word beyond the printable area, each amount, price,
    // specification and order number whole on one line (as often as the
    // form prints it), a short text column wide enough for a colour, a short
    // document on one page.
    void formsKeepEveryValueOnThePage_data()
    {
        QTest::addColumn<QString>("file");
        for (const ReportTemplateInfo& t : ReportTemplates()) QTest::newRow(qPrintable(t.file)) << t.file;
    }
    void formsKeepEveryValueOnThePage()
    {
        QFETCH(QString, file);
        const int lines = 3;
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate(file);
        Report r;
        r.loadFromFile(Report::templatePath(file));
        FillSampleData(r, *info);
        WidenVariables(r);
        const bool refund = file.startsWith(QLatin1String("xsth")) || file.startsWith(QLatin1String("cgth"));
        r.setRows(info->fields, formsamples::Rows(info->fields, lines, refund));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("form.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QVERIFY(!pages.isEmpty());

        const QStringList outside = WordsOutside(pages, r.page().margins);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 10).join(u'\n')));

        // (A group's banner repeats on the pages it runs over.)
        const QString text = r.renderText();
        const bool grouped = r.templateSource().contains(QLatin1String("{{#group"));
        for (const QString& v : WholeValues()) {
            const int whole = WholeCount(pages, v);
            QVERIFY2(grouped ? whole >= text.count(v) : whole == text.count(v),
                     qPrintable(QStringLiteral("%1: %2 whole of %3").arg(v).arg(whole).arg(text.count(v))));
            const QStringList pieces = Fragments(pages, v);
            QVERIFY2(pieces.isEmpty(), qPrintable(v + ": " + pieces.join(u' ')));
        }
        // A warehouse name or a note wraps into a few lines at most.
        for (const QString& v : {QStringLiteral("华东区一号成品库房"), QStringLiteral("包装破损，退回供货商重新发货")}) {
            if (!text.contains(v)) continue;
            int pieces = 0;
            for (const PdfPage& p : pages)
                for (const PdfWord& w : p.words)
                    if (w.text != v && v.contains(w.text)) ++pieces;
            QVERIFY2(pieces <= 3 * text.count(v), qPrintable(QStringLiteral("%1: %2 lines in %3").arg(v).arg(pieces).arg(text.count(v))));
        }
        // The check sees the wide values (the form prints prices or amounts).
        if (r.templateSource().contains(QLatin1String("|money}}")))
            QVERIFY(text.count(formsamples::kAmount) + text.count(formsamples::kPrice) > 0);

        QCOMPARE(pages.size(), 1);
    }

    // The text layer of a saved PDF is the text on the page: a search for
    // 金额 finds it, and no character comes back as the Kangxi radical or
    // stroke drawn with the same glyph.
    void pdfTextIsWhatIsPrinted()
    {
        const QString printed = QStringLiteral("金额 日期 一 人 门 页 色 长 黄 龙 齿 见 言 走 身 车 金 食 首 香 马 骨 高 鬼 鱼 鸟 麦 黑 鼓 鼻");
        Report r;
        r.setTemplate(QStringLiteral("<p><b>%1</b></p><p>%1</p><table border=\"1\"><tr><th>金额</th></tr>"
                                     "{{#rows}}<tr><td>{{v}}</td></tr>{{/rows}}</table>")
                          .arg(printed));
        r.setRows({"v"}, {{printed}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("text.pdf");
        r.exportPdf(pdf);
        const QString text = RunPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QCOMPARE(text.count(printed), 3); // bold, regular, in a table
        QVERIFY(text.contains(QStringLiteral("金额")));
        for (QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16)));
    }

    // A product whose materials run over a page: the continuation page shows
    // the product again above its materials.
    void groupRepeatsItsBannerOnTheNextPage()
    {
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate("cpjgd.fr3");
        Report r;
        r.loadFromFile(Report::templatePath("cpjgd.fr3"));
        FillSampleData(r, *info);
        QVector<QVector<QVariant>> rows = formsamples::Rows(info->fields, 120);
        const int gsn = int(info->fields.indexOf("g_sn")), gname = int(info->fields.indexOf("g_name"));
        for (int i = 0; i < rows.size(); ++i) {
            rows[i][gsn] = i < 100 ? QStringLiteral("20010001") : QStringLiteral("20010002");
            rows[i][gname] = i < 100 ? QStringLiteral("焊接钢结构货架") : QStringLiteral("喷塑置物架");
        }
        r.setRows(info->fields, rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("jg.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QVERIFY(pages.size() >= 3);
        for (int p = 0; p < pages.size(); ++p) {
            const bool first = pages[p].text.contains(QStringLiteral("30010000 ")) || pages[p].text.contains(QStringLiteral("30010099 "));
            const bool second = pages[p].text.contains(QStringLiteral("30010100 ")) || pages[p].text.contains(QStringLiteral("30010119 "));
            if (first) QVERIFY2(pages[p].text.contains(QStringLiteral("焊接钢结构货架")), qPrintable(pages[p].text));
            if (second) QVERIFY2(pages[p].text.contains(QStringLiteral("喷塑置物架")), qPrintable(pages[p].text));
            QVERIFY2(pages[p].text.contains(QStringLiteral("焊接钢结构货架")) || pages[p].text.contains(QStringLiteral("喷塑置物架")),
                     qPrintable(QStringLiteral("page %1: ").arg(p + 1) + pages[p].text));
        }
    }

    // A short list whose rows wrap: one row more never takes fewer pages,
    // and the export and the print path lay it out alike (the smaller type
    // is chosen by the pages it saves, as laid out, also on two pages).
    void shortListsTakeTheirPagesInOrder()
    {
        QTemporaryDir dir;
        QList<std::pair<int, int>> pages;
        QStringList faults;
        for (int n = 8; n <= 30; ++n) {
            Report r;
            Query q(QStringLiteral("ListRows"));
            LoadWrappingList(r, q, n);
            pages << PrintedPages(r, dir.path());
            if (pages.last().first != pages.last().second)
                faults << QStringLiteral("%1 rows: %2 pages exported, %3 printed").arg(n).arg(pages.last().first).arg(pages.last().second);
            if (pages.size() > 1 && pages.last().first < pages[pages.size() - 2].first)
                faults << QStringLiteral("%1 rows: %2 pages, %3 for a row fewer")
                              .arg(n)
                              .arg(pages.last().first)
                              .arg(pages[pages.size() - 2].first);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A processing order of a product of a few lines and one of the rest:
    // the second product goes to the next page whole only when it fits
    // there with the totals that follow it; else it starts on the first
    // page (moved, it would be split again for the totals, leaving three
    // pages where two do). Every line printed once.
    void processingOrderKeepsItsFirstPageFilled()
    {
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate("cpjgd.fr3");
        QTemporaryDir dir;
        QStringList faults;
        for (int first = 2; first <= 6; ++first) {
            for (int n = first + 10; n <= first + 24; ++n) {
                Report r;
                r.loadFromFile(Report::templatePath("cpjgd.fr3"));
                FillSampleData(r, *info);
                QVector<QVector<QVariant>> rows = formsamples::Rows(info->fields, n);
                const int gsn = int(info->fields.indexOf("g_sn")), gname = int(info->fields.indexOf("g_name"));
                for (int i = 0; i < rows.size(); ++i) {
                    rows[i][gsn] = i < first ? QStringLiteral("20010001") : QStringLiteral("20010002");
                    rows[i][gname] = i < first ? QStringLiteral("焊接钢结构货架") : QStringLiteral("喷塑置物架");
                }
                r.setRows(info->fields, rows);
                const QString pdf = dir.filePath("jg.pdf");
                r.exportPdf(pdf);
                const QList<PdfPage> pages = ReadPdfPages(pdf);
                QStringList lines; // the material lines on each page
                int printed = 0;
                for (const PdfPage& page : pages) {
                    lines << QString::number(page.text.count(QStringLiteral("3001")));
                    printed += page.text.count(QStringLiteral("3001"));
                }
                if (printed != n) faults << QStringLiteral("%1 lines: %2 printed").arg(n).arg(printed);
                if (pages.size() > 2 && lines.first() == QString::number(first))
                    faults << QStringLiteral("%1 + %2 lines: pages of %3").arg(first).arg(n - first).arg(lines.join(QStringLiteral(", ")));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A list of 500 rows: each row on one line (no column starved to a few
    // characters), so it takes about rows × row height / printable height
    // pages; landscape for more than eight columns; every page with the title
    // and the period.
    void listReportsFillTheirPages_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("eleven columns")
            << QStringList{"rq", "djh", "g_sn", "g_name", "gg_name", "dw_name", "sl", "dj", "zje", "kh_name", "note"} << true;
        QTest::newRow("six columns") << QStringList{"g_sn", "g_name", "gg_name", "sl", "zje", "ghs_name"} << false;
    }
    void listReportsFillTheirPages()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, landscape);
        static const QHash<QString, QString> captions = {
            {"rq", "日期"}, {"djh", "单据号"}, {"g_sn", "商品编号"}, {"g_name", "商品名称"}, {"gg_name", "规格型号"},
            {"dw_name", "单位"}, {"sl", "数量"}, {"dj", "单价"}, {"zje", "金额"}, {"kh_name", "客户名称"},
            {"note", "备注"}, {"ghs_name", "供货商"}};
        const int n = 500;
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < n; ++i) {
            QVector<QVariant> row;
            for (const QString& f : fields) {
                if (f == QLatin1String("rq")) row << QStringLiteral("2024-03-15");
                else if (f == QLatin1String("djh")) row << QStringLiteral("XS2403150%1").arg(10001 + i);
                else if (f == QLatin1String("g_sn")) row << QStringLiteral("2001%1").arg(i, 4, 10, QChar(u'0'));
                else if (f == QLatin1String("g_name")) row << (i % 2 ? QStringLiteral("不锈钢合页") : QStringLiteral("高强度六角头螺栓（热镀锌）"));
                else if (f == QLatin1String("gg_name")) row << QStringLiteral("M8×30");
                else if (f == QLatin1String("dw_name")) row << QStringLiteral("个");
                else if (f == QLatin1String("sl")) row << 1000 + i;
                else if (f == QLatin1String("dj")) row << 12345.67;
                else if (f == QLatin1String("zje")) row << 1234567.89;
                else if (f == QLatin1String("kh_name")) row << QStringLiteral("上海远大建材有限公司");
                else if (f == QLatin1String("ghs_name")) row << QStringLiteral("宁波华联五金机电有限公司");
                else row << QStringLiteral("月底前结清货款");
            }
            rows << row;
        }
        Query q(QStringLiteral("ListRows"));
        q.loadRows(fields, QVector<ColumnKind>(fields.size(), ColumnKind::Other), rows);
        ListReport lr{.title = QStringLiteral("商品销售明细表")};
        for (const QString& f : fields) {
            const bool number = f == QLatin1String("sl") || f == QLatin1String("dj") || f == QLatin1String("zje");
            lr.columns.append({f, captions.value(f), number ? (f == QLatin1String("sl") ? "qty" : "money") : ""});
        }
        lr.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        Report r;
        lr.load(r, &q);
        QCOMPARE(r.page().landscape, landscape);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QVERIFY(pages.size() > 2);
        QCOMPARE(pages[0].size.width() > pages[0].size.height(), landscape);
        QCOMPARE(WordsOutside(pages, r.page().margins), QStringList());

        // The height of a row of one line: from the captions to the first row.
        const QString firstCaption = captions.value(fields.first());
        qreal captionTop = -1, rowTop = -1;
        for (const PdfWord& w : pages[1].words) {
            if (captionTop < 0 && w.text == firstCaption) captionTop = w.box.top();
            else if (captionTop >= 0 && rowTop < 0 && w.box.top() > captionTop + 1) rowTop = w.box.top();
        }
        QVERIFY(captionTop > 0 && rowTop > captionTop);
        const qreal rowHeight = rowTop - captionTop;
        const qreal printable = pages[0].size.height() - (r.page().margins.top() + r.page().margins.bottom()) * 72 / 25.4;
        const qreal expected = n * rowHeight / printable;
        QVERIFY2(qAbs(pages.size() - expected) <= 0.2 * expected,
                 qPrintable(QStringLiteral("%1 pages, expected about %2").arg(pages.size()).arg(expected)));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].text.contains(QStringLiteral("商品销售明细表")), qPrintable(QString::number(p + 1)));
            QVERIFY2(pages[p].text.contains(QStringLiteral("2024-03-01")) && pages[p].text.contains(QStringLiteral("2024-03-31")),
                     qPrintable(pages[p].text.left(300)));
        }
    }

    // The POS slip of each roll within what its printer prints: 72 mm of an
    // 80 mm roll and 48 mm of a 58 mm one, at the type its template declares
    // (8 pt, the shop's title 12 pt on 80 mm and 11 pt on 58 mm), read from
    // the PDF: a slip of a few small amounts, and one of long goods names
    // with large amounts, whose every word stays inside and every amount
    // whole: both at the declared type, nothing scaled down (also a price as
    // large as the amount, the two side by side filling the 58 mm roll).
    void posSlipKeepsItsTypeWithinTheRoll_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("printable");
        QTest::addColumn<double>("title");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("price"); // of the lines with large amounts
        QTest::newRow("80 mm, small amounts") << "posxp.fr3" << 80 << 72.0 << 12.0 << false << 0.0;
        QTest::newRow("58 mm, small amounts") << "posxp58.fr3" << 58 << 48.0 << 11.0 << false << 0.0;
        QTest::newRow("80 mm, long names, large amounts") << "posxp.fr3" << 80 << 72.0 << 12.0 << true << 1234567.89;
        QTest::newRow("58 mm, long names, large amounts") << "posxp58.fr3" << 58 << 48.0 << 11.0 << true << 1234567.89;
        // A price as large as the amount: both fit their columns side by side.
        QTest::newRow("58 mm, price and amount of nine digits")
            << "posxp58.fr3" << 58 << 48.0 << 11.0 << true << 123456789.12;
    }
    void posSlipKeepsItsTypeWithinTheRoll()
    {
        QFETCH(QString, file);
        QFETCH(int, paper);
        QFETCH(double, printable);
        QFETCH(double, title);
        QFETCH(bool, large);
        QFETCH(double, price);
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate(file);
        QVERIFY(info);
        Report r;
        r.loadFromFile(Report::templatePath(file));
        QVERIFY(r.templateSource().contains(QStringLiteral("size=%1xauto").arg(paper)));
        FillSampleData(r, *info);
        // A shop's three lines of small amounts, one of a long name.
        const QStringList names{QStringLiteral("不锈钢六角头螺栓 M8×30（镀锌）"),
                                QStringLiteral("高强度六角头螺栓套装（热镀锌，配平垫圈与弹簧垫圈）"),
                                QStringLiteral("304不锈钢合页 4寸 加厚")};
        QVector<QVector<QVariant>> small;
        for (int i = 0; i < names.size(); ++i) {
            QVector<QVariant> row;
            for (const QString& f : info->fields) {
                if (f == QLatin1String("g_name")) row << names[i];
                else if (f == QLatin1String("pos_dj")) row << 2.5 * (i + 1);
                else if (f == QLatin1String("pos_sl")) row << 2;
                else if (f == QLatin1String("pos_zje")) row << 5.0 * (i + 1);
                else row << QStringLiteral("XS240315010001");
            }
            small << row;
        }
        r.setRows(info->fields, small);
        QStringList amounts{QStringLiteral("15.00"), QStringLiteral("30.00")};
        if (large) {
            for (const char* v : {"yfje", "sfje"}) r.setVariable(v, QStringLiteral("123456789.12"));
            r.setVariable("zlje", QStringLiteral("1234567.89"));
            QVector<QVector<QVariant>> rows;
            for (int i = 0; i < 4; ++i) {
                QVector<QVariant> row;
                for (const QString& f : info->fields) {
                    if (f == QLatin1String("g_name")) row << QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈）%1").arg(i + 1);
                    else if (f == QLatin1String("pos_dj")) row << price;
                    else if (f == QLatin1String("pos_sl")) row << (price > 1e8 ? 1 : 100);
                    else if (f == QLatin1String("pos_zje")) row << 123456789.12;
                    else row << QStringLiteral("XS240315010001");
                }
                rows << row;
            }
            r.setRows(info->fields, rows);
            amounts = price > 1e8 ? QStringList{formsamples::kAmount} : QStringList{formsamples::kAmount, formsamples::kPrice};
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const qreal pt = 72 / 25.4;
        QVERIFY(qAbs(pages[0].size.width() - paper * pt) < 1.5);
        const qreal side = (paper - printable) / 2;
        QVERIFY(r.page().margins.left() >= side && r.page().margins.right() >= side);
        QCOMPARE(WordsOutside(pages, r.page().margins), QStringList());
        qreal left = 1e9, right = 0;
        for (const PdfWord& w : pages[0].words) {
            left = qMin(left, w.box.left());
            right = qMax(right, w.box.right());
        }
        QVERIFY2(left >= side * pt - 0.5 && right <= (paper - side) * pt + 0.5,
                 qPrintable(QStringLiteral("%1 to %2 mm").arg(left / pt).arg(right / pt)));
        if (large) QVERIFY(pages[0].text.contains(QStringLiteral("长效防锈涂层")));
        for (const QString& v : std::as_const(amounts)) {
            QVERIFY2(WholeCount(pages, v) >= 1, qPrintable(v));
            if (large) QCOMPARE(Fragments(pages, v), QStringList());
        }

        // The type as the template declares it.
        Report sample;
        sample.setTemplate(QStringLiteral("{{page size=A4 orientation=portrait margins=10}}<p style=\"font-size:8pt\">单号</p>"));
        sample.exportPdf(dir.filePath("sample.pdf"));
        const QList<PdfPage> eight = ReadPdfPages(dir.filePath("sample.pdf"));
        QList<qreal> body;
        for (const QString& word : {QStringLiteral("单号："), QStringLiteral("收银员："), QStringLiteral("现金结账"),
                                    QStringLiteral("谢谢惠顾"), QStringLiteral("金额"), amounts.first()})
            body += PrintedPoints(pages, word, eight, 8);
        QVERIFY(body.size() >= 6);
        for (const qreal size : std::as_const(body))
            QVERIFY2(qAbs(size - 8) < 0.05, qPrintable(QString::number(size)));
        const QList<qreal> titles = PrintedPoints(pages, QStringLiteral("泽沃门市部"), eight, 8);
        QCOMPARE(titles.size(), 1);
        QVERIFY2(qAbs(titles.first() - title) < 0.3, qPrintable(QString::number(titles.first())));
        if (const QString keep = qEnvironmentVariable("KZM_SLIP_PDF"); !keep.isEmpty()) {
            const QString name = QStringLiteral("%1/slip-%2mm-%3.pdf").arg(keep).arg(paper).arg(large ? "large" : "small");
            QFile::remove(name);
            QFile::copy(pdf, name);
        }
    }

    // The goods lists of the queries, 500 rows of a clerk's goods (long names
    // with short specifications, and short names with long ones): the width
    // goes where the text needs it, the goods name first, so most rows keep
    // to one line and the list takes not much more than the pages its rows
    // would fill unwrapped; nothing beyond the page, no number or code cut.
    void goodsListsShareTheWidthByNeed_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("purchase journal")
            << QStringLiteral("商品采购进货明细表")
            << QStringList{"gl_kdrq", "gl_djh", "g_name", "gl_dj", "gl_sl", "gl_zje", "dw_name", "gg_name", "color_name",
                           "ck_name", "u_name", "ghs_name"}
            << QStringList{"gl_dj", "gl_sl", "gl_zje"};
        QTest::newRow("stock list")
            << QStringLiteral("库存信息表")
            << QStringList{"g_sn", "g_name", "xssl", "kcsl", "g_scjj", "cbjj", "g_sj", "xszje", "kczje", "dw_name", "gg_name",
                           "color_name", "g_bz"}
            << QStringList{"xssl", "kcsl", "g_scjj", "cbjj", "g_sj", "xszje", "kczje"};
        QTest::newRow("sales journal")
            << QStringLiteral("商品销售明细表")
            << QStringList{"gl_kdrq", "gl_djh", "g_name", "gl_dj", "gl_sl", "gl_zje", "lr", "dw_name", "gg_name", "color_name",
                           "ghs_name"}
            << QStringList{"gl_dj", "gl_sl", "gl_zje", "lr"};
    }
    void goodsListsShareTheWidthByNeed()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, numbers);
        static const QStringList longNames = {
            QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈）"), QStringLiteral("冷轧镀锌钢板（宝钢一级品）"),
            QStringLiteral("304不锈钢液压缓冲合页（加厚款，带限位器）"), QStringLiteral("铝合金推拉窗专用静音滑轮组件")};
        static const QStringList shortNames = {QStringLiteral("合页"), QStringLiteral("角码"), QStringLiteral("膨胀螺丝"),
                                               QStringLiteral("玻璃胶")};
        static const QStringList shortSpecs = {QStringLiteral("M8×30"), QStringLiteral("1.5mm"), QStringLiteral("4寸")};
        static const QStringList longSpecs = {QStringLiteral("1.5×1220×2440mm"), QStringLiteral("GB/T 5782 M12×80 8.8级"),
                                              QStringLiteral("Φ12×9000mm HRB400E")};
        const int n = 500;
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < n; ++i) {
            const bool longName = i % 2 == 0;
            QVector<QVariant> row;
            for (const QString& f : fields) {
                if (f == QLatin1String("gl_kdrq")) row << QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
                else if (f == QLatin1String("gl_djh")) row << QStringLiteral("JH2403%1").arg(150001 + i);
                else if (f == QLatin1String("g_sn")) row << QStringLiteral("2001%1").arg(i, 4, 10, QChar(u'0'));
                else if (f == QLatin1String("g_name")) row << (longName ? longNames[i / 2 % 4] : shortNames[i / 2 % 4]);
                else if (f == QLatin1String("gg_name")) row << (longName ? shortSpecs[i / 2 % 3] : longSpecs[i / 2 % 3]);
                else if (f == QLatin1String("dw_name")) row << QStringLiteral("千克");
                else if (f == QLatin1String("color_name")) row << QStringLiteral("象牙白");
                else if (f == QLatin1String("ck_name")) row << QStringLiteral("华东区一号成品库房");
                else if (f == QLatin1String("u_name")) row << QStringLiteral("王建国");
                else if (f == QLatin1String("ghs_name")) row << QStringLiteral("宁波华联五金机电有限公司");
                else if (f == QLatin1String("g_bz")) row << (i % 5 ? QString() : QStringLiteral("月底前盘点"));
                else if (f.endsWith(QLatin1String("sl"))) row << 1000 + i * 37 % 90000;
                else if (f.endsWith(QLatin1String("zje")) || f == QLatin1String("lr")) row << 12345678.9 - i;
                else row << 1234567.89 - i;
            }
            rows << row;
        }
        Query q(QStringLiteral("GoodsRows"));
        q.loadRows(fields, QVector<ColumnKind>(fields.size(), ColumnKind::Other), rows);
        ListReport lr{.title = title};
        static const QHash<QString, QString> captions = {
            {"gl_kdrq", "开单日期"}, {"gl_djh", "单据号"}, {"g_sn", "货品编号"}, {"g_name", "商品名称"}, {"gl_dj", "单价"},
            {"gl_sl", "数量"}, {"gl_zje", "总金额"}, {"lr", "利润"}, {"dw_name", "单位"}, {"gg_name", "规格型号"},
            {"color_name", "颜色"}, {"ck_name", "仓库"}, {"u_name", "经办人"}, {"ghs_name", "供货商"}, {"xssl", "销售总数"},
            {"kcsl", "库存量"}, {"g_scjj", "上次进价"}, {"cbjj", "成本均价"}, {"g_sj", "预设售价"}, {"xszje", "售价总值"},
            {"kczje", "库存总值"}, {"g_bz", "备注"}};
        for (const QString& f : fields)
            lr.columns.append({f, captions.value(f), numbers.contains(f) ? (f.endsWith(QLatin1String("sl")) ? "qty" : "money") : ""});
        lr.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        Report r;
        lr.load(r, &q);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("list.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        QVERIFY(pages.size() > 2);
        QVERIFY(pages[0].size.width() > pages[0].size.height());
        QCOMPARE(WordsOutside(pages, r.page().margins), QStringList());

        // Every number, document number and unbreakable specification whole
        // on one line, as often as the rows hold it.
        static const QRegularExpression amount(QStringLiteral("^\\d{1,3}(,\\d{3})+\\.\\d{2}$"));
        static const QRegularExpression number(QStringLiteral("^JH2403\\d{6}$"));
        int amounts = 0, numbersWhole = 0;
        for (const PdfPage& p : pages)
            for (const PdfWord& w : p.words) {
                if (amount.match(w.text).hasMatch()) ++amounts;
                if (number.match(w.text).hasMatch()) ++numbersWhole;
            }
        QCOMPARE(amounts, n * int(numbers.size() - (fields.contains("gl_sl") ? 1 : 0) - (fields.contains("xssl") ? 2 : 0)));
        QCOMPARE(numbersWhole, fields.contains("gl_djh") ? n : 0);
        QCOMPARE(WholeCount(pages, QStringLiteral("1.5×1220×2440mm")), (n + 4) / 6);

        // The pages the rows would fill on one line each: the height of a
        // line row is from the captions to the first row.
        qreal captionTop = -1, rowTop = -1;
        for (const PdfWord& w : pages[1].words) {
            if (captionTop < 0 && w.text == captions.value(fields.first())) captionTop = w.box.top();
            else if (captionTop >= 0 && rowTop < 0 && w.box.top() > captionTop + 1) rowTop = w.box.top();
        }
        QVERIFY(captionTop > 0 && rowTop > captionTop);
        const qreal printable = pages[0].size.height() - (r.page().margins.top() + r.page().margins.bottom()) * 72 / 25.4;
        const int unwrapped = int(std::ceil(n / std::floor(printable / (rowTop - captionTop))));
        QVERIFY2(pages.size() <= unwrapped * 3 / 2 + 1,
                 qPrintable(QStringLiteral("%1 pages, %2 for rows of one line").arg(pages.size()).arg(unwrapped)));
    }
};

KZM_TEST(TestReportLayout)

} // namespace test_report_layout

#include "test_report_layout.moc"
