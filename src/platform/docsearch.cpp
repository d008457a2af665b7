/*
 * Collects the terms for finding documents: partner text, a date range, a warehouse and an
 * operator. ask() runs the dialog modally and hands back result_, which only btnOKClick fills, so
 * leaving by "退出" yields nullopt. FormActivate puts the controls back to their defaults, so
 * earlier terms don't carry over once it has run.
 */
#include "platform/docsearch.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QVBoxLayout>

#include <utility>

TDocSearchDialog::TDocSearchDialog(const DocSearchSpec& spec, QWidget* parent)
    : TForm(spec.instanceName, QStringLiteral("查找"), parent), spec_(spec)
{
    partner = MakeEdit(this, spec.partnerField, 32);
    RefusePunctuation(partner);
    btnGhs = PickerButton(this, QStringLiteral("btnGhs"), [this] { btnGhsClick(); });
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comAdmin = MakeCombo(this, QStringLiteral("comAdmin"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("查询"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, spec.partnerCaption, FieldWithButton(partner, btnGhs), 3);
    AddField(grid, 1, 0, QStringLiteral("开单日期："), tdate1);
    AddField(grid, 1, 1, QStringLiteral("至："), tdate2);
    AddField(grid, 2, 0, QStringLiteral("仓库名称："), comCk, 3);
    AddField(grid, 3, 0, QStringLiteral("操  作  员："), comAdmin, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(420, 200);
}

void TDocSearchDialog::FormActivate()
{
    const QDate today = QDate::currentDate();
    // Going to day 1 before stepping back avoids month-length clamping: 31 March becomes 1 March,
    // then 1 February; in January the step reaches 1 December of the year before.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    FillCodeCombo(comAdmin, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), QStringLiteral("所有操作员"));
    // Index 0 is the "all" header item, so this must follow the filling of both boxes.
    comCk->setCurrentIndex(0);
    comAdmin->setCurrentIndex(0);
    partner->clear();
    partner->setFocus();
}

void TDocSearchDialog::btnOKClick()
{
    DocSearch s;
    s.dateFrom = tdate1->date();
    s.dateTo = tdate2->date();
    s.partnerText = partner->text().trimmed();
    // The header items ("所有仓库", "所有操作员") carry the code "-1".
    const QString ck = CurrentComboCode(comCk);
    s.warehouseCode = ck == QLatin1String("-1") ? QString() : ck;
    const QString admin = CurrentComboCode(comAdmin);
    // The operator is passed on by displayed name, unlike the warehouse, which goes by code; the
    // code here only tells whether a real operator is chosen.
    s.operatorName = admin.isEmpty() || admin == QLatin1String("-1") ? QString() : comAdmin->currentText();
    result_ = s;
    closeWithoutAsking();
}

void TDocSearchDialog::btnGhsClick()
{
    if (!spec_.pickPartner) return;
    // A cancelled or empty pick keeps the text already typed.
    if (const auto name = spec_.pickPartner(mapToGlobal(QPoint(-80, 45))); name && !name->isEmpty())
        partner->setText(*name);
}

std::optional<DocSearch> TDocSearchDialog::ask()
{
    result_.reset();
    exec();
    // Moves the answer out and leaves result_ empty.
    return std::exchange(result_, std::nullopt);
}
