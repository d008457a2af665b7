/*
 * Edits the source text of one report template beside a preview that follows the typing. A change
 * starts a timer; when it runs out, refreshPreview parses the text, sets the page on the printer
 * and asks the preview widget to redraw, which comes back through paintPreview. Previewing,
 * checking and saving read the text in memSource afresh and keep no parsed Report between calls.
 * The preview shows the catalog's samples, with the rows of an open dataset in place of the sample
 * rows.
 */
#include "platform/reportdesigner.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/reportcatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows the tags of a template in colour.
class TagHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Works on one line of text at a time, so a tag broken over two lines gets no colour. A tag
    // with a single closing brace inside it is not matched either.
    void highlightBlock(const QString& text) override
    {
        static const QRegularExpression tag(QStringLiteral("\\{\\{[^}]*\\}\\}"));
        QTextCharFormat f;
        f.setForeground(QColor(0, 0, 192));
        f.setFontWeight(QFont::Bold);
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), f);
        }
    }
};

QListWidget* MakeList(QWidget* parent, const QString& name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// `dataset` may be null and is not owned; it has to outlive the window, because redrawing reads it
// again. info_ points into the catalog's static list and is null for a file name that is not in
// it.
TReportDesigner::TReportDesigner(const QString& path, Query* dataset, QWidget* parent)
    : TForm(QStringLiteral("F_ReportDesigner"), QStringLiteral("报表设计 - ") + QFileInfo(path).fileName(), parent),
      path_(path), dataset_(dataset), info_(FindReportTemplate(QFileInfo(path).fileName()))
{
    resize(1200, 760);
    memSource = new QPlainTextEdit(this);
    memSource->setObjectName(QStringLiteral("memSource"));
    memSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    memSource->setFont(mono);
    // The document owns the highlighter, so no pointer is kept.
    new TagHighlighter(memSource->document());

    lstFields = MakeList(this, QStringLiteral("lstFields"));
    lstVariables = MakeList(this, QStringLiteral("lstVariables"));
    lstTags = MakeList(this, QStringLiteral("lstTags"));
    // The text to insert is the item's UserRole data, put there by fillLists, since a label such
    // as 行数 @count is not itself a tag.
    for (QListWidget* l : {lstFields, lstVariables, lstTags})
        connect(l, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { insertTag(item->data(Qt::UserRole).toString()); });

    // The preview widget keeps a plain pointer to this printer and does not own it.
    printer_ = new QPrinter(QPrinter::HighResolution);
    pvPreview = new QPrintPreviewWidget(printer_, this);
    pvPreview->setObjectName(QStringLiteral("pvPreview"));
    pvPreview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(pvPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintPreview(p); });

    lblStatus = MakeLabel(this, QString(), QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    auto* btnSave = MakeButton(this, QStringLiteral("btnSave"), QStringLiteral("保存(Ctrl+S)"), [this] { save(); });
    // Uses the editor's text, not the file, so unsaved changes show here too.
    auto* btnPreview = MakeButton(this, QStringLiteral("btnPreview"), QStringLiteral("打印预览"), [this] {
        Report r;
        r.setTemplate(memSource->toPlainText());
        if (info_) FillSampleData(r, *info_);
        if (dataset_ && dataset_->active()) r.setDataset(dataset_);
        r.preview(this);
    });
    auto* btnClose = KeyButton(this, QStringLiteral("btnClose"), QStringLiteral("关闭"), Qt::Key_Escape, [this] { close(); });
    bindKey(Qt::Key_S, [this] { save(); }, Qt::ControlModifier);

    auto* side = new QWidget(this);
    auto* sideLay = new QVBoxLayout(side);
    sideLay->setContentsMargins(0, 0, 0, 0);
    sideLay->addWidget(MakeLabel(side, QStringLiteral("数据集字段（双击插入）：")));
    sideLay->addWidget(lstFields, 3);
    sideLay->addWidget(MakeLabel(side, QStringLiteral("报表变量：")));
    sideLay->addWidget(lstVariables, 2);
    sideLay->addWidget(MakeLabel(side, QStringLiteral("标记：")));
    sideLay->addWidget(lstTags, 2);

    auto* split = new QSplitter(this);
    split->addWidget(memSource);
    split->addWidget(side);
    split->addWidget(pvPreview);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 4);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addWidget(lblStatus);
    lay->addLayout(ButtonBar({btnPreview, btnSave, btnClose}));

    QString source;
    QFile f(path_);
    // When the file cannot be opened the editor starts empty; path_ is kept, so save() writes
    // there.
    if (f.open(QIODevice::ReadOnly)) {
        source = QString::fromUtf8(f.readAll());
        lblStatus->setText(QDir::toNativeSeparators(path_));
    } else {
        lblStatus->setText(QStringLiteral("报表模板文件不存在，这是一个新的空报表：%1").arg(QDir::toNativeSeparators(path_)));
    }
    memSource->setPlainText(source);
    // Has to follow setPlainText, so that isModified() counts changes from the loaded text.
    memSource->document()->setModified(false);
    fillLists();

    // Each change starts the 400 ms again, so edits at 0, 200 and 350 ms give one refresh at 750
    // ms. The connection is made after the text is loaded, and the first refresh is called
    // directly.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(400);
    connect(timer_, &QTimer::timeout, this, [this] { refreshPreview(); });
    connect(memSource, &QPlainTextEdit::textChanged, timer_, qOverload<>(&QTimer::start));
    refreshPreview();
}

TReportDesigner::~TReportDesigner()
{
    // The preview goes before the printer it points to; left to the parent's clean-up, it would
    // outlive the printer. Deleting it here also takes it out of the parent's children, so it is
    // not deleted twice.
    delete pvPreview;
    delete printer_;
}

// Takes the field names from the dataset if it has any, open or not, and otherwise from the
// catalog. Variables come from the catalog alone, so an unknown template leaves that list empty.
void TReportDesigner::fillLists()
{
    // Giving the list as parent adds the item to it and makes the list its owner.
    auto add = [](QListWidget* l, const QString& label, const QString& insert) {
        auto* item = new QListWidgetItem(label, l);
        item->setData(Qt::UserRole, insert);
    };
    QStringList fields;
    if (dataset_ && dataset_->fieldCount() > 0) fields = dataset_->fieldNames();
    else if (info_) fields = info_->fields;
    for (const QString& f : std::as_const(fields)) add(lstFields, f, QStringLiteral("{{%1}}").arg(f));
    if (info_)
        for (const QString& v : info_->variables) add(lstVariables, v, QStringLiteral("{{%1}}").arg(v));
    // 字段名 and 变量名 are placeholders for the user to replace. The entries that begin with | are not
    // whole tags: they go inside one after the name, as in {{jh_zje|money}}.
    const QList<QPair<QString, QString>> tags = {
        {QStringLiteral("每行重复 #rows"), QStringLiteral("{{#rows}}\n{{/rows}}")},
        {QStringLiteral("行号 @line"), QStringLiteral("{{@line}}")},
        {QStringLiteral("合计 @sum"), QStringLiteral("{{@sum 字段名|money}}")},
        {QStringLiteral("行数 @count"), QStringLiteral("{{@count}}")},
        {QStringLiteral("分组 #group"), QStringLiteral("{{#group 字段名}}\n{{/group}}")},
        {QStringLiteral("条件 #if"), QStringLiteral("{{#if 变量名}}{{#else}}{{/if}}")},
        {QStringLiteral("页眉 #header"), QStringLiteral("{{#header}}\n{{/header}}")},
        {QStringLiteral("页脚 #footer"), QStringLiteral("{{#footer}}\n{{/footer}}")},
        {QStringLiteral("续页表头 #continued"), QStringLiteral("{{#continued}}\n{{/continued}}")},
        {QStringLiteral("页码 @page / @pages"), QStringLiteral("第 {{@page}} 页 / 共 {{@pages}} 页")},
        {QStringLiteral("打印日期 @date"), QStringLiteral("{{@date}}")},
        {QStringLiteral("打印时间 @time"), QStringLiteral("{{@time}}")},
        {QStringLiteral("金额格式 |money"), QStringLiteral("|money")},
        {QStringLiteral("数量格式 |qty"), QStringLiteral("|qty")},
        {QStringLiteral("折扣率格式 |rate"), QStringLiteral("|rate")},
        {QStringLiteral("页面设置 page"), QStringLiteral("{{page size=A4 orientation=portrait margins=10}}")},
    };
    for (const auto& t : tags) add(lstTags, t.first, t.second);
}

// Insertion replaces any selection and counts as an edit, so it marks the document modified and
// starts the preview timer. The double click took the focus to the list, so it is given back to
// the editor.
void TReportDesigner::insertTag(const QString& text)
{
    memSource->insertPlainText(text);
    memSource->setFocus();
}

bool TReportDesigner::isModified() const
{
    return memSource->document()->isModified();
}

void TReportDesigner::refreshPreview()
{
    Report r;
    try {
        r.setTemplate(memSource->toPlainText());
    } catch (const DbError& e) {
        // Returning before updatePreview leaves the last good pages in view while a tag is half
        // typed.
        lblStatus->setText(e.message());
        SetRole(lblStatus, QStringLiteral("alert"));
        return;
    }
    SetRole(lblStatus, QString());
    // Only a text with this prefix gives way to the path; a saved or new-report notice stays.
    if (lblStatus->text().startsWith(QStringLiteral("报表模板第"))) lblStatus->setText(QDir::toNativeSeparators(path_));
    // The page setup must be on the printer before the redraw, which draws its pages with it.
    r.applyPage(printer_);
    pvPreview->updatePreview();
}

void TReportDesigner::paintPreview(QPrinter* printer)
{
    Report r;
    try {
        r.setTemplate(memSource->toPlainText());
    } catch (const DbError&) {
        return; // the status line shows the fault
    }
    // Samples first, dataset second: real rows replace the sample rows, while the variables stay
    // samples.
    if (info_) FillSampleData(r, *info_);
    if (dataset_ && dataset_->active()) r.setDataset(dataset_);
    Guarded([&] { r.renderTo(printer, 1); });
}

// A faulty template can still be saved if the user agrees. Refusing returns false just as a write
// failure does.
bool TReportDesigner::save()
{
    const QString error = Report::checkTemplate(memSource->toPlainText());
    if (!error.isEmpty() && !AskYesNo(error + QStringLiteral("\n\n模板有错误，仍然保存吗？"))) return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the old template intact.
    QSaveFile f(path_);
    const QByteArray bytes = memSource->toPlainText().toUtf8();
    // The steps stop at the first failure. The length is compared in UTF-8 bytes, where 单 counts
    // three, not in characters.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        ShowError(QStringLiteral("无法保存报表模板 %1：%2").arg(QDir::toNativeSeparators(path_), f.errorString()));
        return false;
    }
    // Reached only after the commit, so a failed save still counts as modified.
    memSource->document()->setModified(false);
    lblStatus->setText(QStringLiteral("已保存：%1").arg(QDir::toNativeSeparators(path_)));
    return true;
}

// True lets the window close. Yes passes on the result of save(), so a failed save keeps it open,
// as does cancelling the question.
bool TReportDesigner::FormCloseQuery()
{
    if (!isModified()) return true;
    switch (AskYesNoCancel(QStringLiteral("报表模板已修改，是否保存？"))) {
    case MsgAnswer::Yes:
        return save();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}
