#include "platform/report.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/numfmt.h"
#include "platform/forms.h"
#include "platform/printfont.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObject>
#include <QTextTable>
#include <cmath>
#include <tuple>

// ---- Template tree ----------------------------------------------------------------

struct Report::Node {
    enum Kind { Text, Value, Sum, Count, Line, PageNo, Pages, Date, Time, Rows, Group, If };
    Kind kind = Text;
    QString text;   // Text: the HTML; Value, Sum, Group, If: the name
    QString format; // Value, Sum
    QVector<Node> children;
    QVector<Node> otherwise; // If: the #else part
};

struct Report::Parsed {
    QVector<Node> body;
    QVector<Node> header;
    QVector<Node> footer;
    QVector<Node> continued; // the short document header of the pages after the first
    ReportPage page;
};

namespace {

using Node = Report::Node;

std::function<bool(QPrinter*)>& DialogHandler()
{
    static std::function<bool(QPrinter*)> h;
    return h;
}

std::function<void(const Report&)>& PreviewHandler()
{
    static std::function<void(const Report&)> h;
    return h;
}

std::function<void(const Report&)>& Observer()
{
    static std::function<void(const Report&)> h;
    return h;
}

void Observe(const Report& r)
{
    if (Observer()) Observer()(r);
}

QString LineError(int line, const QString& what)
{
    return QStringLiteral("报表模板第 %1 行：%2").arg(line).arg(what);
}

bool ParsePage(const QString& args, ReportPage& page, QString& error)
{
    for (const QString& part : args.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq <= 0) { error = QStringLiteral("页面设置“%1”应写作 名称=值").arg(part); return false; }
        const QString key = part.left(eq).toLower();
        const QString val = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("size")) {
            static const QRegularExpression custom(
                QStringLiteral("^(\\d+(?:\\.\\d+)?)[xX×](\\d+(?:\\.\\d+)?|auto)$"));
            const auto m = custom.match(val);
            if (m.hasMatch()) {
                page.sizeName.clear();
                page.continuous = m.captured(2) == QLatin1String("auto");
                page.customSize = QSizeF(m.captured(1).toDouble(), page.continuous ? 200.0 : m.captured(2).toDouble());
                if (page.customSize.width() < 20 || page.customSize.height() < 20) {
                    error = QStringLiteral("纸张太小：%1").arg(val);
                    return false;
                }
            } else if (QStringList({"A4", "A5", "B5", "LETTER"}).contains(val.toUpper())) {
                page.sizeName = val.toUpper();
            } else {
                error = QStringLiteral("不认识的纸张“%1”").arg(val);
                return false;
            }
        } else if (key == QLatin1String("orientation")) {
            if (val == QLatin1String("landscape")) page.landscape = true;
            else if (val == QLatin1String("portrait")) page.landscape = false;
            else { error = QStringLiteral("纸张方向应为 portrait 或 landscape"); return false; }
        } else if (key == QLatin1String("margins")) {
            const QStringList v = val.split(u',');
            QVector<double> m;
            for (const QString& s : v) {
                bool ok = false;
                const double d = s.toDouble(&ok);
                if (!ok || d < 0 || d > 100) { error = QStringLiteral("页边距“%1”不正确").arg(val); return false; }
                m << d;
            }
            if (m.size() == 1) page.margins = QMarginsF(m[0], m[0], m[0], m[0]);
            else if (m.size() == 4) page.margins = QMarginsF(m[0], m[1], m[2], m[3]);
            else { error = QStringLiteral("页边距应为一个或四个数"); return false; }
        } else {
            error = QStringLiteral("不认识的页面设置“%1”").arg(key);
            return false;
        }
    }
    // A receipt printer prints 72 mm of an 80 mm roll and 48 mm of a 58 mm
    // one: a roll keeps at least 4 mm a side, 5 mm when 60 mm wide or less.
    if (page.continuous) {
        const qreal side = page.customSize.width() <= 60 ? 5 : 4;
        page.margins.setLeft(qMax(page.margins.left(), side));
        page.margins.setRight(qMax(page.margins.right(), side));
    }
    return true;
}

// Parses the template; throws DbError with the line of the fault.
std::shared_ptr<Report::Parsed> Parse(const QString& src)
{
    auto parsed = std::make_shared<Report::Parsed>();
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    struct Open { QString tag; Node node; int line; bool inElse = false; };
    QVector<Open> stack;
    int section = 0; // 0 body, 1 header, 2 footer, 3 continued
    QVector<Node> sectionBuf;

    auto target = [&]() -> QVector<Node>& {
        if (!stack.isEmpty()) return stack.last().inElse ? stack.last().node.otherwise : stack.last().node.children;
        return section == 0 ? parsed->body : sectionBuf;
    };
    auto lineAt = [&](qsizetype pos) { return int(src.left(pos).count(u'\n')) + 1; };

    qsizetype pos = 0;
    while (pos < src.size()) {
        const qsizetype open = src.indexOf(QLatin1String("{{"), pos);
        if (open < 0) {
            target().push_back(Node{Node::Text, src.mid(pos), {}, {}, {}});
            break;
        }
        if (open > pos) target().push_back(Node{Node::Text, src.mid(pos, open - pos), {}, {}, {}});
        const qsizetype close = src.indexOf(QLatin1String("}}"), open + 2);
        const int line = lineAt(open);
        if (close < 0) throw DbError(LineError(line, QStringLiteral("“{{”没有对应的“}}”")), {});
        const QString tag = src.mid(open + 2, close - open - 2).trimmed();
        pos = close + 2;
        if (tag.startsWith(u'!')) continue;

        auto nameAndFormat = [&](const QString& t, Node& n) {
            const int bar = t.indexOf(u'|');
            n.text = (bar < 0 ? t : t.left(bar)).trimmed();
            n.format = bar < 0 ? QString() : t.mid(bar + 1).trimmed();
            if (!nameRe.match(n.text).hasMatch())
                throw DbError(LineError(line, QStringLiteral("“%1”不是有效的名称").arg(n.text)), {});
        };

        if (tag.startsWith(u'#')) {
            const QString word = tag.mid(1).section(u' ', 0, 0).toLower();
            const QString arg = tag.mid(1).section(u' ', 1).trimmed();
            if (word == QLatin1String("else")) {
                if (stack.isEmpty() || stack.last().tag != QLatin1String("if") || stack.last().inElse)
                    throw DbError(LineError(line, QStringLiteral("“{{#else}}”不在“{{#if}}”之中")), {});
                stack.last().inElse = true;
                continue;
            }
            if (word == QLatin1String("header") || word == QLatin1String("footer") || word == QLatin1String("continued")) {
                if (!stack.isEmpty() || section != 0)
                    throw DbError(LineError(line, QStringLiteral("页眉、页脚、续页表头只能写在最外层")), {});
                section = word == QLatin1String("header") ? 1 : word == QLatin1String("footer") ? 2 : 3;
                sectionBuf.clear();
                continue;
            }
            Node n;
            if (word == QLatin1String("rows")) n.kind = Node::Rows;
            else if (word == QLatin1String("group")) { n.kind = Node::Group; nameAndFormat(arg, n); }
            else if (word == QLatin1String("if")) { n.kind = Node::If; nameAndFormat(arg, n); }
            else throw DbError(LineError(line, QStringLiteral("不认识的标记“{{%1}}”").arg(tag)), {});
            stack.push_back(Open{word, n, line});
            continue;
        }
        if (tag.startsWith(u'/')) {
            const QString word = tag.mid(1).trimmed().toLower();
            if ((word == QLatin1String("header") && section == 1) || (word == QLatin1String("footer") && section == 2) ||
                (word == QLatin1String("continued") && section == 3)) {
                if (!stack.isEmpty())
                    throw DbError(LineError(stack.last().line, QStringLiteral("“{{#%1}}”没有结束").arg(stack.last().tag)), {});
                (section == 1 ? parsed->header : section == 2 ? parsed->footer : parsed->continued) = sectionBuf;
                section = 0;
                continue;
            }
            if (stack.isEmpty() || stack.last().tag != word)
                throw DbError(LineError(line, QStringLiteral("“{{%1}}”没有对应的开始标记").arg(tag)), {});
            Node n = stack.takeLast().node;
            target().push_back(n);
            continue;
        }
        if (tag.startsWith(u'@')) {
            const QString word = tag.mid(1).section(u' ', 0, 0).section(u'|', 0, 0).toLower();
            Node n;
            if (word == QLatin1String("sum")) {
                n.kind = Node::Sum;
                nameAndFormat(tag.mid(1).section(u' ', 1).trimmed(), n);
            } else if (word == QLatin1String("count")) n.kind = Node::Count;
            else if (word == QLatin1String("line")) n.kind = Node::Line;
            else if (word == QLatin1String("page")) n.kind = Node::PageNo;
            else if (word == QLatin1String("pages")) n.kind = Node::Pages;
            else if (word == QLatin1String("date")) n.kind = Node::Date;
            else if (word == QLatin1String("time")) n.kind = Node::Time;
            else throw DbError(LineError(line, QStringLiteral("不认识的标记“{{%1}}”").arg(tag)), {});
            target().push_back(n);
            continue;
        }
        if (tag.startsWith(QLatin1String("page ")) || tag == QLatin1String("page")) {
            QString error;
            if (!ParsePage(tag.mid(4), parsed->page, error)) throw DbError(LineError(line, error), {});
            continue;
        }
        Node n;
        n.kind = Node::Value;
        nameAndFormat(tag, n);
        target().push_back(n);
    }
    if (!stack.isEmpty())
        throw DbError(LineError(stack.last().line, QStringLiteral("“{{#%1}}”没有结束").arg(stack.last().tag)), {});
    if (section != 0) throw DbError(LineError(lineAt(src.size()), QStringLiteral("页眉、页脚或续页表头没有结束")), {});
    return parsed;
}

// Qt breaks lines inside some numbers ("1." over "5×1220×2440mm"): a word
// joiner (invisible, and not copied out of a PDF) goes at every break
// opportunity inside a run of Latin characters and digits that holds a digit.
constexpr char16_t kWordJoiner = 0x2060;

QString KeepNumbersWhole(const QString& s)
{
    auto latin = [](QChar c) { return !c.isSpace() && (c.unicode() < 0x2E80 || c.unicode() == 0xFFE5); };
    bool digits = false;
    for (QChar c : s)
        if (c.isDigit()) digits = true;
    if (!digits) return s;
    QVector<qsizetype> glue;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, s);
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < s.size(); p = finder.toNextBoundary()) {
        if (!latin(s[p - 1]) || !latin(s[p])) continue;
        qsizetype a = p, b = p;
        while (a > 0 && latin(s[a - 1])) --a;
        while (b < s.size() && latin(s[b])) ++b;
        for (qsizetype k = a; k < b; ++k)
            if (s[k].isDigit()) {
                glue << p;
                break;
            }
    }
    if (glue.isEmpty()) return s;
    QString out = s;
    for (auto it = glue.crbegin(); it != glue.crend(); ++it) out.insert(*it, QChar(kWordJoiner));
    return out;
}

QString Escape(const QString& s)
{
    QString e = s.toHtmlEscaped();
    e.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    e.replace(u'\n', QLatin1String("<br/>"));
    return e;
}

QString Pattern(const QString& format)
{
    const QString f = format.toLower();
    if (f == QLatin1String("money")) return AmountPattern();
    if (f == QLatin1String("yuan")) {
        const int n = ConfiguredPlaces(AmountDecimals, 2);
        return QStringLiteral("￥#,##0.") + QString(n, u'0') + QStringLiteral(";-￥#,##0.") + QString(n, u'0');
    }
    if (f == QLatin1String("rate")) return RatePattern();
    if (f == QLatin1String("qty")) {
        const int n = ConfiguredPlaces(QuantityDecimals, 0);
        return n ? QStringLiteral("0.") + QString(n, u'0') : QString();
    }
    return format;
}

// Formats a value as text; numbers go through the pattern when one is given.
QString FormatValue(const QString& text, const QVariant& raw, const QString& format)
{
    const QString p = Pattern(format);
    if (p.isEmpty() || text.isEmpty()) return text;
    try {
        return FormatFloat(p, raw.isValid() && !raw.isNull() ? Money::fromVariant(raw) : Money::fromString(text));
    } catch (const std::exception&) {
        return text;
    }
}

struct Scope {
    QVector<int> rows;
    int row = -1;   // current row (inside a rows block or group)
    bool inRows = false;
    int line = 0;

    // The scope of one line of a rows block: its row and its line number.
    static Scope Line(int row, int line)
    {
        Scope s;
        s.rows = {row};
        s.row = row;
        s.inRows = true;
        s.line = line;
        return s;
    }
};

struct RenderEnv {
    const QHash<QString, QString>* vars;
    const Query* data;
    int page = 1;
    int pages = 1;
    QDateTime now;
};

// The body cut into the pieces that pages are made of: blocks of text, and
// for each table with a rows block its heading (from "<table" to the rows),
// its rows and its tail (after the rows up to "</table>": the totals); groups
// marked at their start and end.
struct Piece {
    enum Kind { Block, Head, Row, Tail, GroupStart, GroupEnd };
    Kind kind;
    QString html;
    int table = -1; // Head, Row, Tail: the table's number; -1 for rows outside a table
};

struct FlowState {
    QVector<Piece> pieces;
    QString pending;     // text not yet given out
    bool inTail = false; // after the rows of a table, until "</table>"
    int table = -1;
    int tables = 0;

    void text(const QString& t)
    {
        pending += t;
        if (inTail) closeTail();
    }
    void closeTail()
    {
        const qsizetype end = pending.indexOf(QLatin1String("</table>"), 0, Qt::CaseInsensitive);
        if (end < 0) return;
        const qsizetype cut = end + 8;
        pieces.push_back({Piece::Tail, pending.left(cut), table});
        pending.remove(0, cut);
        inTail = false;
    }
    // Hands the pending text out as a block (or as the tail of a table that
    // does not end where it should).
    void block()
    {
        if (inTail) {
            pieces.push_back({Piece::Tail, pending, table});
            inTail = false;
        } else if (!pending.trimmed().isEmpty()) {
            pieces.push_back({Piece::Block, pending, -1});
        }
        pending.clear();
    }
    void startRows()
    {
        if (inTail) block();
        qsizetype at = pending.lastIndexOf(QLatin1String("<table"), -1, Qt::CaseInsensitive);
        if (at >= 0 && pending.indexOf(QLatin1String("</table>"), at, Qt::CaseInsensitive) >= 0) at = -1; // a closed table
        QString head;
        if (at >= 0) {
            head = pending.mid(at);
            pending.truncate(at);
        }
        block();
        table = at >= 0 ? tables++ : -1;
        if (at >= 0) pieces.push_back({Piece::Head, head, table});
    }
    void endRows() { inTail = table >= 0; }
};

class Renderer {
public:
    explicit Renderer(const RenderEnv& env) : env_(env) {}

    QString render(const QVector<Node>& nodes, const Scope& scope) const
    {
        QString out;
        for (const Node& n : nodes) out += node(n, scope);
        return out;
    }

    // The nodes as pieces for the pages.
    void flow(const QVector<Node>& nodes, const Scope& s, FlowState& st) const
    {
        for (const Node& n : nodes) {
            switch (n.kind) {
            case Node::Rows: {
                st.startRows();
                int line = 0;
                for (int r : s.rows)
                    st.pieces.push_back({Piece::Row, render(n.children, Scope::Line(r, ++line)), st.table});
                st.endRows();
                break;
            }
            case Node::Group:
                st.block();
                forEachRun(n, s, [&](const Scope& inner) {
                    st.pieces.push_back({Piece::GroupStart, {}, -1});
                    flow(n.children, inner, st);
                    st.block();
                    st.pieces.push_back({Piece::GroupEnd, {}, -1});
                });
                break;
            case Node::If:
                flow(branch(n, s), s, st);
                break;
            default:
                st.text(node(n, s));
            }
        }
    }

private:
    int field(const QString& name) const { return env_.data ? env_.data->fieldIndex(name) : -1; }

    bool lookup(const QString& name, const Scope& s, QString& text, QVariant& raw) const
    {
        const QString key = name.toLower();
        auto var = [&] {
            auto it = env_.vars->constFind(key);
            if (it == env_.vars->constEnd()) return false;
            text = *it;
            raw = QVariant();
            return true;
        };
        auto fld = [&] {
            const int c = field(name);
            const int r = s.row >= 0 ? s.row : s.rows.value(0, -1);
            if (c < 0 || r < 0) return false;
            raw = env_.data->value(r, c);
            text = Query::textOf(raw, env_.data->columnKind(c));
            return true;
        };
        if (s.inRows) return fld() || var();
        return var() || fld();
    }

    QString node(const Node& n, const Scope& s) const
    {
        switch (n.kind) {
        case Node::Text:
            return n.text;
        case Node::Value: {
            QString text;
            QVariant raw;
            if (!lookup(n.text, s, text, raw)) return QString();
            return Escape(KeepNumbersWhole(FormatValue(text, raw, n.format)));
        }
        case Node::Sum: {
            const int c = field(n.text);
            Money total;
            if (c >= 0) {
                for (int r : s.rows) {
                    try {
                        total += Money::fromVariant(env_.data->value(r, c));
                    } catch (const std::exception&) {
                    }
                }
            }
            const QString p = Pattern(n.format);
            return Escape(KeepNumbersWhole(p.isEmpty() ? total.toString() : FormatFloat(p, total)));
        }
        case Node::Count:
            return QString::number(s.rows.size());
        case Node::Line:
            return s.line > 0 ? QString::number(s.line) : QString();
        case Node::PageNo:
            return QString::number(env_.page);
        case Node::Pages:
            return QString::number(env_.pages);
        case Node::Date:
            return env_.now.toString(QStringLiteral("yyyy-MM-dd"));
        case Node::Time:
            return env_.now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case Node::Rows: {
            QString out;
            int line = 0;
            for (int r : s.rows) out += render(n.children, Scope::Line(r, ++line));
            return out;
        }
        case Node::Group: {
            QString out;
            forEachRun(n, s, [&](const Scope& inner) { out += render(n.children, inner); });
            return out;
        }
        case Node::If:
            return render(branch(n, s), s);
        }
        return {};
    }

    // Calls f with the scope of each run of rows with the same group value.
    template <typename F>
    void forEachRun(const Node& n, const Scope& s, F f) const
    {
        const int c = field(n.text);
        QVector<int> run;
        QString current;
        auto flush = [&] {
            if (run.isEmpty()) return;
            Scope inner;
            inner.rows = run;
            inner.row = run.first();
            f(inner);
            run.clear();
        };
        for (int r : s.rows) {
            const QString key = c >= 0 ? Query::textOf(env_.data->value(r, c), env_.data->columnKind(c)) : QString();
            if (!run.isEmpty() && key != current) flush();
            current = key;
            run << r;
        }
        flush();
    }

    const QVector<Node>& branch(const Node& n, const Scope& s) const
    {
        QString text;
        QVariant raw;
        const bool on = lookup(n.text, s, text, raw) && !text.trimmed().isEmpty();
        return on ? n.children : n.otherwise;
    }

    const RenderEnv& env_;
};

QString Wrap(const QString& html)
{
    return QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
}

} // namespace

// ---- Report -----------------------------------------------------------------------

QPageLayout ReportPage::layout() const
{
    QPageSize size;
    if (sizeName.isEmpty()) size = QPageSize(customSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    else if (sizeName == QLatin1String("A5")) size = QPageSize(QPageSize::A5);
    else if (sizeName == QLatin1String("B5")) size = QPageSize(QPageSize::B5);
    else if (sizeName == QLatin1String("LETTER")) size = QPageSize(QPageSize::Letter);
    else size = QPageSize(QPageSize::A4);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

Report::Report() : parsed_(std::make_shared<Parsed>()) {}
Report::~Report() = default;

QString Report::templatePath(const QString& fileName)
{
    return QDir(ProgramDir()).filePath(QStringLiteral("report/") + fileName);
}

void Report::loadFromFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("找不到报表模板文件：%1").arg(QDir::toNativeSeparators(path)), path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取报表模板文件：%1").arg(QDir::toNativeSeparators(path)), path);
    const QString src = QString::fromUtf8(f.readAll());
    try {
        setTemplate(src);
    } catch (const DbError& e) {
        throw DbError(QFileInfo(path).fileName() + QStringLiteral("：") + e.message(), path);
    }
    file_ = path;
}

bool Report::loadFromFileOrEmpty(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setTemplate(QString());
        file_ = path;
        return false;
    }
    f.close();
    loadFromFile(path);
    return true;
}

void Report::setTemplate(const QString& source)
{
    parsed_ = Parse(source);
    source_ = source;
}

QString Report::checkTemplate(const QString& source)
{
    try {
        Parse(source);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

QStringList Report::templateNames(const QString& source)
{
    const auto parsed = Parse(source);
    QStringList names;
    std::function<void(const QVector<Node>&)> walk = [&](const QVector<Node>& nodes) {
        for (const Node& n : nodes) {
            if (n.kind == Node::Value || n.kind == Node::Sum || n.kind == Node::Group || n.kind == Node::If) {
                const QString name = n.text.toLower();
                if (!names.contains(name)) names << name;
            }
            walk(n.children);
            walk(n.otherwise);
        }
    };
    for (const auto* part : {&parsed->header, &parsed->body, &parsed->footer, &parsed->continued}) walk(*part);
    return names;
}

QStringList Report::printedNames(const std::function<bool(const QString&)>& faulty) const
{
    QStringList out;
    auto supplied = [&](const QString& name) { return vars_.contains(name.toLower()) || (data_ && data_->fieldIndex(name) >= 0); };
    std::function<void(const QVector<Node>&)> walk = [&](const QVector<Node>& nodes) {
        for (const Node& n : nodes) {
            if (n.kind == Node::If) {
                // Only the branch that can print: a part shown when a name is
                // set stays out when the print path leaves it out on purpose.
                walk(supplied(n.text) ? n.children : n.otherwise);
                continue;
            }
            if ((n.kind == Node::Value || n.kind == Node::Sum || n.kind == Node::Group) && faulty(n.text) &&
                !out.contains(n.text.toLower()))
                out << n.text.toLower();
            walk(n.children);
        }
    };
    for (const auto* part : {&parsed_->header, &parsed_->body, &parsed_->footer, &parsed_->continued}) walk(*part);
    return out;
}

QStringList Report::unsuppliedNames() const
{
    return printedNames([this](const QString& name) {
        return !vars_.contains(name.toLower()) && !(data_ && data_->fieldIndex(name) >= 0);
    });
}

QStringList Report::blankNames() const
{
    return printedNames([this](const QString& name) {
        const auto it = vars_.constFind(name.toLower());
        return it != vars_.constEnd() && it->trimmed().isEmpty();
    });
}

bool Report::isEmpty() const
{
    return source_.trimmed().isEmpty();
}

void Report::clearVariables()
{
    vars_.clear();
    names_.clear();
}

void Report::setVariable(const QString& name, const QString& value)
{
    vars_.insert(name.toLower(), value);
    names_.insert(name.toLower(), name);
}

QString Report::variable(const QString& name) const
{
    return vars_.value(name.toLower());
}

QStringList Report::variableNames() const
{
    return names_.values();
}

void Report::setDataset(Query* q)
{
    data_ = q;
}

void Report::setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    if (!ownRows_) ownRows_ = std::make_unique<Query>(QStringLiteral("frxDBDataset1"));
    QVector<ColumnKind> kinds(fields.size(), ColumnKind::Other);
    ownRows_->loadRows(fields, kinds, rows);
    data_ = ownRows_.get();
}

ReportPage Report::page() const
{
    return parsed_->page;
}

static QVector<int> AllRows(const Query* q)
{
    QVector<int> rows;
    if (!q || !q->active()) return rows;
    rows.reserve(q->recordCount());
    for (int i = 0; i < q->recordCount(); ++i) rows << i;
    return rows;
}

QString Report::renderHtml() const
{
    RenderEnv env{&vars_, data_, 1, 1, QDateTime::currentDateTime()};
    Scope s;
    s.rows = AllRows(data_);
    return Renderer(env).render(parsed_->body, s);
}

QString Report::renderText() const
{
    RenderEnv env{&vars_, data_, 1, 1, QDateTime::currentDateTime()};
    Scope s;
    s.rows = AllRows(data_);
    Renderer r(env);
    QStringList parts;
    for (const auto* part : {&parsed_->header, &parsed_->body, &parsed_->footer}) {
        if (part->isEmpty()) continue;
        QTextDocument doc;
        doc.setHtml(Wrap(r.render(*part, s)));
        parts << doc.toPlainText().remove(QChar(kWordJoiner));
    }
    return parts.join(u'\n');
}

void Report::applyPage(QPagedPaintDevice* device) const
{
    device->setPageLayout(parsed_->page.layout());
}

namespace {

// A text document for one part of a page, laid out for the device: words and
// numbers are never broken inside (Chinese text still breaks between
// characters), so a number keeps one line and its column widens to it.
std::unique_ptr<QTextDocument> MakeDocument(const QString& html, QPagedPaintDevice* device, qreal width, qreal points)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(PrintFont(points));
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(option);
    doc->setDocumentMargin(0);
    // The width first: the text is then laid out once, as it goes in.
    doc->setTextWidth(width);
    doc->setHtml(Wrap(html));
    return doc;
}

// The width of each column (content, padding and border) of the first table
// of a document; empty when its first row does not have a cell of its own for
// every column.
QVector<qreal> ColumnPitches(QTextDocument& doc)
{
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f))) break;
    if (!table || table->rows() == 0) return {};
    doc.size(); // lays it out
    const int n = table->columns();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    QVector<qreal> left(n);
    for (int c = 0; c < n; ++c) {
        const QTextTableCell cell = table->cellAt(0, c);
        if (!cell.isValid() || cell.columnSpan() != 1) return {};
        left[c] = layout->blockBoundingRect(cell.firstCursorPosition().block()).left();
    }
    const qreal right = layout->frameBoundingRect(table).right();
    QVector<qreal> pitches(n);
    for (int c = 0; c < n; ++c) pitches[c] = qMax<qreal>(1, (c + 1 < n ? left[c + 1] : right) - left[c]);
    return pitches;
}

// Where the text of a cell may wrap: for each of its hard lines, laid out
// wide enough for nothing to wrap, the distance from the line's start of each
// place a line may end (after a Chinese character, a word and its blank …),
// the last one the line's whole width.
using CellBreaks = QVector<QVector<qreal>>;

// The breaks of each cell of the first table of a document laid out wide: by
// column, by row (at most `most` rows, taken evenly); a cell spanning columns
// or rows is left empty. `widest` gets each column's widest line.
QVector<QVector<CellBreaks>> TableCellBreaks(QTextDocument& doc, int columns, int most, QVector<qreal>& widest)
{
    QVector<QVector<CellBreaks>> out(columns);
    widest.fill(0, columns);
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f))) break;
    if (!table || table->columns() != columns) return out;
    doc.size(); // lays it out
    const int rows = table->rows();
    const int every = qMax(1, (rows + most - 1) / qMax(1, most));
    for (int r = 0; r < rows; r += every)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            CellBreaks breaks;
            if (cell.isValid() && cell.columnSpan() == 1 && cell.rowSpan() == 1) {
                const int last = cell.lastCursorPosition().block().blockNumber();
                for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.blockNumber() <= last; b = b.next()) {
                    const QTextLayout* layout = b.layout();
                    if (!layout) continue;
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        const QTextLine line = layout->lineAt(i);
                        const int from = line.textStart(), to = from + line.textLength();
                        QVector<qreal> at;
                        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, b.text().mid(from, to - from));
                        while (finder.toNextBoundary() > 0) at << line.cursorToX(from + int(finder.position())) - line.x();
                        if (at.isEmpty()) at << 0;
                        widest[c] = qMax(widest[c], at.last());
                        breaks << at;
                    }
                }
            }
            out[c] << breaks;
        }
    return out;
}

const QRegularExpression& CellTagRe()
{
    static const QRegularExpression re(QStringLiteral("<(th|td)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& WidthAttrRe()
{
    static const QRegularExpression re(QStringLiteral("\\swidth\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The declared width of each cell of a heading's first row in per cent, -1
// for a cell without one (a free column).
QVector<qreal> DeclaredPercents(const QString& head)
{
    const qsizetype rowStart = head.indexOf(QLatin1String("<tr"), 0, Qt::CaseInsensitive);
    const qsizetype rowEnd = head.indexOf(QLatin1String("</tr"), rowStart, Qt::CaseInsensitive);
    if (rowStart < 0 || rowEnd < 0) return {};
    QVector<qreal> out;
    auto it = CellTagRe().globalMatch(head.mid(rowStart, rowEnd - rowStart));
    while (it.hasNext()) {
        const auto m = it.next();
        const auto w = WidthAttrRe().match(m.captured(2));
        QString v = w.hasMatch() ? w.captured(1) : QString();
        v.remove(u'"').remove(u'\'');
        bool ok = false;
        const qreal pc = v.endsWith(u'%') ? v.chopped(1).toDouble(&ok) : 0;
        out << (ok && pc > 0 ? pc : -1);
    }
    return out;
}

// A heading whose first-row captions never wrap (their column is sized to them).
QString NoWrapCaptions(const QString& head)
{
    const qsizetype rowStart = head.indexOf(QLatin1String("<tr"), 0, Qt::CaseInsensitive);
    const qsizetype rowEnd = head.indexOf(QLatin1String("</tr"), rowStart, Qt::CaseInsensitive);
    if (rowStart < 0 || rowEnd < 0) return head;
    static const QRegularExpression styleRe(QStringLiteral("\\sstyle\\s*=\\s*\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    const QString row = head.mid(rowStart, rowEnd - rowStart);
    QString out;
    qsizetype pos = 0;
    auto it = CellTagRe().globalMatch(row);
    while (it.hasNext()) {
        const auto m = it.next();
        QString attrs = m.captured(2);
        const auto st = styleRe.match(attrs);
        if (st.hasMatch())
            attrs.replace(st.capturedStart(1), st.capturedLength(1), st.captured(1) + QStringLiteral("; white-space:nowrap"));
        else
            attrs += QStringLiteral(" style=\"white-space:nowrap\"");
        out += row.mid(pos, m.capturedStart() - pos) + QStringLiteral("<%1%2>").arg(m.captured(1), attrs);
        pos = m.capturedEnd();
    }
    out += row.mid(pos);
    return head.left(rowStart) + out + head.mid(rowEnd);
}

// A heading without widths: the table's own and those of its first row.
QString WithoutWidths(const QString& head)
{
    QString out = head;
    const qsizetype tableEnd = out.indexOf(u'>');
    if (tableEnd > 0) out = out.left(tableEnd).remove(WidthAttrRe()) + out.mid(tableEnd);
    const qsizetype rowStart = out.indexOf(QLatin1String("<tr"), 0, Qt::CaseInsensitive);
    const qsizetype rowEnd = out.indexOf(QLatin1String("</tr"), rowStart, Qt::CaseInsensitive);
    if (rowStart < 0 || rowEnd < 0) return out;
    return out.left(rowStart) + out.mid(rowStart, rowEnd - rowStart).remove(WidthAttrRe()) + out.mid(rowEnd);
}

// The rows with the text of every cell that spans columns left out. Laid
// out unwrapped, such a cell (a goods name over the whole width of a receipt)
// widens each column it spans by a share of its text, which no column needs:
// it wraps over the columns' width when the table is laid out.
QString WithoutSpanningText(const QString& rows)
{
    static const QRegularExpression spanRe(QStringLiteral("\\scolspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype pos = 0;
    auto it = CellTagRe().globalMatch(rows);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() < pos) continue; // inside a cell already left out
        const auto span = spanRe.match(m.captured(2));
        if (!span.hasMatch() || span.captured(1).toInt() < 2) continue;
        const qsizetype end = rows.indexOf(QStringLiteral("</") + m.captured(1), m.capturedEnd(), Qt::CaseInsensitive);
        if (end < 0) break;
        out += rows.mid(pos, m.capturedEnd() - pos);
        pos = end;
    }
    return out + rows.mid(pos);
}

// Raises the widths toward the targets, each by the same share of its gap,
// with at most `room`; returns what is left of it.
qreal RaiseToward(QVector<qreal>& w, const QVector<qreal>& target, qreal room)
{
    qreal gaps = 0;
    for (int c = 0; c < w.size(); ++c) gaps += qMax<qreal>(0, target[c] - w[c]);
    if (gaps <= 0 || room <= 0) return room;
    const qreal part = qMin<qreal>(1, room / gaps);
    for (int c = 0; c < w.size(); ++c)
        if (target[c] > w[c]) w[c] += (target[c] - w[c]) * part;
    return room - gaps * part;
}

// The text of a table's cells for sizing its columns by what they need: by
// column and row where each cell may wrap (TableCellBreaks), and by column
// what a column takes beyond its text (padding and borders).
struct TableText {
    QVector<QVector<CellBreaks>> cells;
    QVector<qreal> overhead;
};

// The lines a cell takes in a column leaving `room` for its text, filled as
// the text layout fills them: as much on a line as fits, a piece wider than
// the room on a line of its own.
int CellLines(const CellBreaks& breaks, qreal room)
{
    int n = 0;
    for (const QVector<qreal>& at : breaks) {
        ++n;
        qreal start = 0, prev = 0;
        for (qreal x : at) {
            if (x - start > room + 0.01 && prev > start) {
                ++n;
                start = prev;
            }
            prev = x;
        }
    }
    return qMax(1, n);
}

// Widens the columns by steps out of `room`, each step where it saves the
// most lines of the table for its width: a row is as high as its tallest
// cell, so the column that makes the most rows tall (the goods name, as a
// rule) widens first; among widths that shorten no row, the one that takes
// the most lines out of cells. No column grows past its widest text, maxW.
// Returns what is left of the room.
qreal WidenByLines(QVector<qreal>& w, const QVector<qreal>& maxW, qreal room, qreal pad, qreal step, const TableText& text)
{
    const int n = int(w.size());
    if (text.cells.size() != n || text.overhead.size() != n) return room;
    const int rows = n ? int(text.cells[0].size()) : 0;
    for (int c = 0; c < n; ++c)
        if (text.cells[c].size() != rows) return room;
    // Each column's widths a step apart, from its width now to its widest,
    // and the lines of each cell at each of them.
    QVector<QVector<qreal>> grid(n);
    QVector<QVector<QVector<int>>> lines(n); // column, width, row
    for (int c = 0; c < n; ++c) {
        for (qreal x = w[c]; x < maxW[c] - 0.01; x += step) grid[c] << x;
        grid[c] << qMax(w[c], maxW[c]);
        for (qreal x : std::as_const(grid[c])) {
            QVector<int> l(rows);
            for (int r = 0; r < rows; ++r) l[r] = CellLines(text.cells[c][r], x - pad - text.overhead[c]);
            lines[c] << l;
        }
    }
    constexpr qreal kCellLines = 0.01; // what a line out of a cell weighs beside a line out of a row
    QVector<int> at(n, 0); // each column's place on its grid
    QVector<int> top(rows), second(rows), topColumn(rows);
    while (room > 0.01) {
        // Each row's tallest cell and the tallest of the others.
        for (int r = 0; r < rows; ++r) {
            top[r] = second[r] = 0;
            topColumn[r] = -1;
            for (int c = 0; c < n; ++c) {
                const int l = lines[c][at[c]][r];
                if (l > top[r]) {
                    second[r] = top[r];
                    top[r] = l;
                    topColumn[r] = c;
                } else if (l > second[r]) {
                    second[r] = l;
                }
            }
        }
        int bestColumn = -1, bestAt = 0;
        qreal bestRatio = 0;
        for (int c = 0; c < n; ++c) {
            const QVector<int>& now = lines[c][at[c]];
            for (int j = at[c] + 1; j < grid[c].size(); ++j) {
                const qreal wider = grid[c][j] - grid[c][at[c]];
                if (wider > room + 0.01) break;
                const QVector<int>& then = lines[c][j];
                qreal gain = 0;
                for (int r = 0; r < rows; ++r) {
                    if (then[r] == now[r]) continue;
                    const int others = topColumn[r] == c ? second[r] : top[r];
                    gain += top[r] - qMax(others, then[r]) + kCellLines * (now[r] - then[r]);
                }
                if (gain / wider > bestRatio + 1e-9) {
                    bestRatio = gain / wider;
                    bestColumn = c;
                    bestAt = j;
                }
            }
        }
        if (bestColumn < 0) break;
        room -= grid[bestColumn][bestAt] - grid[bestColumn][at[bestColumn]];
        at[bestColumn] = bestAt;
    }
    for (int c = 0; c < n; ++c) w[c] = grid[c][at[c]];
    return room;
}

// The widths of a line table's columns, measured over the whole document:
// minW what each column's longest unbreakable value (or caption) needs, maxW
// its widest value unwrapped, declared the template's percentages (-1 for a
// free column), em the width of one character.
struct ColumnSizes {
    QVector<qreal> widths;
    qreal least = 0; // the narrowest the table can be without cutting anything
};

// Every column gets at least what its values need: a column of numbers,
// codes and dates (nothing in it can wrap) its widest value, a text column its
// longest unbreakable word and six characters, eight for a free column such
// as the goods name (less when its text is shorter). What is left goes first to the text columns up to the template's
// share, then up to their widest text, then to every column up to the
// template's share, and what remains to the free columns. The template's
// percentages are thus where the layout starts, never a limit.
ColumnSizes SizeColumns(const QVector<qreal>& declared, QVector<qreal> minW, QVector<qreal> maxW, qreal total,
                        qreal pad, qreal em, const TableText* cells = nullptr)
{
    const int n = int(declared.size());
    ColumnSizes out;
    QVector<qreal> lo(n), share(n);
    QVector<bool> text(n);
    qreal declaredSum = 0, maxSum = 0;
    int free = 0;
    for (int c = 0; c < n; ++c) {
        // A little room over the measured widths, for the borders the table
        // layout takes off the columns.
        minW[c] += pad;
        maxW[c] = qMax(maxW[c] + pad, minW[c]);
        text[c] = maxW[c] - minW[c] > pad / 2;
        lo[c] = qMax(minW[c], qMin(maxW[c], (declared[c] < 0 ? 8 : 6) * em + pad));
        out.least += lo[c];
        maxSum += maxW[c];
        if (declared[c] < 0) ++free;
        else declaredSum += declared[c];
    }
    for (int c = 0; c < n; ++c) {
        if (free == n) share[c] = total * maxW[c] / qMax<qreal>(1, maxSum);
        else if (declared[c] < 0) share[c] = total * qMax<qreal>(0, 100 - declaredSum) / 100 / free;
        else share[c] = total * declared[c] / 100;
    }
    // A table that declares no widths (a list of the rows a grid shows):
    // from two characters for a text column, the width goes step by step to
    // the column that saves the most lines, so the rows keep to as few lines
    // as the page allows.
    if (free == n && cells && out.least <= total) {
        QVector<qreal> w(n);
        qreal used = 0;
        for (int c = 0; c < n; ++c) used += (w[c] = text[c] ? qMax(minW[c], qMin(maxW[c], 2 * em + pad)) : maxW[c]);
        qreal room = WidenByLines(w, maxW, total - used, pad, em / 2, *cells);
        if (room > 0) {
            qreal sum = 0;
            for (int c = 0; c < n; ++c) sum += w[c];
            for (int c = 0; c < n; ++c) w[c] += room * w[c] / sum;
        }
        out.widths = w;
        return out;
    }
    QVector<qreal> w = lo;
    qreal room = total - out.least;
    QVector<qreal> target(n);
    for (int c = 0; c < n; ++c) target[c] = text[c] ? qMin(maxW[c], share[c]) : 0;
    room = RaiseToward(w, target, room);
    for (int c = 0; c < n; ++c) target[c] = text[c] ? maxW[c] : 0;
    room = RaiseToward(w, target, room);
    room = RaiseToward(w, share, room);
    if (room > 0) {
        qreal sum = 0;
        for (int c = 0; c < n; ++c) sum += w[c];
        for (int c = 0; c < n; ++c) w[c] += free ? (declared[c] < 0 ? room / free : 0) : room * w[c] / sum;
    }
    out.widths = w;
    return out;
}

// The heading of a table with the widths of its first row's cells set to the
// shares (in per cent); unchanged when that row has another number of cells.
QString WithColumnWidths(const QString& head, const QVector<qreal>& shares)
{
    const qsizetype rowStart = head.indexOf(QLatin1String("<tr"), 0, Qt::CaseInsensitive);
    const qsizetype rowEnd = head.indexOf(QLatin1String("</tr"), rowStart, Qt::CaseInsensitive);
    if (rowStart < 0 || rowEnd < 0 || shares.isEmpty()) return head;
    const QRegularExpression& cellRe = CellTagRe();
    const QRegularExpression& widthRe = WidthAttrRe();
    const QString row = head.mid(rowStart, rowEnd - rowStart);
    QString out;
    qsizetype pos = 0;
    int cell = 0;
    auto it = cellRe.globalMatch(row);
    while (it.hasNext()) {
        const auto m = it.next();
        if (cell >= shares.size() || m.captured(2).contains(QLatin1String("colspan"), Qt::CaseInsensitive)) return head;
        QString attrs = m.captured(2);
        attrs.remove(widthRe);
        out += row.mid(pos, m.capturedStart() - pos);
        out += QStringLiteral("<%1%2 width=\"%3%\">").arg(m.captured(1), attrs, QString::number(shares[cell] * 100, 'f', 3));
        pos = m.capturedEnd();
        ++cell;
    }
    if (cell != shares.size()) return head;
    out += row.mid(pos);
    return head.left(rowStart) + out + head.mid(rowEnd);
}

// The pages of a report: which pieces each holds.
struct PagePlan {
    int first = 0;
    int end = 0;    // one past the last piece
    int slices = 1; // physical pages: more than one only for content taller than a page
};

// The rows of a table (taken evenly) whose text sizes its columns.
constexpr int kSizedRows = 2000;

class Paginator {
public:
    Paginator(QVector<Piece> pieces, QPagedPaintDevice* device, qreal width, qreal height, qreal points,
              std::function<QString(int page, int pages)> continued)
        : p_(std::move(pieces)), device_(device), width_(width), height_(height), points_(points),
          continued_(std::move(continued))
    {
        // The table open before each piece, and the group each piece is in.
        open_.resize(p_.size() + 1);
        group_.fill(-1, p_.size() + 1);
        int t = -1, g = -1;
        for (int k = 0; k < p_.size(); ++k) {
            open_[k] = t;
            if (p_[k].kind == Piece::GroupStart) g = k;
            group_[k] = g;
            if (p_[k].kind == Piece::GroupEnd) g = -1;
            if (p_[k].kind == Piece::Head) {
                t = p_[k].table;
                heads_.insert(t, k);
                if (g >= 0 && !banners_.contains(g)) {
                    QString banner;
                    for (int b = g + 1; b < k; ++b) banner += p_[b].html;
                    banners_.insert(g, {k, banner});
                }
            } else if (p_[k].kind == Piece::Tail) {
                t = -1;
            }
        }
        open_[p_.size()] = t;
        for (int k = 0; k < p_.size(); ++k)
            if (p_[k].kind == Piece::Row) lastRow_ = k;
        sizeColumns();
    }

    // How much wider than the page the widest line table must be to show
    // every value whole (1 or less: it fits).
    qreal overflow() const { return overflow_; }
    // Whether a line table was sized by the lines of its text (a list whose
    // columns declare no widths), and the height of the whole body.
    bool sizedByLines() const { return byLines_; }
    qreal bodyHeight() const
    {
        return MakeDocument(compose(0, int(p_.size()), false), device_, width_, points_)->size().height();
    }

    // One page after the other: as many pieces as fit, a row never split, a
    // group moved whole to the next page when it fits there, the totals and
    // what follows them kept with the last row.
    QVector<PagePlan> plan()
    {
        QVector<PagePlan> pages;
        int i = 0;
        while (i < p_.size()) {
            const bool later = !pages.isEmpty();
            int j = fitFrom(i, later);
            j = adjust(i, j);
            PagePlan page{i, j, 1};
            const qreal h = measure(i, j, later);
            if (h > height_) page.slices = int(std::ceil(h / height_ - 1e-6));
            pages << page;
            i = j;
        }
        if (pages.isEmpty()) pages << PagePlan{0, 0, 1};
        return pages;
    }

    // The HTML of pieces [i, j) as a page: the short header on later pages, the
    // banner of a group (its product, its supplier …) the page starts inside
    // of, the heading of a table the page starts inside, "</table>" for a table
    // the page ends inside.
    QString compose(int i, int j, bool later, int page = 999, int pages = 999) const
    {
        QString html;
        if (later) html += continued_(page, pages);
        if (i < p_.size() && group_[i] >= 0 && banners_.contains(group_[i]) && i > banners_.value(group_[i]).first)
            html += banners_.value(group_[i]).second;
        if (i < p_.size() && open_[i] >= 0 && heads_.contains(open_[i])) html += p_[heads_.value(open_[i])].html;
        for (int k = i; k < j; ++k) html += p_[k].html;
        if (open_[j] >= 0) html += QStringLiteral("</table>");
        return html;
    }

private:
    qreal measure(int i, int j, bool later) const
    {
        return MakeDocument(compose(i, j, later), device_, width_, points_)->size().height();
    }
    bool fits(int i, int j, bool later) const { return measure(i, j, later) <= height_ + 0.5; }

    // The largest end after i whose pieces fit on a page (at least one piece).
    // Pages of a list are alike, so the search starts at the length of the
    // page before and walks from there by growing steps, either way: a page
    // as long as the one before costs two layouts.
    int fitFrom(int i, bool later)
    {
        const int n = int(p_.size());
        const int guess = qBound(i + 1, i + lastLength_, n);
        int good = i + 1, bad = n + 1;
        if (guess == good || fits(i, guess, later)) {
            good = guess;
            for (int step = 1; good < n; step *= 2) {
                const int probe = qMin(n, good + step);
                if (!fits(i, probe, later)) {
                    bad = probe;
                    break;
                }
                good = probe;
            }
        } else {
            bad = guess;
            for (int step = 1; bad - 1 > good; step *= 2) {
                const int probe = qMax(good, bad - step);
                if (probe == good || fits(i, probe, later)) {
                    good = probe;
                    break;
                }
                bad = probe;
            }
        }
        while (bad - good > 1) {
            const int mid = (good + bad) / 2;
            if (fits(i, mid, later)) good = mid;
            else bad = mid;
        }
        lastLength_ = good - i;
        return good;
    }

    int adjust(int i, int j) const
    {
        const int n = int(p_.size());
        if (j >= n) return j;
        // The totals and everything after them go with the last row.
        if (lastRow_ > i && j > lastRow_) j = lastRow_;
        // A group that does not end here moves to the next page when it
        // starts on this one (not at its top) and fits on a page of its own,
        // with the totals and what follows them when it holds the last row
        // (moved without them, it would be split again for them).
        for (int g = j - 1; g > i; --g) {
            if (p_[g].kind == Piece::GroupEnd) break;
            if (p_[g].kind != Piece::GroupStart) continue;
            int e = g;
            while (e < n && p_[e].kind != Piece::GroupEnd) ++e;
            const int end = lastRow_ >= g && lastRow_ <= e ? n : qMin(n, e + 1);
            if (e >= j && fits(g, end, true)) j = g;
            break;
        }
        // Never end a page with a heading, a group's start or the block
        // just before a heading.
        while (j - 1 > i && (p_[j - 1].kind == Piece::Head || p_[j - 1].kind == Piece::GroupStart ||
                             (p_[j - 1].kind == Piece::Block && j < n && p_[j].kind == Piece::Head)))
            --j;
        return qMax(j, i + 1);
    }

    // Every table gets the column widths its values need over the whole
    // document (tables with the same heading the same widths), so a number
    // stays on one line and the columns line up from page to page.
    void sizeColumns()
    {
        QHash<QString, QVector<int>> byHead;
        QStringList order;
        for (int k = 0; k < p_.size(); ++k) {
            if (p_[k].kind != Piece::Head) continue;
            if (!byHead.contains(p_[k].html)) order << p_[k].html;
            byHead[p_[k].html] << p_[k].table;
        }
        const qreal em = QFontMetricsF(PrintFont(points_), device_).horizontalAdvance(QChar(0x4E2D));
        // Room over the measured widths for the borders a ruled table takes
        // off its columns (0.8 mm); a table without rules (a slip) takes
        // nothing, and a value that fits its column keeps the declared type.
        static const QRegularExpression ruled(QStringLiteral("^<table[^>]*\\sborder\\s*=\\s*\"?[1-9]"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const QString& head : std::as_const(order)) {
            const qreal pad = device_->logicalDpiX() * (ruled.match(head).hasMatch() ? 0.8 : 0.2) / 25.4;
            const QVector<int> tables = byHead.value(head);
            QString html = head;
            QString tail;
            for (const Piece& piece : std::as_const(p_)) {
                if (!tables.contains(piece.table)) continue;
                if (piece.kind == Piece::Row) html += piece.html;
                else if (piece.kind == Piece::Tail && tail.isEmpty()) tail = piece.html;
            }
            const QString rest = html.mid(head.size()) + (tail.isEmpty() ? QStringLiteral("</table>") : tail);
            const QString captions = NoWrapCaptions(head);
            const QVector<qreal> real = ColumnPitches(*MakeDocument(captions + rest, device_, width_, points_));
            const QString bare = WithoutWidths(captions);
            const QVector<qreal> minW = ColumnPitches(*MakeDocument(bare + rest, device_, 1, points_));
            const auto wide = MakeDocument(bare + WithoutSpanningText(rest), device_, 100 * width_, points_);
            const QVector<qreal> maxW = ColumnPitches(*wide);
            const QVector<qreal> declared = DeclaredPercents(head);
            const int n = int(real.size());
            if (n == 0 || minW.size() != n || maxW.size() != n || declared.size() != n) continue;
            qreal total = 0;
            for (qreal v : real) total += v;
            TableText text;
            QVector<qreal> widest;
            text.cells = TableCellBreaks(*wide, n, kSizedRows, widest);
            for (int c = 0; c < n; ++c) text.overhead << qMax<qreal>(0, maxW[c] - widest[c]);
            const ColumnSizes sizes = SizeColumns(declared, minW, maxW, total, pad, em, &text);
            overflow_ = qMax(overflow_, sizes.least / total);
            if (declared.count(-1) == n) byLines_ = true;
            QVector<qreal> shares = sizes.widths;
            qreal sum = 0;
            for (qreal v : shares) sum += v;
            for (qreal& v : shares) v /= sum;
            const QString sized = WithColumnWidths(captions, shares);
            for (Piece& piece : p_)
                if (piece.kind == Piece::Head && tables.contains(piece.table)) piece.html = sized;
        }
    }

    QVector<Piece> p_;
    QPagedPaintDevice* device_;
    qreal width_;
    qreal height_;
    qreal points_;
    std::function<QString(int, int)> continued_;
    QVector<int> open_;
    QVector<int> group_;
    QHash<int, int> heads_;
    QHash<int, QPair<int, QString>> banners_; // by group start: the group's first heading, what precedes it
    int lastRow_ = -1;
    int lastLength_ = 8;
    bool byLines_ = false;
    qreal overflow_ = 0;
};

// The type of a report's body: 10 pt, when a line table does not fit the
// page smaller down to 8 pt, then the page turned to landscape from 10 pt
// down to 7 pt (a roll or a page already in landscape keeps its orientation).
constexpr qreal kBodyPoints = 10;
constexpr qreal kSmallestPoints = 7;
constexpr qreal kListPoints = 8; // the smallest a list takes to save paper

struct LayoutTry {
    bool landscape;
    qreal points;
};

QVector<LayoutTry> LayoutTries(bool canTurn)
{
    QVector<LayoutTry> tries;
    for (qreal pt = kBodyPoints; pt >= (canTurn ? 8 : kSmallestPoints) - 0.01; pt -= 0.5) tries << LayoutTry{false, pt};
    if (canTurn)
        for (qreal pt = kBodyPoints; pt >= kSmallestPoints - 0.01; pt -= 0.5) tries << LayoutTry{true, pt};
    return tries;
}

} // namespace

// Lays the body out on pages of the device and paints them.
static void PaintReport(const Report::Parsed& parsed, const QHash<QString, QString>& vars, const Query* data,
                        QPagedPaintDevice* device, int copies)
{
    const QDateTime now = QDateTime::currentDateTime();
    RenderEnv env{&vars, data, 1, 1, now};
    Scope scope;
    scope.rows = AllRows(data);
    Renderer renderer(env);

    FlowState flow;
    renderer.flow(parsed.body, scope, flow);
    flow.block();
    auto continued = [&](int page, int pages) {
        env.page = page;
        env.pages = pages;
        return renderer.render(parsed.continued, scope);
    };

    const qreal dpi = device->logicalDpiY();
    const QPageLayout given = device->pageLayout();
    const bool canTurn = !parsed.page.continuous && given.orientation() == QPageLayout::Portrait;

    // The page in a layout: its width and body height at the scale (the
    // painter shrinks a page by it when even the smallest type is too large).
    qreal points = kBodyPoints, scale = 1, width = 0, headerH = 0, footerH = 0, bodyH = 0;
    auto part = [&](const QVector<Report::Node>& nodes) {
        return MakeDocument(renderer.render(nodes, scope), device, width, points);
    };
    auto arrange = [&](bool landscape, qreal pt, qreal s) {
        QPageLayout layout = given;
        if (canTurn) layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        device->setPageLayout(layout);
        points = pt;
        scale = s;
        const QRect paint = device->pageLayout().paintRectPixels(int(dpi));
        width = paint.width() / scale;
        const qreal gap = dpi * 2.0 / 25.4; // 2 mm between header, body and footer
        // Header and footer heights with a wide page number in place.
        env.page = env.pages = 999;
        headerH = parsed.header.isEmpty() ? 0 : part(parsed.header)->size().height() + gap;
        footerH = parsed.footer.isEmpty() ? 0 : part(parsed.footer)->size().height() + gap;
        const qreal height = paint.height() / scale;
        bodyH = qMax<qreal>(height - headerH - footerH, height / 4);
        return std::make_unique<Paginator>(flow.pieces, device, width, bodyH, points, continued);
    };
    std::unique_ptr<Paginator> paginator;
    const QVector<LayoutTry> tries = LayoutTries(canTurn);
    for (int k = 0; k < tries.size();) {
        paginator = arrange(tries[k].landscape, tries[k].points, 1);
        if (paginator->overflow() <= 1) break;
        // The widths grow about as the type: skip the sizes that cannot fit.
        const qreal guess = tries[k].points / paginator->overflow();
        int next = k + 1;
        while (next + 1 < tries.size() && tries[next].landscape == tries[k].landscape && tries[next].points > guess + 0.25)
            ++next;
        k = next;
    }
    const auto pagesOf = [](const QVector<PagePlan>& plan) {
        int pages = 0;
        for (const PagePlan& p : plan) pages += p.slices;
        return pages;
    };
    QVector<PagePlan> plan;
    // A list whose rows wrap takes smaller type when its rows then keep to
    // fewer lines and that saves a sixth of its pages or more, counted on
    // the pages as they are laid out (a list of two pages that the smaller
    // type puts on one too).
    if (!parsed.page.continuous && paginator->overflow() <= 1 && paginator->sizedByLines() && points > kListPoints) {
        const bool landscape = device->pageLayout().orientation() == QPageLayout::Landscape;
        const qreal was = points;
        plan = paginator->plan();
        const int pages = pagesOf(plan);
        if (pages > 1) {
            // The layout kept when the smaller type does not pay.
            const QPageLayout keptPage = device->pageLayout();
            const auto kept = std::tuple(scale, width, headerH, footerH, bodyH);
            auto smaller = arrange(landscape, kListPoints, 1);
            QVector<PagePlan> smallerPlan;
            if (smaller->overflow() <= 1) smallerPlan = smaller->plan();
            const int fewer = smallerPlan.isEmpty() ? pages : pagesOf(smallerPlan);
            if (fewer < pages && fewer * 6 <= pages * 5) {
                paginator = std::move(smaller);
                plan = smallerPlan;
            } else {
                device->setPageLayout(keptPage);
                points = was;
                std::tie(scale, width, headerH, footerH, bodyH) = kept;
            }
        }
    }
    if (paginator->overflow() > 1) {
        paginator = arrange(tries.last().landscape, tries.last().points, 1 / paginator->overflow());
        plan.clear();
    }

    if (parsed.page.continuous) {
        // A roll: one page exactly as long as header, body and footer.
        plan << PagePlan{0, int(flow.pieces.size()), 1};
        const qreal contentH =
            MakeDocument(paginator->compose(0, int(flow.pieces.size()), false), device, width, points)->size().height();
        const ReportPage& pg = parsed.page;
        const qreal mm = (headerH + contentH + footerH) * scale * 25.4 / dpi + pg.margins.top() + pg.margins.bottom() + 1;
        device->setPageLayout(QPageLayout(QPageSize(QSizeF(pg.customSize.width(), qMax<qreal>(20, mm)), QPageSize::Millimeter,
                                                    QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, pg.margins, QPageLayout::Millimeter));
    } else if (plan.isEmpty()) {
        plan = paginator->plan();
    }
    const qreal pageH = device->pageLayout().paintRectPixels(int(dpi)).height() / scale;
    const qreal sliceH = parsed.page.continuous ? pageH - headerH - footerH : bodyH;
    const int pages = pagesOf(plan);

    QPainter painter;
    if (!painter.begin(device)) throw DbError(QStringLiteral("无法开始打印"), {});
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        int number = 0;
        for (int k = 0; k < plan.size(); ++k) {
            const PagePlan& p = plan[k];
            const auto body = MakeDocument(paginator->compose(p.first, p.end, k > 0, number + 1, pages), device, width, points);
            for (int slice = 0; slice < p.slices; ++slice) {
                if (!first) device->newPage();
                first = false;
                env.page = ++number;
                env.pages = pages;
                painter.save();
                painter.scale(scale, scale);
                if (!parsed.header.isEmpty()) part(parsed.header)->drawContents(&painter);
                painter.save();
                painter.translate(0, headerH - slice * sliceH);
                body->drawContents(&painter, QRectF(0, slice * sliceH, width, sliceH));
                painter.restore();
                if (!parsed.footer.isEmpty()) {
                    auto f = part(parsed.footer);
                    painter.translate(0, pageH - f->size().height());
                    f->drawContents(&painter);
                }
                painter.restore();
            }
        }
    }
    painter.end();
}

void Report::renderTo(QPagedPaintDevice* device, int copies) const
{
    if (copies < 1) return;
    PaintReport(*parsed_, vars_, data_, device, copies);
}

void Report::exportPdf(const QString& path, int copies) const
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), probe.errorString()), path);
    }
    Observe(*this);
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Zelvo工业进销存管理系统"));
    writer.setTitle(QFileInfo(file_).completeBaseName());
    applyPage(&writer);
    renderTo(&writer, copies);
}

void Report::preview(QWidget* parent) const
{
    Observe(*this);
    if (PreviewHandler()) {
        PreviewHandler()(*this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    applyPage(&printer);
    QPrintPreviewDialog dlg(&printer, parent);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter* p) { renderTo(p, 1); });
    PreparePreviewDialog(dlg, parent);
    dlg.exec();
}

void PreparePreviewDialog(QPrintPreviewDialog& dlg, QWidget* parent)
{
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    BindHelpKey(&dlg);
    // Readable at once: the page as wide as the view (not the whole page at
    // a third of its size), in a window of most of the screen.
    if (auto* view = dlg.findChild<QPrintPreviewWidget*>()) view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dlg.resize(area.width() * 3 / 4, area.height() * 9 / 10);
    }
    // The zoom box is sized for "100%": a factor of a fitted page such as
    // "114.3%" scrolled its first digit out of view ("14.3%").
    for (QComboBox* zoom : dlg.findChildren<QComboBox*>()) {
        if (!zoom->isEditable()) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(zoom);
        opt.editable = true;
        const QSize text(zoom->fontMetrics().horizontalAdvance(QStringLiteral("1000.0%")) + 8, zoom->fontMetrics().height());
        zoom->setMinimumWidth(zoom->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, zoom).width());
    }
}

bool Report::print(int copies, QWidget* parent) const
{
    if (copies < 1) return false;
    Observe(*this);
    QPrinter printer(QPrinter::HighResolution);
    applyPage(&printer);
    bool ok;
    if (DialogHandler()) {
        ok = DialogHandler()(&printer);
    } else {
        QPrintDialog dlg(&printer, parent);
        dlg.setWindowTitle(QStringLiteral("打印"));
        ok = dlg.exec() == QDialog::Accepted;
    }
    if (!ok) return false;
    renderTo(&printer, copies);
    return true;
}

void Report::printDirect(int copies) const
{
    printDirect(copies, QString());
}

void Report::printDirect(int copies, const QString& printerName) const
{
    if (copies < 1) return;
    Observe(*this);
    QPrinter printer(QPrinter::HighResolution);
    if (!DialogHandler()) {
        QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
        if (info.isNull()) info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) throw DbError(QStringLiteral("没有找到默认打印机，请先安装打印机！"), {});
        printer.setPrinterName(info.printerName());
    }
    applyPage(&printer);
    if (DialogHandler() && !DialogHandler()(&printer)) return;
    renderTo(&printer, copies);
}

void SetPrintDialogHandler(std::function<bool(QPrinter*)> handler)
{
    DialogHandler() = std::move(handler);
}

void SetPreviewHandler(std::function<void(const Report&)> handler)
{
    PreviewHandler() = std::move(handler);
}

void SetReportObserver(std::function<void(const Report&)> observer)
{
    Observer() = std::move(observer);
}
