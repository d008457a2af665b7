#include "pos/engine/posxs_receipt.h"

#include "core/money.h"
#include "core/query.h"
#include "pos/engine/posxs_payment.h"

#include "pos/engine/namespace.h"

namespace pos {

QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo)
{
    Query set(QStringLiteral("PosPrintRow"));
    set.setSql(QStringLiteral("select pp_bt1, pp_bt2, pp_jz1, pp_jz2 from kzm_posprint order by id"));
    set.open();
    Query bill(QStringLiteral("PosReceiptBill"));
    bill.setSql(QStringLiteral("select p.gl_djh, p.pos_xsrq, p.pos_yfje, p.pos_sfje, p.pos_mlje, p.pos_zlje, p.pos_zffs, "
                               "p.pos_bcjf, p.pos_zjf, p.pos_note, coalesce(p.hy_sn,'') as hy_sn, k.kh_name, u.u_name, "
                               "coalesce(h.hy_bh,'') as hy_bh from kzm_posxsd p "
                               "left join kzm_khxx k on k.kh_sn=p.kh_sn left join kzm_user u on u.u_sn=p.u_sn "
                               "left join kzm_hyxx h on h.hy_sn=p.hy_sn where p.gl_djh=? order by p.id"),
                {docNo});
    bill.open();
    const bool hasSet = HasRow(&set), hasBill = HasRow(&bill);
    auto s = [&](const QString& f) { return hasSet ? set.str(f) : QString(); };
    auto b = [&](const QString& f) { return hasBill ? bill.str(f) : QString(); };
    auto m = [&](const QString& f) { return hasBill ? bill.money(f).toString() : QString(); };
    const bool member = !b(QStringLiteral("hy_sn")).isEmpty();
    return {
        {QStringLiteral("bt1"), s(QStringLiteral("pp_bt1"))},
        {QStringLiteral("bt2"), s(QStringLiteral("pp_bt2"))},
        {QStringLiteral("jz1"), s(QStringLiteral("pp_jz1"))},
        {QStringLiteral("jz2"), s(QStringLiteral("pp_jz2"))},
        {QStringLiteral("gl_djh"), docNo},
        {QStringLiteral("jhDate"), b(QStringLiteral("pos_xsrq"))},
        {QStringLiteral("khName"), b(QStringLiteral("kh_name"))},
        {QStringLiteral("yfje"), m(QStringLiteral("pos_yfje"))},
        {QStringLiteral("sfje"), m(QStringLiteral("pos_sfje"))},
        {QStringLiteral("mlje"), m(QStringLiteral("pos_mlje"))},
        {QStringLiteral("zlje"), m(QStringLiteral("pos_zlje"))},
        {QStringLiteral("zffs"), hasBill ? PaymentKindText(bill.integer(QStringLiteral("pos_zffs"))) : QString()},
        {QStringLiteral("uName"), b(QStringLiteral("u_name"))},
        {QStringLiteral("bcjf"), member ? m(QStringLiteral("pos_bcjf")) : QString()},
        {QStringLiteral("zjf"), member ? m(QStringLiteral("pos_zjf")) : QString()},
        {QStringLiteral("Note"), b(QStringLiteral("pos_note"))},
        {QStringLiteral("hybh"), b(QStringLiteral("hy_bh"))},
    };
}

SqlText PosReceiptLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.*, g.g_name from kzm_posxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {docNo}};
}

PosPrintSettings ReadPosPrintSettings()
{
    Query q(QStringLiteral("PosPrintSettings"));
    q.setSql(QStringLiteral("select pp_zjdy, pp_dkqx, pp_dyj, pp_fs from kzm_posprint order by id"));
    q.open();
    PosPrintSettings p;
    if (!HasRow(&q)) return p;
    // A flag reads "True"/"False" (or a number on an engine without flags).
    auto on = [&](const QString& f) {
        const QString v = q.str(f).trimmed();
        return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (v.toInt() != 0);
    };
    p.printAfterPayment = on(QStringLiteral("pp_zjdy"));
    p.openDrawer = on(QStringLiteral("pp_dkqx"));
    const QString printer = q.str(QStringLiteral("pp_dyj"));
    p.printerIndex = printer.isEmpty() ? -1 : printer.toInt();
    bool ok = false;
    const int copies = q.str(QStringLiteral("pp_fs")).trimmed().toInt(&ok);
    p.copies = ok && copies > 0 ? qMin(copies, 99) : 1;
    return p;
}

} // namespace pos
