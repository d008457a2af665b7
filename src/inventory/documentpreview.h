#pragma once
// The print preview of a posted document by its number: the form of the
// number's prefix (HistoryDocumentView) with the company, the partner, the
// document's own facts and its lines. Every window that previews a document
// by number goes through here.
#include "core/dcomm.h"

#include <QString>

#include "inventory/engine/kccx_rules.h"

#include "inventory/engine/namespace.h"

class Query;
class QWidget;

namespace inventory {

// What the list row the preview starts from says of the document, for forms
// whose header does not give it; empty values leave the document's own.
struct DocumentRowFacts {
    QString warehouse;
    QString date;
    QString handler;
};

// How the preview treats what the program folder and the document give.
struct PreviewOptions {
    // A missing template previews a blank form instead of failing.
    bool blankWithoutTemplate = false;
};

// False (nothing shown) for a number whose prefix has no form.
bool PreviewDocument(const QString& docNo, QWidget* parent, const DocumentRowFacts& row = {},
                     const PreviewOptions& options = {});
// The same form over the lines the caller gives in place of the form's own
// (a list showing only some of the document's lines previews those).
bool PreviewDocumentWithLines(const QString& docNo, const SqlText& lines, QWidget* parent, const DocumentRowFacts& row = {});
// The same for the current row of a list: the number in `numberField`, the
// facts from the row's ck_name, `dateField` and u_name. Nothing without a
// current row.
bool PreviewListedDocument(Query* rows, const QString& numberField, const QString& dateField, QWidget* parent,
                           const PreviewOptions& options = {});

} // namespace inventory
