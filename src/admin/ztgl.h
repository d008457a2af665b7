#pragma once
// Account sets: TF_Ztgl ("帐套管理") with its dialogs for a new set, a
// change, and the backup and restore of one set.
#include "admin/engine/ztgl_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class DataGrid;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace admin {

// 建立新帐套 and 修改帐套: the same fields; the change is opened for a set's code.
class TF_Ztgl_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget* parent = nullptr);

    QLineEdit* tname;
    QLineEdit* tnote;
    QRadioButton* chkDefault;
    QRadioButton* chkForbid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the window modally for the set with the code (the change).
    void run(const QString& setCode);

    virtual void saveValue();

protected:
    TF_Ztgl_Add(const QString& instanceName, const QString& caption, QWidget* parent);
    // The set being changed; empty for a new one.
    QString code;
    void FormActivate() override;
    // Clears both choices; as a group the radio buttons could not be emptied.
    void clearChoice();
};

class TF_Ztgl_Modi : public TF_Ztgl_Add {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(QWidget* parent = nullptr);
    void saveValue() override;

protected:
    void FormActivate() override;
};

// 帐套数据备份到文件 and 从备份文件恢复帐套数据, opened for a set's code.
class TF_Ztgl_BackUp : public TForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(QWidget* parent = nullptr);

    QLabel* lname;
    QLabel* lnote;
    QLineEdit* tPath;
    QPushButton* btnBack;
    QProgressBar* progress;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // Shows the window modally for the set with the code.
    void run(const QString& setCode);

    virtual void btnOKClick();

protected:
    TF_Ztgl_BackUp(const QString& instanceName, const QString& caption, QWidget* parent);
    QString code; // the set backed up or restored
    void FormActivate() override;
    virtual void browse();
};

class TF_Ztgl_Restore : public TF_Ztgl_BackUp {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void browse() override;
};

class TF_Ztgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget* parent = nullptr);

    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Backup;
    QAction* btnBackUp;
    QAction* btnRestore;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    DataGrid* cxGrid_XtztView;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnBackUpClick();
    void btnRestoreClick();
    // The code of the focused set; empty when the list is empty.
    QString currentCode() const;

protected:
    // The business database is closed while the window is open, the catalogue
    // open; closing reverses both.
    void FormActivate() override;
    void FormClose() override;

private:
    void reopenList();
};

extern QPointer<TF_Ztgl> F_Ztgl;
extern QPointer<TF_Ztgl_Add> F_Ztgl_Add;
extern QPointer<TF_Ztgl_Modi> F_Ztgl_Modi;
extern QPointer<TF_Ztgl_BackUp> F_Ztgl_BackUp;
extern QPointer<TF_Ztgl_Restore> F_Ztgl_Restore;

} // namespace admin
