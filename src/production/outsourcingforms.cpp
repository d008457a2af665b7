#include "production/outsourcingforms.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/numfmt.h"
#include "platform/report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QString OutsourcingComboCode(const QComboBox* c)
{
    const QString code = CurrentComboCode(c);
    return code == QStringLiteral("-1") ? QString() : code;
}

void OutsourcingMaterialColumns(DataGrid* g, const QString& qtyCaption, const QString& costCaption)
{
    g->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("材料编号"), 110).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("材料名称"), 200);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    g->addColumn(QStringLiteral("pl_sl"), QStringLiteral("单位数量"), 80).quantity();
    g->addColumn(QStringLiteral("pl_cb"), QStringLiteral("单位成本"), 90).money();
    g->addColumn(QStringLiteral("pl_zsl"), qtyCaption, 90).quantity().sum();
    g->addColumn(QStringLiteral("pl_zcb"), costCaption, 100).money().sum();
}

QList<QLabel*> AddMaterialInfo(QGridLayout* fields, const QStringList& captions)
{
    QList<QLabel*> info;
    for (int i = 0; i < captions.size(); ++i)
        info << AddInfo(fields, i, 0, captions[i], QStringLiteral("info%1").arg(i));
    return info;
}

void ShowMaterialInfo(const QList<QLabel*>& info, const QString& material)
{
    Query g(QStringLiteral("OutsourcedMaterialInfo"));
    g.setSql(QStringLiteral("select g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz from kzm_goods "
                            "where g_sn=? order by id limit 1"),
             {material});
    g.open();
    for (int i = 0; i < info.size() && i < 8; ++i)
        info[i]->setText(i == 6 ? FormatFloat(QStringLiteral("0.####"), Money::fromVariant(g.value(0, i))) : g.text(0, i));
}

void SetProcessorVariables(Report& r, const QString& processor)
{
    Query s(QStringLiteral("OutsourcingProcessor"));
    s.setSql(QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address from kzm_ghsxx where ghs_sn=? order by id"),
             {processor});
    s.open();
    r.setVariable(QStringLiteral("ghsName"), s.str(QStringLiteral("ghs_name")));
    r.setVariable(QStringLiteral("ghsLxr"), s.str(QStringLiteral("ghs_lxr")));
    r.setVariable(QStringLiteral("ghsTele"), s.str(QStringLiteral("ghs_tele")));
    r.setVariable(QStringLiteral("ghsAddress"), s.str(QStringLiteral("ghs_address")));
    r.setVariable(QStringLiteral("comName"), CompanyName);
    r.setVariable(QStringLiteral("comTele"), CompanyPhone);
    r.setVariable(QStringLiteral("comAddress"), CompanyAddress);
}

void PreviewOutsourcingForm(QWidget* parent, const std::function<void(Report&)>& load)
{
    Report r;
    load(r);
    r.preview(parent);
    F_DataModule->Q_GoodsPrin->close();
}

} // namespace production
