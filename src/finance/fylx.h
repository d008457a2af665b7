#pragma once
// The types of expenses or of income: TF_Fylx ("类型"), reached from the two
// entry dialogs. Lists the types of one side, adds one (a name unique over
// both sides) and deletes the current one; entries keep their type's name.
#include "finance/engine/fyjsr_posting.h"
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

class DataGrid;
class Query;

namespace finance {

struct EntryTypesRequest {
    EntrySide side = EntrySide::Expense;
};
struct EntryTypesResult {
    // The name of the type added last, empty when none was added.
    QString added;
};

class TF_Fylx : public TForm {
    Q_OBJECT
public:
    explicit TF_Fylx(QWidget* parent = nullptr);

    QLineEdit* tname;
    QLineEdit* tnote;
    QPushButton* btn_Add;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    DataGrid* cxGridView;

    void setSide(EntrySide side) { side_ = side; }
    void btn_AddClick();
    void btn_DeleClick();
    // True once a type was added or deleted since the dialog was shown.
    bool changed() const { return changed_; }
    QString added() const { return added_; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    Query* types() const;
    EntrySide side_ = EntrySide::Expense;
    bool changed_ = false;
    QString added_;
};

extern QPointer<TF_Fylx> F_Fylx;

// Shows the type dialog of the side modally. Gives nothing when the types
// were left as they were; otherwise what was added (the opener then refills
// its type list).
std::optional<EntryTypesResult> EditEntryTypes(const EntryTypesRequest& request);

} // namespace finance
