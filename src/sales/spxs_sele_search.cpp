/*
 * Asks for a document number and turns it into one recent sales line of a goods item. run() stores
 * the goods code and shows the window; the confirm button looks the number up and closes only on a
 * hit.
 */
#include "sales/spxs_sele_search.h"

#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Sele_Search> F_Spxs_Sele_Search;

TF_Spxs_Sele_Search::TF_Spxs_Sele_Search(QWidget* parent)
    : TForm(QStringLiteral("F_Spxs_Sele_Search"), QStringLiteral("单据选择"), parent)
{
    tdjh = MakeEdit(this, QStringLiteral("tdjh"));
    RefusePunctuation(tdjh);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(this, QStringLiteral("单据号：")));
    row->addWidget(tdjh, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(320, 100);
}

void TF_Spxs_Sele_Search::btnOKClick()
{
    // A miss leaves found_ empty and the window open, so leaving after a failed try still returns
    // nothing.
    found_ = FindRecentSaleLine(goodsCode_, tdjh->text());
    if (!found_) {
        ShowInfo(QStringLiteral("列表中没有该数据,请重新输入！"));
        return;
    }
    closeWithoutAsking();
}

std::optional<RecentSaleLine> TF_Spxs_Sele_Search::run(const QString& goodsCode)
{
    // Stored before exec(), because btnOKClick() reads it while the dialog is running.
    goodsCode_ = goodsCode;
    found_.reset();
    exec();
    // Empties the member while returning it.
    return std::exchange(found_, std::nullopt);
}

std::optional<RecentSaleLine> SearchRecentSaleLine(const QString& goodsCode, QWidget*)
{
    return Kept(F_Spxs_Sele_Search)->run(goodsCode);
}

} // namespace sales
