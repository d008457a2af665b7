#pragma once
// What production documents and department documents post alike: lines at a
// unit cost (production in and return, requisitions and department returns).
//
// Their postings write the journal rows with the department in the partner
// columns (a return's quantity and amount negative, its remaining quantity
// positive), then the month row of the warehouse (before the stock moves),
// then the stock rows and goods totals line by line, by the stock book's kind.
#include "core/money.h"
#include "core/posting.h"
#include "core/stockbook.h"

#include <QList>
#include <QString>
#include <optional>

#include "production/engine/namespace.h"

namespace production {

// The values of a document of the kind (production: in or return;
// department: requisition or return) at the moment it is saved; its lines
// are those under its number.
template <class Kind>
struct CostedSave {
    Kind kind{};
    QString docNo;
    QString warehouseCode;
    QString handlerCode;
    QString deptCode;
    QString date;  // "yyyy-MM-dd"
    QString note;  // trimmed and normalised before it is stored
    // The "总金额：" the operator may overtype; none: the sum of the line costs.
    std::optional<Money> total{};
};

struct CostedLine {
    QString goods;
    Money cost, qty, total;
    QString operatorName;
};

// The lines of a statement giving goods, unit cost, quantity, amount and
// operator, in its order.
QList<CostedLine> ReadCostedLines(const QString& sql, const QString& docNo);

// The document the lines belong to.
struct CostedDocument {
    QString journalFlag; // "sc", "st", "ly", "lt"
    bool isReturn = false;
    StockKind stockKind = StockKind::Produced;
    QString docNo, date, warehouseCode, deptCode;
};

// Journal, month row and stock of the lines.
void PostCostedLines(const PostingContext& ctx, const CostedDocument& d, const DocumentParties& state,
                     const QList<CostedLine>& lines);

} // namespace production
