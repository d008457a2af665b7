#pragma once
// The checks the production documents' saves make (processing orders,
// production in and return, department requisitions and returns), in the windows' order: lines under the number,
// a handler, a warehouse and a producing department chosen, the department
// there, the number not among the waiting documents; then the shared checks
// of every posting (date, warehouse and handler there, number not posted nor
// held by another copy).
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct ProductionSave {
    QString docNo, date, warehouseCode, handlerCode, deptCode;
    const char* linesTable;   // where the lines to save are
    const char* waitingTable; // the waiting headers of the kind; none for kinds without
    bool refuseWaiting;       // a save (not an audit): a number already waiting is refused
    // The department's refusals: none chosen, not there.
    QString deptEmpty = QStringLiteral("请选择生产部门！");
    QString deptMissing = QStringLiteral("生产部门不存在，请重新选择生产部门！");
};
DocumentToCheck ProductionSaveChecks(const ProductionSave& s);

} // namespace production
