/*
 * Sells the whole outstanding quantity of one lent line at a price the operator enters.
 * ConvertLentGoods sets the request and runs the kept window; activation reserves a sale number,
 * fills the fields and computes the amounts. Confirming collects the entries and posts them. The
 * reserved number lives in docNo_ until it is posted or given up on closing, so an empty docNo_
 * means that there is nothing to renumber or release.
 */
#include "daily/khjhgl_xs.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "daily/engine/khjhgl_xs_posting.h"
#include "masterdata/partnerdocwindow.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_posting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Khjhgl_Xs> F_Khjhgl_Xs;

TF_Khjhgl_Xs::TF_Khjhgl_Xs(QWidget* parent)
    : TForm(QStringLiteral("F_Khjhgl_Xs"), QStringLiteral("新增借货转销售"), parent)
{
    auto* layout = new QVBoxLayout(this);
    gldjh = AddLentTitle(this, layout, QStringLiteral("借货转销售"));

    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    line = new LentLineBox(box, g, 0);
    auto money = [box](const QString& name) {
        auto* e = new CurrencyEdit(box, name);
        e->setAmount(true);
        return e;
    };
    tdj = money(QStringLiteral("tdj"));
    tyfje = money(QStringLiteral("tyfje"));
    // The due amount is derived from price and quantity, so it cannot be typed; the received
    // amount stays editable for a part payment or a write-off.
    tyfje->setReadOnly(true);
    tsfje = money(QStringLiteral("tsfje"));
    comJsfs = MakeCombo(box, QStringLiteral("comJsfs"));
    RzPanel_Yhzh = new AccountPanel(QStringLiteral("同时选择收款账户："), box);
    comYhzh = RzPanel_Yhzh->comYhzh;
    tdate = MakeDateEdit(box, QStringLiteral("tdate"));
    comUser = MakeCombo(box, QStringLiteral("comUser"));
    tnote = MakeEdit(box, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    AddField(g, 3, 1, QStringLiteral("销售单价："), tdj);
    AddField(g, 4, 0, QStringLiteral("应收金额："), tyfje);
    AddField(g, 4, 1, QStringLiteral("实收金额："), FieldWithButton(tsfje, comJsfs));
    g->addWidget(RzPanel_Yhzh, 5, 2, 1, 2);
    AddField(g, 6, 0, QStringLiteral("还货日期："), tdate);
    AddField(g, 6, 1, QStringLiteral("经  办  人："), comUser);
    AddField(g, 7, 0, QStringLiteral("备        注："), tnote, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addWidget(box);
    auto* hint = MakeLabel(this, QStringLiteral("转销售时当前的借货商品须全部销售，\n(销售数量等于借货数量)"));
    SetRole(hint, QStringLiteral("hint"));
    layout->addWidget(hint);
    layout->addWidget(MakeLabel(this, QStringLiteral("该客户的未归还商品列表：")));
    cxGrid1View = MakeOutstandingGrid(this, this);
    layout->addWidget(cxGrid1View, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    RzPanel_Yhzh->follow(tsfje, {tdj, tyfje, cxGrid1View->view()});
    // textEdited fires for typing but not for setValue, which is why FormActivate calls
    // priceChanged itself after it sets the price.
    connect(tdj, &QLineEdit::textEdited, this, [this] { priceChanged(); });
    // A sale of another day takes that day's number.
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        Guarded([&] {
            // While FormActivate sets the date no number is held yet, and the change must not try
            // to renumber one.
            if (docNo_.isEmpty()) return;
            docNo_ = RenumberDocument(SaleKind(), docNo_, d.toString(QStringLiteral("yyyy-MM-dd")));
            gldjh->setText(docNo_);
        });
    });
    resize(680, 560);
}

void TF_Khjhgl_Xs::FormActivate()
{
    // The window is reused, so the outcome of its last run has to be cleared before this one.
    posted = false;
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QString());
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
    tnote->clear();
    // Must come before the date is set: otherwise the date handler could act on a number left from
    // before. The new number is reserved afterwards, for the date then shown.
    docNo_.clear();
    tdate->setDate(QDate::currentDate());
    docNo_ = ReserveDocNo(SaleKind(), tdate->date().toString(QStringLiteral("yyyy-MM-dd")));
    gldjh->setText(docNo_);
    line->show(request);
    ApplyAmountDecimals(tdj);
    ApplyAmountDecimals(tyfje);
    ApplyAmountDecimals(tsfje);
    tdj->setValue(request.salePrice);
    priceChanged();
    OpenOutstanding(cxGrid1View, request.customerCode);
    RzPanel_Yhzh->fill();
    RzPanel_Yhzh->hide();
    FillSettleModeCombo(comJsfs, QStringLiteral("xs"));
    comJsfs->setCurrentIndex(0);
    tdj->setFocus();
}

void TF_Khjhgl_Xs::priceChanged()
{
    // A price of 12.5 for 4 outstanding gives 50 in both fields. A received amount typed earlier
    // is overwritten, so the price has to be settled first.
    const Money due = tdj->value() * request.outstanding;
    tyfje->setValue(due);
    tsfje->setValue(due);
}

void TF_Khjhgl_Xs::btnOKClick()
{
    if (!ConfirmWholeWriteOff(tyfje->value(), tsfje->value(), comJsfs->currentIndex() == 0, QStringLiteral("应收金额："),
                              QStringLiteral("实收金额："))) {
        tsfje->setFocus();
        return;
    }
    if (!AskYesNo(QStringLiteral("数据保存后不能再修改，是否确认保存？"))) return;
    LentConversion c;
    c.lentId = request.id;
    c.docNo = docNo_;
    c.handlerCode = CurrentComboCode(comUser);
    c.date = tdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.price = tdj->value();
    c.paid = tsfje->value();
    // Index 1 books the unpaid rest as receivable; any other index, including no selection,
    // settles by the amount paid.
    c.settleMode = comJsfs->currentIndex() == 1 ? SaleRestReceivable : SaleSettleByPaid;
    c.accountCode = CurrentComboCode(comYhzh);
    c.note = tnote->text();
    const Outcome<LentConversionResult> r = PostLentConversion(PostingContext::Current(), c);
    if (!r) {
        // After a refusal the window stays open with its entries and its reserved number, so the
        // operator can correct them and try again.
        ShowInfo(r.refusal());
        return;
    }
    posted = true;
    // The number now belongs to the posted sale. Clearing it before the window closes keeps
    // FormClose from giving it up.
    docNo_.clear();
    closeWithoutAsking();
}

void TF_Khjhgl_Xs::FormClose()
{
    // A number not posted is given up.
    if (!docNo_.isEmpty()) GiveUpDocNo(docNo_);
    docNo_.clear();
    cxGrid1View->query()->close();
}

bool ConvertLentGoods(const LentLineRequest& request)
{
    TF_Khjhgl_Xs* w = Kept(F_Khjhgl_Xs);
    // The request has to be in place before exec, because activation reads the line, the price and
    // the customer from it.
    w->request = request;
    w->exec();
    return w->posted;
}

} // namespace daily
