/*
 * Supplies the class pop-up and the condition row for the stock windows. ClassPanel keeps the
 * chosen code in code_ and shows the matching name in a field owned by the caller; reset() and
 * choose() change both together. MakeStockQueryBar creates that field but leaves it unconnected,
 * so the window has to build a ClassPanel on it.
 */
#include "inventory/kccx_common.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/goodsclass.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

ClassPanel::ClassPanel(QWidget* parent, QLineEdit* field, std::function<void()> chosen)
    : QFrame(parent), field_(field), chosen_(std::move(chosen))
{
    setObjectName(QStringLiteral("RzPanel_GClass"));
    setFrameShape(QFrame::StyledPanel);
    tree = new GoodsClassTree(F_DataModule->query(QStringLiteral("Q_GClass5"),
                                                  QStringLiteral("select * from kzm_goodsclass order by id")),
                              this);
    btnOK = MakeButton(this, QStringLiteral("btnGClassOK"), QStringLiteral("确定"), [this] { choose(); });
    btnExit = MakeButton(this, QStringLiteral("btnGClassExit"), QStringLiteral("退出"), [this] { hide(); });
    connect(tree, &GoodsClassTree::classDoubleClicked, this, [this] { Guarded([this] { choose(); }); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(tree, 1);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    // Typing is barred so that the name shown cannot drift from code_; a click opens the panel
    // instead.
    field_->setReadOnly(true);
    field_->installEventFilter(this);
    // The class chosen reads whole in its box.
    const auto fit = [f = field_] {
        // An empty field is measured as "所有类别". With no margins, a text 80 pixels wide gives a
        // minimum of 96, and one of 300 is capped at 260.
        const int text = f->fontMetrics().horizontalAdvance(f->text().isEmpty() ? QStringLiteral("所有类别") : f->text());
        const QMargins m = f->textMargins();
        f->setMinimumWidth(qMin(text + m.left() + m.right() + 16, 260));
    };
    connect(field_, &QLineEdit::textChanged, this, fit);
    // textChanged has not fired yet, so the first width is set by hand.
    fit();
    hide();
}

bool ClassPanel::eventFilter(QObject* o, QEvent* e)
{
    if (o == field_ && e->type() == QEvent::MouseButtonPress) {
        show();
        raise();
    }
    // The click is only observed; the field still receives it.
    return QFrame::eventFilter(o, e);
}

// Opens the query before the tree reloads from it. chosen_ is not called, so the caller runs its
// own query afterwards.
void ClassPanel::reset()
{
    Query* q = tree->query();
    q->open();
    tree->reload();
    tree->selectRoot();
    code_.clear();
    field_->setText(QStringLiteral("所有类别"));
    hide();
}

void ClassPanel::choose()
{
    if (!tree->hasCurrent()) return;
    // The root means no class restriction and is kept as an empty code.
    code_ = tree->currentIsRoot() ? QString() : tree->currentCode();
    field_->setText(tree->currentIsRoot() ? QStringLiteral("所有类别") : tree->currentName());
    hide();
    // Comes last because the callback searches with classCode(), which must already hold the new
    // class.
    if (chosen_) chosen_();
}

StockQueryBar MakeStockQueryBar(QWidget* parent, QObject* context, const std::function<void()>& rerun)
{
    StockQueryBar b;
    b.comCk = MakeCombo(parent, QStringLiteral("comCk"));
    b.tsplb = MakeEdit(parent, QStringLiteral("tsplb"));
    b.tkey = MakeEdit(parent, QStringLiteral("tkey"), 32);
    RefusePunctuation(b.tkey);
    b.chk0 = new QCheckBox(QStringLiteral("不显示库存为零的商品"), parent);
    b.chk0->setObjectName(QStringLiteral("chk0"));
    b.chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), parent);
    b.chkJy->setObjectName(QStringLiteral("chkJy"));
    // These three signals also fire when code changes the controls, so a caller that resets them
    // should guard its rerun.
    QObject::connect(b.comCk, &QComboBox::currentIndexChanged, context, rerun);
    QObject::connect(b.chk0, &QCheckBox::toggled, context, rerun);
    QObject::connect(b.chkJy, &QCheckBox::toggled, context, rerun);
    b.row = new QHBoxLayout;
    b.row->addWidget(new QLabel(QStringLiteral("所在仓库："), parent));
    b.row->addWidget(b.comCk);
    b.row->addWidget(new QLabel(QStringLiteral("商品类别："), parent));
    b.row->addWidget(b.tsplb);
    b.row->addWidget(new QLabel(QStringLiteral("商品编号或名称："), parent));
    b.row->addWidget(b.tkey);
    b.row->addWidget(b.chk0);
    b.row->addWidget(b.chkJy);
    b.row->addStretch(1);
    return b;
}

} // namespace inventory
