#include "masterdata/partnerdocwindow.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "masterdata/djbz.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

TPartnerDocWindow::TPartnerDocWindow(const QString& instanceName, const QString& caption, const DocumentKind& kind,
                                     PartnerDocSide side, QWidget* parent)
    : TForm(instanceName, caption, parent), doc_(new DocEntry(this, kind)), side_(std::move(side))
{
}

TPartnerDocWindow::~TPartnerDocWindow() = default;

QHBoxLayout* TPartnerDocWindow::buildPartnerHeader(QWidget* tab)
{
    partnerField = MakePartnerEdit(tab, side_.partnerName);
    partnerField->setToolTip(partnerField->placeholderText());
    RefusePunctuation(partnerField);
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] {
        RzPanel_Yhzh->hide();
        partnerPanel->showAll(partner_.code);
    });
    connect(partnerField, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            partnerPanel->showPanel();
            partnerPanel->filter(t);
        });
    });
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    btnUser = StaffPickerButton(tab, comUser, side_.staff);
    ConnectStaffCombo(comUser, side_.staff);
    if (!side_.settleKind.isEmpty()) comJsfs = MakeCombo(tab, QStringLiteral("comJsfs"));
    const DueField due = MakeDueField(tab, side_.dueName);
    lFlag = due.flag;
    dueLabel = due.value;
    paidEdit = MakePaidEdit(tab, side_.paidName);
    RzPanel_Yhzh = new AccountPanel(side_.accountCaption, tab);
    comYhzh = RzPanel_Yhzh->comYhzh;
    tsn2 = MakeEdit(tab, QStringLiteral("tsn2"), 16);
    RefusePunctuation(tsn2);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnDjbz = RemarkPickerButton(tab, tnote);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, side_.partnerCaption, FieldWithButton(partnerField, btnSeleGhs));
    AddField(fields, 0, 1, side_.warehouseCaption, comCk);
    AddField(fields, 0, 2, side_.dateCaption, dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), FieldWithButton(comUser, btnUser));
    if (comJsfs) AddField(fields, 1, 1, QStringLiteral("结算方式："), comJsfs);
    // The original number takes the place after the last field of its row.
    const int originalNoColumn = comJsfs ? 4 : 2;
    lsn2 = new QLabel(QStringLiteral("原始单号："), tab);
    lsn2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(lsn2, 1, originalNoColumn);
    fields->addWidget(tsn2, 1, originalNoColumn + 1);
    AddField(fields, 2, 0, side_.dueCaption, due.widget);
    AddField(fields, 2, 1, side_.paidCaption, paidEdit);
    fields->addWidget(RzPanel_Yhzh, 2, 4, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), FieldWithButton(tnote, btnDjbz), 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    detailMenu = new QMenu(tab);
    if (!side_.detailMenuName.isEmpty()) detailMenu->setObjectName(side_.detailMenuName);
    partnerAccounts = new PartnerAccountPanel(side_.panel.side, side_.accountNames, detailMenu, tab);

    partnerPanel = new PartnerPanel(this, side_.panel, this);
    partnerPanel->onChosen = [this](const QString& code, const QString& name) { takePartner(code, name); };
    if (side_.takeAdded)
        partnerPanel->onAdded = [this](const QString& code) {
            const PartnerTexts& p = PartnerOf(side_.panel.side);
            takePartner(code, QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                                              .arg(p.name, p.table, p.sn),
                                          {code}));
            partnerPanel->hide();
        };

    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(partnerAccounts);
    return head;
}

void TPartnerDocWindow::makeBarcodePanel(QWidget* tab)
{
    RzPanel_Tm = new BarcodePanel(tab);
    tSptm = RzPanel_Tm->tSptm;
    actOpenAfterScan = RzPanel_Tm->actOpenAfterScan;
}

void TPartnerDocWindow::placePartnerPanel(QVBoxLayout* layout, DataGrid* lines)
{
    partnerPanel->placeOver(layout, lines);
    RzPanel_Yhzh->follow(paidEdit, {partnerField, btnSeleGhs, comCk, dateCg, comUser, tnote, lines->view()});
    QList<QWidget*> others{partnerField, comCk, dateCg, lines->view(), paidEdit};
    if (comJsfs) {
        RzPanel_Yhzh->follow(paidEdit, {comJsfs});
        others << comJsfs;
    }
    ShowPickerButtonsOnFocus({{tnote, btnDjbz}, {comUser, btnUser}}, others);
}

QString TPartnerDocWindow::docNo() const
{
    return doc_->no();
}

int TPartnerDocWindow::lineCount() const
{
    return doc_->lineCount();
}

void TPartnerDocWindow::openLines()
{
    doc_->openLines();
}

void TPartnerDocWindow::tSptmEnter()
{
    if (RzPanel_Tm->onEnter) RzPanel_Tm->onEnter();
}

void TPartnerDocWindow::dateCgChange()
{
    doc_->renumber(dateCg->date());
}

bool TPartnerDocWindow::partnerPicked() const
{
    return partner_.shownIn(partnerField);
}

void TPartnerDocWindow::takePartner(const QString& code, const QString& name)
{
    partner_ = {code, name};
    partnerField->setText(name);
    partnerAccounts->showFor(code);
}

PartnerDocValues TPartnerDocWindow::headerValues() const
{
    PartnerDocValues v;
    v.docNo = docNo();
    v.partnerCode = partner_.code;
    v.warehouseCode = CurrentComboCode(comCk);
    v.handlerCode = CurrentComboCode(comUser);
    v.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    v.paid = paidEdit->value();
    v.settleIndex = comJsfs ? comJsfs->currentIndex() : 0;
    v.accountCode = CurrentComboCode(comYhzh);
    v.note = tnote->text();
    v.originalNo = tsn2->text();
    return v;
}

DocumentNames TPartnerDocWindow::shownNames() const
{
    return {partnerField->text(), comCk->currentText(), comUser->currentText()};
}

void TPartnerDocWindow::resetHeader()
{
    const bool showSn2 = FlagOn(ShowOriginalDocNo);
    tsn2->setVisible(showSn2);
    lsn2->setVisible(showSn2);
    partnerPanel->hide();
    RzPanel_Yhzh->hide();
    lFlag->hide();
    doc_->setLinesShown(false);
    const bool customers = IsCustomer(side_.panel.side);
    partner_ = customers ? PickedPartner{DefaultCustomerCode(), DefaultCustomerName()}
                         : PickedPartner{DefaultSupplierCode(), DefaultSupplierName()};
    partnerField->setText(partner_.name);
    partnerAccounts->hide();
    dueLabel->clear();
    paidEdit->setValue(Money());
    tnote->clear();
    tsn2->clear();
    dateCg->setDate(QDate::currentDate());
    RzPanel_Tm->show();
    ApplyAmountDecimals(paidEdit);
}

void TPartnerDocWindow::fillHeaderCombos()
{
    FillStaffCombo(comUser, side_.staff);
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    comCk->setEnabled(lineCount() == 0);
    RzPanel_Yhzh->fill();
    if (comJsfs) {
        FillSettleModeCombo(comJsfs, side_.settleKind);
        comJsfs->setCurrentIndex(0);
    }
}

void TPartnerDocWindow::showDue(bool lines, bool goods, Money due)
{
    doc_->setLinesShown(lines);
    comCk->setEnabled(!lines);
    dueLabel->setText(goods ? FormatAmount(due) : QString());
    lFlag->setVisible(goods);
    paidEdit->setValue(due);
}

void TPartnerDocWindow::removeCurrentLine(const std::function<void(qint64)>& remove)
{
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    remove(*id);
    doc_->refresh();
}

} // namespace masterdata
