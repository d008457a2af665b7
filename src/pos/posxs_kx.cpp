/*
 * Lets the user choose the port of the customer display and stores the choice. Activating the form
 * reads the possible ports and the stored one from the settings functions, and btnSaveClick writes
 * the chosen text back. The four amounts are scratch fields: they are reset on activation and
 * never saved.
 */
#include "pos/posxs_kx.h"

#include "pos/engine/possettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Kx> F_Posxs_Kx;

TF_Posxs_Kx::TF_Posxs_Kx(QWidget* parent) : TForm(QStringLiteral("F_Posxs_Kx"), QStringLiteral("客显设置"), parent)
{
    comDk = MakeCombo(this, QStringLiteral("comDk"));
    auto* test = new QGroupBox(QStringLiteral("客显测试"), this);
    auto* tg = new QGridLayout(test);
    // Each row holds the addresses of two members, so the loop below assigns the members
    // themselves. A row added here needs its own pair of members; r places it on the next grid
    // line.
    const struct {
        CurrencyEdit** edit;
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* buttonName;
    } rows[] = {{&tdj, &btnTest1, "tdj", "单价：", "btnTest1"},
                {&tzj, &btnTest2, "tzj", "总计：", "btnTest2"},
                {&tsk, &btnTest3, "tsk", "收款：", "btnTest3"},
                {&tzl, &btnTest4, "tzl", "找零：", "btnTest4"}};
    int r = 0;
    for (const auto& row : rows) {
        *row.edit = new CurrencyEdit(this, QString::fromLatin1(row.name));
        // The display is tried out by hand: the buttons send nothing.
        *row.button = MakeButton(this, QString::fromLatin1(row.buttonName), QStringLiteral("测试"));
        tg->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
        tg->addWidget(*row.edit, r, 1);
        tg->addWidget(*row.button, r, 2);
        ++r;
    }
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    auto* port = new QHBoxLayout;
    port->addWidget(new QLabel(QStringLiteral("选择客显使用的端口："), this));
    port->addWidget(comDk, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(port);
    v->addWidget(test);
    v->addLayout(ButtonBar({btnSave, btnExit}));
}

void TF_Posxs_Kx::FormActivate()
{
    comDk->clear();
    comDk->addItems(CustomerDisplayPorts());
    // The first port is the fallback. findText gives -1 when the stored port is not in the list,
    // and then index 0 stays selected.
    comDk->setCurrentIndex(0);
    const int stored = comDk->findText(CustomerDisplayPort());
    if (stored >= 0) comDk->setCurrentIndex(stored);
    for (CurrencyEdit* e : {tdj, tzj, tsk, tzl}) e->setValue(Money());
}

void TF_Posxs_Kx::btnSaveClick()
{
    // With an empty list the index is -1: nothing is written, the stored port stays as it was, and
    // the window still closes.
    if (comDk->currentIndex() >= 0) SaveCustomerDisplayPort(comDk->currentText());
    closeWithoutAsking();
}

} // namespace pos
