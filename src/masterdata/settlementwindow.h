#pragma once
// The windows a receipt from a customer and a payment to a supplier share
// (sales: F_WlzwKh_SK with F_Wlzwkh_Skfs, F_WlzwKh_Sk_Chae,
// F_Wlzwkh_Sk_Chae2; purchasing: F_WlzwGhs_FuKuan with F_WlzwGhs_FK1,
// F_Wlzwghs_Fukuan_Chae2, F_WlzwGhs_Fukuan_Chae): the mode dialog (for the
// document or spread), the shortfall dialogs and the window taking the money
// with its open items, posting through its side's posting and printing its
// voucher. Each side gives its words, tables and posting in a
// SettlementWindowSpec and keeps its windows in a SettlementWindows.
#include "core/settlement.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include <QPointer>
#include <functional>
#include <optional>

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class Query;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace masterdata {

// How the mode dialog was left.
enum class SettlementMode { ForDocument, Spread };

// The words of a mode dialog.
struct SettlementModeWords {
    QString instanceName;
    QString caption;           // "选择收款方式"
    QString groupCaption;      // "收款方式"
    QString spreadCaption;     // "自动分配收款单"
    QString documentRadioName; // "rDj" / "rFk"
    QString verb;              // "收款"
};

// "选择收款方式" / "选择付款方式": money for the document or spread.
class SettlementModeDialog : public TForm {
    Q_OBJECT
public:
    QGroupBox* group;
    QRadioButton* rZd;
    QRadioButton* rDj; // "为单据…收款" (rFk on the supplier side)
    QPushButton* btnOK;
    QPushButton* btnCancel;

    SettlementModeDialog(const SettlementModeWords& words, QWidget* parent);

    // Shown modally for the document; nothing when it was cancelled.
    std::optional<SettlementMode> run(const QString& documentNo);

protected:
    void FormActivate() override;

private:
    QString verb_;
    std::optional<SettlementMode> chosen_;
};

// The words of a shortfall dialog.
struct ShortfallWords {
    QString instanceName;
    QString caption;      // "差额处理"
    QString line1, line2; // the two texts above the choices
    QString prepayment;   // the draw's radio caption before the amount; empty: no such choice
    QString writeOffName; // "rYh" / "rHx"
    QString writeOff;     // the write-off radio caption before the amount ("…" + amount + suffix)
    QString writeOffTail; // after the amount and its unit: "进行核销"
    QString owed;         // "该单据客户欠款" …
};

// One side's receipt or payment: its words, tables, posting, and the words
// of its mode and shortfall dialogs.
struct SettlementWindowSpec {
    const SettlementSide* side;
    std::function<Outcome<SettlementPosted>(const PostingContext&, const Settlement&)> post;
    const DocumentKind* kind = nullptr; // the receipt's or payment's numbers, reserved by the window
    QString partnerCaption;   // "客户名称：" / "供货商名称："
    QString partnerLabelName; // "khname" / "ghsname"
    QString amountCaption;    // "收款金额：" / "付款金额："
    QString methodCaption;    // "收款方式：" / "付款方式："
    QString dateCaption;      // "收款日期：" / "付款日期："
    QString accountCaption;   // "收款账户：" / "付款账户："
    QString gridGroup;        // "将会自动补齐差额的单据" …
    QString handlerCondition; // the staff offered as handlers
    QString voucherFile;      // "khsk.fr3" / "ghsfukuan.fr3"
    QString voucherTitle;     // "收款单" / "付款单"
    QString voucherPartner;   // "kh" / "ghs": khName, khTele, khAddress …
    QString partnerTele, partnerAddress; // kh_tele / ghs_tele …
    QString instanceName, caption;       // the window's: "F_WlzwKh_SK", "收款单(客户)"
    bool fixedSize = false;              // the window keeps the size it opens with
    SettlementModeWords mode;
    ShortfallWords forDocument, spread;  // the shortfall dialogs of one document and of a spread
};

// "差额处理": how a shortfall is settled.
class ShortfallDialog : public TForm {
    Q_OBJECT
public:
    QLabel* text1;
    QLabel* text2;
    QRadioButton* rYfk = nullptr;
    QRadioButton* rYh; // named rHx where the words say so
    QRadioButton* rQk;
    QDateEdit* tdate; // "还款提醒时间：" (not stored)
    QPushButton* btnOK;
    QPushButton* btnCancel;

    ShortfallDialog(const ShortfallWords& words, QWidget* parent);

    // Shown modally for the shortfall; the choice, nothing when cancelled.
    // The write-off offers what it would write off (SettlementWriteOff), and
    // is not offered when that is nothing.
    std::optional<Shortfall> run(Money shortfall, Money writeOff);

protected:
    void FormActivate() override;

private:
    ShortfallWords words_;
    std::optional<Shortfall> chosen_;
};

class SettlementWindow;

// One side's kept windows, made by their first use under the kept-window
// parent and kept after.
struct SettlementWindows {
    QPointer<SettlementModeDialog> mode;
    QPointer<ShortfallDialog> forDocument, spread;
    QPointer<SettlementWindow> window;
};

// The receipt or payment window.
class SettlementWindow : public TForm {
    Q_OBJECT
public:
    QLabel* partnerName; // khname / ghsname
    QLabel* qkje;        // what is owed: the partner's balance, or one document's
    QLabel* qkjeCaption; // "欠款金额：" (the partner's ledger) / "单据欠款：" (one document)
    CurrencyEdit* tfkje;
    QLabel* lCredit;     // for a partner in credit: what it has paid ahead (the amount starts at 0)
    QComboBox* comFkfs;
    QLabel* LYhzh;
    QComboBox* comYhzh;
    QComboBox* comUser;
    QLineEdit* tnote;
    QLabel* ldjh;
    QDateEdit* tdate;
    QGroupBox* gridGroup;
    DataGrid* cxGrid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnPrin;

    // Its shortfall dialogs are kept in `kept`.
    SettlementWindow(const SettlementWindowSpec& spec, SettlementWindows& kept, QWidget* parent);

    // The partner, the document (empty: spread) and, for the journal row of
    // a spread payment, the warehouse of the opener's current document.
    void setRequest(const QString& partnerCode, const QString& documentNo, const QString& warehouseCode = {});
    // "确定(F5)": the checks, the shortfall's choice, the question, the posting.
    void btnOKClick();
    // "打印(F8)": the voucher of the window's current values.
    void btnPrinClick();
    // The voucher's variables as the window stands.
    QHash<QString, QString> voucherVariables() const;
    std::optional<SettlementPosted> posted() const { return posted_; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // The dialog asking how a shortfall of the document (true) or spread is settled.
    ShortfallDialog* shortfallDialog(bool forDocument);
    void fillAccounts();
    // Fills the account box again and selects the account chosen; false
    // when none was chosen or it is gone from the books.
    bool chosenAccountStands(const QString& code);
    QString creditLine(Money paidAhead) const;
    SettlementWindowSpec spec_;
    SettlementWindows& kept_;
    QString partnerCode_, documentNo_, warehouseCode_;
    Money outstanding_;
    Query* Q_Qk;
    std::optional<SettlementPosted> posted_;
};

// One side's receipt (customers) or payment (suppliers): the words, tables
// and voucher of the side's windows from the table of both sides, with the
// side's books, posting and numbering.
SettlementWindowSpec SettlementSpecOf(PartnerSide side, const SettlementSide& books,
                                      std::function<Outcome<SettlementPosted>(const PostingContext&, const Settlement&)> post,
                                      const DocumentKind& kind);

// The start of a receipt or payment from an accounts window (its windows
// kept in `kept`): for a document with something outstanding the mode dialog
// first; otherwise the spread.
std::optional<SettlementPosted> RunSettlement(SettlementWindows& kept, const SettlementWindowSpec& spec,
                                              const QString& partnerCode, const QString& documentNo,
                                              const QString& warehouseCode = {});

} // namespace masterdata
