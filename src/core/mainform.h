#pragma once
// The main window: the hub from which every function is opened.
#include <QMainWindow>
#include <QPixmap>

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
    ~TF_MainForm() override;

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
    QLabel* homeUrl;
    QLabel* homeUrl_Left;
    QTimer* Timer1;      // post-login, one shot
    QTimer* TimerBackUp; // timed backups

    // Runs every time the main window becomes active.
    void FormActivate();
    // Copies the current database into the backup folder.
    void backupDatabase();
    // The backup file name for a folder and a moment.
    static QString BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at);
    // The exit question and what follows it; true when the program may end.
    bool confirmExit();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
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

    QPixmap bg_;
    QFrame* panels_[8] = {};
    QPushButton* groupButtons_[8] = {};
    QStackedLayout* stack_ = nullptr;
    QWidget* topBar_ = nullptr;
    QHBoxLayout* topBarLayout_ = nullptr;
    bool shown_ = false;
    bool activating_ = false;
    bool skipNextActivate_ = false;
    bool exitConfirmed_ = false;
};

extern TF_MainForm* F_MainForm;
