/*
 * The list window, its add dialog and the payment method combo work on the table kzm_fkfs. The
 * windows share the named query Q_Fkfs: the list opens it on activation and closes it on closing,
 * and the dialog refreshes it only while it is open. A double click stores the current row as the
 * choice and closes the list, and the picker hands that choice back to the combo.
 */
#include "masterdata/fkfs.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A QPointer turns null when its window is destroyed, so these never dangle.
QPointer<TF_Fkfs> F_Fkfs;
QPointer<TF_Fkfs_Add> F_Fkfs_Add;

namespace {

const QString kMethodsSql = QStringLiteral("select * from kzm_fkfs order by id");

// Both windows reach the query through this one name, which is how a row located by the add dialog
// becomes the current row of the list.
Query* Methods()
{
    return F_DataModule->query(QStringLiteral("Q_Fkfs"), kMethodsSql);
}

} // namespace

void FillPaymentMethodCombo(QComboBox* comFkfs)
{
    FillCodeCombo(comFkfs, QStringLiteral("kzm_fkfs"), QStringLiteral("fk_name"), QStringLiteral("fk_sn"),
                  QStringLiteral("id"), QStringLiteral("新增付款方式....."));
}

void ConnectPaymentMethodCombo(QComboBox* comFkfs)
{
    // The combo gets two callbacks: one to refill its items and one to run the picker.
    ConnectPickerCombo(comFkfs, [comFkfs] { FillPaymentMethodCombo(comFkfs); }, PickPaymentMethod);
}

std::optional<PickerChoice> PickPaymentMethod(QWidget*)
{
    return ExecPicker(Kept(F_Fkfs));
}

TF_Fkfs::TF_Fkfs(QWidget* parent) : TForm(QStringLiteral("F_Fkfs"), QStringLiteral("付款方式"), parent)
{
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("fk_sn"), QStringLiteral("编号"), 90);
    cxGrid->addColumn(QStringLiteral("fk_name"), QStringLiteral("付款方式"), 200);
    cxGrid->setQuery(Methods());
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { chooseCurrent(); }); });
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(ButtonBar({btnAdd, btnDele, btnExit}));
    resize(380, 320);
}

void TF_Fkfs::FormActivate()
{
    OpenQuery(Methods(), kMethodsSql);
}

void TF_Fkfs::FormClose()
{
    Methods()->close();
}

void TF_Fkfs::btnAddClick()
{
    Kept(F_Fkfs_Add)->exec();
}

void TF_Fkfs::btnDeleClick()
{
    // Without a row there is no code to delete, so the question is not asked either.
    if (Methods()->isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前付款方式吗？"))) return;
    DeletePaymentMethod(Methods()->str(QStringLiteral("fk_sn")));
    Methods()->refresh();
}

void TF_Fkfs::chooseCurrent()
{
    // With no current row the choice is left untouched, but the window still closes.
    if (Methods()->recNo() >= 0)
        choice = PickerChoice{Methods()->str(QStringLiteral("fk_name")), Methods()->str(QStringLiteral("fk_sn"))};
    closeWithoutAsking();
}

TF_Fkfs_Add::TF_Fkfs_Add(QWidget* parent)
    : NameFieldForm(QStringLiteral("F_Fkfs_Add"), QStringLiteral("增加付款方式"), QStringLiteral("付款方式："),
                    kPaymentMethodMax, parent)
{
}

void TF_Fkfs_Add::FormActivate()
{
    // Clears whatever an earlier showing left in the box.
    tname->clear();
    tname->setFocus();
}

void TF_Fkfs_Add::btnSaveClick()
{
    const auto r = AddPaymentMethod(tname->text());
    if (!r) {
        // After a refusal the dialog stays open with the typed text, so the user can correct it.
        ShowInfo(r.refusal());
        return;
    }
    // The dialog can also run while the list is closed; then there is nothing to refresh or
    // position.
    if (Methods()->active()) {
        Methods()->refresh();
        Methods()->locate(QStringLiteral("fk_sn"), *r);
    }
    closeWithoutAsking();
}

} // namespace masterdata
