#pragma once
// The save-mode dialog of the documents that can wait for audit ("保存提示"):
// the radio buttons "已审核状态" (checked when the dialog is made) and
// "未审核状态", "确定(F5)" and "取消(Esc)". Confirming asks the question of the
// checked state; Yes to it gives that state. Anything else (No, "取消", Esc,
// the close box) gives nothing. The radio choice stays from one showing to
// the next.
#include "platform/forms.h"

#include <optional>

class QRadioButton;

// How the user chose to save a document.
enum class SaveMode {
    Post,    // audited: posted at once
    Pending, // waiting for audit
};

struct SaveModeTexts {
    QString askPost;    // the question before posting at once
    QString askPending; // the question before saving for audit
};

class SaveModeDialog : public TForm {
    Q_OBJECT
public:
    QRadioButton* rbChecked;   // "已审核状态"
    QRadioButton* rbUnchecked; // "未审核状态"
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();

    std::optional<SaveMode> choice;

    // Shows the dialog modally: the mode confirmed, nothing when cancelled.
    std::optional<SaveMode> ask();

protected:
    // `checkedName`, `uncheckedName`: the object names of the radio buttons.
    SaveModeDialog(const QString& instanceName, const SaveModeTexts& texts, const QString& checkedName,
                   const QString& uncheckedName, QWidget* parent);
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    SaveModeTexts texts_;
};
