#pragma once
// The top of the windows over the partner ledger (the registers and the
// ledgers): the period "查询日期：" tdate11 "至" tdate12 with its popup
// btnMenu1, the partner box with its picker button btnGhsSele and
// "查询(F2)" btnSearch1, and the partner picker panel that the box opens.
//
//     bar = new PartnerPeriodBar(this, PartnerSide::Customer, [this] { btnSearch1Click(); });
//     layout->addWidget(bar);
//     layout->addWidget(bar->panel);           // takes the list's place while shown
//     bar->panel->setCovered(cxGrid1);
//     … FormActivate: bar->prepare(); search
//     … search: bar->period() gives the dates and the partner to restrict to
//
// Keys, seen by the window first: while the picker is shown only Esc (hide
// it) and F5 (take the focused partner) act; otherwise F2 searches and Esc
// closes the window. Typing in the partner box shows the picker and filters
// it (customers by name and short code, suppliers also by code).
#include "finance/engine/yskdj_query.h"
#include "masterdata/engine/partner_rules.h"

#include <QWidget>
#include <functional>

#include "finance/engine/namespace.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class TForm;

namespace masterdata {
class PartnerPanel;
}

namespace finance {

class PartnerPeriodBar : public QWidget {
    Q_OBJECT
public:
    // `search` runs the window's search (errors shown by the caller's guard).
    PartnerPeriodBar(TForm* form, masterdata::PartnerSide side, std::function<void()> search);

    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QLineEdit* partnerBox; // "tKhName1" (customers) / "tkey" (suppliers)
    QPushButton* btnGhsSele;
    QPushButton* btnSearch1;
    // "RzPanel_Kh" / "RzPanel_Ghs1", hidden until the box or its button opens it.
    masterdata::PartnerPanel* panel;

    masterdata::PartnerSide side() const { return side_; }
    // The partner last confirmed in the picker, empty before.
    QString selectedPartner() const { return selected_; }
    QString selectedPartnerName() const { return selectedName_; }
    // The dates shown and, when the box holds text, the partner picked.
    LedgerPeriod period() const;
    bool pickerShown() const;

    // Activation: no partner, picker hidden and read again, the box empty,
    // the period from the first of this month to today.
    void prepare();
    // Shows the picker filtered by the box's text.
    void showPicker();
    // Takes the focused partner of the picker: box, selection, search.
    void confirmPicker();

private:
    void take(const QString& code, const QString& name);
    masterdata::PartnerSide side_;
    std::function<void()> search_;
    QString selected_;
    QString selectedName_;
};

} // namespace finance
