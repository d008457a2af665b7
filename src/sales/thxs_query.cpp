#include "sales/thxs.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* TF_Thxs::buildQueryTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTab2"));
    dateFrom = new QDateEdit(tab);
    dateFrom->setObjectName(QStringLiteral("dateFrom"));
    dateTo = new QDateEdit(tab);
    dateTo->setObjectName(QStringLiteral("dateTo"));
    for (QDateEdit* d : {dateFrom, dateTo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btnSearch = MakeButton(tab, QStringLiteral("btnSearch"), QStringLiteral("查询"), [this] { search(); });
    btnDelete = MakeButton(tab, QStringLiteral("btnDelete"), QStringLiteral("删除"), [this] { deleteClick(); });
    cxGridDhxsd = new DataGrid(tab, QStringLiteral("cxGridDhxsd"));
    cxGridDhxsd->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 130).count(QStringLiteral("单据合计："));
    cxGridDhxsd->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90);
    cxGridDhxsd->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150);
    cxGridDhxsd->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 90);
    cxGridDhxsd->addColumn(QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), 90).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 90).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGridDhxsd->addColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 150);
    cxGridDhxsd->setQuery(Q_Dhxsd);
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(tab, QStringLiteral("销售日期：")));
    bar->addWidget(dateFrom);
    bar->addWidget(MakeLabel(tab, QStringLiteral("至")));
    bar->addWidget(dateTo);
    bar->addWidget(btnSearch);
    bar->addStretch(1);
    bar->addWidget(btnDelete);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(bar);
    layout->addWidget(cxGridDhxsd, 1);
    return tab;
}

void TF_Thxs::search()
{
    OpenQuery(Q_Dhxsd,
              QStringLiteral("select d.*, k.kh_name, c.ck_name, u.u_name from kzm_lsxsd d "
                             "left join kzm_khxx k on k.kh_sn=d.kh_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                             "left join kzm_user u on u.u_sn=d.u_sn "
                             "where d.ls_dhbz=1 and d.ls_xsrq>=? and d.ls_xsrq<=? order by d.ls_xsrq, d.id"),
              {dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")), dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))});
}

void TF_Thxs::deleteClick()
{
    if (!Q_Dhxsd->active() || Q_Dhxsd->recordCount() == 0 || Q_Dhxsd->recNo() < 0) return;
    const QString no = Q_Dhxsd->str(QStringLiteral("gl_djh"));
    if (!AskYesNo(QStringLiteral("您确定要删除调货销售单") + no + QStringLiteral("及其产生的采购单吗？"))) return;
    if (const auto deleted = DeleteTransferSale(no); !deleted) ShowInfo(deleted.refusal());
    search();
}
