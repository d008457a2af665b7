/*
 * Books the return of goods from one lent line and supplies the label box, title row and
 * outstanding list for windows about such a line. ReturnLentGoods puts the request into the kept
 * window before showing it; activation fills the fields from it and starts a new document number.
 * btnOKClick posts through PostLentReturn and sets booked only on success, which ReturnLentGoods
 * then hands back. Closing gives up the document entry and closes the list's query.
 */
#include "daily/khjhgl_hh.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_hh_posting.h"
#include "daily/engine/khjhgl_query.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Khjhgl_Hh> F_Khjhgl_Hh;

// Takes four grid rows from the given one, with two label pairs in a row. The last row uses its
// left half only: starting at row 0, the right half of row 3 stays free, and the return window
// puts its quantity field there.
LentLineBox::LentLineBox(QWidget* parent, QGridLayout* grid, int row)
{
    kh_name = AddInfo(grid, row, 0, QStringLiteral("客户名称："), QStringLiteral("kh_name"));
    ck_name = AddInfo(grid, row, 1, QStringLiteral("收货仓库："), QStringLiteral("ck_name"));
    g_sn = AddInfo(grid, row + 1, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    g_name = AddInfo(grid, row + 1, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    jh_rq = AddInfo(grid, row + 2, 0, QStringLiteral("借货日期："), QStringLiteral("jh_rq"));
    jh_sl = AddInfo(grid, row + 2, 1, QStringLiteral("借货数量："), QStringLiteral("jh_sl"));
    gl_djh = AddInfo(grid, row + 3, 0, QStringLiteral("借货单据："), QStringLiteral("gl_djh"));
    Q_UNUSED(parent);
}

void LentLineBox::show(const LentLineRequest& r)
{
    kh_name->setText(r.customerName);
    ck_name->setText(r.warehouseName);
    g_sn->setText(r.goodsCode);
    g_name->setText(r.goodsName);
    jh_rq->setText(r.lentDate);
    // The value is the request's outstanding quantity, the same one the return window offers as
    // its default.
    jh_sl->setText(r.outstanding.toString());
    gl_djh->setText(r.docNo);
}

DataGrid* MakeOutstandingGrid(QWidget* parent, QObject* owner)
{
    auto* g = new DataGrid(parent, QStringLiteral("cxGrid1View"));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(QStringLiteral("jh_sl"), QStringLiteral("借货数量"), 80).quantity().sum();
    // The grid gets its query here but no SQL; OpenOutstanding supplies that, so it relies on this
    // call having been made first.
    g->setQuery(F_DataModule->ownQuery(owner, QStringLiteral("Q_Jhlist")));
    return g;
}

// The stretch between caption and number pushes the number to the right edge. The returned label
// is empty until the caller sets its text.
QLabel* AddLentTitle(QWidget* form, QVBoxLayout* layout, const QString& caption)
{
    auto* title = new QHBoxLayout;
    title->addWidget(MakeLabel(form, caption, QStringLiteral("lTitle")));
    title->addStretch();
    title->addWidget(MakeLabel(form, QStringLiteral("单号")));
    QLabel* number = MakeLabel(form, QString(), QStringLiteral("gldjh"));
    title->addWidget(number);
    layout->addLayout(title);
    return number;
}

void OpenOutstanding(DataGrid* grid, const QString& customerCode)
{
    const SqlText s = CustomerOutstandingSql(customerCode);
    OpenQuery(grid->query(), s.sql, s.params);
}

TF_Khjhgl_Hh::TF_Khjhgl_Hh(QWidget* parent) : TForm(QStringLiteral("F_Khjhgl_Hh"), QStringLiteral("新增还货"), parent)
{
    auto* layout = new QVBoxLayout(this);
    // The entry has to exist before the title, the number label and the date field, since it makes
    // all three.
    doc_ = std::make_unique<DocEntry>(this, LentReturnKind());
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("客户还货"), QStringLiteral("gldjh"), QStringLiteral("lTitle")));
    gldjh = doc_->numberLabel();

    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    line = new LentLineBox(box, g, 0);
    tdate = doc_->makeDate(box, QStringLiteral("tdate"));
    comUser = MakeCombo(box, QStringLiteral("comUser"));
    tnote = MakeEdit(box, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    tsl = new CurrencyEdit(box, QStringLiteral("tsl"));
    tsl->setTypedLength(9);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    AddField(g, 3, 1, QStringLiteral("还货数量："), tsl);
    AddField(g, 4, 0, QStringLiteral("还货日期："), tdate);
    AddField(g, 4, 1, QStringLiteral("经  办  人："), comUser);
    AddField(g, 5, 0, QStringLiteral("备        注："), tnote, 3);
    // A label and its field take one grid column each, so 1 and 3 are the field columns; they
    // share the spare width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addWidget(box);
    layout->addWidget(MakeLabel(this, QStringLiteral("该客户的未归还商品列表：")));
    cxGrid1View = MakeOutstandingGrid(this, this);
    layout->addWidget(cxGrid1View, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(640, 480);
}

// Defined here because the header only declares DocEntry, and the unique_ptr needs the complete
// type to delete it.
TF_Khjhgl_Hh::~TF_Khjhgl_Hh() = default;

void TF_Khjhgl_Hh::FormActivate()
{
    // The guard lives until the function returns, so the whole filling below runs while the entry
    // is in its preparing state.
    DocEntry::Preparing preparing(*doc_);
    // The window is kept between calls; a true left from the last return would report a booking
    // that did not happen this time.
    booked = false;
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_kc, 0)<>0 and coalesce(u_name, '')<>''"),
                         QString());
    // The list holds only users with a nonzero u_kc and a name, so it can be empty.
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
    tnote->clear();
    tdate->setDate(QDate::currentDate());
    doc_->startNew();
    line->show(request);
    ApplyQtyDecimals(tsl);
    // The full outstanding quantity is the default: with 5 outstanding the field starts at 5, and
    // the user lowers it for a partial return.
    tsl->setValue(request.outstanding);
    OpenOutstanding(cxGrid1View, request.customerCode);
    tsl->setFocus();
}

void TF_Khjhgl_Hh::btnOKClick()
{
    if (!AskYesNo(QStringLiteral("数据保存后不能再修改，是否确认保存？"))) return;
    // The window checks none of the values itself; the line is named by its id, and whatever the
    // posting refuses comes back as text to show.
    const Outcome<QString> no =
        PostLentReturn(PostingContext::Current(), {request.id, CurrentComboCode(comUser),
                                                   tdate->date().toString(QStringLiteral("yyyy-MM-dd")), tsl->value(),
                                                   tnote->text(), doc_->no()});
    // A refusal leaves the window open with its entries, booked still false and the cursor on the
    // quantity.
    if (!no) {
        ShowInfo(no.refusal());
        tsl->setFocus();
        return;
    }
    booked = true;
    closeWithoutAsking();
}

void TF_Khjhgl_Hh::FormClose()
{
    // This makes no difference between a booked return and an abandoned one; giveUp is called for
    // both.
    doc_->giveUp();
    cxGrid1View->query()->close();
}

bool ReturnLentGoods(const LentLineRequest& request)
{
    TF_Khjhgl_Hh* w = Kept(F_Khjhgl_Hh);
    // The request must be in place before exec, because FormActivate reads the customer, the
    // quantity and the labels from it.
    w->request = request;
    w->exec();
    return w->booked;
}

} // namespace daily
