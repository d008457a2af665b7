/*
 * Asks for the conditions of a stock search and returns them to the opener without running the
 * search. run() shows the dialog and hands back result_, which btnOKClick fills from the controls.
 * The supplier is chosen in a panel that opens from the picker button or on typing; takeSupplier
 * then puts the name in the field and the code in partnerSn. FormActivate opens the supplier list
 * on each showing and FormClose closes it.
 */
#include "inventory/kccx_cx.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Cx> F_Kccx_Cx;

TF_Kccx_Cx::TF_Kccx_Cx(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Cx"), QStringLiteral("查找"), parent)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    tGhs = MakeEdit(this, QStringLiteral("tGhs"), 64);
    RefusePunctuation(tGhs);
    btnGhs = PickerButton(this, QStringLiteral("btnGhs"), [this] { showPanel(); });
    comKc = MakeCombo(this, QStringLiteral("comKc"));
    // The operator goes back as the text of the chosen item, so the list must hold the operators
    // the search rules use.
    comKc->addItems(StockConditionOperators());
    tkc = MakeEdit(this, QStringLiteral("tkc"), 9);
    // Both limits fit a 32-bit int, which QIntValidator works with. It still lets a lone minus
    // sign stand while typing; btnOKClick reads that as 0.
    tkc->setValidator(new QIntValidator(-999999999, 999999999, tkc));
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("所在仓库："), comCk);
    AddField(grid, 1, 0, QStringLiteral("供货商："), FieldWithButton(tGhs, btnGhs));
    grid->addWidget(MakeLabel(this, QStringLiteral("查询此供货商所供商品的供货情况")), 2, 1);
    auto* cond = new QHBoxLayout;
    cond->addWidget(comKc);
    cond->addWidget(tkc, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("库存数量：")), 3, 0);
    grid->addLayout(cond, 3, 1);

    RzPanel_Ghs = new QFrame(this);
    RzPanel_Ghs->setObjectName(QStringLiteral("RzPanel_Ghs"));
    cxGridGhs = new DataGrid(RzPanel_Ghs, QStringLiteral("cxGridGhs"));
    cxGridGhs->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70);
    cxGridGhs->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180);
    cxGridGhs->addColumn(QStringLiteral("ghs_jm"), QStringLiteral("简码"), 70);
    cxGridGhs->setKeywordFields({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
    cxGridGhs->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ghsxx")));
    connect(cxGridGhs, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { takeSupplier(); }); });
    auto* take = MakeButton(RzPanel_Ghs, QStringLiteral("btnGhsOK"), QStringLiteral("确定"), [this] { takeSupplier(); });
    auto* hide = MakeButton(RzPanel_Ghs, QStringLiteral("btnGhsExit"), QStringLiteral("退出"), [this] { RzPanel_Ghs->hide(); });
    auto* pl = new QVBoxLayout(RzPanel_Ghs);
    pl->addWidget(cxGridGhs, 1);
    pl->addLayout(ButtonBar({take, hide}));
    // Reacts to typing only, so the name written by takeSupplier and the clearing in FormActivate
    // do not open the panel.
    connect(tGhs, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            RzPanel_Ghs->show();
            cxGridGhs->filterKeyword(t.trimmed());
        });
    });

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { reject(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(RzPanel_Ghs, 1);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    resize(460, 360);
}

// Emptied before the dialog opens, and btnOKClick alone fills it, so leaving with Escape returns
// nothing. The exchange also clears the member after the result is taken.
std::optional<StockSearchChoice> TF_Kccx_Cx::run()
{
    result_.reset();
    exec();
    return std::exchange(result_, std::nullopt);
}

// Resets the warehouse and the supplier. The operator and the number in comKc and tkc are not
// touched and stay as they were last left.
void TF_Kccx_Cx::FormActivate()
{
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    // Code and name are cleared together, so no supplier from the last search remains behind an
    // empty field.
    partnerSn.clear();
    tGhs->clear();
    tGhs->setFocus();
    RzPanel_Ghs->hide();
    OpenSupplierList(cxGridGhs->query());
}

void TF_Kccx_Cx::FormClose()
{
    cxGridGhs->query()->close();
}

// Drops the keyword filter first, so the picker button offers the full list even after something
// was typed.
void TF_Kccx_Cx::showPanel()
{
    cxGridGhs->filterKeyword(QString());
    RzPanel_Ghs->show();
}

void TF_Kccx_Cx::takeSupplier()
{
    Query* q = cxGridGhs->query();
    // The list may be closed, filtered down to nothing or without a current row; the choice then
    // stays unchanged.
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    tGhs->setText(q->str(QStringLiteral("ghs_name")));
    partnerSn = q->str(QStringLiteral("ghs_sn"));
    RzPanel_Ghs->hide();
}

void TF_Kccx_Cx::btnOKClick()
{
    StockSearchChoice c;
    c.search.warehouse = CurrentComboCode(comCk) == kActionCode ? QString() : CurrentComboCode(comCk);
    // Erasing the name withdraws the supplier even though partnerSn still holds the code chosen
    // earlier.
    c.search.supplier = tGhs->text().trimmed().isEmpty() ? QString() : partnerSn;
    c.search.op = comKc->currentText();
    // toLongLong() gives 0 for text that is not a number, so an empty field compares the stock
    // with 0, while "12" gives 12.
    c.search.number = tkc->text().trimmed().toLongLong();
    c.warehouseName = comCk->currentText();
    result_ = c;
    closeWithoutAsking();
}

} // namespace inventory
