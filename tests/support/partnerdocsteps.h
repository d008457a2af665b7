#pragma once
// What a clerk does on a document window entered for one partner (the
// receipt, the sale, the transfer sale): a barcode entered, a partner typed
// into the partner field and confirmed in the list that opens.
#include "masterdata/partnerdocwindow.h"
#include "masterdata/partnerpanel.h"

#include <QLineEdit>

inline void ScanBarcode(masterdata::TPartnerDocWindow* w, const QString& code)
{
    w->tSptm->setText(code);
    w->tSptmEnter();
}

inline void PickPartnerByTyping(masterdata::TPartnerDocWindow* w, const QString& text)
{
    w->partnerField->setText(text);
    w->partnerPanel->showPanel();
    w->partnerPanel->filter(text);
    w->partnerPanel->choose();
}
