#include "statistics/djcx.h"

#include "core/query.h"
#include "core/textutil.h"
#include "inventory/documentpreview.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "statistics/engine/djcx_query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Djcx> F_Djcx;

namespace {

// The list shows "------" where a kind has no warehouse; the printed form
// then prints none.
QString DjcxFact(const Query* q, const QString& field)
{
    const QString v = q->str(field);
    return v.count(QLatin1Char('-')) == v.size() ? QString() : v;
}

} // namespace

TF_Djcx::TF_Djcx(QWidget* parent) : TForm(QStringLiteral("F_Djcx"), QStringLiteral("单据查询"), parent)
{
    list_ = new Query(QStringLiteral("Q_Djcx1"), QString(), kMainConnection, this);
    lines_ = new Query(QStringLiteral("Q_Djcx2"), QString(), kMainConnection, this);

    RzPanel3_Btns = new QWidget(this);
    RzPanel3_Btns->setObjectName(QStringLiteral("RzPanel3_Btns"));
    btnChakan2 = MakeButton(RzPanel3_Btns, QStringLiteral("btnChakan2"), QStringLiteral("查看单据"),
                            [this] { Guarded([this] { btnChakan2Click(); }); });
    btn_Exit3 = MakeButton(RzPanel3_Btns, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), [this] { close(); });
    auto* bar = new QHBoxLayout(RzPanel3_Btns);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(btnChakan2);
    bar->addWidget(btn_Exit3);
    bar->addStretch(1);

    auto* note = MakeLabel(this, QStringLiteral("单据查询可以查询系统中的所有有关库存操作的单据，包括：\n"
                                                "采购进货单、采购退货单、销售单、销售退货单、库存调拨单、库存报损单、库存报溢单等。"));
    SetRole(note, QStringLiteral("hint"));
    tname = MakeEdit(this, QStringLiteral("tname"));
    RefusePunctuation(tname);
    btnSearch3 = KeyButton(this, QStringLiteral("btnSearch3"), QStringLiteral("查询"), Qt::Key_F2, [this] { btnSearch3Click(); });

    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).footerText(QStringLiteral("单据合计："));
    cxGrid1View->addColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 90).count();
    cxGrid1View->addColumn(QStringLiteral("zflx"), QStringLiteral("单据类型"), 90);
    cxGrid1View->addColumn(QStringLiteral("ghskh"), QStringLiteral("供货商/客户"), 130);
    cxGrid1View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90);
    cxGrid1View->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 100).yuan();
    cxGrid1View->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 100).yuan();
    cxGrid1View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid1View->addColumn(QStringLiteral("djh2"), QStringLiteral("原始单号"), 110);
    cxGrid1View->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid1View->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70).hidden();
    cxGrid1View->addColumn(QStringLiteral("dsort"), QStringLiteral("类型序号"), 50).hidden();
    cxGrid1View->setKeywordFields({QStringLiteral("djh"), QStringLiteral("djh2"), QStringLiteral("dnote")});
    cxGrid1View->setQuery(list_);
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { setDjDetail(); }); });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnChakan2Click(); }); });

    xxnr = MakeLabel(this, QString(), QStringLiteral("xxnr"));
    SetRole(xxnr, QStringLiteral("strong"));
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数："));
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70);
    cxGrid2View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum();
    cxGrid2View->setRedFooter(true);
    cxGrid2View->setQuery(lines_);

    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("输入单据号、原始单号或备注信息进行查询：")));
    search->addWidget(tname, 1);
    search->addWidget(btnSearch3);
    auto* explain = new QHBoxLayout;
    explain->addWidget(MakeLabel(this, QStringLiteral("说明：")), 0, Qt::AlignTop);
    explain->addWidget(note, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RzPanel3_Btns);
    l->addLayout(explain);
    l->addLayout(search);
    l->addWidget(cxGrid1View, 3);
    l->addWidget(xxnr);
    l->addWidget(cxGrid2View, 2);
    resize(1000, 640);
}

void TF_Djcx::FormActivate()
{
    tname->clear();
    setInitValue();
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("yfje")));
    ApplyAmountColumnFormat(cxGrid1View->column(QStringLiteral("sfje")));
    ApplyQtySummaryFormat(cxGrid2View->column(QStringLiteral("sl")));
}

void TF_Djcx::FormClose()
{
    list_->close();
    lines_->close();
}

void TF_Djcx::setInitValue()
{
    cxGrid1View->filterKeyword(QString());
    list_->setSqlInTurn(DocumentListSql());
    list_->open();
    setDjDetail();
}

void TF_Djcx::btnSearch3Click()
{
    cxGrid1View->filterKeyword(SanitizeText(tname->text().trimmed()));
    setDjDetail();
}

void TF_Djcx::setDjDetail()
{
    if (!HasRow(cxGrid1View)) {
        lines_->close();
        xxnr->clear();
        return;
    }
    const QString no = list_->str(QStringLiteral("djh"));
    xxnr->setText(DocumentDetailCaption(no));
    const std::optional<SqlText> t = DocumentLinesSql(no);
    if (!t) {
        lines_->close();
        return;
    }
    lines_->setSql(t->sql, t->params);
    lines_->open();
}

void TF_Djcx::btnChakan2Click()
{
    if (!HasRow(cxGrid1View)) return;
    inventory::PreviewOptions options;
    options.blankWithoutTemplate = true;
    inventory::PreviewDocument(list_->str(QStringLiteral("djh")), this,
                               {DjcxFact(list_, QStringLiteral("ck_name")), list_->str(QStringLiteral("rq")),
                                list_->str(QStringLiteral("u_name"))},
                               options);
}

} // namespace statistics
