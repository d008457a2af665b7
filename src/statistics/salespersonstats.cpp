#include "statistics/salespersonstats.h"

#include "core/rights.h"
#include "platform/combos.h"
#include "platform/msgbox.h"
#include "statistics/ywycgtj.h"
#include "statistics/ywyxstj.h"

#include <QComboBox>

#include "statistics/engine/namespace.h"

namespace statistics {

void OpenSalespersonPurchaseStats(QWidget*, const SalespersonStatsRequest& request)
{
    if (!HasRight(RightGroup::Statistics, 3)) {
        ShowInfo(QStringLiteral("您没有权限进行业务员采购统计！"));
        return;
    }
    TF_Ywycgtj* w = Kept(F_Ywycgtj);
    w->setRequest(request);
    w->exec();
}

void OpenSalespersonSalesStats(QWidget*, const SalespersonStatsRequest& request)
{
    if (!HasRight(RightGroup::Statistics, 6)) {
        ShowInfo(QStringLiteral("您没有权限进行业务员销售统计！"));
        return;
    }
    TF_Ywyxstj* w = Kept(F_Ywyxstj);
    w->setRequest(request);
    w->exec();
}

QString FillSalespersonCombo(QComboBox* combo, const QString& allItem, const QString& wanted)
{
    FillCodeComboHeader(combo, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                        QStringLiteral("where coalesce(u_name, '')<>''"), allItem);
    if (wanted.isEmpty()) {
        combo->setCurrentIndex(0);
        return {};
    }
    combo->setCurrentIndex(combo->findText(wanted, Qt::MatchExactly));
    return combo->currentIndex() < 0 ? wanted : QString();
}

} // namespace statistics
