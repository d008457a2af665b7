#pragma once
// What the production and department document windows share: the document
// being entered under its costed header, its lines with their total, the
// line, print and save buttons, and closing with lines not saved.
#include "core/dcomm.h"
#include "platform/forms.h"

#include <functional>
#include <memory>

#include "production/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class DocEntry;
struct DocumentKind;
class QComboBox;
class QDateEdit;
class Query;
class Report;

namespace production {

struct CostedHeader;

class TCostedEntry : public TForm {
    Q_OBJECT
public:
    QLabel* gldjh;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comDept;
    QComboBox* comUser;
    QLineEdit* tnote;
    CurrencyEdit* tsfje;
    DataGrid* cxGridView;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnOK, *btnCancel;

    QString docNo() const;
    int lineCount() const;

    virtual void btnAddOldClick() = 0;
    virtual void btnModiClick() = 0;
    virtual void btnDelClick() = 0;
    // The checks, the question, the save; true when the document was saved.
    virtual bool btnOKClick() = 0;
    void btnPrinClick();
    void previewDocument();
    // The buttons shown with lines and the total of the lines.
    void setButtons();

protected:
    // The lines are read into the query of the name given.
    TCostedEntry(const QString& instanceName, const QString& caption, const DocumentKind& kind,
                 const QString& linesQuery, QWidget* parent);
    ~TCostedEntry() override;

    // How the entry page reads: its title, the captions of its fields and of
    // the add button, the lines' statement and their total.
    struct EntryPage {
        QString title, warehouseCaption, deptCaption, noteCaption, addCaption;
        std::function<SqlText(const QString& no)> linesSql;
        QString totalSql; // the sum of the lines of the number bound
        std::function<void(DataGrid*)> columns;
    };
    QWidget* buildEntryPage(const EntryPage& page);
    // Whether the entry page is the one shown (F2 picks goods there).
    virtual bool entryShown() const { return true; }
    // A new document: today, the lists filled again, no lines.
    void prepare();
    // What a window sets beside the header when a new document starts.
    virtual void prepareMore() {}
    // The document's printed form over its lines.
    virtual void loadDocumentReport(Report& r) const = 0;
    bool FormCloseQuery() override;
    void FormClose() override;

    std::unique_ptr<DocEntry> doc_;
    std::unique_ptr<CostedHeader> header_;
    Query* const lines_;

private:
    QString totalSql_;
};

} // namespace production
