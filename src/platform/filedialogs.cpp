/*
 * Turns each request for a file or folder into one path, empty when cancelled. The public
 * functions only fill in a request; one shared routine settles where to start, then lets the
 * installed handler answer or shows a Qt dialog. Either way the answer updates the folder
 * remembered for the whole run, from which the next request without a path of its own starts.
 */
#include "platform/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The folder of the last file or folder chosen in this run.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// Where a chooser starts: the folder or file asked for; a bare file name
// ("商品列表.xls") or nothing in the last folder used, else the user's home
// (never the program's working folder, which may be "/").
QString StartingPoint(const QString& start)
{
    QString folder = LastFolder();
    // The remembered folder may have been deleted or unmounted since, so it is checked at each
    // use.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    if (start.isEmpty()) return folder;
    if (QDir::isAbsolutePath(start)) return start;
    return QDir(folder).filePath(start);
}

void Remember(FileDialogKind kind, const QString& chosen)
{
    if (chosen.isEmpty()) return;
    // A chosen file "/data/a.xls" leaves "/data"; a chosen folder is kept itself, not its parent.
    LastFolder() = kind == FileDialogKind::Folder ? chosen : QFileInfo(chosen).absolutePath();
}

FileDialogHandler& FileHandler()
{
    static FileDialogHandler h;
    return h;
}

QString Ask(QWidget* parent, FileDialogRequest r)
{
    // Resolved before the handler is asked, so it sees the same start as the dialog would; `r` is
    // a copy.
    r.start = StartingPoint(r.start);
    if (FileHandler()) {
        const QString chosen = FileHandler()(r);
        Remember(r.kind, chosen);
        return chosen;
    }
    QFileDialog dlg(parent, r.caption);
    dlg.setDirectory(QFileInfo(r.start).isDir() ? r.start : QFileInfo(r.start).absolutePath());
    switch (r.kind) {
    case FileDialogKind::Open:
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
        break;
    case FileDialogKind::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!r.filter.isEmpty()) dlg.setNameFilter(r.filter);
    // With "/data" remembered, "a.xls" has become "/data/a.xls": the dialog opens in "/data" with
    // that name filled in.
    if (r.kind != FileDialogKind::Folder && !r.start.isEmpty() && !QFileInfo(r.start).isDir()) dlg.selectFile(r.start);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    const QString chosen = dlg.selectedFiles().constFirst();
    Remember(r.kind, chosen);
    return chosen;
}

} // namespace

QString AskOpenFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return Ask(parent, {FileDialogKind::Open, caption, start, filter, {}});
}

QString AskSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                    const QString& defaultSuffix)
{
    return Ask(parent, {FileDialogKind::Save, caption, start, filter, defaultSuffix});
}

QString AskFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return Ask(parent, {FileDialogKind::Folder, caption, start, {}, {}});
}

void SetFileDialogHandler(FileDialogHandler handler)
{
    // Replacing the handler leaves the remembered folder as it was.
    FileHandler() = std::move(handler);
}
