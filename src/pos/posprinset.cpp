/*
 * Edits the stored receipt settings in one form. The constructor creates the widgets once,
 * activation refills the printer list and copies the stored settings into the widgets, and saving
 * gathers the widgets into a new record and stores it. A setting therefore needs its widget, a
 * line in load() and a line in btnSaveClick(). The lists must be filled before load(), which
 * selects entries in them.
 */
#include "pos/posprinset.h"

#include "platform/msgbox.h"
#include "pos/engine/possettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_PosPrinSet> F_PosPrinSet;

namespace {

// Accepts at most `digits` decimal digits. With 2 the pattern is \d{0,2}, so "15" passes while
// "123" and "-1" are rejected; the lower bound 0 lets the field be emptied. The value stays text
// on both load and save.
QLineEdit* DigitsEdit(QWidget* parent, const QString& name, int digits)
{
    QLineEdit* e = MakeEdit(parent, name, digits);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
    return e;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TF_PosPrinSet::TF_PosPrinSet(QWidget* parent) : TForm(QStringLiteral("F_PosPrinSet"), QStringLiteral("打印设置"), parent)
{
    tbt1 = MakeEdit(this, QStringLiteral("tbt1"), 64);
    tbt2 = MakeEdit(this, QStringLiteral("tbt2"), 64);
    tjz1 = MakeEdit(this, QStringLiteral("tjz1"), 64);
    tjz2 = MakeEdit(this, QStringLiteral("tjz2"), 64);
    tkhs = DigitsEdit(this, QStringLiteral("tkhs"), 2);
    tfs = DigitsEdit(this, QStringLiteral("tfs"), 3);
    chkXfjf = MakeCheck(this, QStringLiteral("chkXfjf"), QStringLiteral("打印会员消费、积分信息"));
    chkJedx = MakeCheck(this, QStringLiteral("chkJedx"), QStringLiteral("打印消费金额大写"));
    chkFkfs = MakeCheck(this, QStringLiteral("chkFkfs"), QStringLiteral("打印付款方式信息"));
    chkBzxx = MakeCheck(this, QStringLiteral("chkBzxx"), QStringLiteral("在小票上打印备注信息"));
    comDyfs = MakeCombo(this, QStringLiteral("comDyfs"));
    // The order matters: load() uses the number of the printer kind as the index here, and
    // btnSaveClick() reads index 1 as the POS printer.
    comDyfs->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    comDyj = MakeCombo(this, QStringLiteral("comDyj"));
    comZk = MakeCombo(this, QStringLiteral("comZk"));
    // The paper kind travels as item data, so these two entries may change places without changing
    // what is stored.
    comZk->addItem(QStringLiteral("80毫米"), int(ReceiptPaper::Roll80));
    comZk->addItem(QStringLiteral("58毫米"), int(ReceiptPaper::Roll58));
    chkZjdy = MakeCheck(this, QStringLiteral("chkZjdy"), QStringLiteral("结账后打印销售单"));
    chkDkqx = MakeCheck(this, QStringLiteral("chkDkqx"), QStringLiteral("自动打开钱箱"));
    chkZdqz = MakeCheck(this, QStringLiteral("chkZdqz"), QStringLiteral("POS小票打印完毕后自动切纸"));
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* texts = new QGroupBox(QStringLiteral("POS小票标题、脚注设置"), this);
    auto* tg = new QGridLayout(texts);
    AddField(tg, 0, 0, QStringLiteral("销售单标题1："), tbt1, 3);
    AddField(tg, 1, 0, QStringLiteral("销售单标题2："), tbt2, 3);
    AddField(tg, 2, 0, QStringLiteral("销售单脚注1："), tjz1, 3);
    AddField(tg, 3, 0, QStringLiteral("销售单脚注2："), tjz2, 3);
    AddField(tg, 4, 0, QStringLiteral("小票空行数："), tkhs);
    AddField(tg, 4, 1, QStringLiteral("销售单份数："), tfs);
    auto* content = new QGroupBox(QStringLiteral("POS小票打印内容设置"), this);
    auto* cg = new QGridLayout(content);
    cg->addWidget(chkXfjf, 0, 0);
    cg->addWidget(chkJedx, 0, 1);
    cg->addWidget(chkFkfs, 1, 0);
    cg->addWidget(chkBzxx, 1, 1);
    auto* printer = new QGridLayout;
    AddField(printer, 0, 0, QStringLiteral("打印方式："), comDyfs);
    AddField(printer, 1, 0, QStringLiteral("选择打印机："), comDyj);
    AddField(printer, 2, 0, QStringLiteral("小票纸宽："), comZk);
    printer->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(texts);
    v->addWidget(content);
    v->addLayout(printer);
    v->addWidget(chkZjdy);
    v->addWidget(chkDkqx);
    v->addWidget(chkZdqz);
    v->addLayout(ButtonBar({btnSave, btnExit}));
    resize(460, sizeHint().height());
}

void TF_PosPrinSet::edit(bool fromSaleScreen)
{
    // Set before exec(), because FormActivate() reads it to enable or disable chkZjdy.
    fromSaleScreen_ = fromSaleScreen;
    exec();
}

void TF_PosPrinSet::FormActivate()
{
    // These first entries stand when no stored settings can be read.
    comDyfs->setCurrentIndex(0);
    comZk->setCurrentIndex(0);
    // Emptied first, or each activation would append the printers again. The list must be complete
    // before load() selects by position.
    comDyj->clear();
    comDyj->addItems(QPrinterInfo::availablePrinterNames());
    // Disabling stops the user changing the box, but its state is still loaded and saved with the
    // rest.
    chkZjdy->setEnabled(fromSaleScreen_);
    if (const std::optional<ReceiptSettings> s = ReadReceiptSettings()) load(*s);
    tbt1->setFocus();
}

void TF_PosPrinSet::load(const ReceiptSettings& s)
{
    tbt1->setText(s.title1);
    tbt2->setText(s.title2);
    tjz1->setText(s.footer1);
    tjz2->setText(s.footer2);
    tkhs->setText(s.blankLines);
    tfs->setText(s.copies);
    chkXfjf->setChecked(s.printMemberPoints);
    chkJedx->setChecked(s.printAmountInWords);
    chkFkfs->setChecked(s.printPaymentKind);
    chkBzxx->setChecked(s.printNote);
    comDyfs->setCurrentIndex(int(s.printerKind));
    // With three printers a stored 2 selects the last, while a stored 3 is skipped and the first
    // stays selected. An index of -1, saved when the list was empty, passes the test and selects
    // nothing.
    if (s.printerIndex < comDyj->count()) comDyj->setCurrentIndex(s.printerIndex);
    chkZjdy->setChecked(s.printAfterPayment);
    chkDkqx->setChecked(s.openDrawer);
    chkZdqz->setChecked(s.cutPaper);
    // findData() gives -1 for a width not in the list; qMax turns that into 0, the 80 mm roll.
    comZk->setCurrentIndex(qMax(0, comZk->findData(int(s.paper))));
}

void TF_PosPrinSet::btnSaveClick()
{
    // Starts from a new record and not from the loaded one, so a field left out below would be
    // stored with its initial value.
    ReceiptSettings s;
    s.title1 = tbt1->text();
    s.title2 = tbt2->text();
    s.footer1 = tjz1->text();
    s.footer2 = tjz2->text();
    s.blankLines = tkhs->text();
    s.copies = tfs->text();
    s.printMemberPoints = chkXfjf->isChecked();
    s.printAmountInWords = chkJedx->isChecked();
    s.printPaymentKind = chkFkfs->isChecked();
    s.printNote = chkBzxx->isChecked();
    // Any index other than 1, including -1 for no selection, is stored as the ordinary printer.
    s.printerKind = comDyfs->currentIndex() == 1 ? ReceiptPrinterKind::Pos : ReceiptPrinterKind::Ordinary;
    s.printerIndex = comDyj->currentIndex();
    s.printAfterPayment = chkZjdy->isChecked();
    s.openDrawer = chkDkqx->isChecked();
    s.cutPaper = chkZdqz->isChecked();
    s.paper = comZk->currentData().toInt() == int(ReceiptPaper::Roll58) ? ReceiptPaper::Roll58 : ReceiptPaper::Roll80;
    SaveReceiptSettings(s);
    ShowInfo(QStringLiteral("保存成功！"));
    closeWithoutAsking();
}

} // namespace pos
