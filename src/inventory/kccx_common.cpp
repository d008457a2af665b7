#include "inventory/kccx_common.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/goodsclass.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QEvent>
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
    field_->setReadOnly(true);
    field_->installEventFilter(this);
    // The class chosen reads whole in its box.
    const auto fit = [f = field_] {
        const int text = f->fontMetrics().horizontalAdvance(f->text().isEmpty() ? QStringLiteral("所有类别") : f->text());
        const QMargins m = f->textMargins();
        f->setMinimumWidth(qMin(text + m.left() + m.right() + 16, 260));
    };
    connect(field_, &QLineEdit::textChanged, this, fit);
    fit();
    hide();
}

bool ClassPanel::eventFilter(QObject* o, QEvent* e)
{
    if (o == field_ && e->type() == QEvent::MouseButtonPress) {
        show();
        raise();
    }
    return QFrame::eventFilter(o, e);
}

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
    code_ = tree->currentIsRoot() ? QString() : tree->currentCode();
    field_->setText(tree->currentIsRoot() ? QStringLiteral("所有类别") : tree->currentName());
    hide();
    if (chosen_) chosen_();
}

} // namespace inventory
