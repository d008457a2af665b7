/*
 * Translates a production save into the DocumentToCheck that the core's posting checks work from.
 * Three counts are requested as queries, and the checkFirst function reads their results by
 * position and returns the first refusal that applies.
 */
#include "production/engine/savechecks.h"

#include "production/engine/namespace.h"

namespace production {

DocumentToCheck ProductionSaveChecks(const ProductionSave& s)
{
    // The order of extraCounts is fixed by checkFirst: 0 counts the lines, 1 the department, 2 the
    // waiting headers. Table names cannot be bound as values and are put into the text, so they
    // must be constants from the code. A kind without a waiting table gets a query that always
    // counts 0, which keeps the third place filled and its one value bound.
    DocumentToCheck d{.docNo = s.docNo,
                      .date = s.date,
                      .warehouseCode = s.warehouseCode,
                      .handlerCode = s.handlerCode,
                      .extraCounts = {{QStringLiteral("select count(*) from %1 where gl_djh=?").arg(QLatin1StringView(s.linesTable)),
                                       {s.docNo}},
                                      {QStringLiteral("select count(*) from kzm_dept where de_sn=?"), {s.deptCode}},
                                      {s.waitingTable ? QStringLiteral("select count(*) from %1 where gl_djh=?")
                                                            .arg(QLatin1StringView(s.waitingTable))
                                                      : QStringLiteral("select count(*) from kzm_djyl where 1=0 and yl_djh=?"),
                                       {s.docNo}}},
                      .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！")};
    // The save is captured by copy, because the function runs after this one has returned and the
    // caller's object may be gone.
    d.checkFirst = [s](const DocumentParties& p) -> Outcome<> {
        if (!p.extra.value(0)) return Outcome<>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
        if (s.handlerCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
        if (s.warehouseCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
        // Tested before the count, so a blank code asks for a department instead of reporting a
        // missing one.
        if (s.deptCode.trimmed().isEmpty()) return Outcome<>::Refused(s.deptEmpty);
        if (!p.extra.value(1)) return Outcome<>::Refused(s.deptMissing);
        // An audit passes refuseWaiting as false, since the document being audited is itself among
        // the waiting ones.
        if (s.refuseWaiting && p.extra.value(2))
            return Outcome<>::Refused(QStringLiteral("单据号%1已经保存过了").arg(s.docNo));
        return Outcome<>::Ok();
    };
    return d;
}

} // namespace production
