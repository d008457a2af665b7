/*
 * Builds and runs the entry page of a costed document window: a header, a lines grid and the
 * buttons. A derived window has to call buildEntryPage first, which creates header_, and prepare
 * afterwards, which starts a new number and resets the fields. DocEntry holds the number and
 * reports changes of it or of the lines; both reports lead to setButtons, which reads the total
 * again.
 */
#include "production/costedentry.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "platform/docentry.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "production/costedheader.h"

#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

TCostedEntry::TCostedEntry(const QString& instanceName, const QString& caption, const DocumentKind& kind,
                           const QString& linesQuery, QWidget* parent)
    : TForm(instanceName, caption, parent), doc_(new DocEntry(this, kind)),
      lines_(F_DataModule->ownQuery(this, linesQuery))
{
}

// Defined here because the header only forward-declares DocEntry and CostedHeader, and unique_ptr
// needs the complete types to delete them.
TCostedEntry::~TCostedEntry() = default;

QWidget* TCostedEntry::buildEntryPage(const EntryPage& page)
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab1"));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(doc_->makeTitle(tab, page.title, QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    header_.reset(new CostedHeader(tab, *doc_));
    comCk = header_->comCk;
    dateCg = header_->dateCg;
    comDept = header_->comDept;
    comUser = header_->comUser;
    tnote = header_->tnote;
    tsfje = header_->tsfje;
    // The total is summed by document number, so a changed number calls for a new reading just as
    // changed lines do.
    doc_->onRenumbered = [this] { setButtons(); };
    layout->addLayout(header_->fields(page.warehouseCaption, page.deptCaption, page.noteCaption));

    cxGridView = doc_->makeGrid(tab, lines_, [this] { btnModiClick(); });
    page.columns(cxGridView);
    cxGridView->setQuery(lines_);
    doc_->setLinesSql(page.linesSql);
    totalSql_ = page.totalSql;
    doc_->onLinesChanged = [this] { setButtons(); };
    layout->addWidget(cxGridView, 1);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), page.addCaption, Qt::Key_F2, [this] { return entryShown(); },
                          [this] { btnAddOldClick(); });
    std::tie(btnModi, btnDel, btnPrin) = doc_->makeLineButtons(tab, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                                                               [this] { btnPrinClick(); }, [this] { previewDocument(); });
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    return tab;
}

QString TCostedEntry::docNo() const
{
    return doc_->no();
}

int TCostedEntry::lineCount() const
{
    return doc_->lineCount();
}

void TCostedEntry::prepare()
{
    // The guard lives to the end of the function, so it covers the reset of the fields and the
    // final refresh.
    DocEntry::Preparing preparing(*doc_);
    doc_->setLinesShown(false);
    // The document left on screen gives up its number with any lines not saved.
    doc_->startNew();
    header_->prepare();
    prepareMore();
    doc_->refresh();
}

void TCostedEntry::setButtons()
{
    doc_->setLinesShown(lineCount() > 0);
    // This writes over whatever stands in the total box, so a total typed by hand lasts until the
    // next change of lines or number.
    header_->showTotal(QueryScalar(totalSql_, {docNo()}));
}

void TCostedEntry::btnPrinClick()
{
    doc_->print([this](Report& r) { loadDocumentReport(r); }, 1);
    F_DataModule->Q_GoodsPrin->close();
}

void TCostedEntry::previewDocument()
{
    doc_->preview([this](Report& r) { loadDocumentReport(r); });
    F_DataModule->Q_GoodsPrin->close();
}

bool TCostedEntry::FormCloseQuery()
{
    // Yes closes only when the save went through; a refused or cancelled save
    // keeps the window open with its lines.
    return doc_->askOnClose([this] { return btnOKClick(); }, [this] { doc_->giveUp(); });
}

void TCostedEntry::FormClose()
{
    // After a close answered with No the callback above has already called giveUp, so it must bear
    // a second call.
    doc_->giveUp();
    lines_->close();
}

} // namespace production
