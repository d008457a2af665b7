/*
 * Maintains the list of entry types of one side, with adding and deleting done directly from the
 * dialog. EditEntryTypes sets the side, runs the dialog and turns changed_ and added_ into its
 * result, so the opener knows whether to refill its list and which name to select. The grid and
 * the handlers share the data module's query Q_Fylx, which is opened on showing, refreshed after a
 * change and closed with the form.
 */
#include "finance/fylx.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

QPointer<TF_Fylx> F_Fylx;

TF_Fylx::TF_Fylx(QWidget* parent) : TForm(QStringLiteral("F_Fylx"), QStringLiteral("类型"), parent)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 64);
    tnote = MakeEdit(this, QStringLiteral("tnote"), 128);
    RefusePunctuation(tname);
    RefusePunctuation(tnote);
    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("fy_lx"), QStringLiteral("类型名称"), 160).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("fy_note"), QStringLiteral("附加说明"), 220);
    // Binds the grid to the query; the rows are loaded in FormActivate, when the requested side is
    // known.
    cxGridView->setQuery(types());

    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("类型名称："), tname);
    AddField(fields, 1, 0, QStringLiteral("附加说明："), tnote);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addLayout(ButtonBar({btn_Add, btn_Dele, btn_Exit}));
    v->addWidget(cxGridView, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(440, 380);
}

Query* TF_Fylx::types() const
{
    return F_DataModule->query(QStringLiteral("Q_Fylx"), EntryTypesSql(side_).sql);
}

void TF_Fylx::FormActivate()
{
    tname->clear();
    tnote->clear();
    changed_ = false;
    added_.clear();
    // The statement and its parameters are built from side_ at this moment, so setSide has to come
    // before the dialog is shown.
    const SqlText s = EntryTypesSql(side_);
    OpenQuery(types(), s.sql, s.params);
}

void TF_Fylx::FormClose()
{
    types()->close();
}

void TF_Fylx::btn_AddClick()
{
    const QString name = tname->text().trimmed();
    if (name.isEmpty()) return;
    const auto ok = AddEntryType(side_, name, tnote->text());
    // On a refusal the typed name and note stay in place for another try.
    if (!ok) {
        ShowInfo(ok.refusal());
        return;
    }
    changed_ = true;
    // The opener searches its refilled list for this text, so it is kept in the form SanitizeText
    // gives, not as typed.
    added_ = SanitizeText(name);
    types()->refresh();
    tname->clear();
    tnote->clear();
}

void TF_Fylx::btn_DeleClick()
{
    Query* q = types();
    if (!q->active() || q->isEmpty() || q->eof()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该类型信息吗？"))) return;
    DeleteEntryType(q->field(QStringLiteral("id")).asInt64());
    // added_ is left alone: if the type just added is the one deleted, the opener does not find it
    // and selects its first type.
    changed_ = true;
    q->refresh();
}

std::optional<EntryTypesResult> EditEntryTypes(const EntryTypesRequest& request)
{
    TF_Fylx* dlg = Kept(F_Fylx);
    dlg->setSide(request.side);
    dlg->exec();
    // Nothing was added or deleted, so the opener can keep its list as it is.
    if (!dlg->changed()) return std::nullopt;
    return EntryTypesResult{dlg->added()};
}

} // namespace finance
