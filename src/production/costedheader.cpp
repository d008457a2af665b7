/*
 * Holds the header fields of a costed document from construction to save. The constructor makes
 * the widgets, fields lays them out, and prepare fills the lists and resets the values for a new
 * document. From then on formVariables reads the widgets as texts for the printed form, while fill
 * reads them as codes and values for the save.
 */
#include "production/costedheader.h"

#include "core/lookups.h"
#include "masterdata/dept.h"
#include "masterdata/user.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docentry.h"
#include "platform/forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>

#include "production/engine/namespace.h"

namespace production {

QString ChosenItemCode(const QComboBox* combo)
{
    const QString code = CurrentComboCode(combo);
    return code == kActionCode ? QString() : code;
}

CostedHeader::CostedHeader(QWidget* tab, DocEntry& doc)
{
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc.makeDate(tab, QStringLiteral("dateCg"));
    comDept = MakeCombo(tab, QStringLiteral("comDept"));
    ConnectDeptCombo(comDept);
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    // prepare fills this list with the same staff scope; the two must stay alike.
    ConnectStaffCombo(comUser, StaffScope::Purchase);
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    tsfje = MakePaidEdit(tab, QStringLiteral("tsfje"));
}

QGridLayout* CostedHeader::fields(const QString& warehouseCaption, const QString& deptCaption,
                                  const QString& noteCaption) const
{
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, warehouseCaption, comCk);
    AddField(fields, 0, 1, QStringLiteral("开单日期："), dateCg);
    AddField(fields, 0, 2, deptCaption, comDept);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 1, 1, noteCaption, tnote, 3);
    AddField(fields, 2, 0, QStringLiteral("总金额："), tsfje);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);
    return fields;
}

void CostedHeader::prepare()
{
    dateCg->setDate(QDate::currentDate());
    tnote->clear();
    tsfje->setValue(Money());
    FillStaffCombo(comUser, StaffScope::Purchase);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // The first warehouse is taken when the default one is not in the list; an empty list is left
    // without a choice.
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    FillDeptCombo(comDept);
    ApplyAmountDecimals(tsfje);
}

void CostedHeader::showTotal(const QString& sum)
{
    // An empty sum means there are no lines and blanks the box, while "0" is shown as a zero
    // amount.
    if (sum.isEmpty()) tsfje->clear();
    else tsfje->setValue(Money::fromString(sum));
}

QString CostedHeader::handlerCode() const
{
    return ChosenItemCode(comUser);
}

QString CostedHeader::deptCode() const
{
    return ChosenItemCode(comDept);
}

QHash<QString, QString> CostedHeader::formVariables() const
{
    // With an action item chosen, handler and department print as blank; otherwise the form would
    // carry the action's caption as a name.
    return {{QStringLiteral("ckName"), comCk->currentText()},
            {QStringLiteral("uName"), handlerCode().isEmpty() ? QString() : comUser->currentText()},
            {QStringLiteral("jhDate"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("deName"), deptCode().isEmpty() ? QString() : comDept->currentText()},
            {QStringLiteral("Note"), tnote->text().trimmed()}};
}

void CostedHeader::fill(QString& warehouse, QString& handler, QString& dept, QString& date, QString& note,
                        std::optional<Money>& total) const
{
    warehouse = CurrentComboCode(comCk);
    handler = handlerCode();
    dept = deptCode();
    date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    note = tnote->text();
    // Taken from the box and not summed from the lines, so an overtyped total is what the save
    // receives.
    total = tsfje->value();
}

} // namespace production
