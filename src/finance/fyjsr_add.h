#pragma once
// The entry of an expense (TF_Fyjsr_Add, "增加费用") or of an income
// (TF_Fyjsr_Add1, "增加收入"): type, amount, handler, the account paid from or
// into, and a remark; "增加(F5)" posts it, "打印(F4)" previews its voucher
// from what is typed. The type list opens the type dialog from its first item.
#include "finance/engine/fyjsr_posting.h"
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

class QComboBox;

namespace finance {

struct EntryRequest {
    EntrySide side = EntrySide::Expense;
};
struct EntryResult {
    qint64 id = 0; // the stored entry
};

class TF_Fyjsr_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(QWidget* parent = nullptr) : TF_Fyjsr_Add(EntrySide::Expense, parent) {}

    QComboBox* comFy;
    CurrencyEdit* tfyje;
    QComboBox* comUser;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnPrin;
    QPushButton* btnExit;

    EntrySide side() const { return side_; }
    void btnOKClick();
    void btnPrinClick();
    // The entry stored by the last showing, if any.
    std::optional<qint64> saved() const { return saved_; }

protected:
    TF_Fyjsr_Add(EntrySide side, QWidget* parent);
    void FormActivate() override;

private:
    void fillTypes(const QString& select);
    void editTypes();
    QString typeText() const;
    EntrySide side_;
    std::optional<qint64> saved_;
};

class TF_Fyjsr_Add1 : public TF_Fyjsr_Add {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(QWidget* parent = nullptr) : TF_Fyjsr_Add(EntrySide::Income, parent) {}
};

extern QPointer<TF_Fyjsr_Add> F_Fyjsr_Add;
extern QPointer<TF_Fyjsr_Add1> F_Fyjsr_Add1;

// Shows the entry dialog of the side modally; the stored entry, or nothing
// when the clerk left without storing one.
std::optional<EntryResult> EnterExpenseIncome(const EntryRequest& request);

} // namespace finance
