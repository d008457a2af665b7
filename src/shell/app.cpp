#include "shell/app.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/programfolder.h"
#include "core/settings.h"
#include "inventory/cfkb.h"
#include "inventory/kccx_jth.h"
#include "shell/loading.h"
#include "shell/mainform.h"
#include "shell/singleinstance.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "core/xls.h"
#include "sales/spxs_add.h"
#include "sales/spxs_kh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "sales/engine/namespace.h"

using namespace sales;

namespace {
// Last line of defence: a failure that escaped a handler ends that handler
// with the error box instead of ending the program.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override
    {
        try {
            return QApplication::notify(receiver, e);
        } catch (const DbError& ex) {
            ShowFailure(ex);
        } catch (const std::exception& ex) {
            ShowError(QString::fromUtf8(ex.what()));
        }
        return false;
    }
};

} // namespace

void ChooseProgramFont()
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}) {
        if (families.contains(QString::fromUtf8(name))) {
            QFont f(QString::fromUtf8(name));
            f.setPointSize(10);
            QApplication::setFont(f);
            return;
        }
    }
}

bool LoadQtTranslation(QCoreApplication& app)
{
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt))
        return true;
    delete qt;
    return false;
}

int RunProgram(int argc, char** argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kzm"));
    QApplication::setOrganizationName(QStringLiteral("Zelvo"));
    // No application display name: the platform would append it to every
    // window's title, which the windows' own captions do not carry.

    if (!LoadQtTranslation(app)) qWarning("Qt's Chinese translation (qtbase_zh_CN.qm) is not installed");

    SingleInstance instance;
    if (!instance.acquired()) return 0; // another copy runs: end silently

    ChooseProgramFont();
    // Settings the program may not use say so before their absence could
    // make it open other books (the folder's instead of the server's).
    if (const QString refusal = SettingsFileRefusal(); !refusal.isEmpty()) {
        qCritical().noquote() << refusal;
        ShowError(refusal);
        return 1;
    }
    if (const auto refusal = DataFolderRefusal(DataDir())) {
        qCritical().noquote() << *refusal;
        ShowError(*refusal);
        return 1;
    }
    xls::InstallWorkbookLoader();
    {
        TF_Loading splash;
        F_Loading = &splash;
        splash.show();
        // The database is opened, checked and brought up to date while the
        // splash is on the screen.
        QElapsedTimer shown;
        shown.start();
        while (!(splash.windowHandle() && splash.windowHandle()->isExposed()) && shown.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        splash.repaint();
        try {
            new TF_DataModule(true, &app);
        } catch (const DbError& e) {
            splash.hide();
            F_Loading = nullptr;
            ShowFailure(e);
            return 1;
        }
        // The splash stays about three seconds in all, the check included.
        const qint64 spent = shown.elapsed();
        if (spent < 3000) {
            QTimer::singleShot(int(3000 - spent), &splash, &QDialog::accept);
            splash.exec();
        }
        F_Loading = nullptr;
    }

    auto* mainForm = new TF_MainForm;
    SetKeptWindowParent(mainForm);
    mainForm->setLoginAtFirstShow(true);
    // Without a window manager (a bare X server) maximizing does nothing: take
    // the screen's working area first.
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainForm->setGeometry(screen->availableGeometry());
    mainForm->showMaximized();
    // The database's write-ahead file is copied into it while the user is idle,
    // never inside a save.
    QTimer checkpoint;
    QObject::connect(&checkpoint, &QTimer::timeout, [] {
        try {
            CheckpointWhenIdle(1500);
        } catch (const std::exception&) {
            // A checkpoint that cannot run now runs at a later idle moment.
        }
    });
    checkpoint.start(2000);
    const int rc = app.exec();
    delete mainForm;
    delete F_DataModule;
    return rc;
}
