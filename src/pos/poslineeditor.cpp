/*
 * Builds a framed editor for one bill line, with labels for the goods name and old quantity and
 * edits for price, rate and quantity. The caller supplies the object names and both button
 * actions, so the same class serves several panels. It starts hidden, and fill copies a line's
 * values in; nothing is written back to the query here, so the confirm action has to read the
 * edits.
 */
#include "pos/poslineeditor.h"

#include "core/query.h"
#include "platform/decimals.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

CurrencyEdit* LineEditorValue(QWidget* parent, const QString& name, bool amount)
{
    auto* e = new CurrencyEdit(parent, name);
    e->setAmount(amount);
    return e;
}

} // namespace

// n is read by position up to n[7], so it must hold at least eight names: panel, name, old
// quantity, price, rate, quantity, confirm, quit.
PosLineEditor::PosLineEditor(QWidget* parent, const QStringList& n, const QString& qtyCaption,
                             std::function<void()> confirm, std::function<void()> quitAction)
    : QFrame(parent)
{
    setObjectName(n[0]);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    name = AddInfo(g, 0, 0, QStringLiteral("商品名称："), n[1]);
    old = AddInfo(g, 1, 0, QStringLiteral("原数量："), n[2]);
    price = LineEditorValue(this, n[3], true);
    ApplyAmountDecimals(price);
    AddField(g, 2, 0, QStringLiteral("单价："), price);
    rate = LineEditorValue(this, n[4], false);
    AddField(g, 3, 0, QStringLiteral("折扣率："), rate);
    qty = LineEditorValue(this, n[5], false);
    ApplyQtyDecimals(qty);
    AddField(g, 4, 0, qtyCaption, qty);
    // The confirm action runs inside Guarded, while the quit action is connected as given.
    ok = MakeButton(this, n[6], QStringLiteral("确定(F5)"), [confirm = std::move(confirm)] { Guarded(confirm); });
    quit = MakeButton(this, n[7], QStringLiteral("退出(Esc)"), std::move(quitAction));
    g->addLayout(ButtonBar({ok, quit}), 5, 0, 1, 2);
    hide();
}

void PosLineEditor::fill(const Query* line)
{
    name->setText(line->str(QStringLiteral("g_name")));
    // ls_sl fills both the old quantity label and the editable quantity, so confirming without a
    // change keeps the quantity.
    old->setText(line->money(QStringLiteral("ls_sl")).toString());
    price->setValue(line->money(QStringLiteral("ls_dj")));
    rate->setValue(line->money(QStringLiteral("ls_dzl")));
    qty->setValue(line->money(QStringLiteral("ls_sl")));
}

} // namespace pos
