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

    // The POS slip within what a receipt printer prints: 72 mm of an 80 mm
    // roll (the template as shipped) and 48 mm of a 58 mm one (the template's
    // page width changed), with long goods names and large amounts: every
    // word inside, every amount whole.
    void posSlipKeepsToThePrintableWidth_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("printable");
        QTest::newRow("80 mm") << 80 << 72.0;
        QTest::newRow("58 mm") << 58 << 48.0;
    }
    void posSlipKeepsToThePrintableWidth()
    {
        QFETCH(int, paper);
        QFETCH(double, printable);
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate("posxp.fr3");
        Report r;
        r.loadFromFile(Report::templatePath("posxp.fr3"));
        QVERIFY(r.templateSource().contains(QLatin1String("size=80xauto")));
        if (paper != 80) r.setTemplate(r.templateSource().replace(QLatin1String("size=80xauto"), QStringLiteral("size=%1xauto").arg(paper)));
        FillSampleData(r, *info);
        for (const char* v : {"yfje", "sfje"}) r.setVariable(v, QStringLiteral("123456789.12"));
        r.setVariable("zlje", QStringLiteral("1234567.89"));
        QVector<QVector<QVariant>> rows;
        for (int i = 0; i < 4; ++i) {
            QVector<QVariant> row;
            for (const QString& f : info->fields) {
                if (f == QLatin1String("g_name")) row << QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈）%1").arg(i + 1);
                else if (f == QLatin1String("pos_dj")) row << 1234567.89;
                else if (f == QLatin1String("pos_sl")) row << 100;
                else if (f == QLatin1String("pos_zje")) row << 123456789.12;
                else row << QStringLiteral("XS240315010001");
            }
            rows << row;
        }
        r.setRows(info->fields, rows);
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
        QVERIFY(pages[0].text.contains(QStringLiteral("长效防锈涂层")));
        for (const QString& v : {formsamples::kAmount, formsamples::kPrice}) {
            QVERIFY2(WholeCount(pages, v) >= 4, qPrintable(v));
            QCOMPARE(Fragments(pages, v), QStringList());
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
