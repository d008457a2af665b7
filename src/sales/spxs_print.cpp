/*
 * Builds a sale's report in two halves: a hash of text variables for the header and a query for
 * the lines. There is one variable builder each for the sale on screen, a waiting sale and a
 * posted sale, all yielding the same keys so that one template serves them. LoadSaleReport joins
 * the halves, and the window's setPrinPara picks the builder before printing or previewing. The
 * lines go through the shared query Q_GoodsPrin, so a later load replaces the lines of an earlier
 * one.
 */
#include "sales/spxs_print.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/report.h"
#include "sales/spxs.h"
#include "sales/engine/spxs_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// Adds the three contact variables in every case, empty when the code matches no customer, so the
// template finds them defined.
void AddCustomerContacts(QHash<QString, QString>& vars, const QString& customerCode)
{
    Query c(QStringLiteral("PrintCustomer"));
    // Should several rows carry the same code, the one with the lowest id is used.
    c.setSql(QStringLiteral("select kh_lxr, kh_tele, kh_address from kzm_khxx where kh_sn=? order by id limit 1"),
             {customerCode});
    c.open();
    const bool found = !c.isEmpty();
    vars.insert(QStringLiteral("khLxr"), found ? c.str(QStringLiteral("kh_lxr")) : QString());
    vars.insert(QStringLiteral("khTele"), found ? c.str(QStringLiteral("kh_tele")) : QString());
    vars.insert(QStringLiteral("khAddress"), found ? c.str(QStringLiteral("kh_address")) : QString());
}

QHash<QString, QString> CompanyVariables()
{
    return {{QStringLiteral("comName"), CompanyName},
            {QStringLiteral("comTele"), CompanyPhone},
            {QStringLiteral("comAddress"), CompanyAddress}};
}

} // namespace

// Names and due come from the printout as the window holds them; only the contact data is read
// from the database here.
QHash<QString, QString> SaleReportVariables(const SalePrintout& p)
{
    const Sale& s = p.values;
    QHash<QString, QString> vars = CompanyVariables();
    vars.insert(QStringLiteral("khName"), p.names.partner.trimmed());
    AddCustomerContacts(vars, s.customerCode);
    vars.insert(QStringLiteral("ckName"), p.names.warehouse);
    vars.insert(QStringLiteral("jhDate"), s.date);
    vars.insert(QStringLiteral("Note"), s.note);
    vars.insert(QStringLiteral("uName"), p.names.handler);
    vars.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(p.due));
    // The paid amount is rounded before conversion, so 12.346 is written in capitals as 12.35. The
    // due is passed on as it stands.
    vars.insert(QStringLiteral("sf"), AmountInCapitalsOnForm(s.paid.rounded(2)));
    return vars;
}

QHash<QString, QString> PendingSaleReportVariables(const QString& docNo)
{
    Query h(QStringLiteral("PrintPendingSale"));
    // The left joins keep the header when its customer, warehouse or handler no longer exists; an
    // inner join would lose the whole sale. The test on sh_flag restricts the search to sales
    // within kzm_shdj.
    h.setSql(QStringLiteral("select d.ghs_sn, d.sh_rq, d.sh_note, d.sh_yfje, d.sh_sfje, k.kh_name, c.ck_name, u.u_name "
                            "from kzm_shdj d left join kzm_khxx k on k.kh_sn=d.ghs_sn "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? and d.sh_flag='xs' order by d.id limit 1"),
             {docNo});
    h.open();
    // With no header even the company variables are left out, so an empty hash tells the caller
    // that the number was not found.
    if (h.isEmpty()) return {};
    QHash<QString, QString> vars = CompanyVariables();
    vars.insert(QStringLiteral("khName"), h.str(QStringLiteral("kh_name")));
    AddCustomerContacts(vars, h.str(QStringLiteral("ghs_sn")));
    vars.insert(QStringLiteral("ckName"), h.str(QStringLiteral("ck_name")));
    vars.insert(QStringLiteral("jhDate"), h.str(QStringLiteral("sh_rq")));
    vars.insert(QStringLiteral("Note"), h.str(QStringLiteral("sh_note")));
    vars.insert(QStringLiteral("uName"), h.str(QStringLiteral("u_name")));
    vars.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(h.money(QStringLiteral("sh_yfje"))));
    vars.insert(QStringLiteral("sf"), AmountInCapitalsOnForm(h.money(QStringLiteral("sh_sfje"))));
    return vars;
}

// Mirrors the builder for waiting sales, but reads kzm_lsxsd, where the customer code is kh_sn and
// the amounts are ls_yfje and ls_sfje. A variable added to one builder is needed in all three.
QHash<QString, QString> PostedSaleReportVariables(const QString& docNo)
{
    Query h(QStringLiteral("PrintPostedSale"));
    h.setSql(QStringLiteral("select d.kh_sn, d.ls_xsrq, d.ls_note, d.ls_yfje, d.ls_sfje, k.kh_name, c.ck_name, u.u_name "
                            "from kzm_lsxsd d left join kzm_khxx k on k.kh_sn=d.kh_sn "
                            "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn "
                            "where d.gl_djh=? order by d.id limit 1"),
             {docNo});
    h.open();
    if (h.isEmpty()) return {};
    QHash<QString, QString> vars = CompanyVariables();
    vars.insert(QStringLiteral("khName"), h.str(QStringLiteral("kh_name")));
    AddCustomerContacts(vars, h.str(QStringLiteral("kh_sn")));
    vars.insert(QStringLiteral("ckName"), h.str(QStringLiteral("ck_name")));
    vars.insert(QStringLiteral("jhDate"), h.str(QStringLiteral("ls_xsrq")));
    vars.insert(QStringLiteral("Note"), h.str(QStringLiteral("ls_note")));
    vars.insert(QStringLiteral("uName"), h.str(QStringLiteral("u_name")));
    vars.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_yfje"))));
    vars.insert(QStringLiteral("sf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_sfje"))));
    return vars;
}

void OpenSalePrintLines(const QString& docNo, SalePrintSource source)
{
    // The sh_ columns of a waiting sale are renamed to ls_ names so that the template sees the
    // same fields from either table. sj is price times discount rate to four places: 3.33 at 0.857
    // gives 2.85381, shown as 2.8538. Goods are left-joined, so a line whose goods record is gone
    // still prints, without a name.
    const QString sql =
        source == SalePrintSource::Pending
            ? QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.a_name, l.sh_dj as ls_dj, l.sh_sl as ls_sl, "
                             "l.sh_zje as ls_zje, l.sh_dzl as ls_dzl, l.sh_zhje as ls_zhje, l.t_ph, "
                             "g.g_name, g.dw_name, g.gg_name, g.color_name, round(l.sh_dj*l.sh_dzl, 4) as sj "
                             "from kzm_shsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
            : QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, round(l.ls_dj*l.ls_dzl, 4) as sj "
                             "from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id");
    // Reopening this query discards whatever lines it held before, so a report should be finished
    // before another is loaded.
    OpenQuery(F_DataModule->Q_GoodsPrin, sql, {docNo});
}

void LoadSaleReport(Report& r, const QString& docNo, SalePrintSource source, const QHash<QString, QString>& vars)
{
    r.loadFromFile(Report::templatePath(QStringLiteral("spxs.fr3")));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    OpenSalePrintLines(docNo, source);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

// --- the sales window's printing ------------------------------------------------------

void TF_Spxs::setPrinPara(Report& r, SalePrintSource source)
{
    if (source == SalePrintSource::Open) {
        LoadSaleReport(r, docNo(), source, SaleReportVariables(printout()));
        return;
    }
    // Both an inactive query and a record number below 0 mean that no sale is selected; the number
    // is then empty instead of being read from a missing record.
    const QString no = Q_Shdj->active() && Q_Shdj->recNo() >= 0 ? Q_Shdj->str(QStringLiteral("gl_djh")) : QString();
    LoadSaleReport(r, no, source, PendingSaleReportVariables(no));
}

void TF_Spxs::printDj(int copies)
{
    // Nothing is loaded for a sale without lines or for a copy count of 0 or less.
    if (lineCount() == 0 || copies < 1) return;
    Report r;
    setPrinPara(r, SalePrintSource::Open);
    r.print(copies, this);
    // The line count is read again after printing and decides whether the lines are shown;
    // previewDj has no such step.
    doc_->setLinesShown(lineCount() > 0);
}

void TF_Spxs::previewDj()
{
    if (lineCount() == 0) return;
    Report r;
    setPrinPara(r, SalePrintSource::Open);
    r.preview(this);
}

} // namespace sales
