#pragma once
// Program-wide state: who is logged in, the firm's data, the system
// parameters and backup settings as the rest of the system reads them. What
// one window tells the next goes through the requests and results of the
// windows, never through here.
#include <QString>

// Login state.
extern QString CurrentOperatorName;
extern QString CurrentOperatorRole;
extern QString AccountSetFile;
extern QString AccountSetName;
extern QString AccountSetChosen;

// The firm's data (first row of kzm_company).
extern QString CompanyName;
extern QString CompanyPhone;
extern QString CompanyAddress;
extern QString CompanyShortName;

// System parameters (first row of kzm_xtcs), each as text.
extern QString PurchasePriceRule;               // cs_cgdj
extern QString UseLastSalesPrice;               // cs_xsdj
extern QString AllowEditSalesPrice;             // cs_xgdj
extern QString AllowSaleWithoutStock;           // cs_kc
extern QString ShowOriginalDocNo;               // cs_ysdh
extern QString AutoGoodsCode;                   // cs_spbh
extern QString PurchaseReturnSupplierGoodsOnly; // cs_ct
extern QString SalesReturnSoldGoodsOnly;        // cs_xt
extern QString QuantityDecimalsText;            // cs_cbjs
extern QString PosAllowEditPrice;               // cs_posdj
extern QString AutoPrintDocument;               // cs_djzddy
extern QString AutoPrintCopies;                 // cs_djzddysl
extern QString SpecialPriceEarnsPoints;         // cs_tjcyjf
extern QString PosPaymentDecimals;              // cs_posfkws
extern QString PosKeepTodayHeldOnly;            // cs_poshooktoday
extern int AmountDecimals;                      // cs_xsws
extern int QuantityDecimals;                    // cs_cbjs

// Backup settings (first row of kzm_backup).
extern QString AutoBackupFlag;
extern QString BackupOnExitFlag;
extern int BackupHours;

extern QString HomePageUrlValue; // the configured home page, refreshed with the parameters

// Refills the firm's data, the parameters and the backup settings.
void LoadSystemParameters();
// A flag read as text is off when it reads "0" or "False" (and on otherwise,
// also when empty).
bool FlagOn(const QString& text);
// Clears every value (end of the run; tests).
void ClearProgramState();
