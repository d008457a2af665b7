/*
 * Edits the company data and the system parameters on two tabs of one dialog. FormActivate loads
 * both from storage into the widgets, and saveValue gathers them again and hands them to
 * SaveSystemSettings in a single call. The two methods mirror each other: a parameter needs a line
 * in both, because saveValue starts from a fresh SystemParameters and would otherwise save that
 * field's default over the stored value.
 */
#include "admin/xtcs.h"

#include "core/comm.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Xtcs> F_Xtcs;

TF_Xtcs::TF_Xtcs(QWidget* parent) : TForm(QStringLiteral("F_Xtcs"), QStringLiteral("系统设置"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // Created without a parent; addTab hands the page to the tab widget, which then owns it.
    auto* company = new QWidget;
    tname = MakeEdit(company, QStringLiteral("tname"), 64);
    tjc = MakeEdit(company, QStringLiteral("tjc"), 32);
    ttele = MakeEdit(company, QStringLiteral("ttele"), 32);
    taddress = MakeEdit(company, QStringLiteral("taddress"), 128);
    auto* cg = new QGridLayout(company);
    AddField(cg, 0, 0, QStringLiteral("公司全名："), tname);
    AddField(cg, 1, 0, QStringLiteral("公司简名："), tjc);
    AddField(cg, 2, 0, QStringLiteral("联系电话："), ttele);
    AddField(cg, 3, 0, QStringLiteral("联系地址："), taddress);
    cg->setRowStretch(4, 1);
    cxPage->addTab(company, QStringLiteral("公司信息"));

    auto* params = new QWidget;
    auto* box = new QGroupBox(QStringLiteral("采购、销售设置"), params);
    auto* g = new QGridLayout(box);
    comCgdj = MakeCombo(box, QStringLiteral("comCgdj"));
    // The position in this list is the stored value: 0 average, 1 latest, 2 preset purchase price.
    // Reordering the texts would change the meaning of settings already saved.
    comCgdj->addItems({QStringLiteral("平均进价"), QStringLiteral("最近进价"), QStringLiteral("预设进价")});
    AddField(g, 0, 0, QStringLiteral("采购进货、采购退货的单价显示为："), comCgdj);
    // Row 0 holds the combo box. Both helpers below advance this counter by reference, so the ten
    // check boxes take rows 1 to 10 and the three digit boxes rows 11 to 13, in the order of the
    // calls.
    int row = 1;
    auto check = [&](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(name);
        g->addWidget(c, row++, 0, 1, 2);
        return c;
    };
    chkXgdj = check(QStringLiteral("chkXgdj"), QStringLiteral("销售时允许修改销售单价"));
    chkKc = check(QStringLiteral("chkKc"), QStringLiteral("库存为零时允许采购退货、销售"));
    chkYsdh = check(QStringLiteral("chkYsdh"), QStringLiteral("采购进货或销售时有原始单号"));
    chkSpbh = check(QStringLiteral("chkSpbh"), QStringLiteral("增加商品基本信息时商品自动编号"));
    chkCt = check(QStringLiteral("chkCt"), QStringLiteral("采购退货时只能退该供货商供应的商品"));
    chkXt = check(QStringLiteral("chkXt"), QStringLiteral("销售退货时只能退向该客户销售过的商品"));
    chkTjcyjf = check(QStringLiteral("chkTjcyjf"), QStringLiteral("特价商品参与积分"));
    // Hidden but still loaded and saved, so the stored setting survives a save from this window.
    chkTjcyjf->hide();
    chkPosdj = check(QStringLiteral("chkPosdj"), QStringLiteral("POS前端允许修改单价和折扣"));
    chkXjyh = check(QStringLiteral("chkXjyh"), QStringLiteral("启用现金银行功能"));
    chkPoshooktoday = check(QStringLiteral("chkPoshooktoday"), QStringLiteral("POS前端仅保存当天挂单信息"));
    auto digit = [&](const QString& name, const QString& caption) {
        auto* s = new QSpinBox(box);
        s->setObjectName(name);
        // A stored number outside 0 to 9 is cut to the nearer end when loaded: 12 would show as 9
        // and be saved as 9.
        s->setRange(0, 9);
        AddField(g, row++, 0, caption, s);
        return s;
    };
    tPosfkws = digit(QStringLiteral("tPosfkws"), QStringLiteral("POS端结账小数位数："));
    tXsws = digit(QStringLiteral("tXsws"), QStringLiteral("系统金额小数位数："));
    tCbjs = digit(QStringLiteral("tCbjs"), QStringLiteral("系统数量小数位数："));
    auto* pv = new QVBoxLayout(params);
    pv->addWidget(box);
    pv->addStretch(1);
    cxPage->addTab(params, QStringLiteral("系统参数"));

    // 确定 saves and reloads the parameters; the key F5 saves only.
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定(F5)"), [this] {
        // The parameters are reloaded only after a successful save, and by then saveValue has
        // already closed the window.
        if (saveValue()) LoadSystemParameters();
    });
    bindKey(Qt::Key_F5, [this] { saveValue(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { reject(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(cxPage, 1);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
}

// Everything is read afresh at each activation, so edits dropped with the cancel button do not
// come back.
void TF_Xtcs::FormActivate()
{
    cxPage->setCurrentIndex(0);
    const CompanyData c = LoadCompanyData();
    tname->setText(c.name);
    tjc->setText(c.shortName);
    ttele->setText(c.phone);
    taddress->setText(c.address);
    const SystemParameters p = LoadParameters();
    comCgdj->setCurrentIndex(p.purchasePrice);
    chkXgdj->setChecked(p.editSalesPrice);
    chkKc->setChecked(p.saleWithoutStock);
    chkYsdh->setChecked(p.originalDocNo);
    chkSpbh->setChecked(p.autoGoodsCode);
    chkCt->setChecked(p.returnSupplierGoodsOnly);
    chkXt->setChecked(p.returnSoldGoodsOnly);
    chkTjcyjf->setChecked(p.specialPricePoints);
    chkPosdj->setChecked(p.posEditPrice);
    chkXjyh->setChecked(p.cashBank);
    chkPoshooktoday->setChecked(p.posHeldTodayOnly);
    tPosfkws->setValue(p.posDecimals);
    tXsws->setValue(p.amountDecimals);
    tCbjs->setValue(p.quantityDecimals);
}

// Returns true once the settings are stored and the window is closed. After a refusal it returns
// false and the window stays open with the input intact.
bool TF_Xtcs::saveValue()
{
    SystemParameters p;
    // Without a selection the index is -1. A stored value of 5, for example, matches none of the
    // three entries, leaves the box empty and is saved as 0.
    p.purchasePrice = qMax(0, comCgdj->currentIndex());
    p.editSalesPrice = chkXgdj->isChecked();
    p.saleWithoutStock = chkKc->isChecked();
    p.originalDocNo = chkYsdh->isChecked();
    p.autoGoodsCode = chkSpbh->isChecked();
    p.returnSupplierGoodsOnly = chkCt->isChecked();
    p.returnSoldGoodsOnly = chkXt->isChecked();
    p.specialPricePoints = chkTjcyjf->isChecked();
    p.posEditPrice = chkPosdj->isChecked();
    p.cashBank = chkXjyh->isChecked();
    p.posHeldTodayOnly = chkPoshooktoday->isChecked();
    p.posDecimals = tPosfkws->value();
    p.amountDecimals = tXsws->value();
    p.quantityDecimals = tCbjs->value();
    // The company fields are filled by position: full name, short name, phone, address. All four
    // are texts, so the compiler would not notice a swap.
    const auto r = SaveSystemSettings({tname->text(), tjc->text(), ttele->text(), taddress->text()}, p);
    if (!r) {
        ShowInfo(r.refusal());
        return false;
    }
    closeWithoutAsking(QDialog::Accepted);
    return true;
}

} // namespace admin
