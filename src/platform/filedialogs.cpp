#include "platform/filedialogs.h"

#include <QFileDialog>

namespace {

FileDialogHandler& FileHandler()
{
    static FileDialogHandler h;
    return h;
}

QString Ask(QWidget* parent, const FileDialogRequest& r)
{
    if (FileHandler()) return FileHandler()(r);
    QFileDialog dlg(parent, r.caption);
    dlg.setDirectory(r.start);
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
    if (r.kind != FileDialogKind::Folder && !r.start.isEmpty() && !QFileInfo(r.start).isDir()) dlg.selectFile(r.start);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return dlg.selectedFiles().constFirst();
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
    FileHandler() = std::move(handler);
}
