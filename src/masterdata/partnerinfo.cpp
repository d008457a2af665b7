/*
 * Builds and fills one modal window with a partner's contact data and ledger amounts. The
 * constructor only lays out empty labels; run stores the side and code through setPartner and then
 * blocks in exec, while FormActivate reads the partner and fills the labels. Both values therefore
 * have to be stored before the window is shown.
 */
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"

#include "core/comm.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/decimals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Cgth_Ghs> F_Cgth_Ghs;

TF_Cgth_Ghs::TF_Cgth_Ghs(QWidget* parent) : TForm(QStringLiteral("F_Cgth_Ghs"), QStringLiteral("往来单位信息"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("基本信息"), this);
    box->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    // The three arrays run in parallel: entry i gives the member, the object name and the caption
    // of grid row i. A new row needs an entry at the same place in each, and a new loop bound.
    QLabel** values[] = {&lblName, &lblLxr, &lblTele, &lblAddress, &lblNote, &lblYfk, &lblSfk, &lblQk};
    const char* names[] = {"lblName", "lblLxr", "lblTele", "lblAddress", "lblNote", "lblYfk", "lblSfk", "lblQk"};
    const QString captions[] = {QStringLiteral("单位名称："), QStringLiteral("联  系  人："),
                                QStringLiteral("联系电话："), QStringLiteral("联系地址："),
                                QStringLiteral("备        注："), QStringLiteral("应  付  款："),
                                QStringLiteral("实  付  款："), QStringLiteral("欠款：")};
    for (int i = 0; i < 8; ++i) {
        *values[i] = MakeLabel(box, QString(), QString::fromLatin1(names[i]));
        (*values[i])->setWordWrap(true);
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*values[i])->setMinimumWidth(260);
        AddField(grid, i, 0, captions[i], *values[i]);
        // Rows 5 to 7 hold the amounts, so i = 5, 6, 7 fill totalCaptions_[0], [1] and [2].
        // FormActivate writes to these labels, which relies on AddField putting a QLabel in column
        // 0.
        if (i >= 5) totalCaptions_[i - 5] = qobject_cast<QLabel*>(grid->itemAtPosition(i, 0)->widget());
    }
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(ButtonBar({btnExit}));
}

void TF_Cgth_Ghs::FormActivate()
{
    const bool supplier = side_ == PartnerSide::Supplier;
    const PartnerInfo info = LoadPartnerInfo(supplier ? QStringLiteral("ghs") : QStringLiteral("kh"), partnerCode_);
    lblName->setText(info.name);
    lblLxr->setText(info.contact);
    lblTele->setText(info.phone);
    lblAddress->setText(info.address);
    lblNote->setText(info.note);
    // The window serves both sides in turn, so the captions are set on each fill; otherwise a
    // customer shown after a supplier would keep the supplier's captions.
    const PartnerFigureCaptions captions =
        PartnerFigureCaptionsOf(supplier ? PartnerSide::Supplier : PartnerSide::Customer);
    totalCaptions_[0]->setText(captions.payable);
    totalCaptions_[1]->setText(captions.paid);
    totalCaptions_[2]->setText(captions.balance);
    if (info.balance) {
        lblYfk->setText(FormatAmountYuan(info.balance->payable));
        lblSfk->setText(FormatAmountYuan(info.balance->paid));
        lblQk->setText(FormatAmountYuan(info.balance->unpaid));
    }
}

void TF_Cgth_Ghs::setPartner(PartnerSide side, const QString& partnerCode)
{
    side_ = side;
    partnerCode_ = partnerCode;
}

void TF_Cgth_Ghs::run(PartnerSide side, const QString& partnerCode)
{
    setPartner(side, partnerCode);
    exec();
}

void ShowPartnerInfo(PartnerSide side, const QString& partnerCode, QWidget*)
{
    Kept(F_Cgth_Ghs)->run(side, partnerCode);
}

} // namespace masterdata
