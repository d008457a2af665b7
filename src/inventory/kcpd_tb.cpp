/*
 * Shows an explanation with a confirm and an exit button and, once confirmed, runs the stock sync.
 * Two questions come first, whether to sync and whether to back up, and RunStockSync gets the
 * second answer. Its result is either a refusal or a text, shown as the backup's path if one was
 * asked for.
 */
#include "inventory/kcpd_tb.h"

#include "inventory/engine/kcpd_posting.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcpd_tb> F_Kcpd_tb;

TF_Kcpd_tb::TF_Kcpd_tb(QWidget* parent) : TForm(QStringLiteral("F_Kcpd_tb"), QStringLiteral("库存数据同步"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("库存数据同步说明"), this);
    auto* text = new QLabel(
        QStringLiteral("一般情况下不需要进行库存数据同步。\n"
                       "当库存查询中的商品数量与商品信息管理中的库存数量不一致时，同步会把库存查询中的数量写入商品信息表。\n"
                       "请仅在各仓库的库存数量正确而商品的总库存不正确时使用。"),
        box);
    text->setWordWrap(true);
    SetRole(text, QStringLiteral("hint"));
    auto* l = new QVBoxLayout(box);
    l->addWidget(text);
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    resize(460, 240);
}

void TF_Kcpd_tb::btnSaveClick()
{
    if (!AskYesNo(QStringLiteral("库存数据同步将修改商品信息表的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        closeWithoutAsking();
        return;
    }
    // Answering no here skips the backup only; the sync still runs.
    const bool backup = AskYesNo(QStringLiteral("数据同步之前建议先备份数据库，现在是否备份数据库？"));
    const auto done = RunStockSync(backup);
    // The window stays open after a refusal, so the operator can try again or leave with Esc.
    if (!done) {
        // No sync without the backup the operator asked for.
        ShowError(done.refusal());
        return;
    }
    if (backup)
        ShowInfo(QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(*done));
    ShowInfo(QStringLiteral("同步完成！"));
    closeWithoutAsking();
}

} // namespace inventory
