/*
 * Keeps the program-wide values as plain globals and refills most of them from the database.
 * LoadSystemParameters reads kzm_company, kzm_xtcs and kzm_backup in turn through the one shared
 * query QuerySelect, so F_DataModule must exist before it is called. A table without rows resets
 * its values instead of leaving the earlier ones. ClearProgramState empties everything, the login
 * values included.
 */
#include "core/comm.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/settings.h"

// LoadSystemParameters does not touch these, so they survive a reload of the parameters.
QString CurrentOperatorName, CurrentOperatorRole, AccountSetFile, AccountSetName, AccountSetChosen;
QString CompanyName, CompanyPhone, CompanyAddress, CompanyShortName;
QString PurchasePriceRule, UseLastSalesPrice, AllowEditSalesPrice, AllowSaleWithoutStock, ShowOriginalDocNo,
    AutoGoodsCode, PurchaseReturnSupplierGoodsOnly, SalesReturnSoldGoodsOnly, QuantityDecimalsText,
    PosAllowEditPrice, AutoPrintDocument, AutoPrintCopies, SpecialPriceEarnsPoints, PosPaymentDecimals,
    PosKeepTodayHeldOnly;
int AmountDecimals = 0;
int QuantityDecimals = 0;
QString AutoBackupFlag, BackupOnExitFlag;
int BackupHours = 0;
QString HomePageUrlValue;

// The comparison is exact: "false" in lower case counts as on.
bool FlagOn(const QString& text)
{
    return !(text == QLatin1String("0") || text == QLatin1String("False"));
}

void LoadSystemParameters()
{
    HomePageUrlValue = HomePageUrl();
    Query* q = F_DataModule->QuerySelect;

    OpenSelect(QStringLiteral("select * from kzm_company"));
    if (!q->isEmpty()) {
        CompanyName = q->str(QStringLiteral("c_name"));
        CompanyPhone = q->str(QStringLiteral("c_tele"));
        CompanyAddress = q->str(QStringLiteral("c_address"));
        CompanyShortName = q->str(QStringLiteral("c_jc"));
    } else {
        // Without this, the firm loaded before would still show after a reload that finds no row.
        CompanyName = CompanyPhone = CompanyAddress = CompanyShortName = QString();
    }
    // The next OpenSelect uses the same query, so the values must be copied out before this point.
    q->close();

    OpenSelect(QStringLiteral("select * from kzm_xtcs"));
    struct Param { QString* target; const char* column; };
    // A new text parameter needs a row here and an entry in the list of ClearProgramState.
    const Param params[] = {
        {&PurchasePriceRule, "cs_cgdj"},   {&UseLastSalesPrice, "cs_xsdj"},
        {&AllowEditSalesPrice, "cs_xgdj"}, {&AllowSaleWithoutStock, "cs_kc"},
        {&ShowOriginalDocNo, "cs_ysdh"},   {&AutoGoodsCode, "cs_spbh"},
        {&PurchaseReturnSupplierGoodsOnly, "cs_ct"}, {&SalesReturnSoldGoodsOnly, "cs_xt"},
        {&QuantityDecimalsText, "cs_cbjs"},
        {&PosAllowEditPrice, "cs_posdj"},  {&AutoPrintDocument, "cs_djzddy"},
        {&AutoPrintCopies, "cs_djzddysl"}, {&SpecialPriceEarnsPoints, "cs_tjcyjf"},
        {&PosPaymentDecimals, "cs_posfkws"}, {&PosKeepTodayHeldOnly, "cs_poshooktoday"},
    };
    const bool has = !q->isEmpty();
    for (const Param& p : params) *p.target = has ? q->str(QString::fromLatin1(p.column)) : QString();
    AmountDecimals = has ? q->integer(QStringLiteral("cs_xsws")) : 0;
    // cs_cbjs is read twice, as text into QuantityDecimalsText above and as a number here.
    QuantityDecimals = has ? q->integer(QStringLiteral("cs_cbjs")) : 0;
    q->close();

    OpenSelect(QStringLiteral("select * from kzm_backup"));
    if (!q->isEmpty()) {
        BackupHours = q->integer(QStringLiteral("back_sj"));
        AutoBackupFlag = q->str(QStringLiteral("back_auto"));
        BackupOnExitFlag = q->str(QStringLiteral("back_exit"));
        // "True" is turned into "1" so that both spellings read alike; other texts, "False" among
        // them, stay as stored.
        if (AutoBackupFlag == QLatin1String("True")) AutoBackupFlag = QStringLiteral("1");
        if (BackupOnExitFlag == QLatin1String("True")) BackupOnExitFlag = QStringLiteral("1");
    } else {
        BackupHours = 0;
        AutoBackupFlag = BackupOnExitFlag = QString();
    }
    q->close();
}

void ClearProgramState()
{
    // The list is kept by hand: a global left out here would carry its value past the clearing.
    for (QString* s : {&CurrentOperatorName, &CurrentOperatorRole, &AccountSetFile, &AccountSetName, &AccountSetChosen,
                       &CompanyName, &CompanyPhone, &CompanyAddress, &CompanyShortName, &PurchasePriceRule,
                       &UseLastSalesPrice, &AllowEditSalesPrice, &AllowSaleWithoutStock, &ShowOriginalDocNo,
                       &AutoGoodsCode, &PurchaseReturnSupplierGoodsOnly, &SalesReturnSoldGoodsOnly,
                       &QuantityDecimalsText, &PosAllowEditPrice, &AutoPrintDocument, &AutoPrintCopies,
                       &SpecialPriceEarnsPoints, &PosPaymentDecimals, &PosKeepTodayHeldOnly, &AutoBackupFlag,
                       &BackupOnExitFlag, &HomePageUrlValue})
        s->clear();
    AmountDecimals = QuantityDecimals = BackupHours = 0;
}
