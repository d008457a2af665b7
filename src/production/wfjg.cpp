/*
 * Runs the entry window for an order that sends a product out to a processor. The header values
 * stay in the widgets and in product_ and processor_, while the material lines are staged in the
 * database under the number held by doc_, and the grid only shows a query over them. Picking a
 * product stages its materials, a new quantity rescales them, and the line buttons change single
 * rows; the lines are re-read after each. Saving checks the entry, asks, posts it and calls
 * FormActivate() again, which resets the window for the next order.
 */
#include "production/wfjg.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/dept.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/report.h"
#include "production/engine/documentkinds.h"
#include "production/outsourcingforms.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

// A QPointer turns null by itself once the window is deleted, so it must be tested before use.
QPointer<TF_Wfjg> F_Wfjg;

namespace {

const QString kAddHandler = QStringLiteral("新增经办人.....");

// Fixed year-month-day text, such as 2024-03-05, whatever the locale; the posted order and the
// printed form both take their dates through here.
QString DayText(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Builds and wires the widgets only. The number, the defaults, the combo entries and the product
// list come from FormActivate().
TF_Wfjg::TF_Wfjg(QWidget* parent) : TForm(QStringLiteral("F_Wfjg"), QStringLiteral("外发加工"), parent)
{
    Q_Wfjg = F_DataModule->ownQuery(this, QStringLiteral("Q_Wfjg"));
    Q_GoodsD = F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsD"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    doc_ = std::make_unique<DocEntry>(this, OutsourcedOrderKind());
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("外发加工单"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    dateCg = doc_->makeDate(this, QStringLiteral("dateCg"));
    tgname = MakeEdit(this, QStringLiteral("tgname"));
    RefusePunctuation(tgname);
    // The button drops the keyword filter left by earlier typing, so it offers the whole list,
    // while typing in tgname narrows it.
    btnGoodsSele = PickerButton(this, QStringLiteral("btnGoodsSele"), [this] {
        Q_GoodsD->clearFilter();
        showGoodsList(true);
    });
    gg_name = MakeLabel(this, QString(), QStringLiteral("gg_name"));
    dw_name = MakeLabel(this, QString(), QStringLiteral("dw_name"));
    tghs = MakeEdit(this, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    btnSeleGhs = PickerButton(this, QStringLiteral("btnSeleGhs"), [this] { RzPanelGhs->showAll(processor_); });
    gj_name = MakeLabel(this, QString(), QStringLiteral("gj_name"));
    tsl = new CurrencyEdit(this, QStringLiteral("tsl"));
    tdj = new CurrencyEdit(this, QStringLiteral("tdj"));
    tdj->setAmount(true);
    tzje = MakeLabel(this, QString(), QStringLiteral("tzje"));
    SetRole(tzje, QStringLiteral("money"));
    comDept = MakeCombo(this, QStringLiteral("comDept"));
    twcrq = MakeDateEdit(this, QStringLiteral("twcrq"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("开单日期："), dateCg);
    AddField(fields, 0, 1, QStringLiteral("商品名称："), FieldWithButton(tgname, btnGoodsSele));
    AddField(fields, 0, 2, QStringLiteral("规格型号："), gg_name);
    AddField(fields, 0, 3, QStringLiteral("商品单位："), dw_name);
    AddField(fields, 1, 0, QStringLiteral("外发厂商："), FieldWithButton(tghs, btnSeleGhs));
    AddField(fields, 1, 1, QStringLiteral("结算方式："), gj_name);
    AddField(fields, 1, 2, QStringLiteral("加工数量："), tsl);
    AddField(fields, 1, 3, QStringLiteral("加工单价："), tdj);
    AddField(fields, 2, 0, QStringLiteral("合计金额："), tzje);
    AddField(fields, 2, 1, QStringLiteral("外发部门："), comDept);
    AddField(fields, 2, 2, QStringLiteral("完工日期："), twcrq);
    AddField(fields, 2, 3, QStringLiteral("经办人："), comUser);
    AddField(fields, 3, 0, QStringLiteral("备         注："), tnote, 7);
    for (int c : {1, 3, 5, 7}) fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    // The product list over the lines while it is shown.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    auto* goodsLayout = new QVBoxLayout(RzPanel_Goods);
    cxGridGoods = new DataGrid(RzPanel_Goods, QStringLiteral("cxGridGoods"));
    cxGridGoods->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110);
    cxGridGoods->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220);
    cxGridGoods->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGridGoods->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120);
    cxGridGoods->addColumn(QStringLiteral("g_lx"), QStringLiteral("类型"), 80);
    cxGridGoods->setQuery(Q_GoodsD);
    goodsLayout->addWidget(cxGridGoods, 1);
    // Handed to both key buttons as the condition for F5 and Escape: true only while the product
    // list is visible.
    const auto goodsShown = [this] { return RzPanel_Goods->isVisible(); };
    btnOK2 = KeyButton(this, QStringLiteral("btnOK2"), QStringLiteral("确定"), Qt::Key_F5, goodsShown, [this] {
        if (Q_GoodsD->isEmpty()) return;
        setGoodsValue();
        showGoodsList(false);
    });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, goodsShown,
                        [this] { showGoodsList(false); });
    goodsLayout->addLayout(ButtonBar({btnOK2, btnExit}));
    connect(cxGridGoods, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOK2->click(); }); });
    // textEdited fires for typing only, not for setText(). That is why setGoodsValue() and
    // FormActivate() can fill or clear the box without opening the list again.
    connect(tgname, &QLineEdit::textEdited, this, [this](const QString& text) {
        Q_GoodsD->setKeywordFilter({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")}, text.trimmed());
        showGoodsList(true);
    });

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) { setProcessor(code, name); };
    // As with the product box, only typing opens the panel; the setText() in setProcessor() does
    // not.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        RzPanelGhs->filter(text.trimmed());
        RzPanelGhs->showPanel();
    });

    // The lines are the materials staged under the window's number.
    cxGridView = doc_->makeGrid(this, Q_Wfjg, [this] { btnModiClick(); });
    // The SQL is given as a function of the number rather than as fixed text, because each new
    // order brings another number.
    doc_->setLinesSql([](const QString& no) { return StagedMaterialsSql(no, false); });
    OutsourcingMaterialColumns(cxGridView, QStringLiteral("需用数量"), QStringLiteral("总成本"));
    cxGridView->setQuery(Q_Wfjg);
    auto* lines = new QVBoxLayout;
    RzPanelGhs->placeOver(lines, cxGridView);
    lines->addWidget(RzPanel_Goods, 1);
    layout->addLayout(lines, 1);

    btnModi = doc_->makeModifyButton(this, [this] { btnModiClick(); });
    btnDel = doc_->makeDeleteButton(this, [this] { btnDelClick(); });
    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    doc_->showWithLines({btnModi, btnDel, btnPrin});
    // Modify, delete and print need a line to work on, so they are shown only while the order has
    // at least one.
    doc_->onLinesChanged = [this] { doc_->setLinesShown(doc_->lineCount() > 0); };
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnModi, btnDel, btnPrin, btnOK, btnCancel}));

    // valueChanged also fires when code sets the value, so quantityChanged() and the price handler
    // below both test activating_. A new price touches the total alone; a new quantity also
    // changes the staged rows.
    connect(tsl, &CurrencyEdit::valueChanged, this, [this] { Guarded([this] { quantityChanged(); }); });
    connect(tdj, &CurrencyEdit::valueChanged, this, [this] {
        if (!activating_) tzje->setText(FormatAmount(tdj->value() * tsl->value()));
    });
    ConnectStaffCombo(comUser, StaffScope::Purchase);
    ConnectDeptCombo(comDept);
    resize(1000, 620);
    setMinimumSize(900, 560);
}

// Defined here, where the full DocEntry type is known, because destroying doc_ deletes one.
TF_Wfjg::~TF_Wfjg() = default;

// Resets the window to an empty order. It runs on activation and again from btnOKClick() after a
// successful posting, so whatever must not carry over into the next order has to be cleared here.
void TF_Wfjg::FormActivate()
{
    DocEntry::Preparing preparing(*doc_);
    // Keeps the setValue() calls below from reaching quantityChanged(), which would rescale rows
    // in the database and re-read the lines while the window is half prepared.
    activating_ = true;
    showGoodsList(false);
    RzPanelGhs->hide();
    processor_ = DefaultSupplierCode();
    setProcessor(processor_, DefaultSupplierName());
    dateCg->setDate(QDate::currentDate());
    // Has to come before openLines() below, which reads the lines by the document's number.
    doc_->startNew();
    tgname->clear();
    gg_name->clear();
    dw_name->clear();
    tnote->clear();
    product_.clear();
    twcrq->setDate(QDate::currentDate().addDays(30));
    ApplyQtyDecimals(tsl);
    ApplyAmountDecimals(tdj);
    // Starting at 1 satisfies the rule that the quantity is above zero, and gives setGoodsValue()
    // a usable quantity if the product is picked first.
    tsl->setValue(Money(1));
    tdj->setValue(Money());
    tzje->setText(FormatAmount(Money()));
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillDeptCombo(comDept);
    if (comDept->count() > 1) comDept->setCurrentIndex(0);
    RzPanelGhs->prepare();
    // Only finished and semi-finished goods can be ordered, and the discount item is left out. The
    // list is read once per activation; the picker then just filters it.
    OpenQuery(Q_GoodsD,
              QStringLiteral("select g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_bz, g_lx from kzm_goods "
                             "where g_sn<>? and g_jy=0 and g_lx in ('成品', '半成品') order by g_sn"),
              {kDiscountGoodsSn});
    // The lines of an earlier order that was not saved went with its number.
    openLines();
    activating_ = false;
    cxGridView->applyConfiguredDecimals();
}

void TF_Wfjg::showGoodsList(bool shown)
{
    // The list takes the lines' place while it is shown.
    RzPanel_Goods->setVisible(shown);
    cxGridView->setVisible(!shown);
}

// Shared by the supplier panel and FormActivate(). The order is posted with the code; the name is
// for display. Should several rows carry the code, the one with the lowest id supplies the
// settlement method, so the result is stable.
void TF_Wfjg::setProcessor(const QString& code, const QString& name)
{
    processor_ = code;
    tghs->setText(name);
    gj_name->setText(QueryScalar(QStringLiteral("select gj_name from kzm_ghsxx where ghs_sn=? order by id limit 1"), {code}));
}

// Takes over the focused product and stages its materials for the quantity now in tsl. The staging
// must precede openLines(), or the grid would still show the rows from before the pick.
void TF_Wfjg::setGoodsValue()
{
    if (Q_GoodsD->isEmpty()) return;
    product_ = Q_GoodsD->str(QStringLiteral("g_sn"));
    tgname->setText(Q_GoodsD->str(QStringLiteral("g_name")));
    gg_name->setText(Q_GoodsD->str(QStringLiteral("gg_name")));
    dw_name->setText(Q_GoodsD->str(QStringLiteral("dw_name")));
    StageOrderMaterials(PostingContext::Current(), doc_->no(), product_, tsl->value());
    openLines();
}

// Passes the new total quantity, not the difference, to the rescaling. Going from 1 to 10 at a
// price of 2.5 shows 25 and rescales the materials for 10.
void TF_Wfjg::quantityChanged()
{
    if (activating_) return;
    tzje->setText(FormatAmount(tdj->value() * tsl->value()));
    RescaleOrderMaterials(doc_->no(), tsl->value());
    openLines();
}

// Staged rows are changed by engine calls, not through Q_Wfjg, so the grid keeps showing old
// values until this is called. Any new code that alters them must end here too.
void TF_Wfjg::openLines()
{
    doc_->refresh();
}

void TF_Wfjg::btnModiClick()
{
    if (Q_Wfjg->isEmpty()) return;
    // The id is kept because re-reading the lines loses the focused row; locate() returns to it
    // afterwards.
    const qint64 id = Q_Wfjg->field(QStringLiteral("id")).asInt64();
    // The test is whether a value came back, not what it is: an accepted quantity of 0 would still
    // refresh the grid.
    if (EditOrderMaterial({doc_->no(), id, Q_Wfjg->str(QStringLiteral("pl_gsn")), Q_Wfjg->money(QStringLiteral("pl_zsl"))},
                          this)) {
        openLines();
        Q_Wfjg->locate(QStringLiteral("id"), id);
    }
}

// Removes one staged row, found by document number and row id together, after a confirmation.
void TF_Wfjg::btnDelClick()
{
    if (Q_Wfjg->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的材料吗？"))) return;
    DeleteStagedMaterial(doc_->no(), Q_Wfjg->field(QStringLiteral("id")).asInt64());
    openLines();
}

// Returns true only once the order is posted; each refusal, and a "no" to the question, returns
// false with the entry left as it is. FormCloseQuery() hands this result on when the window
// closes.
bool TF_Wfjg::btnOKClick()
{
    // The values are gathered once, so the checks below and the posting work on the same order.
    const OutsourcedOrder order{product_,    processor_,   OutsourcingComboCode(comDept), OutsourcingComboCode(comUser),
                                DayText(dateCg), DayText(twcrq), tsl->value(),        tdj->value(),
                                tnote->text(), doc_->no(), doc_->no()};
    // The refusals that need no question come first, as the posting gives them.
    if (Q_Wfjg->isEmpty()) {
        ShowInfo(QStringLiteral("单据中没有业务发生，不能保存！"));
        return false;
    }
    if (order.deptCode.isEmpty()) {
        ShowInfo(QStringLiteral("请选择外发部门！"));
        return false;
    }
    if (order.handlerCode.isEmpty()) {
        ShowInfo(WithHandlerHint(QStringLiteral("请选择经办人！"), StaffScope::Purchase));
        return false;
    }
    // Both 0 and -5 are refused here, while 0.5 passes.
    if (order.qty <= Money()) {
        ShowInfo(QStringLiteral("加工数量必须大于0！"));
        return false;
    }
    // The stock check reads the staged rows, so it reflects edited and rescaled quantities. Names
    // are joined with commas plus a closing one: two short materials A and B give "A,B,".
    if (const QStringList shortOf = ShortOrderMaterials(doc_->no()); !shortOf.isEmpty()) {
        ShowInfo(QStringLiteral("以下材料库存不足，不能生产！\n\n") + shortOf.join(u',') + QStringLiteral(","));
        return false;
    }
    if (!AskYesNo(QStringLiteral("单据保存后材料库存将会减少，\n\n产品库存在收回产品之前不会变化，\n\n是否确认保存？")))
        return false;
    // The posting can still refuse after the checks above have passed. Its own text is then shown,
    // and the fields stay filled for correction.
    const Outcome<QString> posted = PostOutsourcedOrder(PostingContext::Current(), order);
    if (!posted) {
        ShowInfo(posted.refusal());
        return false;
    }
    // Only reached after a successful posting; it moves the window on to a fresh order.
    FormActivate();
    return true;
}

// Fills the form from the widgets and the staged rows, so an order can be printed before it is
// saved. Staff and department names are left blank when their combo has no code selected, rather
// than printing the entry's text.
void TF_Wfjg::loadReport(Report& r) const
{
    r.loadFromFile(Report::templatePath(QStringLiteral("wfjgd.fr3")));
    const auto set = [&r](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    set("gldjh", gldjh->text());
    set("uName", OutsourcingComboCode(comUser).isEmpty() ? QString() : comUser->currentText());
    set("jhDate", DayText(dateCg));
    set("g_sn", product_);
    set("g_name", tgname->text());
    set("gg_name", gg_name->text());
    set("dw_name", dw_name->text());
    set("gj_name", gj_name->text());
    set("de_name", OutsourcingComboCode(comDept).isEmpty() ? QString() : comDept->currentText());
    set("wf_wcrq", DayText(twcrq));
    set("wf_sl", tsl->value().toString());
    set("wf_dj", tdj->value().toString());
    set("wf_zje", (tsl->value() * tdj->value()).toString());
    set("Note", tnote->text().trimmed());
    SetProcessorVariables(r, processor_);
    // The same rows as in the grid, but opened in a separate query, so printing does not disturb
    // the focused line.
    const SqlText lines = StagedMaterialsSql(doc_->no(), false);
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

void TF_Wfjg::btnPrinClick()
{
    if (Q_Wfjg->isEmpty()) return;
    PreviewOutsourcingForm(this, [this](Report& r) { loadReport(r); });
}

bool TF_Wfjg::FormCloseQuery()
{
    // Unsaved staged lines go with the number when the window closes.
    return doc_->askOnClose([this] { return btnOKClick(); }, [] {});
}

// Closes both queries; FormActivate() opens them again the next time the window is used.
void TF_Wfjg::FormClose()
{
    doc_->giveUp();
    for (Query* q : {Q_Wfjg, Q_GoodsD}) q->close();
}

// --- the line dialog ---------------------------------------------------------------

TF_Wfjg_Modi::TF_Wfjg_Modi(QWidget* parent)
    : TMaterialQtyDialog({QStringLiteral("F_Wfjg_Modi"), QStringLiteral("材料信息"), QStringLiteral("商品编号："),
                          QStringLiteral("商品名称："), QStringLiteral("需要数量：")},
                         parent)
{
}

// The dialog gets a callback that writes the quantity to the staged row itself, so the caller has
// nothing to store and only re-reads the lines. The callback holds its own copies of the key and
// the row id.
std::optional<Money> EditOrderMaterial(const MaterialLineRequest& request, QWidget* parent)
{
    TF_Wfjg_Modi dialog(parent);
    return ExecLineDialog(&dialog, MaterialQtyRequest{request.material, request.qty,
                                                      [key = request.key, line = request.lineId](Money qty) {
                                                          return SetOrderMaterialQty(key, line, qty);
                                                      }});
}

} // namespace production
