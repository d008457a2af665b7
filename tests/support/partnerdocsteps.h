#pragma once
// What a clerk does on a document window entered for one partner (the
// receipt, the sale, the transfer sale, the returns): a barcode entered, a
// partner typed into the partner field and confirmed in the list that opens,
// the rest of the header filled.
#include "masterdata/partnerdocwindow.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>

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

// The date, the warehouse "配料仓库" (not the default one), the handler and
// the note; what the posted header should hold of them, in that order and
// joined by "|" as Rows gives them (empty when a field could not be set).
inline QString FillHeader(masterdata::TPartnerDocWindow* w, const QDate& date, const QString& handlerCode,
                          const QString& note)
{
    const QString sideWarehouse = QStringLiteral("100002");
    w->dateCg->setDate(date);
    if (!SelectComboCode(w->comCk, sideWarehouse) || !SelectComboCode(w->comUser, handlerCode)) return {};
    w->tnote->setText(note);
    return QStringList{sideWarehouse, date.toString(QStringLiteral("yyyy-MM-dd")), handlerCode, note}.join('|');
}
