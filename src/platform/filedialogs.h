#pragma once
// The file and folder choosers every window uses, through one layer that a
// test can answer without a screen (as message boxes are answered).
//
//     const QString path = AskOpenFile(this, {}, {}, QStringLiteral("(*.xls)"));
//     if (path.isEmpty()) return; // cancelled
#include <QString>
#include <functional>

class QWidget;

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    // The folder or file the chooser starts at. Given a bare file name or
    // nothing, it starts in the last folder chosen in this run, at first in
    // the user's home; the request a test handler gets says where.
    QString start;
    QString filter;        // "Excel 文件 (*.xls)"
    QString defaultSuffix; // added to a saved file's name without one
};

// The chosen file or folder; empty when the user cancels.
QString AskOpenFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString AskSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                    const QString& defaultSuffix = QString());
QString AskFolder(QWidget* parent, const QString& caption, const QString& start);

// Test hook: when set, no chooser is shown; the handler gets each request and
// returns the answer (empty: cancelled). An empty function restores the choosers.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);
