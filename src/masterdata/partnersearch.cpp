/*
 * Shows a modal list of customers or suppliers and hands back the name of the chosen row. pick()
 * drops the old choice and blocks in exec(); activation loads the list, typing narrows it by
 * keyword, and btnOKClick() stores the name in chosen_ before it closes the window. Leaving by the
 * exit button stores nothing, so pick() returns an empty optional. spec_.side decides the query,
 * the field names and the edit dialog.
 */
#include "masterdata/partnersearch.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "masterdata/engine/namespace.h"

namespace masterdata {

TPartnerSearchList::TPartnerSearchList(const Spec& spec, QWidget* parent)
    : TForm(spec.instanceName, spec.caption, parent), spec_(spec)
{
    setWindowFlag(Qt::FramelessWindowHint);
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    RefusePunctuation(tkey);
    list = new DataGrid(this, spec.grid);
    if (spec.columns) spec.columns(list);
    list->setKeywordFields(PartnerKeywordFields(spec.side));
    list->setQuery(F_DataModule->ownQuery(this, IsCustomer(spec.side) ? QStringLiteral("Q_Khxx") : QStringLiteral("Q_Ghsxx")));
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { list->filterKeyword(t.trimmed()); }); });
    connect(list, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(spec.caption + QStringLiteral("(F2)："), this));
    top->addWidget(tkey, 1);
    top->addWidget(btnOK);
    top->addWidget(btnModi);
    top->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    resize(640, 360);
}

void TPartnerSearchList::openList()
{
    if (IsCustomer(spec_.side)) OpenCustomerList(list->query());
    else OpenSupplierList(list->query());
}

void TPartnerSearchList::FormActivate()
{
    openList();
    // Clearing a box that holds text fires textChanged, which also takes the old keyword filter
    // off the list just opened.
    tkey->clear();
    tkey->setFocus();
}

void TPartnerSearchList::FormClose()
{
    list->query()->close();
}

void TPartnerSearchList::btnOKClick()
{
    Query* q = list->query();
    if (!HasRow(q)) return;
    chosen_ = q->str(IsCustomer(spec_.side) ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"));
    closeWithoutAsking();
}

void TPartnerSearchList::btnModiClick()
{
    Query* q = list->query();
    if (!HasRow(q)) return;
    const QString codeField = IsCustomer(spec_.side) ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    // Read before q->close() below, because the code is needed afterwards to find the same row
    // again.
    const QString code = q->str(codeField);
    if (IsCustomer(spec_.side)) {
        Kept(F_Khgl_Modi)->ask(code);
    } else {
        Kept(F_Ghsgl_Modi)->ask(code);
    }
    // The card may have changed the name or forbidden the partner.
    q->close();
    openList();
    // The box kept its text, so textChanged does not fire here and the keyword has to be applied
    // by hand.
    list->filterKeyword(tkey->text().trimmed());
    q->locate(codeField, code);
}

std::optional<QString> TPartnerSearchList::pick(const QPoint& at)
{
    chosen_.reset();
    move(at);
    exec();
    // The exchange empties chosen_ as it returns it, so the window keeps no old name between two
    // calls.
    return std::exchange(chosen_, std::nullopt);
}

} // namespace masterdata
