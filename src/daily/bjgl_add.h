#pragma once
// The quotation entry "添加报价商品": goods found in the goods list or by class,
// each staged with a price (the price dialog), then saved at once as
// quotation rows of one partner dated today. `TF_Bjgl_Add` enters customer
// quotations with the quoting staff member, `TF_Bjgl_Add2` supplier
// quotations. The staged lines are the operator's own of that side
// (daily/engine/bjgl_rules): they stay until saved, deleted or discarded by
// the close question's "否", whatever other windows do meanwhile.
#include "core/document.h"
#include "daily/engine/bjgl_rules.h"
#include "masterdata/stagedpicker.h"

#include "daily/engine/namespace.h"

class QComboBox;
namespace masterdata { class PartnerPanel; }

namespace daily {

class QuoteEntryDialog : public TStagedGoodsPicker {
    Q_OBJECT
public:
    QuoteEntryDialog(QuoteSide side, const QString& instanceName, QWidget* parent);

    DataGrid* cxGridView;       // "商品清单"
    DataGrid* cxGridGoods2View; // goods of the chosen class
    DataGrid* cxGrid1View;      // the staged lines
    QLineEdit* tPartner;        // "tKh" / "tGhs"
    QPushButton* btnSearch;     // shows the partner list
    PartnerPanel* partnerPanel; // "RzPanelKh" / "RzPanel_Ghs"
    QComboBox* comUser = nullptr; // customer side: "报  价  人："
    QLineEdit* tnote;

    QuoteSide side() const { return side_; }
    QString pickedPartner() const { return partnerCode_; }
    // Saves the staged lines; false (the message shown) when refused.
    bool save();
    void btnOKClick() override;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void deleteLine(qint64 id) override;
    int stagedLineCount() const override;
    void clearStaged() override;
    void confirmLines() override;
    void FormActivate() override;
    void FormClose() override;

private:
    QuoteSide side_;
    QString partnerCode_;
    // The window's own key of its staged lines, kept while the program runs:
    // lines staged and left are listed again at the next opening.
    mutable ScratchKey key_;
    QString key() const { return key_.get(); }
};

class TF_Bjgl_Add : public QuoteEntryDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl_Add(QWidget* parent = nullptr);
    QLineEdit* tKh;
};

class TF_Bjgl_Add2 : public QuoteEntryDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl_Add2(QWidget* parent = nullptr);
    QLineEdit* tGhs;
};

extern QPointer<TF_Bjgl_Add> F_Bjgl_Add;
extern QPointer<TF_Bjgl_Add2> F_Bjgl_Add2;

// Shows the entry dialog of the side modally.
void EnterQuotations(QuoteSide side);

} // namespace daily
