/*
 * Asks how to treat the difference between the paid and the due amount of a document. run() stores
 * the request, FormActivate turns it into captions and visibility, and btnOKClick records the
 * choice in result_, which run() returns and clears. The dialog object is kept between calls, so
 * the texts are set again on each showing, while the radio button chosen last stays checked.
 */
#include "sales/spxs_save_cecl.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Save_Cecl> F_Spxs_Save_Cecl;

namespace {
// Default texts, used when the request leaves the matching caption empty.
const QString kPrepayment = QStringLiteral("从客户预付款中扣除");
const QString kDiscount = QStringLiteral("该单据对我方优惠");
const QString kDebt = QStringLiteral("该单据我方欠款");
const QString kLead = QStringLiteral("采购进货的实付金额小于应付金额，");
} // namespace

// Debt leaves the switch and shares the final return, so a value outside the enumeration also
// gives "qk".
QString DifferenceChoiceCode(DifferenceChoice c)
{
    switch (c) {
    case DifferenceChoice::Prepayment:
        return QStringLiteral("yfk");
    case DifferenceChoice::Discount:
        return QStringLiteral("yh");
    case DifferenceChoice::Debt:
        break;
    }
    return QStringLiteral("qk");
}

TF_Spxs_Save_Cecl::TF_Spxs_Save_Cecl(QWidget* parent)
    : TForm(QStringLiteral("F_Spxs_Save_Cecl"), QStringLiteral("差额处理"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("差额处理选项"), this);
    lText1 = MakeLabel(group, kLead, QStringLiteral("lText1"));
    lText2 = MakeLabel(group, QStringLiteral("请在下面选项中对差额的处理做出选择："), QStringLiteral("lText2"));
    rYfk = new QRadioButton(kPrepayment, group);
    rYfk->setObjectName(QStringLiteral("rYfk"));
    rYh = new QRadioButton(kDiscount, group);
    rYh->setObjectName(QStringLiteral("rYh"));
    rQk = new QRadioButton(kDebt, group);
    rQk->setObjectName(QStringLiteral("rQk"));
    // Makes debt the choice of the first showing and guarantees that one of the three buttons is
    // checked.
    rQk->setChecked(true);
    tdate = new QDateEdit(group);
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    lDate = MakeLabel(group, QStringLiteral("还款提醒时间："), QStringLiteral("lDate"));
    // Only a debt is reminded of.
    connect(rQk, &QRadioButton::toggled, tdate, &QWidget::setEnabled);

    auto* reminder = new QHBoxLayout;
    reminder->addSpacing(20);
    reminder->addWidget(lDate);
    reminder->addWidget(tdate);
    reminder->addStretch(1);
    auto* g = new QVBoxLayout(group);
    g->addWidget(lText1);
    g->addWidget(lText2);
    g->addWidget(rYfk);
    g->addWidget(rYh);
    g->addWidget(rQk);
    g->addLayout(reminder);

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
}

void TF_Spxs_Save_Cecl::FormActivate()
{
    // Dropping the earlier result here means that cancelling yields nothing, as only btnOKClick
    // sets a new one.
    result_.reset();
    lText1->setText(request_.lead.isEmpty() ? kLead : request_.lead);
    rYfk->setText(request_.prepaymentCaption.isEmpty() ? kPrepayment : request_.prepaymentCaption);
    rYh->setText(request_.discountCaption.isEmpty() ? kDiscount : request_.discountCaption);
    rQk->setText(request_.debtCaption.isEmpty() ? kDebt : request_.debtCaption);
    lDate->setVisible(request_.showReminder);
    tdate->setVisible(request_.showReminder);
    tdate->setDate(QDate::currentDate());
    // toggled fires only when the button changes state, so the date's enabled state is set
    // directly to match the button as it stands.
    tdate->setEnabled(rQk->isChecked());
}

void TF_Spxs_Save_Cecl::btnOKClick()
{
    DifferenceResult r;
    // Debt is the fallback when neither of the other two buttons is checked.
    r.choice = rYfk->isChecked() ? DifferenceChoice::Prepayment
               : rYh->isChecked() ? DifferenceChoice::Discount
                                  : DifferenceChoice::Debt;
    // The date is copied for every choice, even when its field is disabled or hidden, so a caller
    // should look at choice before using it.
    r.reminder = tdate->date();
    result_ = r;
    closeWithoutAsking();
}

std::optional<DifferenceResult> TF_Spxs_Save_Cecl::run(const DifferenceRequest& request)
{
    request_ = request;
    // exec() runs an event loop in which the dialog can be destroyed. The guarded pointer then
    // becomes null, and result_ must not be touched.
    const QPointer<TF_Spxs_Save_Cecl> self = this;
    exec();
    if (!self) return std::nullopt;
    return std::exchange(result_, std::nullopt);
}

std::optional<DifferenceResult> AskDifferenceChoice(const DifferenceRequest& request)
{
    return Kept(F_Spxs_Save_Cecl)->run(request);
}

} // namespace sales
