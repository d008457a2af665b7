#include "statistics/spcgtj_cx.h"

#include "core/search.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spcgtj_Cx> F_Spcgtj_Cx;

TF_Spcgtj_Cx::TF_Spcgtj_Cx(QWidget* parent) : TForm(QStringLiteral("F_Spcgtj_Cx"), QStringLiteral("查找"), parent)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comDj = MakeCombo(this, QStringLiteral("comDj"));
    comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")});
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tGhs = MakeEdit(this, QStringLiteral("tGhs"));
    RefusePunctuation(tGhs);
    RzPanel_Ghs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    RzPanel_Ghs->setObjectName(QStringLiteral("RzPanel_Ghs"));
    RzPanel_Ghs->onChosen = [this](const QString& code, const QString& name) {
        pickedCode_ = code;
        const QSignalBlocker block(tGhs);
        tGhs->setText(name);
    };
    btnSearch = PickerButton(this, QStringLiteral("btnSearch"), [this] { RzPanel_Ghs->showPanel(); });
    // Typing forgets the pick: the text is a keyword until a supplier is picked again.
    connect(tGhs, &QLineEdit::textEdited, this, [this](const QString& text) {
        pickedCode_.clear();
        RzPanel_Ghs->showPanel();
        RzPanel_Ghs->filter(text.trimmed());
    });
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5,
                      [this] { return !RzPanel_Ghs->isVisible(); }, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape,
                        [this] { return !RzPanel_Ghs->isVisible(); }, [this] { close(); });

    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("仓        库："), comCk);
    AddField(g, 1, 0, QStringLiteral("单      据："), comDj);
    AddField(g, 2, 0, QStringLiteral("经 办 人："), comUser);
    AddField(g, 3, 0, QStringLiteral("供 货 商："), FieldWithButton(tGhs, btnSearch));
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(RzPanel_Ghs, 1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 240);
}

void TF_Spcgtj_Cx::FormActivate()
{
    result_.reset();
    pickedCode_.clear();
    tGhs->clear();
    tGhs->setFocus();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QStringLiteral("所有业务员"));
    comUser->setCurrentIndex(0);
    RzPanel_Ghs->prepare();
    RzPanel_Ghs->hide();
}

void TF_Spcgtj_Cx::btnOkClick()
{
    PurchaseStatsConditions c;
    c.supplierCode = pickedCode_;
    if (pickedCode_.isEmpty()) c.supplierKeyword = tGhs->text().trimmed();
    if (comUser->currentIndex() > 0) c.handlerName = comUser->currentText();
    if (comDj->currentIndex() > 0) c.documentKind = comDj->currentText();
    const QString ck = CxComboItemCode(comCk, comCk->currentIndex());
    if (ck != QStringLiteral("-1")) c.warehouseCode = ck;
    result_ = c;
    closeWithoutAsking();
}

std::optional<PurchaseStatsConditions> AskPurchaseStatsConditions()
{
    TF_Spcgtj_Cx* d = Kept(F_Spcgtj_Cx);
    d->exec();
    return d->result();
}

} // namespace statistics
