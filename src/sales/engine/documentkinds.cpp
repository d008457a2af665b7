#include "sales/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/document.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

SqlValue SalesLineText(const QString& text)
{
    return text.isEmpty() ? SqlValue::null() : SqlValue(text);
}

// A line of a sale (discount rate 1) or, with a transfer price, of a transfer sale.
qint64 WriteSaleDocumentLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    const Money amount = l.price * l.qty;
    if (l.transferPrice)
        ExecSql(QStringLiteral("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, ls_dhdj, ls_dhbz, "
                               "ghs_sn, a_name, g_xlh) values (?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?)"),
                {docNo, l.goods, l.price, l.qty, amount, amount, *l.transferPrice, l.supplier, ctx.operatorName,
                 SalesLineText(l.serials)});
    else
        ExecSql(QStringLiteral("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, t_ph, "
                               "g_xlh) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                {docNo, l.goods, l.price, l.qty, amount, amount, ctx.operatorName, SalesLineText(l.batch),
                 SalesLineText(l.serials)});
    return LastInsertId();
}

qint64 WriteCustomerReturnLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& l)
{
    const Money amount = l.price * l.qty;
    ExecSql(QStringLiteral("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph, g_xlh) "
                           "values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
            {docNo, l.goods, l.price, l.qty, amount, amount, ctx.operatorName, SalesLineText(l.batch), SalesLineText(l.serials)});
    return LastInsertId();
}

} // namespace

const DocumentKind& SaleKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XS"),
                                                         {QStringLiteral("kzm_lsxsd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_lsxssp"), QStringLiteral("gl_djh")},
                                                         {{QStringLiteral("kzm_shdj"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_posxsd"), QStringLiteral("gl_djh")},
                                                          {QStringLiteral("kzm_lsxssptemp"), QStringLiteral("gl_djh")}},
                                                         WriteSaleDocumentLine,
                                                         {QStringLiteral("ls_dj"), QStringLiteral("ls_sl"), QStringLiteral("ls_zje"),
                                                          QStringLiteral("t_ph")},
                                                         QStringLiteral("xs")});
    return k;
}

const DocumentKind& CustomerReturnKind()
{
    static const DocumentKind& k = RegisterDocumentKind({QStringLiteral("XT"),
                                                         {QStringLiteral("kzm_xsthd"), QStringLiteral("gl_djh")},
                                                         {QStringLiteral("kzm_xsthsp"), QStringLiteral("gl_djh")},
                                                         {},
                                                         WriteCustomerReturnLine,
                                                         {QStringLiteral("th_dj"), QStringLiteral("th_sl"), QStringLiteral("th_zje"),
                                                          QStringLiteral("t_ph")}});
    return k;
}

const DocumentKind& CustomerReceiptKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("KF"), {QStringLiteral("kzm_khfk"), QStringLiteral("kf_sn")}});
    return k;
}

void WriteSaleHeader(const PostingContext& ctx, const SaleHeader& h)
{
    const auto money = [](const std::optional<Money>& m) { return m ? SqlValue(*m) : SqlValue::null(); };
    const std::optional<SaleHeader::TillPayment>& t = h.till;
    ExecSql(QStringLiteral("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
                           "ls_note, a_name, gl_djh2, ls_th, ls_qk, ls_ckrq, ls_dhbz, ls_lr, hy_sn, pos_zffs, pos_xj, "
                           "pos_czk, pos_yhk, pos_djq, pos_rjid) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {h.docNo, h.customerCode, h.warehouseCode, h.date, h.due, h.paid, h.discount, h.handlerCode, h.note,
             ctx.operatorName, h.originalNo ? SqlValue(*h.originalNo) : SqlValue::null(), h.debtDate,
             h.transfer ? SqlValue(1) : SqlValue::null(), money(h.profit), t ? SqlValue(QString()) : SqlValue::null(),
             t ? SqlValue(t->kind) : SqlValue::null(), money(t ? std::optional<Money>(t->cash) : std::nullopt),
             money(t ? std::optional<Money>(t->storedValue) : std::nullopt),
             money(t ? std::optional<Money>(t->bankCard) : std::nullopt),
             money(t ? std::optional<Money>(t->voucher) : std::nullopt), t ? SqlValue(QString()) : SqlValue::null()});
}

void RegisterDocumentKinds()
{
    SaleKind();
    CustomerReturnKind();
    CustomerReceiptKind();
}

} // namespace sales
