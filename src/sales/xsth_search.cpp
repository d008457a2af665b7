#include "sales/xsth_search.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "masterdata/khgl.h"
#include "masterdata/partnerpanel.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsth_Search> F_Xsth_Search;
QPointer<TF_Xsth_Search_KhSele> F_Xsth_Search_KhSele;

SalesDocQuery SearchQuery(const SalesSearch& s)
{
    SalesDocQuery q;
    q.customer = s.customerText;
    q.dateFrom = s.dateFrom.toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = s.dateTo.toString(QStringLiteral("yyyy-MM-dd"));
    q.warehouseCode = s.warehouseCode;
    q.operatorName = s.operatorName;
    return q;
}

std::optional<SalesSearch> AskSalesSearch(QWidget*)
{
    TF_Xsth_Search* w = Kept(F_Xsth_Search);
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent) : TForm(QStringLiteral("F_Xsth_Search"), QStringLiteral("查找"), parent)
{
    tkh = MakeEdit(this, QStringLiteral("tkh"), 32);
    RefusePunctuation(tkh);
    btnGhs = PickerButton(this, QStringLiteral("btnGhs"), [this] { btnGhsClick(); });
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comAdmin = MakeCombo(this, QStringLiteral("comAdmin"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("查询"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("客户名称："), FieldWithButton(tkh, btnGhs), 3);
    AddField(grid, 1, 0, QStringLiteral("开单日期："), tdate1);
    AddField(grid, 1, 1, QStringLiteral("至："), tdate2);
    AddField(grid, 2, 0, QStringLiteral("仓库名称："), comCk, 3);
    AddField(grid, 3, 0, QStringLiteral("操  作  员："), comAdmin, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(420, 200);
}

void TF_Xsth_Search::FormActivate()
{
    const QDate today = QDate::currentDate();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    FillCodeCombo(comAdmin, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), QStringLiteral("所有操作员"));
    comCk->setCurrentIndex(0);
    comAdmin->setCurrentIndex(0);
    tkh->clear();
    tkh->setFocus();
}

void TF_Xsth_Search::btnOKClick()
{
    SalesSearch s;
    s.dateFrom = tdate1->date();
    s.dateTo = tdate2->date();
    s.customerText = tkh->text().trimmed();
    // The header items ("所有仓库", "所有操作员") carry the code "-1".
    const QString ck = CurrentComboCode(comCk);
    s.warehouseCode = ck == QLatin1String("-1") ? QString() : ck;
    const QString admin = CurrentComboCode(comAdmin);
    s.operatorName = admin.isEmpty() || admin == QLatin1String("-1") ? QString() : comAdmin->currentText();
    result = s;
    closeWithoutAsking();
}

void TF_Xsth_Search::btnGhsClick()
{
    TF_Xsth_Search_KhSele* w = Kept(F_Xsth_Search_KhSele);
    w->chosenName.clear();
    w->move(mapToGlobal(QPoint(-80, 45)));
    w->exec();
    if (!w->chosenName.isEmpty()) tkh->setText(std::exchange(w->chosenName, QString()));
}

namespace {

// The picker's own list, so that its filter never reaches the shared customer
// list of the window underneath.
Query* SearchCustomers()
{
    return F_DataModule->query(QStringLiteral("Q_KhxxSearch"));
}

} // namespace

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : TForm(QStringLiteral("F_Xsth_Search_KhSele"), QStringLiteral("查找客户"), parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    RefusePunctuation(tkey);
    cxGridKh = new DataGrid(this, QStringLiteral("cxGridKh"));
    cxGridKh->addColumn(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 70);
    cxGridKh->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160).count();
    cxGridKh->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    cxGridKh->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100);
    cxGridKh->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
    cxGridKh->addColumn(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80);
    cxGridKh->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
    cxGridKh->setKeywordFields(PartnerKeywordFields(PartnerSide::Customer));
    cxGridKh->setQuery(SearchCustomers());
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { cxGridKh->filterKeyword(t.trimmed()); }); });
    connect(cxGridKh, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找客户(F2)："), this));
    top->addWidget(tkey, 1);
    top->addWidget(btnOK);
    top->addWidget(btnModi);
    top->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGridKh, 1);
    resize(640, 360);
}

void TF_Xsth_Search_KhSele::FormActivate()
{
    OpenQuery(SearchCustomers(), QStringLiteral("select * from kzm_khxx where kh_forbid=0 order by id"));
    tkey->clear();
    tkey->setFocus();
}

void TF_Xsth_Search_KhSele::FormClose()
{
    SearchCustomers()->close();
}

void TF_Xsth_Search_KhSele::btnOKClick()
{
    Query* q = SearchCustomers();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    chosenName = q->str(QStringLiteral("kh_name"));
    closeWithoutAsking();
}

void TF_Xsth_Search_KhSele::btnModiClick()
{
    Query* q = SearchCustomers();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    Kept(F_Khgl_Modi)->partnerCode = q->str(QStringLiteral("kh_sn"));
    F_Khgl_Modi->exec();
    const QString code = q->str(QStringLiteral("kh_sn"));
    OpenQuery(q, QStringLiteral("select * from kzm_khxx where kh_forbid=0 order by id"));
    cxGridKh->filterKeyword(tkey->text().trimmed());
    q->locate(QStringLiteral("kh_sn"), code);
}

} // namespace sales
