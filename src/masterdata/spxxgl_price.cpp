/*
 * Lets the user pick one of a goods item's named prices and edit a price's name and amount.
 * PickGoodsPrice shows the kept list window through run(), whose activation creates missing prices
 * and opens the shared query Q_GoodsPrice. The edit dialog has no input of its own: it reads the
 * current row of that same query, so it can only be opened while the list stands on a row.
 * Choosing a price puts it in choice_ before the window closes, and run() hands it out and empties
 * it.
 */
#include "masterdata/spxxgl_price.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Spxxgl_Price> F_Spxxgl_Price;
QPointer<TF_Spxxgl_Price_Modi> F_Spxxgl_Price_Modi;

// The list and the edit dialog share this one query, so the list's current row is the dialog's
// record, and a refresh by the dialog shows in the list.
Query* GoodsPriceQuery()
{
    return F_DataModule->query(QStringLiteral("Q_GoodsPrice"));
}

TF_Spxxgl_Price::TF_Spxxgl_Price(QWidget* parent)
    : TForm(QStringLiteral("F_Spxxgl_Price"), QStringLiteral("商品售价列表"), parent)
{
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("gp_name"), QStringLiteral("售价名称"), 150);
    cxGrid->addColumn(QStringLiteral("gp_price"), QStringLiteral("售价"), 100).money();
    cxGrid->addColumn(QStringLiteral("id"), QStringLiteral("id")).hidden();
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号")).hidden();
    cxGrid->setRowNumbers(false);
    cxGrid->setFooterVisible(false);
    cxGrid->setQuery(GoodsPriceQuery());
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(btn_Modi);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btn_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(bar);
    resize(340, 280);
    bindKey(Qt::Key_Escape, [this] { close(); });
}

// Depends on setGoods having stored the code before the window is shown. The missing prices are
// made before the query is opened; the other way round, the first view of a new goods item would
// be empty.
void TF_Spxxgl_Price::FormActivate()
{
    const QString& code = goodsCode_;
    // A goods item shown for the first time gets its five prices, listed at once.
    EnsureNamedPrices(code);
    OpenQuery(GoodsPriceQuery(), GoodsPriceSql(), {code});
    ApplyAmountColumnFormat(cxGrid->column(QStringLiteral("gp_price")));
    cxGrid->setFocus();
}

void TF_Spxxgl_Price::FormClose()
{
    GoodsPriceQuery()->close();
}

// The dialog reads the current row without a check of its own, so a closed query or one without a
// current row has to stop here.
void TF_Spxxgl_Price::btn_ModiClick()
{
    Query* q = GoodsPriceQuery();
    if (!q->active() || q->recNo() < 0) return;
    Kept(F_Spxxgl_Price_Modi)->exec();
}

// Without a current row the window still closes and choice_ stays empty. A price of 0, which newly
// made prices have, is a real choice: the caller gets an optional holding 0, not an empty one.
void TF_Spxxgl_Price::btnOKClick()
{
    Query* q = GoodsPriceQuery();
    // The price is read before the window closes, because FormClose closes the query it comes
    // from.
    if (q->active() && q->recNo() >= 0)
        choice_ = q->money(QStringLiteral("gp_price"));
    closeWithoutAsking();
}

TF_Spxxgl_Price_Modi::TF_Spxxgl_Price_Modi(QWidget* parent)
    : TForm(QStringLiteral("F_Spxxgl_Price_Modi"), QStringLiteral("修改售价"), parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 32);
    RefusePunctuation(tname);
    tprice = new CurrencyEdit(this, QStringLiteral("tprice"));
    tprice->setAmount(true);
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("售价名称："), tname);
    AddField(grid, 1, 0, QStringLiteral("售        价："), tprice);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    setMinimumWidth(320);
}

// Keeps the row's id in id_, so that saving addresses the record loaded here and does not depend
// on where the query stands later.
void TF_Spxxgl_Price_Modi::FormActivate()
{
    Query* q = GoodsPriceQuery();
    id_ = q->field(QStringLiteral("id")).asInt64();
    tname->setText(q->str(QStringLiteral("gp_name")));
    ApplyAmountDecimals(tprice);
    tprice->setValue(q->money(QStringLiteral("gp_price")));
    tname->setFocus();
}

void TF_Spxxgl_Price_Modi::btnSaveClick()
{
    if (!tprice->isValid()) {
        ShowInfo(QStringLiteral("售价必须是数字！"));
        tprice->setFocus();
        return;
    }
    // UpdateNamedPrice stores the price without looking at its sign, so a negative one has to be
    // stopped here. Zero is accepted.
    if (tprice->value() < Money()) {
        ShowInfo(QStringLiteral("售价不能小于零！"));
        tprice->setFocus();
        return;
    }
    if (const auto r = UpdateNamedPrice(id_, tname->text(), tprice->value()); !r) {
        ShowInfo(r.refusal());
        tname->setFocus();
        return;
    }
    GoodsPriceQuery()->refresh(); // the edited price stays the current row
    closeWithoutAsking();
}

// Forgets the previous choice too. The window object is reused, so leaving it without choosing
// could otherwise return the price picked for an earlier goods item.
void TF_Spxxgl_Price::setGoods(const QString& goodsCode)
{
    goodsCode_ = goodsCode;
    choice_.reset();
}

// The exchange returns the choice and leaves choice_ empty, so one choice is handed out once.
std::optional<Money> TF_Spxxgl_Price::run(const QString& goodsCode)
{
    setGoods(goodsCode);
    exec();
    return std::exchange(choice_, std::nullopt);
}

std::optional<Money> PickGoodsPrice(const QString& goodsCode, QWidget*)
{
    return Kept(F_Spxxgl_Price)->run(goodsCode);
}

} // namespace masterdata
