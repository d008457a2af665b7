/*
 * Shows the key bound to each till function and lets the user rebind it by pressing a key in its
 * field. The constructor builds the fields from one table, and activation fills them and leaves
 * them disabled until the start button enables them. From then on the event filter intercepts the
 * keys of an enabled field and passes the released one to saveValue, which stores it at once.
 * Whether a field is enabled is therefore the switch between showing and setting.
 */
#include "pos/poskey.h"

#include "core/textutil.h"
#include "platform/keymap.h"
#include "platform/msgbox.h"
#include "pos/engine/poskey_rules.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_PosKey> F_PosKey;

TF_PosKey::TF_PosKey(QWidget* parent) : TForm(QStringLiteral("F_PosKey"), QStringLiteral("快捷键设置"), parent)
{
    auto* grid = new QGridLayout;
    // The last column is the function name used to look up and save the key; it can differ from
    // the caption, as with tyxsp, so the two must not be swapped.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        const char* function;
    } rows[] = {
        {&tfk, "tfk", "付款：", "付款"},           {&tsl, "tsl", "数量：", "数量"},
        {&tqx, "tqx", "钱箱：", "钱箱"},           {&tgd, "tgd", "挂单：", "挂单"},
        {&tjg, "tjg", "解挂：", "解挂"},           {&tsc, "tsc", "删除：", "删除"},
        {&tqq, "tqq", "全清：", "全清"},           {&tyxsp, "tyxsp", "已选商品数量：", "修改数量"},
        {&tsj, "tsj", "锁机：", "锁机"},           {&txgzk, "txgzk", "修改折扣：", "修改折扣"},
        {&thb, "thb", "换班：", "换班"},           {&txzhy, "txzhy", "选择会员：", "会员"},
    };
    int shown = 0;
    for (const auto& r : rows) {
        QLineEdit* e = MakeEdit(this, QString::fromLatin1(r.name));
        // Read-only keeps typed characters out of the field, whose text is set by code alone; the
        // filter installed next still sees the keys.
        e->setReadOnly(true);
        e->installEventFilter(this);
        *r.edit = e;
        fields_.append({e, QString::fromUtf8(r.function)});
        // Two fields to a row: the third entry has shown = 2, giving row 1, column 0, and the
        // twelve entries fill six rows.
        AddField(grid, shown / 2, shown % 2, QString::fromUtf8(r.caption), e);
        ++shown;
    }
    auto* hint = MakeLabel(this, QStringLiteral("快捷键不能设置成数字键或字母键，请选用各功能键！\n"
                                                "(默认F5为“付款”的快捷键，上下方向键为选择记录键！)"),
                           QStringLiteral("Label13"));
    SetRole(hint, QStringLiteral("hint"));
    btnStart = MakeButton(this, QStringLiteral("btnStart"), QStringLiteral("单击该按钮开始设置快捷键"), [this] { btnStartClick(); });
    // Accepting saves nothing further, and leaving by the other button undoes nothing, since
    // bindings are stored as keys are released.
    btnSave = MakeButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), [this] { closeWithoutAsking(QDialog::Accepted); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { closeWithoutAsking(QDialog::Rejected); });
    // The keys go to the fields: none of them is the window's.
    btnStart->setAutoDefault(false);
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(hint);
    v->addLayout(ButtonBar({btnSave, btnExit}, btnStart));
}

bool TF_PosKey::edit()
{
    return exec() == QDialog::Accepted;
}

// Key names are read afresh on each activation and the fields locked again, so setting keys has to
// be started anew.
void TF_PosKey::FormActivate()
{
    for (const Field& f : fields_) {
        f.edit->setText(PosFunctionKeyName(f.function));
        f.edit->setEnabled(false);
    }
    btnStart->setFocus();
}

void TF_PosKey::btnStartClick()
{
    // Enabling comes before the focus call because a disabled widget cannot take the focus.
    for (const Field& f : fields_) f.edit->setEnabled(true);
    tfk->setFocus();
}

bool TF_PosKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress) return TForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (const Field& f : fields_) {
        if (f.edit != watched || !f.edit->isEnabled()) continue;
        // Esc still closes the window and Tab moves on; every other key is
        // taken for the binding.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        // The press is swallowed and the binding made on release, so one keystroke saves once; the
        // releases that auto-repeat produces while a key is held are skipped.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            Guarded([&] { saveValue(f.edit, f.function, VirtualKeyOf(*key)); });
        return true;
    }
    return TForm::eventFilter(watched, event);
}

bool TF_PosKey::FormKeyDown(QKeyEvent* e)
{
    // While the fields take keys, F1 is one of them.
    if (e->key() == Qt::Key_F1 && tfk->isEnabled()) return false;
    return TForm::FormKeyDown(e);
}

void TF_PosKey::saveValue(QLineEdit* edit, const QString& function, int virtualKey)
{
    const Outcome<bool> saved = SavePosKey(function, virtualKey);
    if (!saved) {
        ShowInfo(saved.refusal());
        return;
    }
    // A false result without a refusal leaves the old key name showing.
    if (*saved) edit->setText(KeyName(virtualKey));
}

} // namespace pos
