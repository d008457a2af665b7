/*
 * Builds and runs the confirmation dialog through which a waiting document is posted.
 * RunPendingAudit stores the request and runs the dialog modally, FormActivate copies the request
 * into the controls, and saveCheckedValueTab2 hands the edited values to the posting function of
 * the Spec. The result travels back through the member `posted`, which is filled just before the
 * dialog closes and emptied when the caller takes it. The request must therefore be set before the
 * dialog is run.
 */
#include "platform/pendingaudit.h"

#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "core/numfmt.h"

#include <QPushButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

PendingAuditDialog::PendingAuditDialog(const Spec& spec, QWidget* parent)
    : TForm(spec.instanceName, spec.caption, parent), spec_(spec)
{
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* g = new QGridLayout(group);
    int row = 0;
    for (const QList<Info>& infos : spec.rows) {
        // A row with one entry gives it a span of 3, the width of a value, the second caption and
        // the second value together; with two entries each gets 1.
        const int span = infos.size() == 1 ? 3 : 1;
        for (int col = 0; col < infos.size(); ++col) {
            const auto add = [&](const QString& caption, const QString& name) {
                return AddInfo(g, row, col, caption, name, span);
            };
            switch (infos[col]) {
            case Info::DocNo: lDjh = add(QStringLiteral("单据编号："), QStringLiteral("lDjh")); break;
            case Info::Date: lRq = add(QStringLiteral("开单日期："), QStringLiteral("lRq")); break;
            case Info::Partner: lPartner = add(spec.partnerCaption, spec.partnerName); break;
            case Info::Warehouse: lCk = add(QStringLiteral("仓库名称："), QStringLiteral("lCk")); break;
            case Info::Handler: lUser = add(QStringLiteral("经  办  人："), QStringLiteral("lUser")); break;
            case Info::Operator: lCzy = add(QStringLiteral("操  作  员："), QStringLiteral("lCzy")); break;
            case Info::Due: lDue = add(spec.dueCaption, spec.dueName); break;
            case Info::OriginalNo: lSn2 = add(QStringLiteral("原始单号："), QStringLiteral("lSn2")); break;
            case Info::Note: lNote = add(QStringLiteral("备　　注："), QStringLiteral("lNote")); break;
            case Info::Quantity: lZsl = add(QStringLiteral("总  数  量："), QStringLiteral("lZsl")); break;
            }
        }
        ++row;
    }
    // These three controls are created whatever the Spec says, because FormActivate and
    // saveCheckedValueTab2 use them without a null check.
    tsfje = new CurrencyEdit(group, QStringLiteral("tsfje"));
    tsfje->setAmount(true);
    auto* paid = new QHBoxLayout;
    paid->setContentsMargins(0, 0, 0, 0);
    paid->addWidget(tsfje, 1);
    paid->addWidget(new QLabel(QStringLiteral("元"), group));
    auto* paidWidget = new QWidget(group);
    paidWidget->setLayout(paid);
    comJsfs = MakeCombo(group, QStringLiteral("comJsfs"));
    tnote = new QTextEdit(group);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaximumHeight(70);
    if (spec.paidFields) {
        AddField(g, row, 0, spec.paidCaption, paidWidget);
        AddField(g, row, 1, QStringLiteral("结算方式："), comJsfs);
        AddField(g, row + 1, 0, QStringLiteral("单据备注："), tnote, spec.noteSpan);
    } else {
        // Hidden, they are still filled from the request, so the posting receives the document's
        // own paid amount, settlement and note.
        for (QWidget* w : {static_cast<QWidget*>(paidWidget), static_cast<QWidget*>(comJsfs), static_cast<QWidget*>(tnote)})
            w->hide();
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("审核通过"), Qt::Key_F5, [this] { saveCheckedValueTab2(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(spec.size);
}

void PendingAuditDialog::FormActivate()
{
    posted.reset();
    FillSettleModeCombo(comJsfs, spec_.settleKind);
    // A label stays null when its Info is not in the Spec's rows, and is then skipped.
    const auto show = [](QLabel* l, const QString& text) {
        if (l) l->setText(text);
    };
    show(lDjh, request.docNo);
    show(lRq, request.date);
    show(lPartner, request.partnerName);
    show(lCk, request.warehouseName);
    show(lUser, request.handlerName);
    show(lCzy, request.operatorName);
    show(lDue, spec_.dueUnit.isEmpty() ? FormatAmount(request.due) : FormatAmount(request.due) + u' ' + spec_.dueUnit);
    show(lSn2, request.originalNo);
    show(lNote, request.note);
    show(lZsl, FormatFloat(QStringLiteral("0.####"), request.quantity));
    ApplyAmountDecimals(tsfje);
    tsfje->setValue(request.paid);
    // The combo must be filled before this, as the index is clamped to its entries: with three
    // entries, a mode of 5 selects 2 and a mode of -1 selects 0.
    comJsfs->setCurrentIndex(qBound(0, request.settleMode, comJsfs->count() - 1));
    tnote->setPlainText(request.note);
    if (spec_.paidFields) tsfje->setFocus();
    else btnOK->setFocus();
}

void PendingAuditDialog::saveCheckedValueTab2()
{
    // Only index 1 is posted as 1; any other index, including -1 for no selection, becomes 0.
    const AuditValues values{request.docNo, tsfje->value(), comJsfs->currentIndex() == 1 ? 1 : 0, tnote->toPlainText()};
    // One transaction: a refusal or a failure (shown by the key's guard)
    // leaves the document waiting as it was.
    if (const Outcome<> done = spec_.post(values); !done) {
        ShowInfo(done.refusal());
        return;
    }
    // Set before closing, since RunPendingAudit reads it as soon as exec returns.
    posted = values;
    closeWithoutAsking();
}

std::optional<AuditValues> RunPendingAudit(QPointer<PendingAuditDialog> dialog, const PendingAuditRequest& request)
{
    dialog->request = request;
    dialog->exec();
    // The dialog can be destroyed while exec runs its event loop; the QPointer is then null and
    // there is nothing to read.
    if (!dialog) return std::nullopt;
    // Taking the value leaves `posted` empty, so a later run of the same dialog cannot return it
    // again.
    return std::exchange(dialog->posted, std::nullopt);
}
