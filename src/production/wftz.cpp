#include "production/wftz.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "platform/report.h"
#include "production/engine/documentkinds.h"
#include "production/outsourcingforms.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wftz_posting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Wftz> F_Wftz;

namespace {

QString AdjustmentDay(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// "物料调整".
class AdjustmentQtyDialog : public TForm {
public:
    explicit AdjustmentQtyDialog(QWidget* parent) : TForm(QStringLiteral("F_Wftz_Sele"), QStringLiteral("物料调整"), parent)
    {
        auto* fields = new QGridLayout;
        info_ = AddMaterialInfo(fields, {QStringLiteral("物料编号："), QStringLiteral("物料名称："), QStringLiteral("规格型号："),
                                         QStringLiteral("单        位："), QStringLiteral("生产厂商："),
                                         QStringLiteral("颜        色："), QStringLiteral("当前库存："),
                                         QStringLiteral("备        注：")});
        tsl = new CurrencyEdit(this, QStringLiteral("tsl"));
        AddField(fields, 8, 0, QStringLiteral("调整数量："), tsl);
        auto* note = MakeLabel(this, QStringLiteral("注：整数为增加物料，负数为减少(退回)物料。"));
        SetRole(note, QStringLiteral("hint"));
        fields->addWidget(note, 9, 0, 1, 2);
        auto* ok = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { confirm(); });
        auto* cancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
        ConfirmOnEnter(this, ok);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(fields);
        layout->addLayout(ButtonBar({ok, cancel}));
    }

    std::optional<Money> run(const AdjustmentQtyRequest& r)
    {
        request_ = r;
        ShowMaterialInfo(info_, r.material);
        ApplyQtyDecimals(tsl);
        tsl->setValue(r.qty);
        exec();
        return result_;
    }

    CurrencyEdit* tsl;

private:
    void confirm()
    {
        if (tsl->value().isZero()) {
            ShowInfo(QStringLiteral("物料数量不能为0！"));
            return;
        }
        if (const Outcome<> ok = request_.accept(tsl->value()); !ok) {
            ShowInfo(ok.refusal());
            return;
        }
        result_ = tsl->value();
        closeWithoutAsking();
    }
    QList<QLabel*> info_;
    AdjustmentQtyRequest request_;
    std::optional<Money> result_;
};

} // namespace

std::optional<Money> AskAdjustmentQty(const AdjustmentQtyRequest& request, QWidget* parent)
{
    AdjustmentQtyDialog dialog(parent);
    return dialog.run(request);
}

// --- the adjustment window -----------------------------------------------------------

TF_Wftz::TF_Wftz(QWidget* parent) : TForm(QStringLiteral("F_Wftz"), QStringLiteral("外发加工物料调整"), parent)
{
    Q_Wftz = F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    doc_ = std::make_unique<DocEntry>(this, MaterialAdjustmentKind());
    layout->addLayout(doc_->makeTitle(this, QStringLiteral("外发物料调整"), QStringLiteral("gldjh")));
    gldjh = doc_->numberLabel();

    tghs = MakeEdit(this, QStringLiteral("tghs"));
    RefusePunctuation(tghs);
    btnSeleGhs = PickerButton(this, QStringLiteral("btnSeleGhs"), [this] { RzPanelGhs->showAll(processor_); });
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(this, QStringLiteral("dateCg"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, QStringLiteral("外发厂商："), FieldWithButton(tghs, btnSeleGhs));
    AddField(fields, 0, 1, QStringLiteral("调整仓库："), comCk);
    AddField(fields, 0, 2, QStringLiteral("调整日期："), dateCg);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);
    layout->addLayout(fields);

    RzPanelGhs = new PartnerPanel(this, {PartnerSide::Supplier}, this);
    RzPanelGhs->onChosen = [this](const QString& code, const QString& name) {
        processor_ = code;
        tghs->setText(name);
    };
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) {
        RzPanelGhs->filter(text.trimmed());
        RzPanelGhs->showPanel();
    });

    // The lines are the adjustment lines staged for the operator.
    cxGridView = doc_->makeGrid(this, Q_Wftz, [this] { btnModiClick(); });
    doc_->setLinesSql([](const QString&) { return StagedMaterialsSql(PostingContext::Current().operatorName, true); });
    OutsourcingMaterialColumns(cxGridView, QStringLiteral("调整数量"), QStringLiteral("调整总成本"));
    cxGridView->setQuery(Q_Wftz);
    auto* lines = new QVBoxLayout;
    RzPanelGhs->placeOver(lines, cxGridView);
    layout->addLayout(lines, 1);

    auto* bottom = new QGridLayout;
    AddField(bottom, 0, 0, QStringLiteral("经办人："), comUser);
    AddField(bottom, 0, 1, QStringLiteral("备    注："), tnote);
    bottom->setColumnStretch(3, 1);
    layout->addLayout(bottom);

    btnAddOld = KeyButton(this, QStringLiteral("btnAddOld"), QStringLiteral("调整商品添加"), Qt::Key_F2,
                          [this] { btnAddOldClick(); });
    btnModi = doc_->makeModifyButton(this, [this] { btnModiClick(); });
    btnDel = doc_->makeDeleteButton(this, [this] { btnDelClick(); });
    btnPrin = MakeButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    doc_->showWithLines({btnModi, btnDel, btnPrin});
    doc_->onLinesChanged = [this] { doc_->setLinesShown(doc_->lineCount() > 0); };
    btnOK = doc_->makeSaveButton([this] { btnOKClick(); });
    btnCancel = doc_->makeCloseButton();
    layout->addLayout(ButtonBar({btnAddOld, btnModi, btnDel, btnPrin, btnOK, btnCancel}));
    resize(980, 600);
    setMinimumSize(880, 520);
}

TF_Wftz::~TF_Wftz() = default;

void TF_Wftz::FormActivate()
{
    DocEntry::Preparing preparing(*doc_);
    RzPanelGhs->hide();
    RzPanelGhs->prepare();
    dateCg->setDate(QDate::currentDate());
    doc_->startNew();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    FillStaffCombo(comUser, StaffScope::Purchase);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    tghs->clear();
    tnote->clear();
    ClearStagedMaterials(PostingContext::Current());
    openLines();
}

void TF_Wftz::openLines()
{
    doc_->refresh();
}

void TF_Wftz::btnAddOldClick()
{
    if (tghs->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择外发厂商！"));
        return;
    }
    PickAdjustmentLines({processor_, tghs->text()}, this);
    openLines();
}

void TF_Wftz::btnModiClick()
{
    if (Q_Wftz->isEmpty()) return;
    const qint64 id = Q_Wftz->field(QStringLiteral("id")).asInt64();
    const auto accept = [id](Money qty) { return SetAdjustmentLineQty(PostingContext::Current(), id, qty); };
    if (AskAdjustmentQty({Q_Wftz->str(QStringLiteral("pl_gsn")), Q_Wftz->money(QStringLiteral("pl_zsl")), accept}, this)) {
        openLines();
        Q_Wftz->locate(QStringLiteral("id"), id);
    }
}

void TF_Wftz::btnDelClick()
{
    if (Q_Wftz->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的材料吗！"))) return;
    DeleteStagedMaterial(PostingContext::Current(), Q_Wftz->field(QStringLiteral("id")).asInt64());
    openLines();
}

bool TF_Wftz::btnOKClick()
{
    const QString handler = CurrentComboCode(comUser);
    const MaterialAdjustment a{tghs->text().trimmed().isEmpty() ? QString() : processor_, CurrentComboCode(comCk),
                               handler == QStringLiteral("-1") ? QString() : handler, AdjustmentDay(dateCg),
                               tnote->text(), doc_->no()};
    const Outcome<QString> posted = PostMaterialAdjustment(PostingContext::Current(), a);
    if (!posted) {
        ShowInfo(WithHandlerHint(posted.refusal(), StaffScope::Purchase));
        return false;
    }
    FormActivate();
    return true;
}

void TF_Wftz::btnPrinClick()
{
    if (Q_Wftz->isEmpty()) return;
    Report r;
    r.loadFromFile(Report::templatePath(QStringLiteral("wftzd.fr3")));
    const auto set = [&r](const char* name, const QString& value) { r.setVariable(QString::fromLatin1(name), value); };
    set("gldjh", gldjh->text());
    set("uName", CurrentComboCode(comUser) == QStringLiteral("-1") ? QString() : comUser->currentText());
    set("jhDate", AdjustmentDay(dateCg));
    set("ckName", comCk->currentText());
    set("Note", tnote->text().trimmed());
    SetProcessorVariables(r, processor_);
    const SqlText lines = StagedMaterialsSql(PostingContext::Current().operatorName, true);
    OpenQuery(F_DataModule->Q_GoodsPrin, lines.sql, lines.params);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    r.preview(this);
    F_DataModule->Q_GoodsPrin->close();
}

bool TF_Wftz::FormCloseQuery()
{
    // Unsaved staged lines go at the next opening.
    return doc_->askOnClose([this] { return btnOKClick(); }, [] {});
}

void TF_Wftz::FormClose()
{
    doc_->giveUp();
    Q_Wftz->close();
}

// --- choosing lines -------------------------------------------------------------------

TF_Wftz_Add::TF_Wftz_Add(QWidget* parent) : TForm(QStringLiteral("F_Wftz_Add"), QStringLiteral("调整商品添加"), parent)
{
    Q_Wftz1 = F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz1"));
    Q_Wftz2 = F_DataModule->ownQuery(this, QStringLiteral("Q_Wftz2"));
    auto* layout = new QVBoxLayout(this);
    ghsname = MakeLabel(this, QString(), QStringLiteral("ghsname"));
    SetRole(ghsname, QStringLiteral("strong"));
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    RefusePunctuation(tkey);
    tdate11 = MakeDateEdit(this, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(this, QStringLiteral("tdate12"));
    btnMenu1 = DatePopup(this, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch1Click(); });
    btnSele = KeyButton(this, QStringLiteral("btnSele"), QStringLiteral("加入所选商品"), Qt::Key_F8, [this] { btnSeleClick(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(ghsname);
    bar->addWidget(MakeLabel(this, QStringLiteral("商品编号或名称或单据号：")));
    bar->addWidget(tkey, 1);
    AddPeriodFields(bar, tdate11, tdate12, btnMenu1);
    bar->addWidget(btnSearch1);
    bar->addWidget(btnSele);
    layout->addLayout(bar);
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString& text) {
        Q_Wftz1->setKeywordFilter({QStringLiteral("gname"), QStringLiteral("pl_gsn"), QStringLiteral("gl_djh")}, text.trimmed());
    });

    layout->addWidget(MakeLabel(this, QStringLiteral("查询商品列表")));
    cxGrid1 = new DataGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
    cxGrid1->addColumn(QStringLiteral("gname"), QStringLiteral("加工产品"), 150);
    cxGrid1->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100);
    cxGrid1->addColumn(QStringLiteral("plname"), QStringLiteral("配料"), 150);
    cxGrid1->addColumn(QStringLiteral("pl_zsl"), QStringLiteral("需要数量"), 90).quantity();
    cxGrid1->addColumn(QStringLiteral("pl_zcb"), QStringLiteral("总成本"), 90).money();
    cxGrid1->addColumn(QStringLiteral("de_name"), QStringLiteral("外发部门"), 90);
    cxGrid1->addColumn(QStringLiteral("wfsh"), QStringLiteral("状态"), 60);
    cxGrid1->setQuery(Q_Wftz1);
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });
    layout->addWidget(cxGrid1, 3);

    layout->addWidget(MakeLabel(this, QStringLiteral("所选商品")));
    cxGrid2 = new DataGrid(this, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 125).count(QStringLiteral("记录数："));
    cxGrid2->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100);
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 180);
    cxGrid2->addColumn(QStringLiteral("pl_zsl"), QStringLiteral("调整数量"), 90).quantity().sum();
    cxGrid2->setQuery(Q_Wftz2);
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    layout->addWidget(cxGrid2, 2);

    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { closeWithoutAsking(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    layout->addLayout(ButtonBar({btnModi, btnDel, btnOK, btnCancel}));
    resize(960, 600);
}

void TF_Wftz_Add::run(const AdjustmentPickRequest& request)
{
    request_ = request;
    ghsname->setText(request.processorName);
    const QPair<QDate, QDate> period = PeriodFor(PeriodItem::LastMonth, QDate::currentDate());
    tdate11->setDate(period.first);
    tdate12->setDate(period.second);
    tkey->clear();
    btnSearch1Click();
    openChosen();
    exec();
}

void TF_Wftz_Add::btnSearch1Click()
{
    const SqlText s = AdjustableOrderLinesSql({AdjustmentDay(tdate11), AdjustmentDay(tdate12), QString(), request_.processor});
    OpenQuery(Q_Wftz1, s.sql, s.params);
}

void TF_Wftz_Add::openChosen()
{
    const SqlText s = StagedMaterialsSql(PostingContext::Current().operatorName, true);
    OpenQuery(Q_Wftz2, s.sql, s.params);
}

void TF_Wftz_Add::btnSeleClick()
{
    if (Q_Wftz1->isEmpty()) return;
    const qint64 orderLine = Q_Wftz1->field(QStringLiteral("id")).asInt64();
    const auto accept = [orderLine](Money qty) -> Outcome<> {
        const Outcome<qint64> staged = StageAdjustmentLine(PostingContext::Current(), orderLine, qty);
        return staged ? Outcome<>::Ok() : Outcome<>::Refused(staged.refusal());
    };
    // A new line starts with the quantity entered last.
    if (const auto qty = AskAdjustmentQty({Q_Wftz1->str(QStringLiteral("pl_gsn")), lastQty_, accept}, this)) {
        lastQty_ = *qty;
        openChosen();
    }
}

void TF_Wftz_Add::btnModiClick()
{
    if (Q_Wftz2->isEmpty()) return;
    const qint64 id = Q_Wftz2->field(QStringLiteral("id")).asInt64();
    const auto accept = [id](Money qty) { return SetAdjustmentLineQty(PostingContext::Current(), id, qty); };
    if (AskAdjustmentQty({Q_Wftz2->str(QStringLiteral("pl_gsn")), Q_Wftz2->money(QStringLiteral("pl_zsl")), accept}, this))
        openChosen();
}

void TF_Wftz_Add::btnDelClick()
{
    if (Q_Wftz2->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的物料吗！"))) return;
    DeleteStagedMaterial(PostingContext::Current(), Q_Wftz2->field(QStringLiteral("id")).asInt64());
    openChosen();
}

void PickAdjustmentLines(const AdjustmentPickRequest& request, QWidget* parent)
{
    TF_Wftz_Add dialog(parent);
    dialog.run(request);
}

} // namespace production
