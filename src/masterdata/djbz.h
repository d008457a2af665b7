#pragma once
// The document-remarks picker: a list of frequent remarks and the first notes
// typed on purchase receipts. The opener sets CallerCode and shows F_Djbz
// modally; the chosen text goes into the note field that the opener registered
// under its caller code (core/pickers.h, picker kRemarksPicker):
//
//     RegisterPickerTarget(kRemarksPicker, QStringLiteral("jh"), tnote); // once
//     CallerCode = QStringLiteral("jh");
//     OpenRemarksPicker(this);
#include "platform/forms.h"

class DataGrid;
class QTabWidget;
class Query;

// A remark as typed, checked before it is stored: the text to store (trimmed
// and normalised) or the message that refuses it ("备注信息必须填写！",
// "备注信息不能重复！"). `exceptSn` is the code of the remark being modified.
struct RemarkCheck {
    QString text;
    QString error;
};
RemarkCheck CheckDocumentRemark(const QString& typed, const QString& exceptSn = QString());

class TF_Djbz : public TForm {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget* parent = nullptr);
    ~TF_Djbz() override;

    QTabWidget* cxPage;
    QWidget* cxTab1;
    QWidget* cxTab2;
    DataGrid* cxGridView;  // the frequent remarks (Q_Djbz)
    DataGrid* cxGrid1View; // the notes typed first (Q_DjbzLs), with row numbers
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Writes the current remark of the shown tab into the opener's field and
    // closes the picker.
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

class TF_Djbz_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget* parent = nullptr);
    ~TF_Djbz_Add() override;

    QLineEdit* tname;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QString btnFlag; // "1" add, "2" modify the current remark of Q_Djbz

    void saveValue();

protected:
    void FormActivate() override;
};

extern TF_Djbz* F_Djbz;
extern TF_Djbz_Add* F_Djbz_Add;

// Creates the picker on first use and shows it modally for CallerCode.
void OpenRemarksPicker(QWidget* parent = nullptr);
