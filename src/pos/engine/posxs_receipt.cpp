/*
 * Collects what the receipt of a counter bill prints and builds the queries for its rows and for a
 * day's bills. PosReceiptVariables runs its query at once and returns finished name and text
 * pairs, while the other two only return SQL with its bound values. The bill is read from
 * kzm_posxsd and its lines from kzm_posxssp, and nothing is written.
 */
#include "pos/engine/posxs_receipt.h"

#include "core/money.h"
#include "core/period.h"
#include "core/query.h"
#include "pos/engine/possettings.h"
#include "pos/engine/posxs_payment.h"

#include "pos/engine/namespace.h"

namespace pos {

QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo)
{
    const ReceiptSettings set = CurrentReceiptSettings();
    // Left joins keep the bill when its customer, assistant or member row is gone; only that text
    // is then missing.
    Query bill(QStringLiteral("PosReceiptBill"));
    bill.setSql(QStringLiteral("select p.gl_djh, p.pos_xsrq, p.pos_yfje, p.pos_sfje, p.pos_mlje, p.pos_zlje, p.pos_zffs, "
                               "p.pos_bcjf, p.pos_zjf, p.pos_note, coalesce(p.hy_sn,'') as hy_sn, k.kh_name, u.u_name, p.a_name, "
                               "coalesce(h.hy_bh,'') as hy_bh from kzm_posxsd p "
                               "left join kzm_khxx k on k.kh_sn=p.kh_sn left join kzm_user u on u.u_sn=p.u_sn "
                               "left join kzm_hyxx h on h.hy_sn=p.hy_sn where p.gl_djh=? order by p.id"),
                {docNo});
    bill.open();
    // An unknown number is no error: b and m then give empty texts, and only the settings' texts
    // and the number itself are filled.
    const bool hasBill = HasRow(&bill);
    auto b = [&](const QString& f) { return hasBill ? bill.str(f) : QString(); };
    auto m = [&](const QString& f) { return hasBill ? bill.money(f).toString() : QString(); };
    // Decided by the bill's own member code, not by the joined card number, so the points still
    // print when the member row is gone.
    const bool member = !b(QStringLiteral("hy_sn")).isEmpty();
    return {
        {QStringLiteral("bt1"), set.title1},
        {QStringLiteral("bt2"), set.title2},
        {QStringLiteral("jz1"), set.footer1},
        {QStringLiteral("jz2"), set.footer2},
        {QStringLiteral("gl_djh"), docNo},
        {QStringLiteral("jhDate"), b(QStringLiteral("pos_xsrq"))},
        {QStringLiteral("khName"), b(QStringLiteral("kh_name"))},
        {QStringLiteral("yfje"), m(QStringLiteral("pos_yfje"))},
        {QStringLiteral("sfje"), m(QStringLiteral("pos_sfje"))},
        {QStringLiteral("mlje"), m(QStringLiteral("pos_mlje"))},
        {QStringLiteral("zlje"), m(QStringLiteral("pos_zlje"))},
        {QStringLiteral("zffs"), hasBill ? PaymentKindText(bill.integer(QStringLiteral("pos_zffs"))) : QString()},
        {QStringLiteral("aName"), b(QStringLiteral("a_name"))},
        {QStringLiteral("uName"), b(QStringLiteral("u_name"))},
        {QStringLiteral("bcjf"), member ? m(QStringLiteral("pos_bcjf")) : QString()},
        {QStringLiteral("zjf"), member ? m(QStringLiteral("pos_zjf")) : QString()},
        {QStringLiteral("Note"), b(QStringLiteral("pos_note"))},
        {QStringLiteral("hybh"), b(QStringLiteral("hy_bh"))},
    };
}

// The left join keeps a line whose goods row is gone, with a null g_name.
SqlText PosReceiptLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.*, g.g_name from kzm_posxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {docNo}};
}

// The order goes by id, so the newest bill is the one inserted last, whatever its pos_xsrq says.
SqlText DayReceiptsSql(const QString& day)
{
    // The bare first day sorts before every time of that day: a bill stamped
    // with the day alone counts as well as one stamped at midnight.
    return {QStringLiteral("select p.*, coalesce(h.hy_bh, '') as hy_bh, coalesce(h.hy_name, '') as hy_name "
                           "from kzm_posxsd p left join kzm_hyxx h on h.hy_sn=p.hy_sn "
                           "where p.pos_xsrq>=? and p.pos_xsrq<=? order by p.id desc"),
            {day, Period::endOfDay(day)}};
}

} // namespace pos
