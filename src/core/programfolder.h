#pragma once
// Whether the program folder's "data" may hold the firm's books: not inside a
// build tree (a rebuild or a cleaned checkout would destroy it) and writable.
#include <QString>
#include <optional>

// The message to show, naming the folder, when the program must not start
// with its books in dataDir; nothing when the folder is fit. A missing folder
// is created.
std::optional<QString> DataFolderRefusal(const QString& dataDir);

// The build tree (the folder holding CMakeCache.txt) that contains path, or
// an empty string.
QString EnclosingBuildTree(const QString& path);
