#pragma once
// Department requisition "部门领用" (numbers "LY") and department return
// "部门退回" (numbers "LT"): goods issued from a warehouse to one of the
// firm's departments for its own use at their reference purchase price, or
// brought back. Both windows enter a document the same way (lines through the
// department picker and line dialog, the total "总金额：" following the lines
// and open to overtyping, the handler, warehouse and department chosen) and
// post it at once after the question; their second tab lists the posted
// documents of their kind as documents, a goods summary per department or
// the movement journal, prints and exports them, and deletes a document with
// the reversal of its stock effects.
#include "platform/docentry.h"
#include "platform/forms.h"
#include "production/costedentry.h"
#include "production/costedheader.h"
#include "production/engine/bmly_posting.h"

#include <memory>

#include "production/engine/namespace.h"

class DocQueryTab;
class QComboBox;
class QTabWidget;
class Query;
class Report;

namespace production {

class TDepartmentEntry : public TCostedEntry {
    Q_OBJECT
public:
    TDepartmentEntry(const QString& instanceName, const QString& caption, DepartmentKind kind, QWidget* parent);

    QTabWidget* cxPage;
    Query* Q_Bmlysp;

    DocQueryTab* queryTab; // the second tab
    QComboBox* comDeptcx;  // "领用部门：" of the query, "所有部门" first
    QPushButton* btn_Dele; // "删除单据"

    DepartmentKind kind() const { return kind_; }
    bool isReturn() const { return kind_ == DepartmentKind::Return; }
    // The document as the window shows it.
    DepartmentDocument documentValues() const;

    void btnAddOldClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    // The checks, the question, the posting; true when the document was posted.
    bool btnOKClick() override;
    // The query tab's search over its period, keyword and department.
    void btnSearch2Click();
    // "删除单据": the focused document of the document view, after the question.
    void btn_DeleClick();

protected:
    void FormActivate() override;
    void FormClose() override;
    bool entryShown() const override;
    void prepareMore() override;
    void loadDocumentReport(Report& r) const override;

private:
    void buildQueryTab();
    void enterQueryTab();
    void showPosted(const QString& no);
    QString text(const char* requisition, const char* ret) const;
    void loadForm(Report& r, const QHash<QString, QString>& vars, const QString& no) const;
    DepartmentKind kind_;
};

class TF_Bmly : public TDepartmentEntry {
    Q_OBJECT
public:
    explicit TF_Bmly(QWidget* parent = nullptr);
};

class TF_Bmth : public TDepartmentEntry {
    Q_OBJECT
public:
    explicit TF_Bmth(QWidget* parent = nullptr);
};

extern QPointer<TF_Bmly> F_Bmly;
extern QPointer<TF_Bmth> F_Bmth;

} // namespace production
