/*
 * Takes a lock file on construction and releases it on destruction, so the object must live as
 * long as the program runs.
 */
#include "shell/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "sales/engine/namespace.h"

using namespace sales;

SingleInstance::SingleInstance(const QString& title, const QString& folder)
{
    QString dir = folder;
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    path_ = QDir(dir).filePath(title + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // a lock left by a crashed copy is taken over
    // A wait of 0 ms makes a second copy fail at once instead of blocking.
    acquired_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (acquired_) lock_->unlock();
}
