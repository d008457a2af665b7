#pragma once
// Whether the program folder's "data" may hold the firm's books: not inside a
// build tree or a source checkout (a rebuild or a cleaned checkout would
// destroy it) and writable, with the books the configured engine uses in it.
// And the permissions of what the program makes there: a folder shared by a
// group (setgid, as the package's "data" and "backup") is the group's, any
// other its owner's alone.
#include <QFileDevice>
#include <QString>
#include <optional>

// The message to show, naming the folder or file and what to do, when the
// program must not start with its books in dataDir; nothing when the folder
// is fit. A missing folder is created. On the server engine the folder holds
// no books and only where it lies is looked at.
std::optional<QString> DataFolderRefusal(const QString& dataDir);

// The build tree (the folder holding CMakeCache.txt) that contains path, or
// an empty string.
QString EnclosingBuildTree(const QString& path);
// The source checkout (a folder holding .git and CMakeLists.txt) that
// contains path, or an empty string.
QString EnclosingSourceCheckout(const QString& path);

// The permissions of a file the program makes in `folder`: readable and
// writable by the owner, and by the folder's group when the folder is shared
// by it (setgid); nobody else.
QFileDevice::Permissions FilePermissionsIn(const QString& folder);
// Gives a folder the program made in the folder above it the permissions of
// FilePermissionsIn (and the right to enter it), keeping it shared by the
// group as the folder above it is; false when they cannot be set.
bool SetFolderPermissions(const QString& folder);
