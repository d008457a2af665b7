/*
 * Turns a document number into a print preview, choosing the branch by its first two letters. Each
 * branch reads the header, fills the values of that printed form, opens the goods lines and hands
 * template and variables to ShowForm. The lines travel through the shared query Q_GoodsPrin, so
 * they have to be open before ShowForm binds it, and ShowForm closes it afterwards. The header is
 * checked first, so a number without a document returns false before any lines are opened.
 */
#include "statistics/docpreview.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/report.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "sales/spxs_print.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_query.h"
#include "sales/engine/xsth_rules.h"

#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The header of a posted document with its partner's, warehouse's and handler's names.
bool ReadPurchaseHeader(Query& h, const QString& table, const QString& numberColumn, const QString& docNo)
{
    // Table and column names are put into the text because a bound parameter cannot stand for an
    // identifier; callers pass literals for them, and only the number is bound. The left joins
    // keep a header whose supplier, warehouse or handler is gone. If several headers share a
    // number, the one with the lowest id is read.
    h.setSql(QStringLiteral("select d.*, s.ghs_name, c.ck_name, u.u_name from %1 d "
                            "left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.%2=? order by d.id")
                 .arg(table, numberColumn),
             {docNo});
    h.open();
    return !h.isEmpty();
}

// Expects Q_GoodsPrin to be open on the right document already, as nothing here opens it. The
// query is closed once preview returns, so the preview must need no more rows by then.
void ShowForm(const QString& templateFile, const QHash<QString, QString>& vars, QWidget* parent)
{
    Report rep;
    rep.loadFromFile(Report::templatePath(templateFile));
    for (auto it = vars.begin(); it != vars.end(); ++it) rep.setVariable(it.key(), it.value());
    rep.setDataset(F_DataModule->Q_GoodsPrin);
    rep.preview(parent);
    F_DataModule->Q_GoodsPrin->close();
}

} // namespace

bool PreviewPostedDocument(const QString& docNo, QWidget* parent)
{
    Query h(QStringLiteral("PreviewHeader"));
    // Upper-casing lets "cj" choose the same branch as "CJ", while the number itself goes into the
    // queries unchanged. A number shorter than two characters matches no branch.
    const QString prefix = docNo.left(2).toUpper();
    if (prefix == QStringLiteral("CJ")) {
        // Receipts keep their number in j_sn, the returns below in gl_djh, which is why the column
        // is an argument.
        if (!ReadPurchaseHeader(h, QStringLiteral("kzm_jhd"), QStringLiteral("j_sn"), docNo)) return false;
        ReceiptPrintout p;
        p.names = {h.str(QStringLiteral("ghs_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
        p.payable = h.money(QStringLiteral("j_yfje"));
        p.values.docNo = docNo;
        p.values.supplierCode = h.str(QStringLiteral("ghs_sn"));
        p.values.date = h.str(QStringLiteral("j_jhrq"));
        p.values.note = h.str(QStringLiteral("j_note"));
        p.values.paid = h.money(QStringLiteral("j_sfje"));
        OpenReceiptPrintLines(docNo, false);
        ShowForm(QStringLiteral("cgjh.fr3"), ReceiptReportVariables(p), parent);
        return true;
    }
    if (prefix == QStringLiteral("CT")) {
        if (!ReadPurchaseHeader(h, QStringLiteral("kzm_thd"), QStringLiteral("gl_djh"), docNo)) return false;
        ReturnPrintout p;
        p.names = {h.str(QStringLiteral("ghs_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
        p.values.docNo = docNo;
        p.values.supplierCode = h.str(QStringLiteral("ghs_sn"));
        p.values.date = h.str(QStringLiteral("th_thrq"));
        p.values.note = h.str(QStringLiteral("th_note"));
        // The stored amounts are negative; the form prints what is due back.
        p.values.received = -h.money(QStringLiteral("th_sfje"));
        OpenReturnPrintLines(docNo);
        // The amount due is an argument of its own, with its sign turned like the received amount:
        // a stored th_yfje of -80.00 prints as 80.00.
        ShowForm(QStringLiteral("cgth.fr3"), ReturnReportVariables(p, -h.money(QStringLiteral("th_yfje"))), parent);
        return true;
    }
    if (prefix == QStringLiteral("XS")) {
        const QHash<QString, QString> vars = PostedSaleReportVariables(docNo);
        // An empty set of variables is the sign that no such sale exists.
        if (vars.isEmpty()) return false;
        const SqlText lines = SalePrintLinesSql(docNo);
        OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
        ShowForm(QStringLiteral("spxs.fr3"), vars, parent);
        return true;
    }
    if (prefix == QStringLiteral("XT")) {
        // The partner here is a customer from kzm_khxx, so ReadPurchaseHeader, which joins
        // suppliers, cannot serve. The rest of the header is read in the same way.
        h.setSql(QStringLiteral("select d.*, k.kh_name, c.ck_name, u.u_name from kzm_xsthd d "
                                "left join kzm_khxx k on k.kh_sn=d.kh_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                                "left join kzm_user u on u.u_sn=d.u_sn where d.gl_djh=? order by d.id"),
                 {docNo});
        h.open();
        if (h.isEmpty()) return false;
        CustomerReturnPrintout p;
        p.names = {h.str(QStringLiteral("kh_name")), h.str(QStringLiteral("ck_name")), h.str(QStringLiteral("u_name"))};
        p.values.docNo = docNo;
        p.values.customerCode = h.str(QStringLiteral("kh_sn"));
        p.values.date = h.str(QStringLiteral("th_xsrq"));
        p.values.note = h.str(QStringLiteral("th_note"));
        // The stored amounts are negative; the form prints what is due back.
        p.values.refund = -h.money(QStringLiteral("th_sfje"));
        OpenQuery(F_DataModule->Q_GoodsPrin, CustomerReturnPrintLinesSql(), {docNo});
        ShowForm(QStringLiteral("xsth.fr3"), CustomerReturnReportVariables(p, -h.money(QStringLiteral("th_yfje"))), parent);
        return true;
    }
    // Prefixes without a branch, such as DB or GF, end here; the caller cannot tell this false
    // from that of a number not found.
    return false;
}

} // namespace statistics
