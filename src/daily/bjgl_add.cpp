/*
 * Collects goods with a price as staged lines and then saves them together as the quotations of
 * one partner. Customer and supplier entry share one dialog class: the side given to the
 * constructor picks the labels, the partner list, the staff combo and the staged lines shown. The
 * overrides stage, reprice and delete lines under key(), and stagedQuery reads the same key and
 * side back for the grid. save() packs the fields and that key into one QuoteBatch, which the
 * engine accepts or refuses with a message.
 */
#include "daily/bjgl_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "daily/bjgl_sele.h"
#include "daily/engine/bjgl_query.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Bjgl_Add> F_Bjgl_Add;
QPointer<TF_Bjgl_Add2> F_Bjgl_Add2;

namespace {

// Shared by the goods list and the class grid, so that both tabs show the same columns. g_jm is a
// keyword field without a column of its own, so a row can match a search on text the grid doesn't
// show.
void QuotableGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 75).yuan();
    g->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 75).yuan();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape QuoteEntryShape()
{
    StagedPickerShape shape;
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.seleTip = QStringLiteral("把左侧选中的商品添加到右边所选商品!\n快捷键 F8");
    shape.oneButtonRow = true;
    return shape;
}

} // namespace

QuoteEntryDialog::QuoteEntryDialog(QuoteSide side, const QString& instanceName, QWidget* parent)
    : TStagedGoodsPicker(instanceName, QStringLiteral("添加报价商品"), QuoteEntryShape(), parent), side_(side)
{
    const bool customer = side == QuoteSide::Customer;
    // These members are second names for the grids of the picker base, not further widgets.
    cxGridView = goodsGrid;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    QuotableGoodsColumns(cxGridView);
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GListA")));
    QuotableGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GListB")));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("报价"), 80).yuan();
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Spxf3")));

    tPartner = MakeEdit(rightBox, customer ? QStringLiteral("tKh") : QStringLiteral("tGhs"), 64);
    RefusePunctuation(tPartner);
    partnerPanel = new PartnerPanel(this, {customer ? PartnerSide::Customer : PartnerSide::Supplier}, rightBox);
    partnerPanel->setObjectName(customer ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanel_Ghs"));
    partnerPanel->btnOK->setObjectName(customer ? QStringLiteral("btnKhOk") : QStringLiteral("btnGhs2OK"));
    partnerPanel->btnExit->setObjectName(customer ? QStringLiteral("btnKhExit") : QStringLiteral("btnGhs2Exit"));
    // The lambda reads partnerCode_ at the click, so the list is given the pick of that moment, or
    // an empty code when there is none.
    btnSearch = PickerButton(rightBox, QStringLiteral("btnSearch"), [this] { partnerPanel->showAll(partnerCode_); });
    // A pick sets the partner; typing afterwards only filters the list.
    connect(tPartner, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            partnerPanel->showPanel();
            partnerPanel->filter(t.trimmed());
        });
    });
    // setText raises textChanged but not textEdited, so filling in the picked name doesn't reopen
    // and filter the list through the handler above.
    partnerPanel->onChosen = [this](const QString& code, const QString& name) {
        partnerCode_ = code;
        tPartner->setText(name);
    };
    tnote = MakeEdit(rightBox, QStringLiteral("tnote"), 64);
    RefusePunctuation(tnote);
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："),
             FieldWithButton(tPartner, btnSearch));
    // The note follows the last field used: row 2 on the customer side, where the staff combo
    // takes row 1, and row 1 on the supplier side.
    int row = 1;
    if (customer) {
        comUser = MakeCombo(rightBox, QStringLiteral("comUser"));
        AddField(fields, row++, 0, QStringLiteral("报  价  人："), comUser);
    }
    AddField(fields, row, 0, QStringLiteral("备        注："), tnote);
    // The cast is unchecked, so the base must have given rightBox a QVBoxLayout. The fields go in
    // first at index 0; only then does index 1 put the partner list directly below them.
    auto* right = static_cast<QVBoxLayout*>(rightBox->layout());
    right->insertLayout(0, fields);
    // The partner list takes the staged lines' place while it is shown.
    right->insertWidget(1, partnerPanel, 1);
    partnerPanel->setCovered(cxGrid1View);
    partnerPanel->hide();

    bindKey(Qt::Key_F3, [this] { btnModiClick(); });
}

// Partner, pick and note start empty at each activation, but the staged lines are not touched
// here. They belong to key_, which lives as long as the window, so lines left behind earlier are
// listed again. The key is handed to the base before the base's own activation runs.
void QuoteEntryDialog::FormActivate()
{
    setStagingKey(key());
    TStagedGoodsPicker::FormActivate();
    partnerCode_.clear();
    tPartner->clear();
    tnote->clear();
    partnerPanel->prepare();
    partnerPanel->hide();
    // comUser stays null on the supplier side, so each use of it needs this test.
    if (comUser) {
        FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                             QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QString());
        // An empty staff list has no index 0 to select, so -1 leaves the combo without a
        // selection.
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    }
    for (DataGrid* g : {cxGridView, cxGridGoods2View, cxGrid1View}) ApplyDecimalFormats(g);
}

void QuoteEntryDialog::FormClose()
{
    TStagedGoodsPicker::FormClose();
    partnerPanel->list()->close();
}

// Tab 1 narrows the goods to the class chosen there; any other tab passes an empty class code.
SqlText QuoteEntryDialog::listQuery(int tab) const
{
    return QuotableGoodsSql(tab == 1 ? currentClassCode() : QString());
}

SqlText QuoteEntryDialog::stagedQuery() const
{
    return StagedQuotesSql(key(), side_);
}

void QuoteEntryDialog::stageLine(Query* goods)
{
    const QString code = goods->str(QStringLiteral("g_sn"));
    // The price starts at the goods' preset sale price on either side.
    const auto price = AskQuotePrice({code, QuotePriceLabel(side_), goods->money(QStringLiteral("g_sj"))}, QuotePriceUse::Add);
    if (!price) return;
    if (const auto r = StageQuoteLine(PostingContext::Current(), key(), side_, code, *price); !r) {
        ShowInfo(r.refusal());
        return;
    }
    openStaged();
}

// The dialog starts from the line's staged price ts_dj, not from the goods' preset. Unlike
// stageLine, the grid is reloaded after a refusal too, so it shows what is really stored for the
// line.
void QuoteEntryDialog::modifyLine(Query* staged)
{
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    const auto price = AskQuotePrice(
        {staged->str(QStringLiteral("g_sn")), QuotePriceLabel(side_), staged->money(QStringLiteral("ts_dj"))},
        QuotePriceUse::Modify);
    if (!price) return;
    if (const auto r = SetStagedQuotePrice(key(), id, *price); !r) ShowInfo(r.refusal());
    openStaged();
}

void QuoteEntryDialog::deleteLine(qint64 id)
{
    DeleteStagedQuoteLine(key(), id);
}

int QuoteEntryDialog::stagedLineCount() const
{
    return StagedQuoteCount(key(), side_);
}

void QuoteEntryDialog::clearStaged()
{
    DiscardStagedQuotes(key(), side_);
}

// A refusal leaves the fields, the picked partner and the window as they were, so the operator can
// correct the entry and try again. After success the grid is reloaded and the pick is dropped, so
// a further save can't carry the earlier partner's code.
bool QuoteEntryDialog::save()
{
    QuoteBatch b;
    b.side = side_;
    // Text and code are both sent: typing after a pick changes the text but leaves partnerCode_ as
    // it was.
    b.partnerText = tPartner->text();
    b.partnerCode = partnerCode_;
    if (comUser) {
        const QString staff = CurrentComboCode(comUser);
        // The combo code "-1" stands for no staff member and is passed on as an empty code.
        b.staffCode = staff == QStringLiteral("-1") ? QString() : staff;
    }
    b.note = tnote->text();
    // Taken from this computer's clock when saving, not when the dialog was opened.
    b.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    b.key = key();
    const auto r = SaveQuotations(b);
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    openStaged();
    partnerCode_.clear();
    return true;
}

void QuoteEntryDialog::confirmLines()
{
    // The close question's "是": a refused save still closes, its lines kept.
    save();
}

// closeWithoutAsking is reached only after a successful save; a refused one keeps the dialog open
// with its entries.
void QuoteEntryDialog::btnOKClick()
{
    if (save()) closeWithoutAsking();
}

// The base constructor has already created tPartner when this body runs, so tKh can point to the
// same edit.
TF_Bjgl_Add::TF_Bjgl_Add(QWidget* parent) : QuoteEntryDialog(QuoteSide::Customer, QStringLiteral("F_Bjgl_Add"), parent)
{
    tKh = tPartner;
}

TF_Bjgl_Add2::TF_Bjgl_Add2(QWidget* parent) : QuoteEntryDialog(QuoteSide::Supplier, QStringLiteral("F_Bjgl_Add2"), parent)
{
    tGhs = tPartner;
}

// exec() returns only when the dialog has closed, so a caller can reload its list right after this
// call.
void EnterQuotations(QuoteSide side)
{
    if (side == QuoteSide::Customer) Kept(F_Bjgl_Add)->exec();
    else Kept(F_Bjgl_Add2)->exec();
}

} // namespace daily
