#pragma once
#include <QString>
#include <memory>

class QLockFile;

// One copy of the program per user session: a lock named after the product
// title in the user's runtime folder. A second copy fails to take it.
class SingleInstance {
public:
    explicit SingleInstance(const QString& title = QString::fromUtf8("Morrin工业进销存管理系统"),
                            const QString& folder = QString());
    ~SingleInstance();
    bool acquired() const { return acquired_; }
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};
