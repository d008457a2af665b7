#include "masterdata/partnerinfo.h"

#include "core/comm.h"
#include "masterdata/partner_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TF_Cgth_Ghs* F_Cgth_Ghs = nullptr;

TF_Cgth_Ghs::TF_Cgth_Ghs(QWidget* parent) : TForm(QStringLiteral("F_Cgth_Ghs"), QStringLiteral("往来单位信息"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("基本信息"), this);
    box->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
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
    }
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(ButtonBar({btnExit}));
    bindKey(Qt::Key_Escape, [this] { close(); });
}

TF_Cgth_Ghs::~TF_Cgth_Ghs()
{
    if (F_Cgth_Ghs == this) F_Cgth_Ghs = nullptr;
}

void TF_Cgth_Ghs::FormActivate()
{
    const QString code = PartnerKind == QLatin1String("ghs") ? CurrentPartnerSn : CurrentCustomerSn;
    const PartnerInfo info = LoadPartnerInfo(PartnerKind, code);
    lblName->setText(info.name);
    lblLxr->setText(info.contact);
    lblTele->setText(info.phone);
    lblAddress->setText(info.address);
    lblNote->setText(info.note);
    const QString unit = QStringLiteral(" 元");
    lblYfk->setText(PartnerPayable + unit);
    lblSfk->setText(PartnerPaid + unit);
    lblQk->setText(PartnerUnpaid + unit);
}
