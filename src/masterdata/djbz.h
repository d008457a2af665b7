#pragma once
// The document-remarks picker: a list of frequent remarks and the first notes
// typed on purchase receipts. The opener shows F_Djbz
// modally and writes the chosen text into its note field:
//
//     if (auto c = PickRemark(this)) PutPickerChoice(tnote, *c);
#include "core/outcome.h"
#include "platform/forms.h"
#include "platform/pickers.h"

#include "masterdata/engine/namespace.h"

class DataGrid;
class QTabWidget;
class Query;

namespace masterdata {

// A remark as typed, checked before it is stored: the text to store (trimmed
// and normalised) or the refusal ("备注信息必须填写！", "备注信息不能重复！").
// `exceptSn` is the code of the remark being modified.
Outcome<QString> CheckDocumentRemark(const QString& typed, const QString& exceptSn = QString());

class TF_Djbz : public TForm {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget* parent = nullptr);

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

    // Chooses the current remark of the shown tab and closes the picker.
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

    std::optional<PickerChoice> choice;

protected:
    void FormActivate() override;
    void FormClose() override;
};

class TF_Djbz_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget* parent = nullptr);

    QLineEdit* tname;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    enum class Mode { Add, Modify }; // Modify: the current remark of Q_Djbz
    // Shows the dialog modally: the remark's text as saved, nothing when it
    // was left without saving.
    std::optional<QString> run(Mode m);
    void saveValue();

protected:
    void FormActivate() override;

private:
    Mode mode_ = Mode::Add;
    std::optional<QString> saved_;
};

extern QPointer<TF_Djbz> F_Djbz;
extern QPointer<TF_Djbz_Add> F_Djbz_Add;

// Shows the picker modally: the remark chosen, nothing when it was left
// without one (an empty list chooses nothing).
std::optional<PickerChoice> PickRemark(QWidget* parent = nullptr);
// The "…" button "btnDjbz" beside a document's note (hidden at first): the
// remark chosen replaces the note.
QPushButton* RemarkPickerButton(QWidget* parent, QLineEdit* note);

} // namespace masterdata
