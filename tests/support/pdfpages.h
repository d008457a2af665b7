#pragma once
// What a PDF shows, read back with poppler's pdftotext: the text of each page,
// and each word with the box it is drawn in (points, from the top left), so a
// test can tell a number cut at the paper's edge or broken over two lines
// from one printed whole.
//
//     const QList<PdfPage> pages = ReadPdfPages(pdf);
//     QCOMPARE(WordsOutside(pages, QMarginsF(10, 10, 10, 10)), QStringList());
//     QCOMPARE(MovedColumns(pages, "序号"), QStringList());
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct PdfWord {
    QRectF box;
    QString text;
};

struct PdfPage {
    QSizeF size;
    QList<PdfWord> words;
    QString text; // the words in reading order, separated by blanks
};

inline QString RunPdfTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a word as pdftotext writes it in its XHTML: the characters of
// markup as entities (&amp; &lt; &gt; &quot; &apos;, or by number). Decoded
// here rather than by Qt's HTML reader: a document for each of a form's
// hundreds of words costs a test that reads many forms seconds.
inline QString XmlText(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const qsizetype end = c == u'&' ? s.indexOf(u';', i) : -1;
        if (end < 0) {
            out += c == QChar::Nbsp ? QChar(u' ') : c;
            continue;
        }
        const QStringView name = s.mid(i + 1, end - i - 1);
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(u"#x") || name.startsWith(u"#X")) code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#')) code = name.mid(1).toUInt(&ok, 10);
        else {
            static const QHash<QString, char32_t> named{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
            code = named.value(name.toString());
            ok = code != 0;
        }
        if (!ok) {
            out += c;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    return out;
}

inline QList<PdfPage> ReadPdfPages(const QString& pdf)
{
    const QString html = RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    qsizetype pos = 0;
    while (true) {
        const auto m = pageRe.match(html, pos);
        if (!m.hasMatch()) break;
        const qsizetype end = html.indexOf(QLatin1String("</page>"), m.capturedEnd());
        PdfPage page;
        page.size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        auto it = wordRe.globalMatch(html.mid(m.capturedEnd(), end - m.capturedEnd()));
        QStringList texts;
        while (it.hasNext()) {
            const auto w = it.next();
            const QString text = XmlText(w.capturedView(5));
            page.words << PdfWord{QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                         QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                                  text};
            texts << text;
        }
        page.text = texts.join(u' ');
        pages << page;
        pos = end < 0 ? html.size() : end;
    }
    return pages;
}

// Words drawn (even in part) outside the printable area of margins given in
// millimetres, as "page N: word".
inline QStringList WordsOutside(const QList<PdfPage>& pages, const QMarginsF& mm)
{
    const qreal pt = 72 / 25.4, slack = 0.5;
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        const QRectF area(mm.left() * pt - slack, mm.top() * pt - slack,
                          pages[p].size.width() - (mm.left() + mm.right()) * pt + 2 * slack,
                          pages[p].size.height() - (mm.top() + mm.bottom()) * pt + 2 * slack);
        for (const PdfWord& w : pages[p].words)
            if (!area.contains(w.box)) out << QStringLiteral("page %1: %2").arg(p + 1).arg(w.text);
    }
    return out;
}

// How many words hold the text whole.
inline int WholeCount(const QList<PdfPage>& pages, const QString& text)
{
    int n = 0;
    for (const PdfPage& p : pages)
        for (const PdfWord& w : p.words)
            if (w.text.contains(text)) ++n;
    return n;
}

// Words that hold a piece of the text but not all of it (the text broken
// over two lines), for texts of digits and separators such as amounts.
inline QStringList Fragments(const QList<PdfPage>& pages, const QString& text)
{
    QStringList out;
    for (const PdfPage& p : pages)
        for (const PdfWord& w : p.words) {
            if (w.text.contains(text)) continue;
            for (int len = qMin(w.text.size(), text.size() - 1); len >= 3; --len)
                if (w.text.endsWith(text.left(len)) || w.text.startsWith(text.right(len))) {
                    out << w.text;
                    break;
                }
        }
    return out;
}

// Tables whose columns do not keep their places from page to page: for each
// line that holds the word `caption` (a table's column captions), the left
// edges of its words; lines of the same captions must have the same edges
// on every page. Gives "page N: captions" for each line that moved.
inline QStringList MovedColumns(const QList<PdfPage>& pages, const QString& caption)
{
    QHash<QString, QList<int>> seen; // by the captions of the line
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        for (const PdfWord& w : pages[p].words) {
            if (w.text != caption) continue;
            QList<QPair<int, QString>> line;
            for (const PdfWord& o : pages[p].words)
                if (qAbs(o.box.center().y() - w.box.center().y()) < w.box.height() / 2) line.append({qRound(o.box.left()), o.text});
            std::sort(line.begin(), line.end());
            QStringList texts;
            QList<int> edges;
            for (const auto& e : line) {
                texts << e.second;
                edges << e.first;
            }
            const QString key = texts.join(u' ');
            if (!seen.contains(key)) seen.insert(key, edges);
            else if (seen.value(key) != edges) out << QStringLiteral("page %1: %2").arg(p + 1).arg(key);
        }
    }
    return out;
}

// The type size each word holding `text` is printed at, in points: the
// height of its box against the box of `sample` printed at `points` in the
// print font on an A4 page, which is never scaled. A word's box is as high
// as its font's ascent and descent, so the two heights are as the sizes.
// Needs the program folder's print font, as every PDF the program writes.
inline QList<qreal> PrintedPoints(const QList<PdfPage>& pages, const QString& text, const QList<PdfPage>& sample, qreal points)
{
    qreal unit = 0;
    for (const PdfPage& p : sample)
        for (const PdfWord& w : p.words)
            if (unit == 0 && w.box.height() > 0) unit = w.box.height() / points;
    QList<qreal> out;
    if (unit == 0) return out;
    for (const PdfPage& p : pages)
        for (const PdfWord& w : p.words)
            if (w.text.contains(text)) out << w.box.height() / unit;
    return out;
}
