/*
 * Shows the sums of a cashier's shift and returns whether the hand-over was confirmed. run()
 * writes the start of the shift into dbsj, FormActivate takes the current time as the end, and
 * showSums reads the start back from that label, so the label is the only place the form keeps it.
 */
#include "pos/posxs_hb.h"

#include "core/numfmt.h"

#include "core/comm.h"
#include "pos/engine/posxs_crk_posting.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Hb> F_Posxs_Hb;

TF_Posxs_Hb::TF_Posxs_Hb(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Hb"), QStringLiteral("交班小票"), parent)
{
    auto* g = new QGridLayout;
    // Each row ties the address of a label member to its object name and caption; the loop creates
    // the label and stores it there. A label dropped from this table would stay an uninitialised
    // pointer, which showSums would then use.
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
    } rows[] = {{&dbsj, "dbsj", "当班时间："}, {&a_name, "a_name", "收  银  员："}, {&czk, "czk", "储值卡额："},
                {&xj, "xj", "现金金额："},     {&yhk, "yhk", "信用卡额："},         {&djq, "djq", "代金券额："},
                {&xsje, "xsje", "销售金额："}, {&thje, "thje", "退货金额："},       {&rkje, "rkje", "入款金额："},
                {&ycke, "ycke", "已出款额："}, {&ycke2, "ycke2", "应出款额："}};
    int r = 0;
    for (const auto& row : rows) *row.label = AddInfo(g, r++, 0, QString::fromUtf8(row.caption), QString::fromLatin1(row.name));
    chkPrin = new QCheckBox(QStringLiteral("打印交班小票(F2)"), this);
    chkPrin->setObjectName(QStringLiteral("chkPrin"));
    bindKey(Qt::Key_F2, [this] { chkPrin->toggle(); }); // nothing is printed
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定交班"), Qt::Key_F5, [this] {
        // No other path sets this flag, so closing the form in any other way makes run() return
        // false.
        handedOver_ = true;
        closeWithoutAsking(QDialog::Accepted);
    });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消交班"), Qt::Key_Escape,
                          [this] { closeWithoutAsking(QDialog::Rejected); });
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(chkPrin);
    v->addLayout(ButtonBar({btnOk, btnCancel}));
    setMinimumWidth(340);
}

void TF_Posxs_Hb::FormActivate()
{
    showSums(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TF_Posxs_Hb::showSums(const QString& until)
{
    a_name->setText(CurrentOperatorName);
    const HandOverSums s = ReadHandOverSums(dbsj->text(), until);
    czk->setText(FormatAmountYuan(s.storedValue));
    xj->setText(FormatAmountYuan(s.cash));
    yhk->setText(FormatAmountYuan(s.bankCard));
    djq->setText(FormatAmountYuan(s.voucher));
    xsje->setText(FormatAmountYuan(s.sales));
    thje->setText(FormatAmountYuan(s.returns));
    rkje->setText(FormatAmountYuan(s.deposits));
    ycke->setText(FormatAmountYuan(s.withdrawals));
    ycke2->setText(FormatAmountYuan(s.toHandOver()));
}

bool TF_Posxs_Hb::run(const QString& shiftStart)
{
    handedOver_ = false;
    // Has to be set before exec(), because FormActivate reads the start of the shift from this
    // label.
    dbsj->setText(shiftStart);
    exec();
    return handedOver_;
}

} // namespace pos
