/*
 * Runs a modal window that collects gift lines in memory and posts them as one redemption, for a
 * member card or for an ordinary customer. Opening the window and posting successfully both go
 * through newRedemption, which empties the entry and starts a document number. Enter in the card
 * field sets memberCard_, and Enter in the gift field appends to lines_. The table is redrawn from
 * lines_ after an edit, so a table row doubles as an index into that list. Nothing reaches
 * RedeemGifts before post, and closing with lines left asks first.
 */
#include "pos/dhzp.h"

#include "core/lookups.h"
#include "core/textutil.h"
#include "platform/combos.h"
#include "platform/docentry.h"
#include "platform/msgbox.h"
#include "pos/engine/documentkinds.h"
#include "pos/poslinepanel.h"
#include "pos/engine/posxs_selehy_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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

QPointer<TF_Dhzp> F_Dhzp;

TF_Dhzp::TF_Dhzp(QWidget* parent) : TForm(QStringLiteral("F_Dhzp"), QStringLiteral("兑换赠品"), parent)
{
    doc_ = std::make_unique<DocEntry>(this, GiftRedemptionKind());
    gldjh = doc_->makeNumber(this, QStringLiteral("gldjh"));
    thybh = MakeEdit(this, QStringLiteral("thybh"), 32);
    chkGk = new QCheckBox(QStringLiteral("普通顾客(F7)"), this);
    chkGk->setObjectName(QStringLiteral("chkGk"));
    tzpbh = MakeEdit(this, QStringLiteral("tzpbh"), 32);
    RefusePunctuation(thybh);
    RefusePunctuation(tzpbh);
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    auto* head = new QGridLayout;
    AddField(head, 0, 0, QStringLiteral("兑换单号："), gldjh);
    AddField(head, 0, 1, QStringLiteral("会员编号(F6)："), thybh);
    head->addWidget(chkGk, 0, 4);
    hy_bh = AddInfo(head, 1, 0, QStringLiteral("会员编号："), QStringLiteral("hy_bh"));
    hy_name = AddInfo(head, 1, 1, QStringLiteral("会员名称："), QStringLiteral("hy_name"));
    hl_name = AddInfo(head, 2, 0, QStringLiteral("会员级别："), QStringLiteral("hl_name"));
    hy_jf = AddInfo(head, 2, 1, QStringLiteral("会员积分："), QStringLiteral("hy_jf"));
    AddField(head, 3, 0, QStringLiteral("赠品编号(F2)："), tzpbh);
    AddField(head, 3, 1, QStringLiteral("选择仓库："), comCk);

    buildLineParts(this,
                   {QStringLiteral("赠品编号"), QStringLiteral("赠品名称"), QStringLiteral("兑换积分"),
                    QStringLiteral("数量"), QStringLiteral("总积分")},
                   {.confirmQuantity = [this] { confirmQuantity(); },
                    .deleteLine = [this] { deleteLine(); },
                    .showQuantity = [this] { showQuantity(); },
                    .post = [this] { post(); }});
    bindKey(Qt::Key_F2, [this] { tzpbh->setFocus(); });
    bindKey(Qt::Key_F6, [this] {
        if (thybh->isEnabled()) thybh->setFocus();
    });
    bindKey(Qt::Key_F7, [this] { chkGk->toggle(); });
    // Ordinary customer and member exclude each other: switching this on drops the card already
    // found and locks the card field, so post cannot send a card together with the flag.
    connect(chkGk, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            thybh->clear();
            memberCard_.clear();
            for (QLabel* l : {hy_bh, hy_name, hl_name, hy_jf}) l->clear();
        }
        thybh->setEnabled(!on);
    });
    connect(thybh, &QLineEdit::returnPressed, this, [this] { Guarded([this] { findMember(); }); });
    connect(tzpbh, &QLineEdit::returnPressed, this, [this] { Guarded([this] { addGift(); }); });

    layOutLineParts(this, head, nullptr);
    resize(820, 500);
}

TF_Dhzp::~TF_Dhzp() = default;

// The reset has to come first, because it clears the card field and memberCard_ that findMember
// then fills. The warehouse falls back to the first entry when the default name is not in the
// list.
void TF_Dhzp::run(const QString& memberCard)
{
    newRedemption();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    const int i = comCk->findText(DefaultWarehouseName());
    comCk->setCurrentIndex(i >= 0 ? i : 0);
    if (!memberCard.isEmpty()) {
        thybh->setText(memberCard);
        findMember();
    }
    exec();
}

// Unticking the box fires its handler only if it was ticked, so the card field and the labels are
// reset here as well.
void TF_Dhzp::newRedemption()
{
    lines_.clear();
    memberCard_.clear();
    doc_->startNew();
    chkGk->setChecked(false);
    thybh->setEnabled(true);
    thybh->clear();
    tzpbh->clear();
    for (QLabel* l : {hy_bh, hy_name, hl_name, hy_jf}) l->clear();
    RzPanel_Sl->hide();
    showLines();
    thybh->setFocus();
}

// Rebuilds the whole table in the order of lines_. The last column is points times quantity: a
// gift of 200 points taken 3 times shows 600.
void TF_Dhzp::showLines()
{
    QList<QStringList> rows;
    for (const Line& l : std::as_const(lines_))
        rows.append({l.gift.goods, l.gift.name, l.gift.points.toString(), l.qty.toString(),
                     (l.gift.points * l.qty).toString()});
    FillPosLineTable(cxGridView, rows);
}

void TF_Dhzp::findMember()
{
    const Outcome<PosMember> m = FindMemberByCard(SanitizeText(thybh->text().trimmed()));
    if (!m) {
        ShowInfo(m.refusal());
        memberCard_.clear();
        thybh->clear();
        thybh->setFocus();
        return;
    }
    // Keeps the card as the lookup returned it, not the text typed; this is the value post sends.
    memberCard_ = m->card;
    hy_bh->setText(m->card);
    hy_name->setText(m->name);
    hl_name->setText(m->className);
    hy_jf->setText(m->points.toString());
    tzpbh->setFocus();
}

// Needs a member or the ordinary customer box first. Each accepted entry becomes a new line with
// quantity 1, even if the same gift is already listed; larger quantities are set through
// confirmQuantity.
void TF_Dhzp::addGift()
{
    if (!chkGk->isChecked() && memberCard_.isEmpty()) {
        ShowInfo(QStringLiteral("请先选择会员！"));
        tzpbh->clear();
        return;
    }
    const QString key = SanitizeText(tzpbh->text().trimmed());
    if (key.isEmpty()) return;
    const Outcome<GiftGoods> g = FindGift(CxComboItemCode(comCk, comCk->currentIndex()), key);
    tzpbh->clear();
    if (!g) {
        ShowInfo(g.refusal());
        return;
    }
    // Zero or negative stock only asks for confirmation here; it does not block the line.
    if (g->stock <= Money() && !AskYesNo(QStringLiteral("该商品库存为0或负数，要继续吗？"))) return;
    lines_.append({*g, Money(1)});
    showLines();
    cxGridView->setCurrentCell(int(lines_.size()) - 1, 0);
}

void TF_Dhzp::showQuantity()
{
    const int r = cxGridView->currentRow();
    if (r < 0 || r >= lines_.size()) return;
    OpenPosQuantityPanel(quantity_, lines_[r].gift.name, lines_[r].qty);
}

// Works on the row that is current now, not on one remembered when the panel opened. A quantity of
// 0 or less leaves the line unchanged and the panel open.
void TF_Dhzp::confirmQuantity()
{
    const int r = cxGridView->currentRow();
    if (r < 0 || r >= lines_.size()) return;
    if (txsl->value() <= Money()) {
        ShowInfo(QStringLiteral("数量必须大于0！"));
        txsl->setFocus();
        return;
    }
    lines_[r].qty = txsl->value();
    showLines();
    // Refilling the table may lose the selection, so the edited row is made current again.
    cxGridView->setCurrentCell(r, 0);
    RzPanel_Sl->hide();
}

void TF_Dhzp::deleteLine()
{
    const int r = cxGridView->currentRow();
    if (r < 0 || r >= lines_.size()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除赠品信息吗？"))) return;
    lines_.removeAt(r);
    showLines();
}

// Gives true only when the redemption went through. A refusal leaves lines_ as they were, so the
// user can correct them and post again; success starts an empty redemption under a new number.
bool TF_Dhzp::post()
{
    if (lines_.isEmpty()) return false;
    // A window left open past midnight posts under a number of the new day.
    doc_->renumber(QDate::currentDate());
    // Built after renumber, so that no() gives the number valid for today.
    GiftRedemption r{memberCard_, chkGk->isChecked(), CxComboItemCode(comCk, comCk->currentIndex()), {}, doc_->no()};
    for (const Line& l : std::as_const(lines_)) r.lines.append({l.gift.goods, l.qty});
    const Outcome<GiftResult> done = RedeemGifts(PostingContext::Current(), r);
    if (!done) {
        ShowInfo(done.refusal());
        return false;
    }
    ShowInfo(QStringLiteral("赠品兑换成功！"));
    newRedemption();
    return true;
}

// Answering yes closes the window only if post succeeds, so a refused redemption keeps it open
// with its lines. No discards the lines, and any other answer stays.
bool TF_Dhzp::FormCloseQuery()
{
    if (lines_.isEmpty()) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes: return post();
    case MsgAnswer::No: lines_.clear(); return true;
    default: return false;
    }
}

void TF_Dhzp::FormClose()
{
    // Each successful post has already started another number, so one is still held here even when
    // everything was posted.
    doc_->giveUp();
}

} // namespace pos
