/*
 * Records goods sent back for repair, changes such a record and books goods taken back, each in a
 * modal dialog. run() clears the last result and calls exec(); FormActivate fills the edits, and
 * btnOKClick gathers them and hands them to a function of the register. A refusal from that
 * function is shown and the dialog stays open, while success is noted in a member that run()
 * returns after exec(). The modify and take-back dialogs share RepairRowDialog, which holds the
 * row they work on; the add dialog has a run() of its own because it returns the new id.
 */
#include "daily/fcwxgl_dialogs.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/statsframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// Qt sets these pointers to null when the dialog they point to is destroyed; they do not keep it
// alive.
QPointer<TF_Fcwxgl_Add> F_Fcwxgl_Add;
QPointer<TF_Fcwxgl_Modi> F_Fcwxgl_Modi;
QPointer<TF_Fcwxgl_Back> F_Fcwxgl_Back;

namespace {

// The quantity edit of the three dialogs: five characters at most.
CurrencyEdit* RepairQtyEdit(QWidget* parent)
{
    auto* e = new CurrencyEdit(parent, QStringLiteral("tsl"));
    e->setTypedLength(5);
    return e;
}

QLineEdit* RepairNoteEdit(QWidget* parent)
{
    QLineEdit* e = MakeEdit(parent, QStringLiteral("tnote"), 50);
    RefusePunctuation(e);
    return e;
}

} // namespace

// The grid's query is created here but gets its statement in FormActivate, and FormClose closes it
// again.
TF_Fcwxgl_Add::TF_Fcwxgl_Add(QWidget* parent)
    : TForm(QStringLiteral("F_Fcwxgl_Add"), QStringLiteral("增加返厂维修记录"), parent)
{
    tKey = MakeEdit(this, QStringLiteral("tKey"), 32);
    RefusePunctuation(tKey);
    cxGrid21View = new DataGrid(this, QStringLiteral("cxGrid21View"));
    cxGrid21View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("商品数："));
    cxGrid21View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count();
    cxGrid21View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid21View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid21View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 140);
    cxGrid21View->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    cxGrid21View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsA")));
    // textChanged also fires for text set by code, so clearing tKey in FormActivate filters just
    // as typing does.
    connect(tKey, &QLineEdit::textChanged, this, [this](const QString& t) { cxGrid21View->filterKeyword(t.trimmed()); });
    // A double click on a goods row saves at once, with the quantity, customer and note as they
    // stand.
    connect(cxGrid21View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    tsl = RepairQtyEdit(this);
    tKhName2 = MakeEdit(this, QStringLiteral("tKhName2"), 32);
    RefusePunctuation(tKhName2);
    RzPanelKh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    // Code and name are set together, so the name shown belongs to the code that will be saved.
    RzPanelKh->onChosen = [this](const QString& code, const QString& name) {
        customerCode_ = code;
        tKhName2->setText(name);
    };
    // textEdited fires for the user's typing only, not for setText, so choosing or presetting a
    // customer does not open the panel again. Typing narrows the panel's list but leaves
    // customerCode_ as it is until a customer is chosen.
    connect(tKhName2, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            RzPanelKh->showPanel();
            RzPanelKh->filter(t.trimmed());
        });
    });
    btnKhSele2 = PickerButton(this, QStringLiteral("btnKhSele2"), [this] { RzPanelKh->showAll(customerCode_); });
    tnote = RepairNoteEdit(this);
    // Both buttons get this test along with their keys, F5 and Escape; it is false while the
    // customer panel is open.
    const auto panelHidden = [this] { return !RzPanelKh->isVisible(); };
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, panelHidden, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("返回"), Qt::Key_Escape, panelHidden, [this] { close(); });

    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(MakeLabel(this, QStringLiteral("商品编号或名称：")));
    keyRow->addWidget(tKey, 1);
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("返厂数量："), tsl);
    AddField(fields, 0, 1, QStringLiteral("客户名称："), FieldWithButton(tKhName2, btnKhSele2));
    AddField(fields, 1, 0, QStringLiteral("备注信息："), tnote, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(keyRow);
    l->addWidget(cxGrid21View, 3);
    l->addWidget(RzPanelKh, 2);
    l->addLayout(fields);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    resize(640, 520);
}

// The reset comes first because the same dialog can be run again: without it, leaving the second
// time would return the id added the first time.
std::optional<qint64> TF_Fcwxgl_Add::run()
{
    added_.reset();
    exec();
    return added_;
}

// Presets quantity 1 and the first customer of the panel's list. When no customer is listed, code
// and name are both left empty.
void TF_Fcwxgl_Add::FormActivate()
{
    tKey->clear();
    tsl->setValue(Money(1));
    tnote->clear();
    RzPanelKh->hide();
    RzPanelKh->prepare();
    Query* customers = RzPanelKh->list();
    customers->first();
    customerCode_ = HasRow(customers) ? customers->str(QStringLiteral("kh_sn")) : QString();
    tKhName2->setText(HasRow(customers) ? customers->str(QStringLiteral("kh_name")) : QString());
    OpenStatement(cxGrid21View->query(), RepairGoodsSql());
    // Clearing tKey above fires textChanged only if it held text, and does so before the statement
    // is opened, so the filter is reset here on the fresh rows.
    cxGrid21View->filterKeyword(QString());
    ApplyQtyDecimals(tsl);
    tKey->setFocus();
}

// added_ is left alone here, since run() still has to return it.
void TF_Fcwxgl_Add::FormClose()
{
    cxGrid21View->query()->close();
    customerCode_.clear();
}

void TF_Fcwxgl_Add::btnOKClick()
{
    Query* goods = cxGrid21View->query();
    // A customer whose name was cleared is no customer; an edited name keeps the one picked.
    const QString customer = tKhName2->text().trimmed().isEmpty() ? QString() : customerCode_;
    // The keyword filter can hide all goods although the query has a row, hence the test of
    // rowCount() as well. A keyword that matches nothing thus passes an empty goods code, not that
    // of a hidden row.
    const RepairInput in{HasRow(goods) && cxGrid21View->rowCount() > 0 ? goods->str(QStringLiteral("g_sn")) : QString(),
                         customer, tsl->value(), tnote->text()};
    const Outcome<qint64> added = AddRepair(PostingContext::Current(), in);
    if (!added) {
        ShowInfo(added.refusal());
        return;
    }
    // Must be set before closing, as run() reads it once exec() returns.
    added_ = *added;
    closeWithoutAsking();
}

TF_Fcwxgl_Modi::TF_Fcwxgl_Modi(QWidget* parent) : RepairRowDialog(QStringLiteral("F_Fcwxgl_Modi"), QStringLiteral("修改信息"), parent)
{
    tsl = RepairQtyEdit(this);
    comKh = MakeCombo(this, QStringLiteral("comKh"));
    tnote = RepairNoteEdit(this);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("返回"), Qt::Key_Escape, [this] { close(); });
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("返厂数量："), tsl);
    AddField(fields, 1, 0, QStringLiteral("客户名称："), comKh);
    AddField(fields, 2, 0, QStringLiteral("备注信息："), tnote);
    auto* l = new QVBoxLayout(this);
    l->addLayout(fields);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    resize(420, 180);
}

// row_ must be set before exec(), because the derived dialogs fill their edits from it in
// FormActivate. saved_ is reset on each run, so leaving a dialog that saved earlier returns false.
bool RepairRowDialog::run(const RepairRowRequest& row)
{
    row_ = row;
    saved_ = false;
    exec();
    return saved_;
}

// To be called only after the register has accepted the change; a refusal returns before it, or
// run() would report a save that did not happen.
void RepairRowDialog::saved()
{
    saved_ = true;
    closeWithoutAsking();
}

// The combo is refilled before the customer is looked up, so the index found belongs to the
// current list.
void TF_Fcwxgl_Modi::FormActivate()
{
    FillCodeComboVcl(comKh, QStringLiteral("kzm_khxx"), QStringLiteral("kh_name"), QStringLiteral("kh_sn"),
                     QStringLiteral("id"));
    // The row's own customer when it is listed, else the first of its name.
    int at = FindComboCode(comKh, row_.customer);
    if (at < 0) at = comKh->findText(row_.customerName);
    // If neither code nor name is found, the index is -1 and the combo shows no choice; btnOKClick
    // then passes an empty customer code.
    comKh->setCurrentIndex(at);
    tsl->setValue(row_.qty);
    tnote->setText(row_.note);
    ApplyQtyDecimals(tsl);
}

// The goods code goes back unchanged from row_, as this dialog has no edit for it.
void TF_Fcwxgl_Modi::btnOKClick()
{
    const RepairInput in{row_.goods, comKh->currentText().isEmpty() ? QString() : CurrentComboCode(comKh), tsl->value(),
                         tnote->text()};
    const Outcome<> r = ModifyRepair(row_.id, in);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    saved();
}

TF_Fcwxgl_Back::TF_Fcwxgl_Back(QWidget* parent) : RepairRowDialog(QStringLiteral("F_Fcwxgl_Back"), QStringLiteral("取回登记"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* info = new QGridLayout(box);
    g_sn = AddInfo(info, 0, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    g_name = AddInfo(info, 1, 0, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    wx_sl = AddInfo(info, 2, 0, QStringLiteral("返厂数量："), QStringLiteral("wx_sl"));
    kh_name = AddInfo(info, 3, 0, QStringLiteral("客户名称："), QStringLiteral("kh_name"));
    tsl = RepairQtyEdit(this);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("返回"), Qt::Key_Escape, [this] { close(); });
    auto* qtyRow = new QHBoxLayout;
    qtyRow->addWidget(MakeLabel(this, QStringLiteral("取回数量：")));
    qtyRow->addWidget(tsl, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(qtyRow);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    resize(380, 240);
}

// Presets the row's full quantity: for a row of 5, saving at once passes 5, while typing 2 first
// passes 2.
void TF_Fcwxgl_Back::FormActivate()
{
    g_sn->setText(row_.goods);
    g_name->setText(row_.goodsName);
    wx_sl->setText(row_.qty.toString());
    kh_name->setText(row_.customerName);
    tsl->setValue(row_.qty);
    ApplyQtyDecimals(tsl);
}

// The quantity is not compared with row_.qty here; it goes to TakeBackRepair as entered.
void TF_Fcwxgl_Back::btnOKClick()
{
    const Outcome<> r = TakeBackRepair(PostingContext::Current(), row_.id, tsl->value());
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    saved();
}

} // namespace daily
