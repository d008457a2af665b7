#include "finance/partnerperiod.h"

#include "masterdata/partnerpanel.h"
#include "platform/datepopup.h"
#include "platform/forms.h"
#include "platform/grid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "finance/engine/namespace.h"

namespace finance {

using masterdata::IsCustomer;
using masterdata::PartnerOf;
using masterdata::PartnerPanel;
using masterdata::PartnerSide;

PartnerPeriodBar::PartnerPeriodBar(TForm* form, PartnerSide side, std::function<void()> search)
    : QWidget(form), panel(nullptr), side_(side), search_(std::move(search))
{
    const bool customers = IsCustomer(side);
    setObjectName(QStringLiteral("PartnerPeriodBar"));
    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { search_(); }, QStringLiteral("btnMenu1"));
    btnSearch1 = MakeButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询(F2)"), [this] { search_(); });

    // While the picker is shown only its Esc and F5 act: these come before
    // the picker's own keys and the window's.
    const auto shown = [this] { return pickerShown(); };
    for (int key : {Qt::Key_F2, Qt::Key_F9, Qt::Key_F8}) form->bindKeyWhen(key, shown, [] {});
    form->bindKey(Qt::Key_F2, [this] { search_(); });
    form->bindKey(Qt::Key_Escape, [form] { form->close(); });

    panel = new PartnerPanel(form, {side, nullptr, false, false}, form);
    const QString s = customers ? QStringLiteral("Kh") : QStringLiteral("Ghs1");
    panel->setObjectName(QStringLiteral("RzPanel_") + s);
    panel->gridAll->setObjectName(customers ? QStringLiteral("cxGridKhView") : QStringLiteral("cxGridGhsView"));
    panel->btnOK->setObjectName(QStringLiteral("btn%1OK").arg(s));
    panel->btnExit->setObjectName(QStringLiteral("btn%1Exit").arg(s));
    panel->btnModi->hide();
    const masterdata::PartnerTexts& t = PartnerOf(side);
    panel->gridAll->setKeywordFields(customers ? QStringList{t.name, t.jm} : QStringList{t.name, t.jm, t.sn});
    panel->onChosen = [this](const QString& code, const QString& name) { take(code, name); };
    // The panel's search field is the window's partner box; its own caption
    // has no field left beside it.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("查找"))) l->hide();
    partnerBox = panel->tkey;
    partnerBox->setParent(this);
    // The panel's buttons keep their size at the right of its top row.
    if (auto* top = qobject_cast<QBoxLayout*>(panel->layout()->itemAt(0)->layout())) top->insertStretch(0, 1);
    partnerBox->setObjectName(customers ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
    partnerBox->setMinimumWidth(180);
    connect(partnerBox, &QLineEdit::textEdited, this, [this] { Guarded([this] { showPicker(); }); });
    btnGhsSele = PickerButton(this, QStringLiteral("btnGhsSele"), [this] { showPicker(); },
                              customers ? QStringLiteral("选择客户") : QStringLiteral("选择供货商"));

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    l->addWidget(tdate11);
    l->addWidget(new QLabel(QStringLiteral("至"), this));
    l->addWidget(tdate12);
    l->addWidget(btnMenu1);
    l->addSpacing(12);
    l->addWidget(new QLabel(customers ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    l->addWidget(partnerBox);
    l->addWidget(btnGhsSele);
    l->addWidget(btnSearch1);
    l->addStretch(1);
}

LedgerPeriod PartnerPeriodBar::period() const
{
    LedgerPeriod p;
    p.dateFrom = tdate11->date().toString(QStringLiteral("yyyy-MM-dd"));
    p.dateTo = tdate12->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The box decides whether the list is one partner's; the partner is the
    // one picked, never the typed text: text typed without a pick lists
    // nothing ("-" is no partner's code).
    if (!partnerBox->text().trimmed().isEmpty())
        p.partnerCode = selected_.isEmpty() ? QStringLiteral("-") : selected_;
    return p;
}

bool PartnerPeriodBar::pickerShown() const
{
    return panel && panel->isVisible();
}

void PartnerPeriodBar::prepare()
{
    selected_.clear();
    selectedName_.clear();
    panel->hide();
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    panel->prepare(); // empties the box and reads the partners again
}

void PartnerPeriodBar::showPicker()
{
    panel->showPanel();
}

void PartnerPeriodBar::confirmPicker()
{
    panel->choose();
}

void PartnerPeriodBar::take(const QString& code, const QString& name)
{
    selected_ = code;
    selectedName_ = name;
    partnerBox->setText(name);
    panel->hide();
    search_();
}

} // namespace finance
