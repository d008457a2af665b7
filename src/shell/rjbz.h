#pragma once
// The help window TF_Rjbz ("软件帮助") and the about box TF_About.
#include "platform/forms.h"

class QLabel;
class QTabWidget;
class QTextBrowser;

class TF_About : public TForm {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);
    QLabel* Image1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class TF_Rjbz : public TForm {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget* parent = nullptr);

    QPushButton* btn_Jszc;
    QPushButton* btn_Feed;
    QPushButton* btn_Help;
    QPushButton* btn_Guide;
    QPushButton* btn_Mryt;
    QPushButton* btn_About;
    QTabWidget* cxPage;
    QTextBrowser* Web1;
    QTextBrowser* Web2;
    QTextBrowser* Web3;

    // The tab of a browser is shown (present among the tabs).
    bool tabShown(QWidget* web) const;

protected:
    void FormActivate() override;

private:
    void showTab(QTextBrowser* web, const QString& caption);
};

extern QPointer<TF_Rjbz> F_Rjbz;
extern QPointer<TF_About> F_About;
