// Reports: templates filled from variables and a dataset, written to PDF and
// read back with pdftotext; the printer path with N copies; faults of a template.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/numfmt.h"
#include "dialogs.h"
#include "fixture.h"
#include "pdfpages.h"
#include "previews.h"
#include "platform/listreport.h"
#include "platform/report.h"
#include "platform/reportcatalog.h"
#include "testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPrinterInfo>
#include <QtTest>

namespace test_report {

namespace {

// Uses most kinds of tag in one form. The line with the totals stands after the end of the rows
// block, so it is printed once, and the order number outside the block is read from the first row.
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

// Every row has the same price, quantity and amount; only the name carries a number, counted from
// 1. The totals can be worked out from n alone: for 120 rows the quantity is 360 and the amount
// 36.00.
void Lines(Report& r, int n)
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("CJ240101010001"), QStringLiteral("螺丝钉%1").arg(i + 1), 0.1, 3.0, 0.3});
    r.setRows({"gl_djh", "g_name", "jh_dj", "jh_sl", "jh_zje"}, rows);
}

// Reads the text back through the external pdftotext, which keeps the columns side by side with
// -layout and writes to standard output for the last "-". If the program does not start or takes
// over 30 seconds, the result is empty and the checks on the text fail.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the count from the "Pages:" line of pdfinfo. Without such a line the capture is empty and
// the result is 0.
int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(out).captured(1).toInt();
}

// The pages of a PDF as text, in order.
QStringList PdfPageTexts(const QString& pdf)
{
    QStringList pages = PdfText(pdf).split(u'\f');
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. It would count as a page too many.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Counts pages from zero and gives the first one that holds the text, or -1 if none does.
int PageOf(const QStringList& pages, const QString& text)
{
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].contains(text)) return p;
    return -1;
}

// Writes an amount the way the forms print it, so that the expected text can be searched for as it
// stands: 123456789.12 becomes 123,456,789.12.
QString Amount(double v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), Money::fromDouble(v));
}

// A long document for a template: n lines with long names and
// specifications, prices of 1,234,567.89, order numbers; every line has a
// quantity and an amount of its own (from 123,456,789.12 up) in the fields the
// template sums, and lines come in groups of ten by product.
struct LongDocument {
    // The names of the two fields that carry a value of their own in each line. They stay empty if
    // the template sums no such field, and the checks that depend on them are then left out or
    // fail early.
    QString qtyField, amountField;
    QVector<QVector<QVariant>> rows;
    QString qty(int i) const { return QStringLiteral("%1.5").arg(1000 + i); }
    QString amount(int i) const { return Amount(123456789.12 + 101.0 * i); }
};

// Works in two passes: first it picks the quantity and the amount field by their endings and by
// the sums in the template source, then it fills the rows field by field, so that any template of
// the catalogue can be tested without data written for it.
LongDocument MakeLongDocument(const ReportTemplateInfo& info, const QString& source, int n)
{
    LongDocument d;
    for (const QString& f : info.fields) {
        const QString l = f.toLower();
        // A field that the template does not sum is passed over, because the test later looks for
        // the totals of the chosen ones.
        if (!source.contains(QStringLiteral("@sum ") + f)) continue;
        // The first match in the order of the field list wins; later fields with the same ending
        // get ordinary values.
        if (d.qtyField.isEmpty() && (l == QLatin1String("sl") || l.endsWith(QLatin1String("_sl")) ||
                                     l.endsWith(QLatin1String("zsl"))))
            d.qtyField = f;
        if (d.amountField.isEmpty() && (l.endsWith(QLatin1String("zje")) || l.endsWith(QLatin1String("zcb"))))
            d.amountField = f;
    }
    for (int i = 0; i < n; ++i) {
        QVector<QVariant> row;
        for (const QString& f : info.fields) {
            const QString l = f.toLower();
            if (f == d.qtyField) row << 1000.5 + i;
            else if (f == d.amountField) row << 123456789.12 + 101.0 * i;
            else if (l == QLatin1String("g_name") || l == QLatin1String("gname"))
                row << QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈）%1").arg(l == QLatin1String("g_name") ? "甲" : "乙");
            else if (l == QLatin1String("gg_name") || l == QLatin1String("ggnme")) row << QStringLiteral("1.5×1220×2440mm");
            else if (l == QLatin1String("g_sn")) row << QStringLiteral("2001%1").arg(i / 10, 4, 10, QChar(u'0'));
            else if (l == QLatin1String("gsn")) row << QStringLiteral("2001%1").arg(i / 10, 4, 10, QChar(u'0'));
            else if (l == QLatin1String("pl_gsn")) row << QStringLiteral("3001%1").arg(i, 4, 10, QChar(u'0'));
            else if (l == QLatin1String("gl_djh") || l == QLatin1String("j_sn")) row << QStringLiteral("DJ240315010001");
            else if (l.endsWith(QLatin1String("_dzl"))) row << 0.9;
            else if (l.endsWith(QLatin1String("sl"))) row << 1.5;
            else if (l.endsWith(QLatin1String("dj")) || l == QLatin1String("sj") || l == QLatin1String("g_sj") ||
                     l.endsWith(QLatin1String("_cb")))
                row << 1234567.89;
            else if (l.endsWith(QLatin1String("zje")) || l.endsWith(QLatin1String("zcb"))) row << 12.5;
            else if (l == QLatin1String("t_ph")) row << QStringLiteral("DD24031501");
            else if (l == QLatin1String("ck_name")) row << QStringLiteral("华东区一号成品库房");
            else if (l == QLatin1String("color_name")) row << QStringLiteral("象牙白");
            else if (l == QLatin1String("dnote") || l == QLatin1String("pl_note")) row << QStringLiteral("包装破损，退回供货商重新发货");
            else row << SampleRows({f}).value(i % 3).value(0);
        }
        d.rows << row;
    }
    return d;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, as nearly every test here reads its PDF
        // through this program.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
        // The decimals are global settings that the expected texts depend on, so they are fixed
        // once for all the tests of the class.
        AmountDecimals = 2;
        QuantityDecimals = 2;
    }

    void variablesPrintAsTyped_data()
    {
        QTest::addColumn<QString>("note");
        // Each text holds something that means more than itself elsewhere: quotes, HTML tags and
        // entities, or the template's own tags. All of it must come out as typed.
        QTest::newRow("quotes") << "客户说'尽快'发货，\"加急\"";
        QTest::newRow("brackets and tags") << "[ghsName] {{Note}} <b>粗</b> & 100%";
        QTest::newRow("placeholder of a field") << "{{#rows}}{{g_name}}";
    }
    void variablesPrintAsTyped()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, note);
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        r.setVariable("ghsName", "华联五金");
        // The template says Note; the value set as note must still be found.
        r.setVariable("note", note); // names ignore case
        Lines(r, 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cgjh.pdf");
        r.exportPdf(pdf);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("备注：") + note), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("供货商：华联五金")), qPrintable(text));
        // The third note contains the tags for rows and for the name. If variables were expanded
        // before the template is read, the name would be printed more than twice.
        QCOMPARE(text.count(QStringLiteral("螺丝钉")), 2); // the note did not add rows
    }

    // The preview opens with the page as wide as its view, in a window of
    // most of the screen.
    void previewOpensAtPageWidth()
    {
        KZM_OPENS_NO_BOOKS();
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        Lines(r, 2);
        // Stays -1 if the window holds no preview widget, so the comparison with FitToWidth fails
        // instead of passing by chance.
        int mode = -1;
        QSize size;
        QString zoomText;
        int zoomRoom = 0, zoomNeed = 0;
        // Registered first, because preview keeps control until its window is closed; the measured
        // values are carried out through the captured variables.
        AnswerNextDialogMatching([](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; },
                                 [&](QWidget* w) {
                                     auto* view = w->findChild<QPrintPreviewWidget*>();
                                     if (view) mode = int(view->zoomMode());
                                     size = w->size();
                                     // A factor of four figures in its zoom box, whole.
                                     for (QComboBox* zoom : w->findChildren<QComboBox*>()) {
                                         // Only an editable combo box has a line edit, and the
                                         // zoom box is one; others are passed over.
                                         if (!zoom->lineEdit()) continue;
                                         zoom->setEditText(QStringLiteral("114.3%"));
                                         // Lets pending layout and paint events run, so that the
                                         // widths below are those of the settled window.
                                         QApplication::processEvents();
                                         zoomText = zoom->lineEdit()->text();
                                         // Four pixels are taken off the inner width before it is
                                         // compared with the width of the text, so text that only
                                         // just fits does not pass.
                                         zoomRoom = zoom->lineEdit()->contentsRect().width() - 4;
                                         zoomNeed = zoom->lineEdit()->fontMetrics().horizontalAdvance(zoomText);
                                     }
                                     // Closes the window and so lets the preview call return.
                                     w->close();
                                 });
        r.preview(nullptr);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(mode, int(QPrintPreviewWidget::FitToWidth));
        QCOMPARE(zoomText, QString("114.3%"));
        QVERIFY2(zoomRoom >= zoomNeed, qPrintable(QStringLiteral("%1 < %2").arg(zoomRoom).arg(zoomNeed)));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(size.width() >= screen.width() / 2 && size.height() >= screen.height() / 2,
                 qPrintable(QStringLiteral("%1×%2").arg(size.width()).arg(size.height())));
    }

    void rowsTotalsAndPagesInThePdf()
    {
        KZM_OPENS_NO_BOOKS();
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        r.setVariable("comName", "泽沃机械");
        r.setVariable("yf", "壹拾伍元整");
        Lines(r, 120); // several pages
        QTemporaryDir dir;
        const QString pdf = dir.filePath("many.pdf");
        r.exportPdf(pdf);
        const int pages = PdfPages(pdf);
        // The repeated captions and the page numbers mean something only if the table really runs
        // over several pages.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString text = PdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("单号：CJ240101010001"))); // a field of the first row
        QVERIFY(text.contains(QStringLiteral("螺丝钉120")));
        QVERIFY(text.contains(QStringLiteral("合计 120 行")));
        QVERIFY(text.contains(QStringLiteral("360"))); // 120 × 3
        // 0.3 has no exact binary form, so adding up 120 of them as doubles could drift; the
        // printed total must still be 36.00.
        QVERIFY2(text.contains(QStringLiteral("36.00")), qPrintable(text)); // 120 × 0.3, exactly
        QVERIFY(text.contains(QStringLiteral("应付金额：壹拾伍元整")));
        QVERIFY(text.contains(QStringLiteral("泽沃机械 第1页/共%1页").arg(pages)));
        // arg replaces every %1 with the same number, so this is the last page's own header, such
        // as 第5页/共5页 for five pages.
        QVERIFY(text.contains(QStringLiteral("第%1页/共%1页").arg(pages)));
        // The template contains the caption once, in the table head, so the count equals the pages
        // only if the head is repeated on each of them.
        QCOMPARE(text.count(QStringLiteral("商品名称")), pages); // the column captions repeat on each page
        QVERIFY(text.contains(QStringLiteral("打印日期：") + QDate::currentDate().toString("yyyy-MM-dd")));
    }

    // Every name a shipped template reads is a report variable or a dataset
    // field its printing supplies.
    void templatesReadOnlyWhatIsSupplied()
    {
        KZM_OPENS_NO_BOOKS();
        TestProgramFolder folder;
        for (const ReportTemplateInfo& t : ReportTemplates()) {
            QFile f(Report::templatePath(t.file));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(t.file));
            QStringList supplied;
            // Lower case on this side, because templateNames gives its names in lower case, as the
            // A to "a" in the check below shows.
            for (const QString& n : t.variables + t.fields) supplied << n.toLower();
            // One direction only: a name the template reads must be supplied, but a supplied name
            // the template does not use is no error.
            for (const QString& name : Report::templateNames(QString::fromUtf8(f.readAll())))
                QVERIFY2(supplied.contains(name), qPrintable(t.file + ": " + name));
        }
        // The check itself sees every kind of tag.
        QStringList names = Report::templateNames("{{#header}}{{A}}{{/header}}{{#continued}}{{b|money}}{{/continued}}"
                                                  "{{#group c}}{{#if d}}{{@sum e}}{{/if}}{{e}}{{/group}}{{@page}}");
        names.sort();
        QCOMPARE(names, QStringList({"a", "b", "c", "d", "e"}));
    }

    // The wording of a form fits its document.
    void wordingOfReturnsAndReceipts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("wrong");
        // Each row gives a form and a word that belongs to another kind of document and must not
        // appear in it.
        QTest::newRow("customer return") << "xsth.fr3" << "应收";
        QTest::newRow("customer return paid") << "xsth.fr3" << "实收";
        QTest::newRow("purchase return") << "cgth.fr3" << "应付";
        QTest::newRow("purchase return paid") << "cgth.fr3" << "实付";
        QTest::newRow("receipt") << "khsk.fr3" << "付款方式";
    }
    void wordingOfReturnsAndReceipts()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, file);
        QFETCH(QString, wrong);
        TestProgramFolder folder;
        Report r;
        r.loadFromFile(Report::templatePath(file));
        FillSampleData(r, *FindReportTemplate(file));
        QVERIFY2(!r.renderText().contains(wrong), qPrintable(r.renderText()));
    }

    // Each document form with sixty lines of long names and specifications:
    // no number broken over two lines, no line split by a page break, the
    // document number and the column headings on every page, the totals once
    // on the last page, a product kept with its materials.
    void longDocumentsPageCleanly_data()
    {
        // Templates without dataset fields have no lines to repeat, so they get no row here.
        QTest::addColumn<QString>("file");
        for (const ReportTemplateInfo& t : ReportTemplates())
            if (!t.fields.isEmpty()) QTest::newRow(qPrintable(t.file)) << t.file;
    }
    void longDocumentsPageCleanly()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, file);
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate(file);
        Report r;
        r.loadFromFile(Report::templatePath(file));
        // Fills in the variables along with sample rows; the rows are replaced by the long ones
        // below, so this call has to come first.
        FillSampleData(r, *info);
        // An even multiple of ten: it gives six full groups of products, and the halves in the
        // quantities add up to a whole number.
        const int n = 60;
        const LongDocument doc = MakeLongDocument(*info, r.templateSource(), n);
        // Every template with fields must sum a quantity, because the checks for each line are
        // built on it.
        QVERIFY2(!doc.qtyField.isEmpty(), qPrintable(file));
        r.setRows(info->fields, doc.rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("long.pdf");
        r.exportPdf(pdf);
        const QStringList pages = PdfPageTexts(pdf);
        const QString all = pages.join(u'\f');
        // A continuous page grows with its content, so sixty lines stay on one; on sheets they
        // must take at least two.
        const bool roll = r.page().continuous;
        QVERIFY2(roll ? pages.size() == 1 : pages.size() >= 2, qPrintable(QString::number(pages.size())));

        // Numbers and specifications whole, each line's values on one page.
        QCOMPARE(all.count(QStringLiteral("×1220×2440mm")), all.count(QStringLiteral("1.5×1220×2440mm")));
        for (int i = 0; i < n; ++i) {
            // At least once and not exactly once, since a template may print the quantity again,
            // for instance in a sum of its own. The amount below must be there exactly once.
            QVERIFY2(all.count(doc.qty(i)) >= 1, qPrintable(doc.qty(i) + "\n" + all));
            if (doc.amountField.isEmpty()) continue;
            QVERIFY2(all.count(doc.amount(i)) == 1, qPrintable(doc.amount(i) + "\n" + all));
            // Quantity and amount stand in different columns of the same line. If a page break cut
            // through the line, they would be found on different pages.
            QCOMPARE(PageOf(pages, doc.amount(i)), PageOf(pages, doc.qty(i)));
        }

        // Drawn inside the printable area, the prices whole, the columns at
        // the same places on every page.
        const QList<PdfPage> boxes = ReadPdfPages(pdf);
        QCOMPARE(WordsOutside(boxes, r.page().margins), QStringList());
        QCOMPARE(Fragments(boxes, QStringLiteral("1,234,567.89")), QStringList());
        QCOMPARE(MovedColumns(boxes, QStringLiteral("序号")), QStringList());
        // What follows concerns repeated headings, page numbers and the last page, which a roll
        // does not have.
        if (roll) return;

        // Some forms take the number from a variable, others from the rows. The second value is
        // the one MakeLongDocument writes into each row.
        const QString number = info->variables.contains("gldjh") ? SampleVariable("gldjh") : QStringLiteral("DJ240315010001");
        const bool grouped = r.templateSource().contains(QLatin1String("{{#group"));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(number), qPrintable(QStringLiteral("page %1:\n").arg(p + 1) + pages[p]));
            // The spaces are removed first, because the layout mode of pdftotext may put some
            // between the figures and the characters.
            QVERIFY2(QString(pages[p]).remove(u' ').contains(QStringLiteral("第%1页/共%2页").arg(p + 1).arg(pages.size())),
                     qPrintable(pages[p]));
            QVERIFY2(pages[p].contains(QStringLiteral("序号")), qPrintable(pages[p]));
        }
        if (grouped) {
            // Each product (ten lines) fits a page, so it is never cut.
            for (int g = 0; g < n / 10; ++g)
                for (int i = g * 10; i < g * 10 + 10; ++i) QCOMPARE(PageOf(pages, doc.qty(i)), PageOf(pages, doc.qty(g * 10)));
        } else {
            // The sum of 1000.5 + i for i from 0 to 59: 60000 + 1770 + 30 = 61800. The last term
            // is the sixty halves and is exact only for an even n.
            const QString qtyTotal = QString::number(1000 * n + n * (n - 1) / 2 + n / 2);
            QCOMPARE(all.count(qtyTotal), 1);
            QCOMPARE(PageOf(pages, qtyTotal), pages.size() - 1);
            if (!doc.amountField.isEmpty()) {
                // For 60 lines this is 7,407,407,347.20 + 178,770 = 7,407,586,117.20, long enough
                // to show whether the total still fits its column unbroken.
                const QString total = Amount(123456789.12 * n + 101.0 * n * (n - 1) / 2);
                QCOMPARE(all.count(total), 1);
                // Found once and on the last page, so the total is neither repeated like the
                // headings nor printed as a sum of each page.
                QCOMPARE(PageOf(pages, total), pages.size() - 1);
            }
        }
    }

    // The POS slip is one roll as long as its content, with the time of sale.
    void posSlipIsOneRoll()
    {
        KZM_OPENS_NO_BOOKS();
        TestProgramFolder folder;
        const ReportTemplateInfo* info = FindReportTemplate("posxp.fr3");
        QVector<double> heights;
        // Two lengths are needed: a page of fixed height would also hold a short slip, and only
        // the comparison shows that the height follows the content.
        for (int lines : {3, 30}) {
            Report r;
            r.loadFromFile(Report::templatePath("posxp.fr3"));
            FillSampleData(r, *info);
            QVector<QVector<QVariant>> rows;
            for (int i = 0; i < lines; ++i) rows.push_back({"XS1", QStringLiteral("矿泉水%1").arg(i + 1), 2.5, 2.0, 5.0});
            // Takes the place of the sample rows. The values have no names, so their order must
            // match the field list of the template.
            r.setRows(info->fields, rows);
            QTemporaryDir dir;
            const QString pdf = dir.filePath("pos.pdf");
            r.exportPdf(pdf);
            QCOMPARE(PdfPages(pdf), 1);
            const QString text = PdfText(pdf);
            QVERIFY2(text.contains(QStringLiteral("矿泉水%1").arg(lines)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("2024-03-15 14:32:08")), qPrintable(text));
            QProcess p;
            p.start(QStringLiteral("pdfinfo"), {pdf});
            p.waitForFinished(30000);
            static const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
            const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
            QVERIFY(m.hasMatch());
            // The roll is 80 mm wide, which is 80 / 25.4 × 72 = 226.8 points; pdfinfo may differ
            // from it by up to 1.5 points.
            QVERIFY(qAbs(m.captured(1).toDouble() - 80 / 25.4 * 72) < 1.5);
            heights << m.captured(2).toDouble();
        }
        // The short slip must stay under twice its width, about 453 points, and so far below a
        // sheet's length; with ten times the lines the height must grow by more than 1.8 times. It
        // cannot grow tenfold, as head and foot stay the same.
        QVERIFY2(heights[0] < 80 / 25.4 * 72 * 2 && heights[1] > heights[0] * 1.8,
                 qPrintable(QStringLiteral("%1 %2").arg(heights[0]).arg(heights[1])));
    }

    void groupsAndConditions()
    {
        KZM_OPENS_NO_BOOKS();
        Report r;
        // Count and sum stand before the rows of their group, so they cannot simply be added up
        // while the rows are printed.
        r.setTemplate("{{#group gsn}}[{{gsn}}:{{@count}}:{{@sum pl_sl}}]{{#rows}}({{@line}}{{gname}}){{/rows}}{{/group}}"
                      "{{#if missing}}有{{#else}}无{{/if}}");
        r.setRows({"gsn", "gname", "pl_sl"}, {{"A", "钢板", 1.5}, {"A", "螺丝", 2}, {"B", "油漆", 0.25}});
        // Group A has 2 rows with 1.5 + 2 = 3.5, group B has 1 with 0.25. The line number starts
        // again at 1 in each group, and a name that was never set counts as false in the
        // condition.
        QCOMPARE(r.renderText(), QStringLiteral("[A:2:3.5](1钢板)(2螺丝)[B:1:0.25](1油漆)无"));
    }

    void printDialogThenCopies_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("pages");
        // The template with three rows fits one page, so the pages expected equal the copies.
        QTest::newRow("two copies") << 2 << true << 2;
        QTest::newRow("three copies") << 3 << true << 3;
        QTest::newRow("no copies") << 0 << true << 0;
        QTest::newRow("dialog cancelled") << 2 << false << 0;
    }
    void printDialogThenCopies()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(int, copies);
        QFETCH(bool, accept);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        int dialogs = 0;
        // Takes the place of the print dialog: it turns the printer into a PDF file, so the result
        // can be read back, and its return value is the user's OK or cancel.
        SetPrintDialogHandler([&](QPrinter* p) {
            ++dialogs;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return accept;
        });
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        Lines(r, 3);
        // The result says whether anything was printed, so it is false both for no copies and for
        // a cancelled dialog.
        QCOMPARE(r.print(copies), pages > 0);
        // The handler is shared and captures local variables of this test, so it has to be cleared
        // before they go out of scope.
        SetPrintDialogHandler(nullptr);
        // With no copies the dialog must not even open; a cancelled one has been opened once.
        QCOMPARE(dialogs, copies > 0 ? 1 : 0);
        if (pages == 0) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(PdfPages(pdf), pages);
        // The name of the third and last row appears once in each copy, so the copies are complete
        // and not just blank pages.
        QCOMPARE(PdfText(pdf).count(QStringLiteral("螺丝钉3")), copies);
    }

    // Direct printing: no dialog, the copies on the default printer; without
    // any printer it says so instead of printing nothing in silence.
    void printDirectGoesToTheDefaultPrinter()
    {
        KZM_OPENS_NO_BOOKS();
        Report r;
        r.setTemplate(QString::fromUtf8(kTemplate));
        Lines(r, 3);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            // Runs only on a machine without a default printer; no handler is set yet, so the call
            // has nowhere to print and must throw.
            QVERIFY_THROWS_EXCEPTION(DbError, r.printDirect(1));
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath("direct.pdf");
        // printDirect passes its printer through the same handler, so the copies land in a file
        // and the rest of the test works with or without a real printer.
        SetPrintDialogHandler([&](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
        r.printDirect(2);
        SetPrintDialogHandler(nullptr);
        QCOMPARE(PdfPages(pdf), 2);
    }

    void templateFaults_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // The message names the line where the open block starts: here the second, after the line
        // break.
        QTest::newRow("open rows") << "a\n{{#rows}}b" << "第 2 行";
        QTest::newRow("stray end") << "{{/rows}}" << "没有对应的开始标记";
        QTest::newRow("unclosed tag") << "x {{g_name" << "没有对应的“}}”";
        QTest::newRow("bad name") << "{{g name}}" << "不是有效的名称";
        QTest::newRow("unknown word") << "{{@total}}" << "不认识的标记";
        QTest::newRow("bad page") << "{{page size=A9}}" << "不认识的纸张";
    }
    void templateFaults()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // Only checks the source and gives back the message. The tests look for a part of it, so
        // the rest of the wording is free to change.
        const QString msg = Report::checkTemplate(source);
        QVERIFY2(msg.contains(expected), qPrintable(msg));
    }

    void missingTemplateFile()
    {
        KZM_OPENS_NO_BOOKS();
        TestProgramFolder folder;
        Report r;
        try {
            // Must throw; if it returns, the next line fails the test.
            r.loadFromFile(Report::templatePath("nosuch.fr3"));
            QFAIL("loaded");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(QStringLiteral("找不到报表模板文件")));
        }
        // The tolerant way to load: a missing file gives false and an empty report instead of an
        // exception.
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
        KZM_OPENS_NO_BOOKS();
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
        // The title and the probes come from the catalogue entry, so a new template is covered as
        // soon as it is listed there.
        QVERIFY2(text.contains(info->title), qPrintable(text));
        for (const QString& probe : info->sampleProbes) QVERIFY2(text.contains(probe), qPrintable(probe + "\n" + text));
    }

    // A list report prints its title and period as typed, the rows the query
    // shows (its filter applied) with their formats and the footer's sums
    // over them; a heading of the window's own stays beside the period; a
    // closed query shows nothing.
    void listReportOverTheShownRows()
    {
        TestDatabase db;
        Query q(QStringLiteral("ListRows"));
        // Both names look like markup or a tag and must be printed as they are. The amounts add up
        // to 1,236.50.
        q.setSql(QStringLiteral("select 'A<1>' as g_name, 1234.5 as zje union all select '{{x}}', 2 order by 1"));
        q.open();
        // The title is plain text, so its {{date1}} is printed and not replaced, although a period
        // is set below. The footer is template text, and its sum is worked out.
        ListReport lr{.title = QStringLiteral("清单 <{{date1}}>"),
                      .columns = {{"g_name", "商品名称"}, {"zje", "总金额", "money"}},
                      .footer = QStringLiteral("合计：{{@sum zje|money}}")};
        lr.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        // Loads the list into a fresh report each time, so nothing of an earlier rendering can
        // satisfy a later check.
        auto text = [&](const ListReport& l) {
            Report r;
            l.load(r, &q);
            return r.renderText();
        };
        QString t = text(lr);
        for (const char* part : {"清单 <{{date1}}>", "查询日期：2024-03-01 至 2024-03-31", "A<1>", "1,234.50", "{{x}}",
                                 "合计：1,236.50"})
            QVERIFY2(t.contains(QString::fromUtf8(part)), qPrintable(t));
        // Leaves only the first row. The sum has to drop to 1,234.50 with it, which shows that the
        // footer counts the rows shown and not those fetched.
        q.setFilter([](const Query& query, int row) {
            return query.rawValue(row, 0).toString() == QLatin1String("A<1>");
        });
        t = text(lr);
        QVERIFY(!t.contains(QStringLiteral("{{x}}")));
        QVERIFY2(t.contains(QStringLiteral("合计：1,234.50")), qPrintable(t));

        ListReport own{.title = QStringLiteral("库存"), .heading = QStringLiteral("仓库：{{ckName}}")};
        own.setVariable(QStringLiteral("ckName"), QStringLiteral("主仓库"));
        // A period is set here as well, yet the line 查询日期 must be absent: the list's own heading,
        // with its variable filled in, is printed instead.
        own.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        t = text(own);
        QVERIFY(t.contains(QStringLiteral("仓库：主仓库")));
        QVERIFY(!t.contains(QStringLiteral("查询日期")));

        PreviewRecorder previews;
        lr.preview(&q, nullptr);
        QCOMPARE(previews.count(), 1);
        q.close();
        // The count stays at 1, so for a closed query no preview is opened at all, not even an
        // empty one.
        lr.preview(&q, nullptr);
        QCOMPARE(previews.count(), 1);
    }
};

KZM_TEST(TestReport)

} // namespace test_report

#include "test_report.moc"
