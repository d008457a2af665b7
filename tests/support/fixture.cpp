#include "fixture.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = QDir(to).filePath(rel);
        if (QFileInfo(src).isDir()) QDir().mkpath(dst);
        else QFile::copy(src, dst);
    }
}
} // namespace

TestProgramFolder::TestProgramFolder()
{
    const QString res = QStringLiteral(KZM_RESOURCES_DIR);
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("data"));
    for (const char* sub : {"report", "模板文件", "skinfiles"})
        CopyTree(QDir(res).filePath(QString::fromUtf8(sub)), root.filePath(QString::fromUtf8(sub)));
    QFile::copy(QDir(res).filePath(QStringLiteral("readme.htm")), root.filePath(QStringLiteral("readme.htm")));
    SetProgramDir(dir_.path());
}

TestProgramFolder::~TestProgramFolder()
{
    SetProgramDir(QString());
}

QString TestProgramFolder::dataPath(const QString& file) const
{
    return QDir(dir_.path()).filePath(QStringLiteral("data/") + file);
}

TestDatabase::TestDatabase()
{
    ClearProgramState();
    dm_ = new TF_DataModule(true);
}

TestDatabase::~TestDatabase()
{
    delete dm_;
    ClearProgramState();
}
