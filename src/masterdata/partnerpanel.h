#pragma once
// The partner panels of the document windows, built for one side (suppliers
// on purchase documents, customers on sales documents):
//
// PartnerPanel ("查找供货商(F2)：" / "查找客户(F2)：") lists the partners not
// forbidden (Q_Ghsxx / Q_Khxx), optionally beside a tab of the recent ones,
// filters them in memory as the keyword is typed (name, short code, code,
// phone, address) and gives the chosen one to the window. Its buttons carry
// their keys while it is shown: "确定(F5)", "修改(F9)", "退出(Esc)"; with the
// add button, "添加…(F8)" (its menu: add a partner, copy one from the other
// register) applies always.
//
//     RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier, Q_GhsxxLs}, this);
//     RzPanelGhs->onChosen = [this](const QString& code, const QString& name) { … };
//
// PartnerAccountPanel ("供货商账目" / "客户账目") shows a partner's payable,
// paid and unpaid totals with a "详细信息" menu; it stays hidden for the
// default partner.
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include <QFrame>
#include <functional>

#include "masterdata/engine/namespace.h"

class DataGrid;
class QBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class Query;

namespace masterdata {

struct PartnerPanelOptions {
    PartnerSide side = PartnerSide::Supplier;
    // The recent partners, shown on a second tab when given.
    Query* recent = nullptr;
    // The recent tab is for looking only: the keyword filters, and confirming
    // takes, the list of all partners whatever tab is shown. Otherwise both
    // act on the tab shown.
    bool recentForLookingOnly = false;
    // "添加供货商" / "添加客户" with its F8 and menu.
    bool withAdd = false;
};

class PartnerPanel : public QFrame {
    Q_OBJECT
public:
    // `form` carries the keys; the panel is named after the side
    // ("RzPanelGhs" / "RzPanelKh") and starts hidden.
    PartnerPanel(TForm* form, const PartnerPanelOptions& options, QWidget* parent);

    QLineEdit* tkey;
    QTabWidget* page = nullptr; // with a recent tab
    DataGrid* gridAll;          // "cxGridGhs" / "cxGridKh"
    DataGrid* gridRecent = nullptr; // "cxGridGhsLs" / "cxGridKhLs"
    QToolButton* btnAdd = nullptr;
    QPushButton* btnModi;
    QPushButton* btnOK;
    QPushButton* btnExit;

    PartnerSide side() const { return options_.side; }
    // The panel's own list of all partners ("Q_Ghsxx" / "Q_Khxx" of this
    // window only: what another window filters or re-points never shows here).
    Query* list() const { return list_; }
    // Opens the partner list when it is closed, applies the search text the
    // panel keeps and shows the panel.
    void showPanel();
    // The "…" button: the panel with every partner (the search text
    // cleared), standing on the partner of the document when given.
    void showAll(const QString& partnerCode = {});
    // Reads the partner list again (after a window that may have changed the
    // partners), keeping the focused partner and the search text.
    void reload();
    // A new document: the search text cleared and the list read again.
    void prepare();
    // Puts the text into the search field and filters the lists it acts on
    // with it.
    void filter(const QString& text);
    // Takes the focused partner of the list confirming acts on: onChosen with
    // its code and name, and the panel hides. Nothing without a focused row.
    void choose();
    // The add dialog; a partner saved goes to onAdded.
    void addPartner();
    // The modify dialog on the focused partner of the list of all partners.
    void modifyPartner();
    // Copies a partner from the other register.
    void copyPartner();

    std::function<void(const QString& code, const QString& name)> onChosen;
    std::function<void(const QString& code)> onAdded;

    // The widget the shown panel takes the place of (the document's lines),
    // so that the list gets the window's height: hidden while the panel is
    // shown, shown again when it hides.
    void setCovered(QWidget* w) { covered_ = w; }
    // Lays the panel and the widget it covers into a window's column, one
    // above the other, both stretching: the list takes the widget's place
    // while it is shown.
    void placeOver(QBoxLayout* layout, QWidget* covered);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    DataGrid* chooseGrid() const;
    void applyFilter();
    // Reloads the list and stands on the partner (after adding or changing one).
    void reloadOn(const QString& code);
    PartnerPanelOptions options_;
    Query* list_;
    QPointer<QWidget> covered_;
};

// The keyword fields of a partner list: name, short code, code, phone, address.
QStringList PartnerKeywordFields(PartnerSide side);
// The columns of a partner list: name, contact, phone, address, the type (and
// for customers the region); with the code first when `withCode`.
void PartnerListColumns(DataGrid* g, PartnerSide side, bool withCode);

// The captions of a partner's three account figures, all three read from its
// ledger now, every posted row (PartnerBalanceOf): what its rows made due, what was
// received or paid, and what is still owed, the first less the second.
struct PartnerFigureCaptions {
    QString payable, paid, balance;
};
PartnerFigureCaptions PartnerFigureCaptionsOf(PartnerSide side);

struct PartnerAccountNames {
    QString payable, paid, unpaid, button; // object names of the three amounts and the menu button
};

class PartnerAccountPanel : public QFrame {
    Q_OBJECT
public:
    // Named "RzPanel_Ghs1" / "RzPanel_Kh1"; `menu` is the "详细信息" menu.
    PartnerAccountPanel(PartnerSide side, const PartnerAccountNames& names, QMenu* menu, QWidget* parent);

    QLabel* lPayable;
    QLabel* lPaid;
    QLabel* lUnpaid;
    QPushButton* btnDetail;
    QLabel* lTitle; // "客户账目" / "供货商账目"

    // Makes the caption a click target that runs `action`.
    void onTitleClicked(std::function<void()> action);

    // Shows the partner's totals, each followed by " 元"; hidden for the
    // default partner, for a code that names no partner and in a program
    // without the side's engine (no totals registered).
    void showFor(const QString& partnerCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartnerSide side_;
    std::function<void()> titleAction_;
};

} // namespace masterdata
