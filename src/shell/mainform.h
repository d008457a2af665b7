#pragma once
// The main window: the hub from which every function is opened.
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <memory>

class BackgroundFullCheck;
struct FullCheckResult;

class QAbstractButton;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;
class QHBoxLayout;

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);

    // Panels RzPanel_Menu1 … RzPanel_Menu8 (n = 1..8) and their group buttons.
    QFrame* panel(int n) const { return panels_[n - 1]; }
    QPushButton* groupButton(int n) const { return groupButtons_[n - 1]; }
    void showPanel(int n);
    QWidget* topBar() const { return topBar_; }
    QHBoxLayout* topBarLayout() const { return topBarLayout_; }

    QLabel* RzStatusPane_Rj;
    QLabel* RzStatusPane_Admin;
    QLabel* RzClockStatus1;
    QLabel* RzStatusPane_Help;
    QLabel* RzStatusPane_Btns;
    // Shown, in red, while something needs the user's attention: a timed
    // backup that failed, books found damaged.
    QLabel* RzStatusPane_Notice;
    QLabel* homeUrl;
    QLabel* homeUrl_Left;
    QTimer* Timer1;      // post-login, one shot
    QTimer* TimerBackUp; // timed backups

    // The program asks for the login when the window is first shown; a window
    // made for a test does not, unless told so.
    void setLoginAtFirstShow(bool on) { loginAtFirstShow_ = on; }

    // Runs every time the main window becomes active.
    void FormActivate();
    // The activation of the main window: after the login and each time a
    // window opened from it returns (switching from another program does not
    // count). A failure shows the error box and ends it.
    void runActivation();
    // Copies the current database into the backup folder. Gives why it
    // failed ("备份失败：…", also written to the operation log), empty when
    // the copy was made or no backup folder is set.
    QString backupDatabase();
    // The backup file name for a folder and a moment.
    static QString BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at);
    // The exit question and what follows it; true when the program may end.
    bool confirmExit();

    // Runs a function of the main window by its click handler's name: asks
    // for its right, then opens its window modally (created once and kept).
    void runFunction(const QString& handler);
    // The refusal "您没有权限进行" + name.
    void dispMsg(const QString& name);
    // The button of a panel or of the top bar by its name.
    QAbstractButton* functionButton(const QString& name) const;
    // Change of operator: the login again, whose cancelling keeps the operator.
    void btn_HbglClick();
    // Shows the login. After a login the status panes and the post-login
    // timer; a cancelled first login ends the program, a cancelled change of
    // operator keeps the operator. True after a login.
    enum class LoginMode { FirstLogin, ChangeOperator };
    bool logIn(LoginMode mode);
    // After a successful login: the status panes and the post-login timer.
    void operatorLoggedIn();
    // The first login was cancelled: the program ends without showing itself.
    void endProgram();

    // The full check of the books, started once after the first login; its
    // result is taken by fullCheckDone. True while it runs.
    void startFullCheck();
    bool fullCheckRunning() const;
    // Says what the full check found; offers to rebuild damaged indexes.
    void fullCheckDone(const FullCheckResult& r);
    // The notice of the status bar under `key`; an empty text removes it.
    void setNotice(const QString& key, const QString& text);
    // The destructor stops a check still running.
    ~TF_MainForm() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FormShow();
    void Timer1Timer();
    void TimerBackUpTimer();
    void RzStatusPane_HelpClick();
    void openHelp();
    void buildLayout();
    void buildPanels();
    void showFunctionWindow(QDialog* w);
    void lockScreen();

    QPixmap bg_;
    QFrame* panels_[8] = {};
    QPushButton* groupButtons_[8] = {};
    QStackedLayout* stack_ = nullptr;
    QWidget* topBar_ = nullptr;
    QHBoxLayout* topBarLayout_ = nullptr;
    bool shown_ = false;
    bool loginAtFirstShow_ = false;
    bool activating_ = false;
    bool exitConfirmed_ = false;
    std::unique_ptr<BackgroundFullCheck> fullCheck_;
    QMap<QString, QString> notices_;
};

extern QPointer<TF_MainForm> F_MainForm;

// Ends the program after the first login was cancelled (also without a main
// window); ProgramEndRequested() tells whether it was asked for.
void EndProgram();
bool ProgramEndRequested();
