#include "inventory/kccx_common.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "masterdata/goodsclass.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

void PreviewListReport(QWidget* parent, const QString& title, const QList<QPair<QString, QString>>& variables,
                       const QString& headingLine, const QList<ListReportColumn>& columns, const QString& footer,
                       Query* data)
{
    QString head, row;
    for (const ListReportColumn& c : columns) {
        head += QStringLiteral("<th>%1</th>").arg(c.caption);
        row += QStringLiteral("<td%1>{{%2%3}}</td>")
                   .arg(c.format.isEmpty() ? QString() : QStringLiteral(" align=\"right\""), c.field,
                        c.format.isEmpty() ? QString() : QLatin1Char('|') + c.format);
    }
    Report r;
    r.setTemplate(QStringLiteral("{{page size=A4 orientation=landscape margins=10}}"
                                 "{{#footer}}<p align=\"right\" style=\"font-size:8pt\">第 {{@page}} 页 / 共 {{@pages}} 页</p>"
                                 "{{/footer}}<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">%1</p>"
                                 "<table width=\"100%\"><tr><td>%2</td><td align=\"right\">打印日期：{{@time}}</td></tr>"
                                 "</table><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse\"><thead><tr bgcolor=\"#eeeeee\">%3</tr></thead>"
                                 "{{#rows}}<tr>%4</tr>{{/rows}}</table><p>%5</p>")
                      .arg(title, headingLine, head, row, footer));
    for (const auto& v : variables) r.setVariable(v.first, v.second);
    r.setDataset(data);
    r.preview(parent);
}
