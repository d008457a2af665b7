/*
 * Holds the common working of the dialogs that edit one line of a document. A derived dialog
 * places goods labels in a grid, adds its fields and ends with finishLayout; showGoods then fills
 * the labels from a single query, which stays open for goodsFound and goodsMoney. The price, rate
 * and quantity fields feed the computed amounts, and an absent field counts as a neutral figure.
 * btnOKClick drives the virtual hooks in a fixed order: checkLine, confirmLine, takeLine.
 */
#include "platform/linedialog.h"
#include "core/exactproduct.h"

#include "core/numfmt.h"
#include "core/query.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct GoodsFact {
    const char* caption;
    const char* name;
    const char* column; // of kzm_goods (none for the stock)
};

// Stock leaves the switch for the last return and has a null column, so its fact must not be used
// to read the goods query; showGoods leaves it out of its loop.
GoodsFact Fact(GoodsInfo info)
{
    switch (info) {
    case GoodsInfo::Code: return {"商品编号：", "gsn", "g_sn"};
    case GoodsInfo::Name: return {"商品名称：", "gname", "g_name"};
    case GoodsInfo::Spec: return {"规格型号：", "ggname", "gg_name"};
    case GoodsInfo::Unit: return {"单        位：", "dwname", "dw_name"};
    case GoodsInfo::Colour: return {"颜        色：", "colorname", "color_name"};
    case GoodsInfo::Maker: return {"生产厂商：", "gsccs", "g_sccs"};
    case GoodsInfo::Note: return {"备        注：", "gbz", "g_bz"};
    case GoodsInfo::Stock: break;
    }
    return {"当前库存：", "gkc", nullptr};
}

} // namespace

QList<GoodsInfoPlace> GoodsInPairs(const QList<GoodsInfoPlace>& after)
{
    // These six take columns 0 and 1 of rows 0 to 2, so a place in `after` must lie outside them
    // or it lands on the same cell.
    return QList<GoodsInfoPlace>{{GoodsInfo::Code, 0, 0},   {GoodsInfo::Name, 0, 1}, {GoodsInfo::Spec, 1, 0},
                                 {GoodsInfo::Unit, 1, 1},   {GoodsInfo::Colour, 2, 0}, {GoodsInfo::Maker, 2, 1}} +
           after;
}

TLineDialog::TLineDialog(const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent),
      goods_(new Query(QStringLiteral("LineGoods"), {}, kMainConnection, this)),
      layout_(new QVBoxLayout(this))
{
}

// Returns a reference to the member pointer itself, so placeGoods can assign through it. The
// pointer is null until that fact is placed, which showGoods has to test.
QLabel*& TLineDialog::label(GoodsInfo info)
{
    switch (info) {
    case GoodsInfo::Code: return gsn;
    case GoodsInfo::Name: return gname;
    case GoodsInfo::Spec: return ggname;
    case GoodsInfo::Unit: return dwname;
    case GoodsInfo::Colour: return colorname;
    case GoodsInfo::Maker: return gsccs;
    case GoodsInfo::Note: return gbz;
    case GoodsInfo::Stock: break;
    }
    return gkc;
}

void TLineDialog::placeGoods(QGridLayout* grid, const QList<GoodsInfoPlace>& places)
{
    for (const GoodsInfoPlace& p : places) {
        const GoodsFact f = Fact(p.info);
        QLabel* l = AddInfo(grid, p.row, p.col, p.caption.isEmpty() ? QString::fromUtf8(f.caption) : p.caption,
                            p.name.isEmpty() ? QString::fromLatin1(f.name) : p.name, p.span);
        // A name, spec, maker or note as long as its column allows wraps
        // within its cell instead of squeezing the fields beside it.
        if (p.info != GoodsInfo::Code && p.info != GoodsInfo::Unit && p.info != GoodsInfo::Stock) l->setWordWrap(true);
        label(p.info) = l;
    }
}

CurrencyEdit* TLineDialog::makeQuantity(QWidget* parent, int typedLength)
{
    tsl = new CurrencyEdit(parent, QStringLiteral("tsl"));
    tsl->setTypedLength(typedLength);
    return tsl;
}

// Price, rate and both labels may be null. Without a label nothing is connected, as there is
// nothing to refresh.
void TLineDialog::setAmountFields(CurrencyEdit* price, CurrencyEdit* rate, QLabel* discounted, QLabel* amount)
{
    price_ = price;
    rate_ = rate;
    discounted_ = discounted;
    amount_ = amount;
    if (price_) price_->setAmount(true);
    if (!discounted_ && !amount_) return;
    // Takes tsl as it stands now: a quantity field made after this call would not refresh the
    // labels when it changes.
    for (CurrencyEdit* e : {price_, rate_, tsl})
        if (e) connect(e, &CurrencyEdit::valueChanged, this, [this] { showAmount(); });
}

Money TLineDialog::linePrice() const
{
    return price_ ? price_->value() : Money();
}

// The rate is a factor, so its absence must give 1 and not 0: price 12.50 and quantity 3 then make
// 37.50.
Money TLineDialog::lineRate() const
{
    return rate_ ? rate_->value() : Money(1);
}

Money TLineDialog::lineQuantity() const
{
    return tsl ? tsl->value() : Money();
}

Money TLineDialog::discountedPrice() const
{
    return ExactProduct({linePrice(), lineRate()});
}

// Multiplies the three figures in one go instead of using discountedPrice, whose rounding would
// grow with the quantity. Price 0.3333, rate 0.85 and quantity 1000 give 283.305; from the rounded
// price 0.2833 it would be 283.30.
Money TLineDialog::lineAmount() const
{
    return ExactProduct({linePrice(), lineRate(), lineQuantity()});
}

void TLineDialog::showAmount()
{
    // The products as computed (four places), not rounded to cents, and
    // written as every amount.
    if (discounted_) discounted_->setText(FormatExactAmount(discountedPrice()));
    if (amount_) amount_->setText(FormatExactAmount(lineAmount()));
}

// Of several goods with the same code the one with the lowest id is taken. A code that is not
// found blanks the labels, so the facts of the goods shown before do not linger.
void TLineDialog::showGoods(const QString& goodsCode)
{
    goods_->setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {goodsCode});
    goods_->open();
    for (GoodsInfo info : {GoodsInfo::Code, GoodsInfo::Name, GoodsInfo::Spec, GoodsInfo::Unit, GoodsInfo::Colour,
                           GoodsInfo::Maker, GoodsInfo::Note}) {
        QLabel* l = label(info);
        if (!l) continue;
        l->setText(goods_->isEmpty() ? QString() : goods_->str(QString::fromLatin1(Fact(info).column)));
    }
}

// Before the first showGoods the query has not been opened, so active() is tested ahead of
// isEmpty().
bool TLineDialog::goodsFound() const
{
    return goods_->active() && !goods_->isEmpty();
}

Money TLineDialog::goodsMoney(const QString& column) const
{
    return goodsFound() ? goods_->money(column) : Money();
}

Outcome<> TLineDialog::checkLine()
{
    return Outcome<>::Ok();
}

bool TLineDialog::confirmLine()
{
    return true;
}

// checkLine and takeLine share one outcome, so a refusal from either ends in the same message and
// leaves the dialog open. takeLine runs only when the checks passed and confirmLine agreed.
void TLineDialog::btnOKClick()
{
    Outcome<> ok = checkLine();
    if (ok) {
        if (!confirmLine()) return;
        ok = takeLine();
    }
    if (!ok) {
        ShowInfo(ok.refusal());
        // Set after the message box has returned, since the modal box holds the focus while it is
        // open.
        if (refusalFocus_) refusalFocus_->setFocus();
        return;
    }
    closeWithoutAsking(QDialog::Accepted);
}

void TLineDialog::addPart(QWidget* w, int stretch)
{
    layout_->addWidget(w, stretch);
}

void TLineDialog::addPart(QLayout* l)
{
    layout_->addLayout(l);
}

// Call this last: the button bar goes below the parts added so far, and a part added later would
// end up under the buttons.
void TLineDialog::finishLayout(const QString& cancelCaption)
{
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), cancelCaption, Qt::Key_Escape, [this] { close(); });
    layout_->addLayout(ButtonBar({btnOK, btnCancel}));
}
