#pragma once
// TF_Cpjg_Sele ("添加产品"): the quantity of a product to process, with the
// materials its formula calls for at that quantity beside their stock (a row
// short of stock drawn red). "确定" refuses a quantity not above 0 and a
// product whose materials are short in their warehouses, then writes the
// line where the request says, with its material lines from the formula.
#include "platform/linedialog.h"

#include <optional>

#include "production/engine/namespace.h"

class DataGrid;
class Query;

namespace production {

struct ProcessingLineRequest {
    enum class Mode {
        Stage,        // a product picked in the picker ("cpjg_add")
        ChangeStaged, // a line staged in the picker ("cpjg_modi")
        ChangeEntry,  // a line of the order being entered ("cpjg")
        ChangePending // a line of a waiting order ("cpjg_modi2")
    };
    Mode mode = Mode::Stage;
    QString product;
    QString docNo;                   // the target order's number; a staged line's: the picker's key
    Money qty = Money::fromInt64(1); // the line's quantity (1 for a new line)
};

// Shows the dialog modally: the quantity written, nothing when it was left.
std::optional<Money> EditProcessingLine(const ProcessingLineRequest& request, QWidget* parent = nullptr);

class TF_Cpjg_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Cpjg_Sele(QWidget* parent = nullptr);

    DataGrid* cxGridPl; // "该产品包含的配料信息"
    Query* Q_CpjgPl;

    // The materials at the quantity typed.
    void setPlxx();

    ProcessingLineRequest request;
    std::optional<Money> result;

protected:
    void FormActivate() override;
    void FormClose() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};
extern QPointer<TF_Cpjg_Sele> F_Cpjg_Sele;

} // namespace production
