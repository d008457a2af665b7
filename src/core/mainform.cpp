/*
 * Builds the main window and runs what hangs on its life: a column of group buttons switches a
 * stack of eight panels, and a status bar shows the clock and help. Each activation not skipped by
 * the guards in event() reloads the parameters, refreshes the captions and sets up the backup
 * timer. Closing goes through one question, a log entry and an optional backup before the
 * application quits. Timed and exit backups share backupDatabase.
 */
#include "core/mainform.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/oplog.h"
#include "core/schema.h"
#include "core/settings.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TF_MainForm* F_MainForm = nullptr;

namespace {
const char* const kTitle = "Zelvo工业进销存管理系统";

// Group buttons top to bottom: panel number and caption.
struct Group { int panel; const char* caption; };
// The array order is the order on screen, while the number addresses the panel and button at
// number − 1: the fourth button, 7, opens panels_[6]. Each number from 1 to 8 must occur once, as
// showPanel uses the button of whichever number it gets.
const Group kGroups[] = {
    {1, "采购管理"}, {2, "销售管理"}, {3, "库存管理"}, {7, "生产管理"},
    {8, "应收应付"}, {4, "统计分析"}, {5, "日常管理"}, {6, "系统设置"},
};

QLabel* Pane(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(6, 0, 6, 0);
    return l;
}
} // namespace

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    F_MainForm = this;
    setWindowTitle(QString::fromUtf8(kTitle));
    // FormCreate: the background picture.
    bg_.load(QStringLiteral(":/bg"));
    buildLayout();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    // Needs no Guarded, as backupDatabase catches its own exceptions. The timer is started in
    // FormActivate, once the parameters are loaded.
    connect(TimerBackUp, &QTimer::timeout, this, [this] { TimerBackUpTimer(); });

    // `fn` is copied into the connection because the shortcut outlives this call. The shortcut
    // works wherever the focus is within this window.
    auto key = [this](QKeySequence k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [fn] { Guarded(fn); });
    };
    key(QKeySequence(Qt::Key_F1), [this] { openHelp(); });
    // Escape takes the same way as the close button, so closeEvent still asks.
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

TF_MainForm::~TF_MainForm()
{
    // The test keeps a dying window from clearing the pointer to another one created since.
    if (F_MainForm == this) F_MainForm = nullptr;
}

void TF_MainForm::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainClient"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    topBar_ = new QWidget(central);
    topBar_->setObjectName(QStringLiteral("topBar"));
    topBar_->setMinimumHeight(64);
    topBarLayout_ = new QHBoxLayout(topBar_);
    topBarLayout_->setContentsMargins(12, 6, 12, 6);
    auto* title = new QLabel(QString::fromUtf8(kTitle), topBar_);
    title->setObjectName(QStringLiteral("lTitle"));
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    topBarLayout_->addWidget(title);
    topBarLayout_->addStretch(1);
    homeUrl = new QLabel(topBar_);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setOpenExternalLinks(true);
    topBarLayout_->addWidget(homeUrl, 0, Qt::AlignTop);
    outer->addWidget(topBar_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
    auto* left = new QFrame(central);
    left->setObjectName(QStringLiteral("leftBar"));
    left->setFixedWidth(150);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(6, 6, 6, 6);
    leftLayout->setSpacing(6);
    for (const Group& g : kGroups) {
        auto* b = new QPushButton(QString::fromUtf8(g.caption), left);
        b->setObjectName(QStringLiteral("menu%1_btn").arg(g.panel));
        b->setCheckable(true);
        // Exclusive among buttons of the same parent, so the group buttons must all stay children
        // of `left`.
        b->setAutoExclusive(true);
        b->setMinimumHeight(44);
        groupButtons_[g.panel - 1] = b;
        leftLayout->addWidget(b);
        // Copied so that the click handler holds the number itself, not the loop's reference.
        const int n = g.panel;
        connect(b, &QPushButton::clicked, this, [this, n] { showPanel(n); });
    }
    leftLayout->addStretch(1);
    homeUrl_Left = new QLabel(left);
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setOpenExternalLinks(true);
    homeUrl_Left->setWordWrap(true);
    leftLayout->addWidget(homeUrl_Left);
    body->addWidget(left);

    auto* stackHost = new QWidget(central);
    stack_ = new QStackedLayout(stackHost);
    for (int n = 1; n <= 8; ++n) {
        auto* p = new QFrame(stackHost);
        p->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(n));
        p->setFrameShape(QFrame::StyledPanel);
        panels_[n - 1] = p;
        stack_->addWidget(p);
    }
    body->addWidget(stackHost, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    // Must follow both loops, since showPanel uses the panel and the button.
    showPanel(1);

    RzStatusPane_Rj = Pane(QStringLiteral("RzStatusPane_Rj"), QString::fromUtf8("Zelvo软件"), this);
    RzStatusPane_Admin = Pane(QStringLiteral("RzStatusPane_Admin"), QString(), this);
    RzClockStatus1 = Pane(QStringLiteral("RzClockStatus1"), QString(), this);
    RzStatusPane_Help = Pane(QStringLiteral("RzStatusPane_Help"), QString(), this);
    RzStatusPane_Help->setStyleSheet(QStringLiteral("color: navy;"));
    RzStatusPane_Help->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns the mouse release into one.
    RzStatusPane_Help->installEventFilter(this);
    RzStatusPane_Btns = Pane(QStringLiteral("RzStatusPane_Btns"), QString::fromUtf8("按F2键锁定屏幕"), this);
    RzStatusPane_Btns->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(RzStatusPane_Rj);
    statusBar()->addWidget(RzStatusPane_Admin);
    statusBar()->addWidget(RzClockStatus1);
    statusBar()->addWidget(RzStatusPane_Help, 1);
    statusBar()->addPermanentWidget(RzStatusPane_Btns);
    auto* clock = new QTimer(this);
    auto tick = [this] {
        RzClockStatus1->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    // Fills the pane at once; the timer's first tick comes a second later.
    tick();
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
}

void TF_MainForm::showPanel(int n)
{
    if (n < 1 || n > 8) return;
    stack_->setCurrentWidget(panels_[n - 1]);
    // Keeps the button in step when the panel is chosen by code. setChecked doesn't emit clicked,
    // so this can't call back into showPanel.
    groupButtons_[n - 1]->setChecked(true);
}

void TF_MainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A window can be shown many times, but FormShow runs on the first only. The flag is set
    // beforehand, so a failure isn't retried.
    if (!shown_) {
        shown_ = true;
        Guarded([this] { FormShow(); });
    }
}

void TF_MainForm::FormShow()
{
}

// Runs FormActivate when the window becomes active, with two guards. `activating_` blocks a nested
// run while FormActivate or its error box is still busy. `skipNextActivate_` drops exactly one
// later activation: after a failure the next one is skipped and the one after it tries again.
bool TF_MainForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (skipNextActivate_) {
            skipNextActivate_ = false;
        } else if (!activating_) {
            activating_ = true;
            try {
                FormActivate();
            } catch (const std::exception& ex) {
                // The error box re-activates this window when it closes; that
                // activation must not run the failing steps again at once.
                skipNextActivate_ = true;
                const auto* db = dynamic_cast<const DbError*>(&ex);
                ShowError(db ? db->message() : QString::fromUtf8(ex.what()));
            }
            activating_ = false;
        }
    }
    return QMainWindow::event(e);
}

bool TF_MainForm::eventFilter(QObject* o, QEvent* e)
{
    // Returning true ends the event here, so the label itself doesn't see the release.
    if (o == RzStatusPane_Help && e->type() == QEvent::MouseButtonRelease) {
        RzStatusPane_HelpClick();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TF_MainForm::FormActivate()
{
    // Comes first because the home page address and the backup settings are used below.
    LoadSystemParameters();
    // The address goes into an href attribute, where a quote or an ampersand would break the
    // markup.
    const QString url = HomePageUrlValue.toHtmlEscaped();
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>").arg(url, QString::fromUtf8("管理软件  Zelvo是专家"));
    homeUrl->setText(link);
    homeUrl_Left->setText(link);
    RzStatusPane_Help->setText(QString::fromUtf8("按F1键查看帮助文档  ") + HomePageUrlValue);
    ScratchText.clear();
    SelectedDocNumber.clear();
    const QString shortName = QueryScalar(QStringLiteral("select c_jc from kzm_company "));
    setWindowTitle(QString::fromUtf8(kTitle) + QStringLiteral(" [") + shortName + QStringLiteral("] 2013V1"));
    if (AutoBackupFlag == QLatin1String("1") && BackupHours > 0) {
        const int interval = BackupHours * 3600 * 1000;
        // Restarting a running timer begins its countdown anew, so without this test each return
        // to the window would put the backup off. It restarts only for a changed interval; 4 hours
        // gives 14,400,000 ms.
        if (!TimerBackUp->isActive() || TimerBackUp->interval() != interval) TimerBackUp->start(interval);
    }
    RunSchemaProbes();
    setVisible(true);
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
}

void TF_MainForm::TimerBackUpTimer()
{
    backupDatabase();
}

// Adds a slash only when the folder ends in neither kind. Folder "D:/bak" and name "A" give
// "D:/bak/A", then the time from two-digit year down to seconds, then ".DAT". The folder must not
// be empty, or the path would start at the root; backupDatabase checks that.
QString TF_MainForm::BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + accountSetName + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

void TF_MainForm::backupDatabase()
{
    try {
        const QString folder = QueryScalar(QStringLiteral("select back_path from kzm_backup"));
        if (folder.isEmpty()) return;
        const QString target = BackupFileName(folder, AccountSetName, QDateTime::currentDateTime());
        // "vacuum into" refuses a target that already has content, which a second backup within
        // the same second would meet.
        QFile::remove(target);
        // A consistent copy of the open database, including what the journal holds.
        ExecSql(QStringLiteral("vacuum into ?"), {target});
    } catch (const std::exception&) {
        // A backup that cannot be written (folder missing, disk full) leaves no file.
    }
}

bool TF_MainForm::confirmExit()
{
    if (!AskYesNo(QString::fromUtf8("是否要退出系统？"), QString::fromUtf8("信息提醒"))) return false;
    Guarded([] { WriteLog(QString::fromUtf8("退出系统")); });
    // A failed backup doesn't hold up the exit, as backupDatabase reports nothing back.
    if (BackupOnExitFlag == QLatin1String("1")) backupDatabase();
    return true;
}

void TF_MainForm::closeEvent(QCloseEvent* e)
{
    // Once confirmed, a further close event, such as one caused by quitting, passes without a
    // second question, log entry or backup.
    if (exitConfirmed_ || confirmExit()) {
        exitConfirmed_ = true;
        e->accept();
        // Quits from the event loop after this handler has returned, and ends the program even if
        // other windows are open.
        QTimer::singleShot(0, qApp, &QApplication::quit);
    } else {
        e->ignore();
    }
}

void TF_MainForm::paintEvent(QPaintEvent*)
{
    // A picture that failed to load has size 0, and the loops below would then never advance.
    if (bg_.width() <= 0 || bg_.height() <= 0) return;
    QPainter p(this);
    // Tiles from the top left; the edge tiles are clipped. A 1000 by 700 window with a 400 by 300
    // picture takes 3 by 3 draws.
    for (int y = 0; y < height(); y += bg_.height())
        for (int x = 0; x < width(); x += bg_.width()) p.drawPixmap(x, y, bg_);
}

void TF_MainForm::openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramDir()).filePath(QStringLiteral("readme.htm"))));
}

// A click opens the home page, while the F1 key opens the local help file through openHelp.
void TF_MainForm::RzStatusPane_HelpClick()
{
    QDesktopServices::openUrl(QUrl(HomePageUrlValue));
}
