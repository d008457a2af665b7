/*
 * Turns one static table into a grid of buttons and opens the template behind the clicked one in a
 * modal designer. A click passes only the file name to designTemplate, which resolves the path,
 * loads the report and runs the designer with the print dataset. That dataset pointer is taken
 * once, in the constructor, so the data module has to exist before this window is created.
 */
#include "shell/bbsj.h"

#include "core/datamodule.h"
#include "platform/msgbox.h"
#include "platform/reportdesigner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Bbsj> F_Bbsj;

const QVector<TF_Bbsj::Entry>& TF_Bbsj::Entries()
{
    // Table order is button order. Two rows may name the same file: btnBsd and btnByd both use
    // bsby.fr3, so an edit saved through one also shows through the other.
    static const QVector<Entry> list = {
        {"btnCgjh", "采购进货单", "cgjh.fr3"},     {"btnCgth", "采购退货单", "cgth.fr3"},
        {"btnGhsfk", "供货商付款单", "ghsfukuan.fr3"}, {"btnSpxs", "销售单", "spxs.fr3"},
        {"btnXsth", "销售退货单", "xsth.fr3"},     {"btnKhfk", "客户付款单", "khsk.fr3"},
        {"btnKcdb", "库存调拨单", "kcdbd.fr3"},    {"btnKhjh", "客户借货单", "khjh.fr3"},
        {"btnCfd", "商品拆分单", "cfd.fr3"},       {"btnKbd", "商品捆绑单", "kbd.fr3"},
        {"btnBsd", "商品报损单", "bsby.fr3"},      {"btnByd", "商品报溢单", "bsby.fr3"},
        {"btnPosxp", "POS小票", "posxp.fr3"},      {"btnCpjg", "产品加工单", "cpjgd.fr3"},
        {"btnWfjg", "外发加工单", "wfjgd.fr3"},    {"btnWfsh", "外发收货单", "wfshd.fr3"},
        {"btnWltz", "物料调整单", "wftzd.fr3"},    {"btnScrk", "生产入库单", "scrkd.fr3"},
        {"btnBmly", "部门领用单", "bmlyd.fr3"},    {"btnSctk", "生产退库单", "sctkd.fr3"},
        {"btnBmth", "部门退回单", "bmthd.fr3"},     {"btnPosxp58", "POS小票(58毫米)", "posxp58.fr3"},
    };
    return list;
}

TF_Bbsj::TF_Bbsj(QWidget* parent) : TForm(QStringLiteral("F_Bbsj"), QStringLiteral("报表设计"), parent)
{
    if (F_DataModule) frxDBDataset1 = F_DataModule->Q_GoodsPrin;
    auto* box = new QGroupBox(QStringLiteral("请选择要设计的单据"), this);
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const Entry& e : Entries()) {
        const QString file = QString::fromUtf8(e.file);
        // The file name is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        QPushButton* b = MakeButton(box, QString::fromLatin1(e.button), QString::fromUtf8(e.caption),
                                    [this, file] { designTemplate(file); });
        b->setMinimumWidth(120);
        // Three buttons to a row: index 4 lands in row 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    auto* close = KeyButton(this, QStringLiteral("btnClose"), QStringLiteral("退出"), Qt::Key_Escape, [this] { this->close(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(box);
    lay->addLayout(ButtonBar({close}));
}

void TF_Bbsj::designTemplate(const QString& file)
{
    ReportDesignFile = Report::templatePath(file);
    try {
        frxReport1.loadFromFileOrEmpty(ReportDesignFile);
    } catch (const DbError&) {
        // A malformed template is opened all the same: the designer shows the fault.
    }
    TReportDesigner designer(ReportDesignFile, frxDBDataset1, this);
    designer.exec();
}
