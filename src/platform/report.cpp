#include "platform/report.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "platform/numfmt.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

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
    ReportPage page;
};

namespace {

using Node = Report::Node;

std::function<bool(QPrinter*)>& DialogHandler()
{
    static std::function<bool(QPrinter*)> h;
    return h;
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
            static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)[xX×](\\d+(?:\\.\\d+)?)$"));
            const auto m = custom.match(val);
            if (m.hasMatch()) {
                page.sizeName.clear();
                page.customSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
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
    return true;
}

// Parses the template; throws DbError with the line of the fault.
std::shared_ptr<Report::Parsed> Parse(const QString& src)
{
    auto parsed = std::make_shared<Report::Parsed>();
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    struct Open { QString tag; Node node; int line; bool inElse = false; };
    QVector<Open> stack;
    int section = 0; // 0 body, 1 header, 2 footer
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
            if (word == QLatin1String("header") || word == QLatin1String("footer")) {
                if (!stack.isEmpty() || section != 0)
                    throw DbError(LineError(line, QStringLiteral("页眉、页脚只能写在最外层")), {});
                section = word == QLatin1String("header") ? 1 : 2;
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
            if ((word == QLatin1String("header") && section == 1) || (word == QLatin1String("footer") && section == 2)) {
                if (!stack.isEmpty())
                    throw DbError(LineError(stack.last().line, QStringLiteral("“{{#%1}}”没有结束").arg(stack.last().tag)), {});
                (section == 1 ? parsed->header : parsed->footer) = sectionBuf;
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
    if (section != 0) throw DbError(LineError(lineAt(src.size()), QStringLiteral("页眉或页脚没有结束")), {});
    return parsed;
}

QString Escape(const QString& s)
{
    QString e = s.toHtmlEscaped();
    e.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    e.replace(u'\n', QLatin1String("<br/>"));
    return e;
}

int Places(int configured, int fallback)
{
    return (configured >= 3 && configured <= 5) ? configured : fallback;
}

QString Pattern(const QString& format)
{
    const QString f = format.toLower();
    if (f == QLatin1String("money")) {
        const int n = Places(AmountDecimals, 2);
        return QStringLiteral("#,##0.") + QString(n, u'0') + QStringLiteral(";-#,##0.") + QString(n, u'0');
    }
    if (f == QLatin1String("yuan")) {
        const int n = Places(AmountDecimals, 2);
        return QStringLiteral("￥#,##0.") + QString(n, u'0') + QStringLiteral(";-￥#,##0.") + QString(n, u'0');
    }
    if (f == QLatin1String("qty")) {
        const int n = Places(QuantityDecimals, 0);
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
};

struct RenderEnv {
    const QHash<QString, QString>* vars;
    const Query* data;
    int page = 1;
    int pages = 1;
    QDateTime now;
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
            return Escape(FormatValue(text, raw, n.format));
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
            return Escape(p.isEmpty() ? total.toString() : FormatFloat(p, total));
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
            for (int r : s.rows) {
                Scope inner;
                inner.rows = {r};
                inner.row = r;
                inner.inRows = true;
                inner.line = ++line;
                out += render(n.children, inner);
            }
            return out;
        }
        case Node::Group: {
            QString out;
            const int c = field(n.text);
            QVector<int> run;
            QString current;
            auto flush = [&] {
                if (run.isEmpty()) return;
                Scope inner;
                inner.rows = run;
                inner.row = run.first();
                out += render(n.children, inner);
                run.clear();
            };
            for (int r : s.rows) {
                const QString key = c >= 0 ? Query::textOf(env_.data->value(r, c), env_.data->columnKind(c)) : QString();
                if (!run.isEmpty() && key != current) flush();
                current = key;
                run << r;
            }
            flush();
            return out;
        }
        case Node::If: {
            QString text;
            QVariant raw;
            const bool on = lookup(n.text, s, text, raw) && !text.trimmed().isEmpty();
            return render(on ? n.children : n.otherwise, s);
        }
        }
        return {};
    }

    const RenderEnv& env_;
};

QFont DefaultFont()
{
    QFont f;
    // Latin letters and digits from a Latin font (the CJK fonts' digits do not
    // come back out of a PDF as text), Chinese from a Song-style CJK font.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(10);
    return f;
}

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
        parts << doc.toPlainText();
    }
    return parts.join(u'\n');
}

void Report::applyPage(QPagedPaintDevice* device) const
{
    device->setPageLayout(parsed_->page.layout());
}

// Lays the body out on pages of the device and paints them.
static void PaintReport(const Report::Parsed& parsed, const QHash<QString, QString>& vars, const Query* data,
                        QPagedPaintDevice* device, int copies)
{
    const QDateTime now = QDateTime::currentDateTime();
    RenderEnv env{&vars, data, 1, 1, now};
    Scope scope;
    scope.rows = AllRows(data);
    Renderer renderer(env);

    const qreal dpi = device->logicalDpiY();
    const QRectF paint = device->pageLayout().paintRectPixels(int(dpi));
    const qreal width = paint.width();
    const qreal height = paint.height();
    const qreal gap = dpi * 2.0 / 25.4; // 2 mm between header, body and footer

    auto makeDoc = [&](const QVector<Report::Node>& nodes) {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(device);
        doc->setDefaultFont(DefaultFont());
        doc->setDocumentMargin(0);
        doc->setHtml(Wrap(renderer.render(nodes, scope)));
        doc->setTextWidth(width);
        return doc;
    };
    // Header and footer heights with a wide page number in place.
    env.page = env.pages = 999;
    const qreal headerH = parsed.header.isEmpty() ? 0 : makeDoc(parsed.header)->size().height() + gap;
    const qreal footerH = parsed.footer.isEmpty() ? 0 : makeDoc(parsed.footer)->size().height() + gap;
    env.page = env.pages = 1;
    const qreal bodyH = qMax<qreal>(height - headerH - footerH, height / 4);
    auto body = makeDoc(parsed.body);
    body->setPageSize(QSizeF(width, bodyH));
    const int pages = qMax(1, body->pageCount());

    QPainter painter;
    if (!painter.begin(device)) throw DbError(QStringLiteral("无法开始打印"), {});
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = 0; p < pages; ++p) {
            if (!first) device->newPage();
            first = false;
            env.page = p + 1;
            env.pages = pages;
            if (!parsed.header.isEmpty()) makeDoc(parsed.header)->drawContents(&painter);
            painter.save();
            painter.translate(0, headerH - p * bodyH);
            body->drawContents(&painter, QRectF(0, p * bodyH, width, bodyH));
            painter.restore();
            if (!parsed.footer.isEmpty()) {
                auto f = makeDoc(parsed.footer);
                painter.save();
                painter.translate(0, height - f->size().height());
                f->drawContents(&painter);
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
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Zelvo工业进销存管理系统"));
    writer.setTitle(QFileInfo(file_).completeBaseName());
    applyPage(&writer);
    renderTo(&writer, copies);
}

void Report::preview(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    applyPage(&printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter* p) { renderTo(p, 1); });
    dlg.exec();
}

bool Report::print(int copies, QWidget* parent) const
{
    if (copies < 1) return false;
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

void SetPrintDialogHandler(std::function<bool(QPrinter*)> handler)
{
    DialogHandler() = std::move(handler);
}
