#pragma once
// Production in "生产入库" (numbers "SC") and production return "生产退库"
// (numbers "ST"): finished goods a department made come into a warehouse at
// their unit cost, or go back out of it. Both windows enter a document the
// same way: lines picked through the production goods picker, the total
// "总金额：" following the lines and open to overtyping, the handler,
// warehouse and producing department chosen, printed on the kind's form.
// Production in asks how to save (posted at once or waiting for audit) and
// lists its waiting documents on its second tab; a return is posted after
// its question.
#include "platform/docentry.h"
#include "platform/forms.h"
#include "platform/savemode.h"
#include "production/costedentry.h"
#include "production/costedheader.h"
#include "production/engine/scrk_posting.h"

#include <memory>
#include <optional>

#include "production/engine/namespace.h"

class PendingTab;
class QTabWidget;
class Query;
class Report;

namespace production {

// What the production windows share: the document being entered.
class TProductionEntry : public TCostedEntry {
    Q_OBJECT
public:
    TProductionEntry(const QString& instanceName, const QString& caption, ProductionKind kind, QWidget* parent);

    Query* Q_Scrksp;

    ProductionKind kind() const { return kind_; }
    // The document as the window shows it.
    ProductionDocument documentValues() const;

    void btnAddOldClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    // The checks, the way to save, the save; true when the document was saved.
    bool btnOKClick() override;
    // Reads the lines again (after lines were written under the number).
    void openLines();

protected:
    // The page where the document is entered.
    QWidget* buildEntryPage(const QString& title, const QString& warehouseCaption);
    // How to save, asked once the checks passed; nothing: not saved.
    virtual std::optional<SaveMode> askSaveMode() = 0;
    void FormActivate() override;
    void loadDocumentReport(Report& r) const override;

private:
    ProductionKind kind_;
};

class TF_Scrk : public TProductionEntry {
    Q_OBJECT
public:
    explicit TF_Scrk(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    PendingTab* pendingTab; // "待审核入库单"
    Query* Q_Scrkdwsh;
    Query* Q_Scrkspwsh;

protected:
    std::optional<SaveMode> askSaveMode() override;
    bool entryShown() const override;
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildPendingTab();
    void showPendingDocument();
};

class TF_Sctk : public TProductionEntry {
    Q_OBJECT
public:
    explicit TF_Sctk(QWidget* parent = nullptr);

protected:
    std::optional<SaveMode> askSaveMode() override;
};

extern QPointer<TF_Scrk> F_Scrk;
extern QPointer<TF_Sctk> F_Sctk;

void OpenProductionIn(QWidget* parent = nullptr);
void OpenProductionReturn(QWidget* parent = nullptr);

} // namespace production
