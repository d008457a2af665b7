/*
 * Carries out the first-use guide's choices: contact data goes straight into the company table,
 * and a clearing choice becomes a ClearData mode, whose transaction does the work.
 */
#include "admin/engine/guide_rules.h"

#include "core/dcomm.h"

#include "admin/engine/namespace.h"

namespace admin {

bool SaveGuideCompany(const CompanyData& c)
{
    if (c.name.trimmed().isEmpty()) return false;
    // No where clause and no insert: the company row must already exist.
    ExecSql(QStringLiteral("update kzm_company set c_name=?, c_jc=?, c_tele=?, c_address=?"),
            {c.name.trimmed(), c.shortName.trimmed(), c.phone.trimmed(), c.address.trimmed()});
    return true;
}

void RunGuideClearing(GuideClearing choice, const Progress& progress)
{
    switch (choice) {
    case GuideClearing::Everything: ClearData(ClearMode::Everything, {}, {}, progress); break;
    case GuideClearing::KeepGoods: ClearData(ClearMode::KeepGoods, {}, {}, progress); break;
    case GuideClearing::KeepPartners: ClearData(ClearMode::KeepMasterData, {}, {}, progress); break;
    case GuideClearing::Nothing: break;
    }
}

} // namespace admin
