#pragma once
// The system maintenance hub TF_Xtwh ("系统维护"): large buttons for the
// administration functions, each behind a right of the group qtcz or for the
// administrator alone.
#include "platform/forms.h"

#include <QList>

class TF_Xtwh : public TForm {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget* parent = nullptr);

    QPushButton* btnBackup;
    QPushButton* btnClear;
    QPushButton* btnModi;
    QPushButton* btnRole;
    QPushButton* btnJz;
    QPushButton* btnJs;
    QPushButton* btnLog;
    QPushButton* btnGhpf;
    QPushButton* btnReport;
    QPushButton* btnSub; // 分店管理: a menu of btnFd and btnFdData
    QAction* btnFd;
    QAction* btnFdData;
    // Present but not shown.
    QPushButton* btnZt;
    QPushButton* btnZpgl;
    QPushButton* btnJj;

    // How a button is admitted: a position of qtcz (with the text after
    // "您没有权限进行"), the administrator alone, or always.
    struct Admission {
        enum Kind { Right, Administrator, Always } kind;
        int position = 0;
        const char* denial = "";
    };
    // True when admitted; otherwise the refusal has been shown.
    static bool Admit(const Admission& a);
};

extern QPointer<TF_Xtwh> F_Xtwh;
