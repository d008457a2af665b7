#pragma once
// Books holding one document of every kind the document query lists, each
// posted by its own posting function (purchases, payments, sales, receipts,
// transfer, loss and overflow, split and bundle, processing, outsourcing,
// production in and return, requisition and department return), the numbers
// kept by prefix.
#include "core/document.h"
#include "core/ledger.h"
#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/cfkb_posting.h"
#include "inventory/engine/cfkb_rules.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"
#include "production/engine/bmly_posting.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_posting.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "statsfixture.h"

#include <QMap>

namespace docquery_test {

using namespace stats_test;

inline Money M(const char* text)
{
    return Money::fromString(QString::fromLatin1(text));
}

inline const QString kCash = QStringLiteral("100001");
inline const QString kProduction = QStringLiteral("100001"); // 生产部

struct DocumentBook {
    QMap<QString, QString> no; // by prefix; "GF0" the opening payable, "GF2" a payment on account

    DocumentBook()
    {
        SeedStatsMasterData();
        inventory::RegisterDocumentKinds();
        production::RegisterDocumentKinds();
        const PostingContext ctx = PostingContext::Current();
        // A wrench is made of two screws and a nut, all from the main warehouse.
        for (const auto& [material, qty] : {std::pair{kScrew, "2"}, std::pair{kNut, "1"}})
            ExecSql("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, ?, ?)", {kWrench, material, kMain, M(qty)});

        // 750 due (100 screws at 2, 50 nuts at 1, 10 wrenches at 50), 700 paid.
        PurchaseReceipt r;
        r.docNo = ReserveReceiptNo("2024-03-01");
        for (const auto& [g, price, qty] : {std::tuple{kScrew, "2", "100"}, std::tuple{kNut, "1", "50"}, std::tuple{kWrench, "50", "10"}})
            AddReceiptLine(ctx, r.docNo, g, M(price), M(qty));
        r.supplierCode = kEast;
        r.warehouseCode = kMain;
        r.handlerCode = kZhang;
        r.date = "2024-03-01";
        r.paid = M("700");
        r.settleMode = SettleRestPayable;
        r.accountCode = kCash;
        r.originalNo = "HD-1001";
        Must(PostPurchaseReceipt(ctx, r));
        no["CJ"] = r.docNo;
        // 4 screws back at 2.
        no["CT"] = PostReturn("2024-03-02", kEast, r.docNo, {kScrew, "2", "4"});
        // What 李氏_工具 was owed at the start, and 50 paid on the receipt (the
        // receipt's paid amount takes it).
        SetSupplierOpeningPayable(kLi, M("-300"), "开账");
        no["GF0"] = QueryScalar("select gf_sn from kzm_ghsfk where ghs_sn=?", {kLi});
        // Recorded today under today's number; dated back to the start of the books.
        ExecSql("update kzm_ghsfk set gf_fkrq='2024-03-01' where gf_sn=?", {no["GF0"]});
        no["GF"] = Must(PostSupplierPayment(ctx, {kEast, r.docNo, "2024-03-03", M("50"), Shortfall::None, "现金", kCash,
                                                  kZhang, QString()}))
                       .docNo;
        // 500 paid to 李氏_工具 on account: no document takes it.
        no["GF2"] = Must(PostSupplierPayment(ctx, {kLi, QString(), "2024-03-03", M("500"), Shortfall::None, "转账", kCash,
                                                   kZhang, QString()}))
                        .docNo;

        // 10 screws at 5 for 华南商贸 by 李四, 40 received; the customer's
        // paper number holds "cj" in another case.
        Sale s;
        s.docNo = ReserveSaleNo("2024-03-04");
        AddDocumentLine(ctx, s.docNo, {.goods = kScrew, .qty = M("10"), .price = M("5")});
        s.customerCode = kSouth;
        s.warehouseCode = kMain;
        s.handlerCode = kLiSi;
        s.date = "2024-03-04";
        s.paid = M("40");
        s.settleMode = 1;
        s.accountCode = kCash;
        s.originalNo = "Cj-88";
        Must(PostSale(ctx, s));
        no["XS"] = s.docNo;
        no["XT"] = PostCustomerReturnOf("2024-03-05", kSouth, {kScrew, "5", "1"});
        no["KF"] = Must(PostCustomerReceipt(ctx, {kSouth, s.docNo, "2024-03-06", M("10"), Shortfall::None, "现金", kCash,
                                                  kZhang, QString()}))
                       .docNo;

        // 3 nuts from the main warehouse to the second.
        no["DB"] = ReserveTransferNo("2024-03-07");
        AddDocumentLine(ctx, no["DB"], {.goods = kNut, .qty = M("3"), .price = Money()});
        Must(PostStockTransfer(ctx, {no["DB"], kMain, kOther, "2024-03-07", kZhang, QString()}));
        // A nut lost, noted with "cJ"; 2 washers found.
        for (const auto& [kind, prefix, goods, qty, note] :
             {std::tuple{LossKind::Loss, "BS", kNut, "1", "按cJ盘点"}, std::tuple{LossKind::Overflow, "BY", kWasher, "2", ""}}) {
            const QString d = ReserveLossNo(kind, "2024-03-08");
            AddDocumentLine(ctx, d, {.goods = goods, .qty = M(qty), .price = M("1")});
            LossOverflow lo;
            lo.kind = kind;
            lo.docNo = d;
            lo.warehouseCode = kMain;
            lo.handlerCode = kZhang;
            lo.date = "2024-03-08";
            lo.note = QString::fromUtf8(note);
            Must(PostLossOverflow(ctx, lo));
            no[QString::fromLatin1(prefix)] = d;
        }
        // 2.5 nuts at a cost of 4 split into 5 washers; 2 screws and a nut
        // bundled into a wrench.
        no["CF"] = ReserveSplitBundleNo(CfkbKind::Split, "2024-03-09");
        ExecSql("insert into kzm_cfsp (gl_djh, g_sn, ck_sn, cf_sl, cf_dj, cf_zje, a_name) values (?, ?, ?, 5, 2, 10, 'admin')",
                {no["CF"], kWasher, kMain});
        Must(PostSplit(ctx, {no["CF"], "2024-03-09", kMain, kZhang, kNut, M("4"), M("2.5"), QString()}));
        no["KB"] = ReserveSplitBundleNo(CfkbKind::Bundle, "2024-03-09");
        ExecSql("insert into kzm_kbsp (gl_djh, g_sn, ck_sn, kb_sl, kb_dj, kb_zje, a_name) values (?, ?, ?, 2, 2, 4, 'admin'), "
                "(?, ?, ?, 1, 1, 1, 'admin')",
                {no["KB"], kScrew, kMain, no["KB"], kNut, kMain});
        Must(PostBundle(ctx, {no["KB"], "2024-03-09", kMain, kZhang, kWrench, M("5"), M("1"), QString()}));

        // Two wrenches made; one sent out to 华东五金; two produced in and one
        // returned; 2 screws requisitioned and 1 given back.
        const auto reserve = [](const char* prefix) {
            return ReserveDocNo(*FindDocumentKind(QString::fromLatin1(prefix)), "2024-03-10");
        };
        no["JG"] = reserve("JG");
        AddDocumentLine(ctx, no["JG"], {.goods = kWrench, .qty = M("2"), .price = Money()});
        Must(production::PostProcessingOrder(ctx, {no["JG"], kMain, kZhang, kProduction, "2024-03-10", QString()}));
        production::StageOrderMaterials(ctx, "K-WF", kWrench, M("1"));
        no["WF"] = Must(production::PostOutsourcedOrder(
            ctx, {kWrench, kEast, kProduction, kZhang, "2024-03-10", "2024-03-20", M("1"), M("3"), QString(), {}, "K-WF"}));
        for (const auto& [prefix, kind, qty] : {std::tuple{"SC", production::ProductionKind::In, "2"},
                                                std::tuple{"ST", production::ProductionKind::Return, "1"}}) {
            const QString d = reserve(prefix);
            AddDocumentLine(ctx, d, {.goods = kWrench, .qty = M(qty), .price = M("40")});
            Must(production::PostProductionDocument(ctx, {kind, d, kMain, kZhang, kProduction, "2024-03-10", QString(), {}}));
            no[QString::fromLatin1(prefix)] = d;
        }
        for (const auto& [prefix, kind, qty] : {std::tuple{"LY", production::DepartmentKind::Requisition, "2"},
                                                std::tuple{"LT", production::DepartmentKind::Return, "1"}}) {
            const QString d = reserve(prefix);
            AddDocumentLine(ctx, d, {.goods = kScrew, .qty = M(qty), .price = M("2")});
            Must(production::PostDepartmentDocument(ctx, {kind, d, kMain, kZhang, kProduction, "2024-03-10", QString(), {}}));
            no[QString::fromLatin1(prefix)] = d;
        }
    }
};

} // namespace docquery_test
