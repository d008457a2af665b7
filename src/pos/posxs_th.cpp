/*
 * Takes back goods from a bill found by its number and pays an amount back for them. findSale
 * fills sale_, addGoods appends to lines_, confirmQuantity and deleteLine change lines_, and post
 * finishes the return. showLines redraws the table and footer from lines_, so table row r stands
 * for lines_[r] and a change to the list needs a redraw. post asks the amount in the small dialog
 * and, once the posting succeeds, newReturn empties the window for the next return.
 */
#include "pos/posxs_th.h"

#include "core/numfmt.h"

#include "core/comm.h"
#include "core/textutil.h"
#include "pos/engine/posxs_payment.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "core/numfmt.h"
#include "pos/poslinepanel.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Th> F_Posxs_Th;
QPointer<TF_Posxs_Thje> F_Posxs_Thje;

TF_Posxs_Thje::TF_Posxs_Thje(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Thje"), QStringLiteral("退货金额"), parent)
{
    pos_zje = MakeLabel(this, QString(), QStringLiteral("pos_zje"));
    tthje = new CurrencyEdit(this, QStringLiteral("tthje"));
    tthje->setAmount(true);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        // A refused amount leaves the dialog open with the text selected, so the next keystroke
        // replaces it; result_ stays empty until an amount passes.
        if (const Outcome<> ok = CheckRefund(tthje->value(), took_); !ok) {
            ShowInfo(ok.refusal());
            tthje->setFocus();
            tthje->selectAll();
            return;
        }
        result_ = tthje->value();
        closeWithoutAsking(QDialog::Accepted);
    });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape,
                        [this] { closeWithoutAsking(QDialog::Rejected); });
    ConfirmOnEnter(this, btnOk);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("商品总额："), pos_zje);
    AddField(g, 1, 0, QStringLiteral("退货金额："), tthje);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(ButtonBar({btnOk, btnExit}));
    setMinimumWidth(300);
}

std::optional<Money> TF_Posxs_Thje::run(Money goodsTotal, Money proposed, Money took)
{
    // One dialog object can serve several runs, so the amount of an earlier run is dropped first;
    // otherwise a cancel would return that old amount.
    result_.reset();
    // Has to be set before exec, because the confirm button checks the entry against it.
    took_ = took;
    pos_zje->setText(FormatAmount(goodsTotal));
    tthje->setValue(proposed);
    tthje->setFocus();
    tthje->selectAll();
    exec();
    return result_;
}

TF_Posxs_Th::TF_Posxs_Th(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Th"), QStringLiteral("退货"), parent)
{
    gldjh = MakeLabel(this, QString(), QStringLiteral("gldjh"));
    SetRole(gldjh, QStringLiteral("docno"));
    txsdh = MakeEdit(this, QStringLiteral("txsdh"), 16);
    tspbh = MakeEdit(this, QStringLiteral("tspbh"), 32);
    RefusePunctuation(txsdh);
    RefusePunctuation(tspbh);
    xsrq = MakeLabel(this, QString(), QStringLiteral("xsrq"));
    hybh = MakeLabel(this, QString(), QStringLiteral("hybh"));
    auto* head = new QGridLayout;
    AddField(head, 0, 0, QStringLiteral("退货单号："), gldjh);
    AddField(head, 0, 1, QStringLiteral("销售单号(F6)："), txsdh);
    AddField(head, 1, 0, QStringLiteral("销售日期："), xsrq);
    AddField(head, 1, 1, QStringLiteral("会员编号："), hybh);
    AddField(head, 2, 0, QStringLiteral("商品编号/条码(F2)："), tspbh, 2);

    buildLineParts(this,
                   {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("原单价"),
                    QStringLiteral("打折率"), QStringLiteral("销售数量"), QStringLiteral("退货数量"),
                    QStringLiteral("金额")},
                   {.confirmQuantity = [this] { confirmQuantity(); },
                    .deleteLine = [this] { deleteLine(); },
                    .showQuantity = [this] { showQuantity(); },
                    .post = [this] { post(); }});
    footer = MakeLabel(this, QString(), QStringLiteral("footer"));
    bindKey(Qt::Key_F2, [this] { tspbh->setFocus(); });
    bindKey(Qt::Key_F6, [this] { txsdh->setFocus(); });
    connect(txsdh, &QLineEdit::returnPressed, this, [this] { Guarded([this] { findSale(); }); });
    connect(tspbh, &QLineEdit::returnPressed, this, [this] { Guarded([this] { addGoods(); }); });

    layOutLineParts(this, head, footer);
    resize(860, 520);
}

// Several returns can be posted while the window is open, since post clears it but does not close
// it; each overwrites lastRefund_. After refunds of 30 and then 12 the caller gets 12.
std::optional<Money> TF_Posxs_Th::run()
{
    lastRefund_.reset();
    exec();
    return lastRefund_;
}

void TF_Posxs_Th::FormActivate()
{
    newReturn();
}

void TF_Posxs_Th::newReturn()
{
    sale_.reset();
    lines_.clear();
    // For display: post does not pass this number on to PostPosReturn.
    gldjh->setText(NextPosReturnNo(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    for (QLineEdit* e : {txsdh, tspbh}) e->clear();
    xsrq->clear();
    hybh->clear();
    // A quantity panel left open would refer to a row that no longer exists.
    RzPanel_Sl->hide();
    showLines();
    txsdh->setFocus();
}

void TF_Posxs_Th::showLines()
{
    Money amount, returned, sold;
    QList<QStringList> rows;
    for (const PosReturnLine& l : std::as_const(lines_)) {
        rows.append({l.goods, l.goodsName, FormatAmount(l.price), FormatRate(l.rate), l.sold.toString(),
                     l.qty.toString(), FormatAmount(l.amount)});
        amount += l.amount;
        returned += l.qty;
        sold += l.sold;
    }
    footer->setText(QStringLiteral("记录数：%1    销售数量：%2    退货数量：%3    金额：%4")
                        .arg(lines_.size())
                        .arg(sold.toString(), returned.toString(), FormatAmount(amount)));
    FillPosLineTable(cxGridView, rows);
}

void TF_Posxs_Th::findSale()
{
    const Outcome<PosSoldBill> b = FindSoldBill(SanitizeText(txsdh->text().trimmed()));
    if (!b) {
        sale_.reset();
        xsrq->clear();
        hybh->clear();
        ShowInfo(b.refusal());
        txsdh->clear();
        txsdh->setFocus();
        return;
    }
    if (sale_ && sale_->docNo != b->docNo) lines_.clear(); // one bill per return
    sale_ = *b;
    xsrq->setText(b->time);
    hybh->setText(b->memberCard);
    showLines();
    tspbh->setFocus();
}

void TF_Posxs_Th::addGoods()
{
    // Catches a number typed after the lookup without Enter: with bill 1001 loaded and 1002 in the
    // edit, the goods would otherwise be looked up in 1001.
    if (!sale_ || txsdh->text().trimmed() != sale_->docNo) {
        ShowInfo(QStringLiteral("请先选择销售单！"));
        txsdh->setFocus();
        return;
    }
    const QString key = SanitizeText(tspbh->text().trimmed());
    if (key.isEmpty()) return;
    const Outcome<QList<PosReturnLine>> found = ReturnableLines(sale_->docNo, key);
    tspbh->clear();
    if (!found) {
        ShowInfo(found.refusal());
        return;
    }
    lines_ += *found;
    showLines();
    // The newest line becomes current, so the quantity and delete actions, which work on the
    // current row, apply to it.
    cxGridView->setCurrentCell(int(lines_.size()) - 1, 0);
}

void TF_Posxs_Th::showQuantity()
{
    const int r = cxGridView->currentRow();
    // currentRow is -1 when no cell is current, as with an empty table.
    if (r < 0 || r >= lines_.size()) return;
    OpenPosQuantityPanel(quantity_, lines_[r].goodsName, lines_[r].qty);
}

void TF_Posxs_Th::confirmQuantity()
{
    const int r = cxGridView->currentRow();
    if (r < 0 || r >= lines_.size()) return;
    // Works on a copy: a refused quantity leaves lines_[r] as it was and the panel open for
    // another try.
    const Outcome<PosReturnLine> l = WithReturnQuantity(lines_[r], txsl->value());
    if (!l) {
        ShowInfo(l.refusal());
        txsl->setFocus();
        return;
    }
    lines_[r] = *l;
    showLines();
    cxGridView->setCurrentCell(r, 0);
    RzPanel_Sl->hide();
}

void TF_Posxs_Th::deleteLine()
{
    const int r = cxGridView->currentRow();
    if (r < 0 || r >= lines_.size()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该退货商品吗？"))) return;
    lines_.removeAt(r);
    showLines();
}

// total is the sum of the line amounts shown in the table, while took is computed from the bill
// and is what the refund is proposed from and checked against. The result is false when there is
// nothing to return, when the amount dialog is cancelled or when posting is refused; the lines
// then stay as they are.
bool TF_Posxs_Th::post()
{
    if (lines_.isEmpty() || !sale_) return false;
    Money total;
    for (const PosReturnLine& l : std::as_const(lines_)) total += l.amount;
    const int decimals = PaymentDecimals(PosPaymentDecimals);
    const Money took = ReturnedLinesTook(*sale_, lines_);
    const std::optional<Money> refund = Kept(F_Posxs_Thje)->run(total, ProposedRefund(took, decimals), took);
    if (!refund) return false;
    const Outcome<PosReturnResult> r =
        PostPosReturn(PostingContext::Current(), {sale_->docNo, lines_, *refund, decimals});
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    // newReturn does not touch lastRefund_, so run can still report it.
    lastRefund_ = *refund;
    newReturn();
    return true;
}

// Yes closes the window only if post succeeds, so a cancelled or refused return keeps it open with
// its lines. No drops the lines and closes; cancelling the question closes nothing.
bool TF_Posxs_Th::FormCloseQuery()
{
    if (lines_.isEmpty()) return true;
    switch (AskYesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"))) {
    case MsgAnswer::Yes: return post();
    case MsgAnswer::No: lines_.clear(); return true;
    default: return false;
    }
}

} // namespace pos
