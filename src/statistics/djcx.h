#pragma once
// TF_Djcx ("单据查询"): every posted document and partner payment row of the
// books in one list (statements in engine/djcx_query), searched in the loaded
// rows by number, original number or note, the goods lines of the document
// in hand below it, and the reprint of its printed form. It only reads.
#include "platform/forms.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class DocQueryTab;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

namespace statistics {

class TF_Djcx : public TForm {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget* parent = nullptr);

    QWidget* RzPanel3_Btns;
    QPushButton *btnChakan2, *btn_Exit3, *btnSearch3;
    QLineEdit* tname;
    DataGrid* cxGrid1View;
    QLabel* xxnr;
    DataGrid* cxGrid2View;

    // The list of every document, the search text and filter gone.
    void setInitValue();
    // Keeps the loaded rows whose number, original number or note holds the
    // text of tname, in any case.
    void btnSearch3Click();
    // The lines of the document in hand (none for a payment row).
    void setDjDetail();
    // The printed form of the document in hand; nothing for a kind without one.
    void btnChakan2Click();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void buildColumns();
    // The tab's statements, its search and its document.
    void connectTab();
    DocQueryTab* tab_;
    Query* list_;
    Query* lines_;
};

extern QPointer<TF_Djcx> F_Djcx;

} // namespace statistics
