/*
 * Holds the statements, the reprints and the query tab of the transfer sale window. The statement
 * functions return SQL with its bound values and touch no widget; buildQueryTab hangs them on the
 * shared query tab as callbacks, which read the period and keyword from the screen when a search
 * runs. Reprinting and deleting start from chosenRow(), the list whose rows stand for documents in
 * the current view. A reprint gathers variables and a line statement with TransferReprintFor,
 * picks the layout with TransferReprintTemplate and shows both through the shared query
 * Q_GoodsPrin.
 */
#include "sales/thxs.h"
#include "sales/thxs_print.h"
#include "sales/thxs_query.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/numfmt.h"
#include "core/period.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"
#include "platform/docquerytab.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "masterdata/engine/posteddocs.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "sales/engine/namespace.h"

namespace sales {

// --- statements ---------------------------------------------------------------------------

namespace {

// " and <column> within the period": dates stored with a time of day still
// fall on their day.
void AddPeriod(SqlText& s, const QString& column, const TransferSaleQuery& q)
{
    // The column name is spliced into the text, so it must be a constant of the program; the two
    // dates are bound. Placeholders are matched by position, so this has to be called at the point
    // where its text belongs, and a where clause must already be open.
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(column);
    s.params << q.dateFrom << Period::endOfDay(q.dateTo);
}

// A sale whose customer has no record gets null from the left join; coalesce makes that an empty
// text for the keyword search. Both expressions need kzm_khxx joined under the alias k.
const QString kTransferCustomerName = QStringLiteral("coalesce(k.kh_name,'')");
const QString kTransferCustomerShort = QStringLiteral("coalesce(k.kh_jm,'')");

} // namespace

// Lists the sale headers marked as transfer sales by ls_dhbz=1. The yfje column adds the discount
// back to the stored receivable, while wfje is the stored receivable less the amount received.
// With ls_yfje 950, ls_yhje 50 and ls_sfje 900 the row shows 1000 receivable, 50 discount, 900
// received and 50 owed. A sale without a discount value counts it as 0, since a null would empty
// the whole sum.
SqlText TransferSaleDocumentsSql(const TransferSaleQuery& q)
{
    SqlText s{QStringLiteral("select d.*, d.ls_yfje-d.ls_sfje as wfje, d.ls_yfje+coalesce(d.ls_yhje, 0) as yfje, "
                             "k.kh_name, k.kh_jm, c.ck_name, u.u_name from kzm_lsxsd d "
                             "left join kzm_khxx k on k.kh_sn=d.kh_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                             "left join kzm_user u on u.u_sn=d.u_sn where d.ls_dhbz=1"),
              {}};
    // Keyword before period: the bound values must be added in the order in which their
    // placeholders appear.
    AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), kTransferCustomerName, kTransferCustomerShort}, SearchKeyword(q.keyword));
    AddPeriod(s, QStringLiteral("d.ls_xsrq"), q);
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

// The left joins keep a line visible even when its goods or supplier record is gone; the names are
// then empty.
SqlText TransferSaleLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, s.ghs_name "
                           "from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "left join kzm_ghsxx s on s.ghs_sn=l.ghs_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

SqlText TransferSaleGoodsSummarySql(const TransferSaleQuery& q)
{
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(l.ls_sl) as sl, sum(l.ls_zje) as zje "
                             "from kzm_lsxssp l join kzm_lsxsd d on d.gl_djh=l.gl_djh "
                             "left join kzm_khxx k on k.kh_sn=d.kh_sn where d.ls_dhbz=1"),
              {}};
    AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), kTransferCustomerName, kTransferCustomerShort}, SearchKeyword(q.keyword));
    AddPeriod(s, QStringLiteral("d.ls_xsrq"), q);
    // Closes the inner select, so conditions on sale or customer have to be added before this
    // line; d and k are not known outside it.
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

// Takes the goods alone: the period and keyword of the list above do not narrow these lines. It
// also selects kh_sn of the sale, which reprintOfChosenRow reads from the current row, and leaves
// out lines without a supplier.
SqlText TransferSaleGoodsLinesSql(const QString& goodsSn)
{
    return {QStringLiteral("select l.*, d.ls_xsrq, d.kh_sn, k.kh_name, s.ghs_name from kzm_lsxssp l "
                           "join kzm_lsxsd d on d.gl_djh=l.gl_djh and d.ls_dhbz=1 "
                           "left join kzm_khxx k on k.kh_sn=d.kh_sn left join kzm_ghsxx s on s.ghs_sn=l.ghs_sn "
                           "where l.g_sn=? and coalesce(l.ghs_sn,'')<>'' order by l.id"),
            {goodsSn}};
}

// Pairs journal rows with sale lines by number, goods and rank. A sale with the same goods on two
// lines has two journal rows for it; joined on number and goods alone they would give four rows,
// and with the rank they give two. The result carries two partner names: ghs_name from the journal
// is the customer, ghsname the supplier of the line.
SqlText TransferSaleJournalSql(const TransferSaleQuery& q)
{
    // The posting journals the lines of a sale one by one in line order: the
    // n-th journal row of a goods on a sale belongs to the n-th line of that
    // goods, so a sale holding a goods twice does not show each row twice.
    SqlText s{QStringLiteral("select j.*, l.ls_dhdj, round(l.ls_dhdj*l.ls_sl, 4) as dhzje, sp.ghs_name as ghsname, ") +
                  JournalChargedPrice() +
                  QStringLiteral(" from (select j.*, row_number() over (partition by j.gl_djh, j.g_sn order by j.id) as rk "
                             "from kzm_goodslist j where j.gl_flag='xs'"),
              {}};
    // Ranks are given after the where clause has been applied. A condition added here must keep or
    // drop the journal rows of a goods on a sale together; one that dropped the first of two would
    // move the second to rank 1 and pair it with the wrong line.
    AddPeriod(s, QStringLiteral("j.gl_kdrq"), q);
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), QStringLiteral("coalesce(j.ghs_name,'')")}, SearchKeyword(q.keyword));
    s.sql += QStringLiteral(") j join (select l.gl_djh, l.g_sn, l.ghs_sn, l.ls_dhdj, l.ls_sl, "
                            "row_number() over (partition by l.gl_djh, l.g_sn order by l.id) as rk from kzm_lsxssp l "
                            "where l.gl_djh in (select d.gl_djh from kzm_lsxsd d where d.ls_dhbz=1");
    // The same period again, now on the sale's date, bound after the journal's values because its
    // placeholders come later in the text. A row is shown when both dates lie in the period.
    AddPeriod(s, QStringLiteral("d.ls_xsrq"), q);
    // The test for a supplier stands outside the ranking on purpose: a line without one still
    // takes its rank, so the lines after it stay paired with their own journal rows.
    s.sql += QStringLiteral(")) l on l.gl_djh=j.gl_djh and l.g_sn=j.g_sn and l.rk=j.rk "
                            "left join kzm_ghsxx sp on sp.ghs_sn=l.ghs_sn where coalesce(l.ghs_sn,'')<>'' "
                            "order by j.id desc");
    return s;
}

// --- reprints ------------------------------------------------------------------------------

std::optional<TransferReprintData> TransferReprintFor(TransferReprint kind, const QString& docNo,
                                                      const QString& customerCode)
{
    // The condition on ls_dhbz makes the number of an ordinary sale give no header, and the
    // function then returns nothing, which its caller takes as nothing to print. If a number
    // occurred twice, the header with the lowest id would be used.
    Query h(QStringLiteral("TransferReprintHeader"));
    h.setSql(QStringLiteral("select d.kh_sn, d.ls_xsrq, d.ls_yfje, d.ls_sfje, d.ls_note, c.ck_name, u.u_name "
                            "from kzm_lsxsd d left join kzm_ckxx c on c.ck_sn=d.ck_sn "
                            "left join kzm_user u on u.u_sn=d.u_sn where d.gl_djh=? and d.ls_dhbz=1 "
                            "order by d.id limit 1"),
             {docNo});
    h.open();
    if (h.isEmpty()) return std::nullopt;

    TransferReprintData data;
    QHash<QString, QString>& v = data.variables;
    v.insert(QStringLiteral("jhDate"), h.str(QStringLiteral("ls_xsrq")));
    v.insert(QStringLiteral("ckName"), h.str(QStringLiteral("ck_name")));
    v.insert(QStringLiteral("Note"), h.str(QStringLiteral("ls_note")));
    v.insert(QStringLiteral("uName"), h.str(QStringLiteral("u_name")));

    // The transfer list for the suppliers needs no customer data, and its yf and sf are set
    // further down from the transfer cost.
    if (kind != TransferReprint::Transfer) {
        // The code given by the caller counts only for the sale printout and only when it is not
        // empty; otherwise the customer stored on the header is taken.
        const QString code = kind == TransferReprint::Sale && !customerCode.isEmpty() ? customerCode
                                                                                      : h.str(QStringLiteral("kh_sn"));
        Query c(QStringLiteral("TransferReprintCustomer"));
        c.setSql(QStringLiteral("select kh_name, kh_lxr, kh_tele, kh_address from kzm_khxx where kh_sn=? "
                                "order by id limit 1"),
                 {code});
        c.open();
        // The names are set even when the customer has no record, then with empty text, so the
        // variables exist in either case.
        const bool found = !c.isEmpty();
        v.insert(QStringLiteral("khName"), found ? c.str(QStringLiteral("kh_name")) : QString());
        v.insert(QStringLiteral("khLxr"), found ? c.str(QStringLiteral("kh_lxr")) : QString());
        v.insert(QStringLiteral("khTele"), found ? c.str(QStringLiteral("kh_tele")) : QString());
        v.insert(QStringLiteral("khAddress"), found ? c.str(QStringLiteral("kh_address")) : QString());
        // The printed receivable is ls_yfje as stored, without the discount that the document list
        // adds back: 950 in the example there, not 1000.
        v.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_yfje"))));
        v.insert(QStringLiteral("sf"), AmountInCapitalsOnForm(h.money(QStringLiteral("ls_sfje"))));
    }

    if (kind == TransferReprint::Sale) {
        v.insert(QStringLiteral("comName"), CompanyName);
        v.insert(QStringLiteral("comTele"), CompanyPhone);
        v.insert(QStringLiteral("comAddress"), CompanyAddress);
        // The discounted price is worked out per line to four places: a price of 20.00 at a rate
        // of 0.85 gives sj 17.00. Unlike the statement below, this one has no test for a supplier,
        // so all lines of the sale are printed.
        data.lines = {QStringLiteral("select l.*, round(l.ls_dj*l.ls_dzl, 4) as sj, '1' as dzl, g.g_name, g.dw_name, "
                                     "g.gg_name, g.color_name, g.g_sptm from kzm_lsxssp l "
                                     "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
                      {docNo}};
        return data;
    }

    // Serves both layouts with a supplier list: zje is quantity × transfer price, and the order by
    // supplier keeps the lines of a group together. The left join keeps lines whose supplier code
    // has no record.
    data.lines = {QStringLiteral("select l.*, round(l.ls_sl*l.ls_dhdj, 4) as zje, g.g_name, g.dw_name, g.gg_name, "
                                 "g.color_name, s.ghs_name, s.ghs_lxr, s.ghs_address, s.ghs_tele from kzm_lsxssp l "
                                 "left join kzm_goods g on g.g_sn=l.g_sn left join kzm_ghsxx s on s.ghs_sn=l.ghs_sn "
                                 "where l.gl_djh=? and coalesce(l.ghs_sn,'')<>'' order by l.ghs_sn, l.id"),
                  {docNo}};
    if (kind == TransferReprint::Transfer) {
        // Adds up the transfer cost over the same lines as the statement above, with the same test
        // for a supplier, so the total fits the printed list. Column 0 is the quantity and column
        // 1 the transfer price: 4 × 25.00 and 2 × 10.00 give 120.00, set once in capitals and once
        // in digits. For TransferSale this is skipped, and yf and sf stay receivable and received.
        Query l(QStringLiteral("TransferReprintCost"));
        l.setSql(QStringLiteral("select ls_sl, ls_dhdj from kzm_lsxssp where gl_djh=? and coalesce(ghs_sn,'')<>''"),
                 {docNo});
        l.open();
        Money total;
        for (int i = 0; i < l.recordCount(); ++i)
            total += Money::fromVariant(l.value(i, 0)) * Money::fromVariant(l.value(i, 1));
        v.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(total));
        v.insert(QStringLiteral("sf"), FormatAmount(total));
    }
    return data;
}

// --- the reprint layouts the window holds ---------------------------------------------------

namespace {

// Read with fromLatin1 where it is used, so it must stay plain ASCII; Chinese text belongs in the
// QStringLiteral parts.
const char* const kTable = "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                           "style=\"border-collapse:collapse; border-color:#000000\">";

// Page setup, footer and continuation strip. It must be the first piece of a layout, and the strip
// names the customer, so khName has to be among the variables.
QString PageFrame(const QString& title)
{
    return QStringLiteral("{{page size=A4 orientation=portrait margins=10}}"
                          "{{#footer}}<table width=\"100%\" style=\"font-size:8pt; color:#666666\"><tr>"
                          "<td>打印时间：{{@time}}</td><td align=\"right\">第 {{@page}} 页 / 共 {{@pages}} 页</td>"
                          "</tr></table>{{/footer}}"
                          "{{#continued}}<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td><b>") +
           title +
           QStringLiteral("（续）</b></td><td>单号：{{gl_djh}}</td><td>客户：{{khName}}</td></tr></table><hr/>"
                          "{{/continued}}");
}

// With company set, the name is printed without a condition, so the caller's variables must hold
// comName; TransferReprintFor sets it for the sale printout.
QString DocumentHead(const QString& title, bool company)
{
    QString s;
    if (company) s += QStringLiteral("<p align=\"center\" style=\"font-size:14pt; font-weight:bold\">{{comName}}</p>");
    s += QStringLiteral("<p align=\"center\" style=\"font-size:18pt; font-weight:bold\">") + title +
         QStringLiteral("</p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>单号：{{gl_djh}}</td>"
                        "<td>开单日期：{{jhDate}}</td><td>仓库名称：{{ckName}}</td><td>经办人：{{uName}}</td></tr></table>");
    return s;
}

QString QueryCustomerBox()
{
    return QString::fromLatin1(kTable) +
           QStringLiteral("<tr><td width=\"12%\" bgcolor=\"#eeeeee\">客户名称</td><td>{{khName}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">联系人</td><td>{{khLxr}}</td></tr>"
                          "<tr><td width=\"12%\" bgcolor=\"#eeeeee\">联系地址</td><td>{{khAddress}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">联系电话</td><td>{{khTele}}</td></tr></table>");
}

QString Signatures()
{
    return QStringLiteral("<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>操作员：{{a_name}}</td>"
                          "<td>经办人：{{uName}}</td><td>收货人：</td><td>审核人：</td></tr></table>");
}

} // namespace

// The sale has a layout of its own here, while the other two kinds use the layouts the entry tab
// prints with. A field added to those layouts must therefore be selected both in
// TransferReprintFor and in OpenTransferPrintLines. In the total row below, the cell over seven
// columns with the label and the two sums makes up the ten columns of the head.
QString TransferReprintTemplate(TransferReprint kind)
{
    switch (kind) {
    case TransferReprint::Sale:
        return PageFrame(QStringLiteral("商品销售单")) + DocumentHead(QStringLiteral("商品销售单"), true) + QueryCustomerBox() +
               QStringLiteral("<p style=\"font-size:4pt\"> </p>") + QString::fromLatin1(kTable) +
               QStringLiteral(
                   "<thead><tr bgcolor=\"#eeeeee\"><th width=\"5%\">序号</th><th>商品名称</th><th width=\"11%\">商品编号</th>"
                   "<th width=\"6%\">单位</th><th width=\"11%\">规格型号</th><th width=\"9%\">单价</th>"
                   "<th width=\"9%\">折后价</th><th width=\"6%\">折扣</th><th width=\"8%\">数量</th>"
                   "<th width=\"11%\">总计金额</th></tr></thead>"
                   "{{#rows}}<tr><td align=\"center\">{{@line}}</td><td>{{g_name}}</td><td>{{g_sn}}</td>"
                   "<td align=\"center\">{{dw_name}}</td><td>{{gg_name}}</td><td align=\"right\">{{ls_dj|money}}</td>"
                   "<td align=\"right\">{{sj|money}}</td><td align=\"right\">{{dzl|rate}}</td>"
                   "<td align=\"right\">{{ls_sl|qty}}</td><td align=\"right\">{{ls_zje|money}}</td></tr>{{/rows}}"
                   "<tr><td align=\"center\"><b>合计</b></td><td colspan=\"7\"></td>"
                   "<td align=\"right\"><b>{{@sum ls_sl|qty}}</b></td><td align=\"right\"><b>{{@sum ls_zje|money}}</b></td>"
                   "</tr></table>") +
               QString::fromLatin1(kTable) +
               QStringLiteral("<tr><td width=\"50%\">应收金额（大写）：{{yf}}</td><td>实收金额（大写）：{{sf}}</td></tr>"
                              "<tr><td colspan=\"2\">备注：{{Note}}</td></tr></table>") +
               Signatures() + QString::fromLatin1(kTable) +
               QStringLiteral("<tr><td width=\"12%\" bgcolor=\"#eeeeee\">单位名称</td><td>{{comName}}</td>"
                              "<td width=\"12%\" bgcolor=\"#eeeeee\">联系电话</td><td>{{comTele}}</td></tr>"
                              "<tr><td width=\"12%\" bgcolor=\"#eeeeee\">联系地址</td><td colspan=\"3\">{{comAddress}}</td>"
                              "</tr></table>");
    case TransferReprint::TransferSale: return TransferReportTemplate(TransferPrintout::TransferSale);
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case TransferReprint::Transfer: break;
    }
    return TransferReportTemplate(TransferPrintout::Transfer);
}

// --- the tab -------------------------------------------------------------------------------

namespace {

void Open(Query* q, const SqlText& s)
{
    OpenQuery(q, s.sql, s.params);
}


DocQueryTab::Spec TransferQuerySpec()
{
    using V = DocQueryTab::View;
    using C = DocQueryTab::Command;
    using L = DocQueryTab::List;
    // Designated initialisers must follow the order in which Spec declares its members, so a new
    // entry cannot simply go at the end. The object names given here are those of the window's own
    // members.
    return {.queries = QStringLiteral("Q_Dhxs"),
            .documents = QStringLiteral("cxGridDhxsd"),
            .lines = QStringLiteral("cxGridDhxssp"),
            .summary = QStringLiteral("cxGridDhxsHZ"),
            .goodsDocuments = QStringLiteral("cxGridDhxsGoods"),
            .detail = QStringLiteral("cxGridDhxsMxb"),
            .docLabel = QStringLiteral("lDhxsd"),
            .goodsLabel = QStringLiteral("lDhxsGoods"),
            .linesCaption = QStringLiteral("单据的详细信息："),
            .goodsDocumentsCaption = QStringLiteral("商品销售明细："),
            .periodCaption = QStringLiteral("开单日期："),
            .keywordCaption = QStringLiteral("请输入单据信息查询："),
            .keywordHint = QStringLiteral("回车键开始查询"),
            .keywordGap = 0,
            .viewOrder = {V::Summary, V::Detail, V::Documents},
            .exportName = QStringLiteral("btnExport"),
            .exit = QStringLiteral("btnExit"),
            .searchBesideViews = true,
            .commandsOnTop = true,
            .commands = {C::Exit, C::Export},
            .openingLists = {L::Documents, L::GoodsDocuments},
            .closeEmpty = false,
            .docNameField = QStringLiteral("kh_name")};
}

} // namespace

// Creates the shared query tab and stores its widgets and queries under the window's names; both
// names then point to the same objects. The steps depend on their order: the grids must be known
// before their queries and columns are taken up, and the buttons must exist before they are
// inserted.
QWidget* TF_Thxs::buildQueryTab()
{
    queryTab = new DocQueryTab(nullptr, TransferQuerySpec());
    DocQueryTab* t = queryTab;
    t->setObjectName(QStringLiteral("cxTab2"));
    tdate1 = t->tdate1;
    tdate2 = t->tdate2;
    btnMenu = t->btnMenu;
    tchkKey = t->tchkKey;
    tchkKey->setMinimumWidth(160);
    btnSearch = t->btnSearch;
    // The condition ties F2 to page 1, the query tab, so the key does not start a search while the
    // sale is being entered.
    SetButtonKey(this, btnSearch, Qt::Key_F2, [this] { search(); }, [this] { return cxPage->currentIndex() == 1; });
    rHzb = t->rHzb;
    rMxb = t->rMxb;
    rDjb = t->rDjb;
    btnExit = t->btn_Exit;
    btnExport = t->btn_Export;
    queryPanels = t->panels;
    queryPanels->setObjectName(QStringLiteral("queryPanels"));
    cxGridDhxsd = t->cxGrid2;
    cxGridDhxssp = t->cxGrid3;
    cxGridDhxsHZ = t->cxGrid4;
    cxGridDhxsGoods = t->cxGrid5;
    cxGridDhxsMxb = t->cxGrid6;
    lDhxsd = t->lDoc;
    lDhxsGoods = t->lGoods;
    Q_Dhxsd = cxGridDhxsd->query();
    Q_Dhxssp = cxGridDhxssp->query();
    Q_DhxsHZ = cxGridDhxsHZ->query();
    Q_DhxsGoods = cxGridDhxsGoods->query();
    Q_DhxsMxb = cxGridDhxsMxb->query();

    // The callbacks call queryValues() when they run, not now, so a search takes the period and
    // keyword as they stand on screen at that moment.
    t->documentsSql = [this] { return TransferSaleDocumentsSql(queryValues()); };
    t->summarySql = [this] { return TransferSaleGoodsSummarySql(queryValues()); };
    t->detailSql = [this] { return TransferSaleJournalSql(queryValues()); };
    t->linesSql = [](const QString& no) { return TransferSaleLinesSql(no); };
    t->goodsDocumentsSql = [](const QString& goods) { return TransferSaleGoodsLinesSql(goods); };
    // The number passed in is not needed: reprint finds the document through chosenRow().
    t->showDocument = [this](const QString&) { reprint(TransferReprint::Sale); };
    buildQueryColumns();

    // "查看单据" and the popups of the lists.
    auto addReprints = [this](QMenu* m, const QStringList& captions) {
        // Captions and kinds are matched by position, so callers must pass three captions in this
        // order: sale, transfer sale, transfer list. The kind is copied into the action because
        // the array is gone once the menu has been built.
        const TransferReprint kinds[] = {TransferReprint::Sale, TransferReprint::TransferSale, TransferReprint::Transfer};
        for (int i = 0; i < 3; ++i)
            m->addAction(captions[i], this, [this, kind = kinds[i]] { Guarded([this, kind] { reprint(kind); }); });
    };
    auto* viewMenu = new QMenu(t);
    addReprints(viewMenu, {QStringLiteral("销售单据(&X)"), QStringLiteral("调货销售单(&Y)"), QStringLiteral("调货单(&Z)")});
    btnView = MenuButton(t, QStringLiteral("btnView"), QStringLiteral("查看单据"), viewMenu);
    btnDelete = MakeButton(t, QStringLiteral("btnDelete"), QStringLiteral("删除单据"), [this] { deleteClick(); });
    t->insertCommand(btnView, DocQueryTab::Command::Exit);
    t->insertCommand(btnDelete, DocQueryTab::Command::Exit);
    // addReprints is captured by value: the menu is filled long after this function has returned,
    // and a reference to the local lambda would then dangle.
    t->listMenu = [this, addReprints](QMenu& m, DataGrid* g) {
        // A row of the summary is a goods item and not a document, so it offers the export but
        // neither reprint nor deletion.
        if (g == cxGridDhxsHZ) {
            m.addAction(QStringLiteral("导出(&Z)"), this, [this] { Guarded([this] { exportClick(); }); });
            return;
        }
        // The lines under a document get no entries of their own; their document is handled from
        // the list above.
        if (g == cxGridDhxssp) return;
        addReprints(m.addMenu(QStringLiteral("查看单据(&X)")),
                    {QStringLiteral("销售单(&X)"), QStringLiteral("调货销售单(&Y)"), QStringLiteral("调货单(&Z)")});
        m.addAction(QStringLiteral("导出(&Y)"), this, [this] { Guarded([this] { exportClick(); }); });
        m.addAction(QStringLiteral("删除调货单(&Z)"), this, [this] { Guarded([this] { deleteClick(); }); });
    };
    return t;
}

// The first argument of each column is a field name from the statement feeding that grid, so an
// alias renamed in the SQL must be renamed here as well.
void TF_Thxs::buildQueryColumns()
{
    cxGridDhxsd->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150).count(QStringLiteral("单据合计："));
    cxGridDhxsd->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 90);
    cxGridDhxsd->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    // Bound to the computed yfje, with the discount added back, and not to ls_yfje; in each row
    // this amount less received and discount equals the amount owed.
    cxGridDhxsd->addColumn(QStringLiteral("yfje"), QStringLiteral("应收金额"), 90).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 90).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("ls_yhje"), QStringLiteral("优惠金额"), 80).money().sum();
    cxGridDhxsd->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGridDhxsd->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGridDhxsd->addColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 150);
    cxGridDhxssp->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGridDhxssp->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QStringLiteral("合计："));
    cxGridDhxssp->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridDhxssp->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGridDhxssp->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 120);
    cxGridDhxssp->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("调货单价"), 85).money();
    cxGridDhxssp->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 85).money();
    cxGridDhxssp->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridDhxssp->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100).money().sum();

    cxGridDhxsHZ->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGridDhxsHZ->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QStringLiteral("品种合计："));
    cxGridDhxsHZ->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridDhxsHZ->addColumn(QStringLiteral("sl"), QStringLiteral("调货数量"), 80).quantity().sum();
    // The sum of the sale amounts, not of the transfer cost; the movement list shows the cost as
    // dhzje.
    cxGridDhxsHZ->addColumn(QStringLiteral("zje"), QStringLiteral("调货总金额"), 100).money().sum();
    cxGridDhxsHZ->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGridDhxsHZ->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGridDhxsHZ->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100);
    cxGridDhxsHZ->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGridDhxsGoods->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150);
    cxGridDhxsGoods->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    cxGridDhxsGoods->addColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 90);
    cxGridDhxsGoods->addColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 120);
    cxGridDhxsGoods->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("调货单价"), 85).money();
    cxGridDhxsGoods->addColumn(QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 85).money();
    cxGridDhxsGoods->addColumn(QStringLiteral("ls_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridDhxsGoods->addColumn(QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100).money().sum();

    cxGridDhxsMxb->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 90);
    // On a sale's journal rows ghs_name is the customer; the supplier comes further on as ghsname.
    cxGridDhxsMxb->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 140).count(QStringLiteral("合计："));
    cxGridDhxsMxb->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    cxGridDhxsMxb->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGridDhxsMxb->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGridDhxsMxb->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridDhxsMxb->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridDhxsMxb->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridDhxsMxb->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGridDhxsMxb->addColumn(QStringLiteral("gl_dj"), QStringLiteral("销售单价"), 85).money();
    cxGridDhxsMxb->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 85).money();
    cxGridDhxsMxb->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGridDhxsMxb->addColumn(QStringLiteral("gl_zje"), QStringLiteral("销售总金额"), 100).money().sum();
    cxGridDhxsMxb->addColumn(QStringLiteral("ghsname"), QStringLiteral("供货商名称"), 120);
    cxGridDhxsMxb->addColumn(QStringLiteral("ls_dhdj"), QStringLiteral("调货单价"), 85).money();
    cxGridDhxsMxb->addColumn(QStringLiteral("dhzje"), QStringLiteral("调货总金额"), 100).money().sum();
    cxGridDhxsMxb->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
}

void TF_Thxs::prepareQueryTab()
{
    const QDate today = QDate::currentDate();
    // Goes to the first of the month before stepping back, so no day has to be clipped in a
    // shorter month; in January the period starts on the first of December of the previous year.
    queryTab->setPeriod(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    // The view is set before the search, which runs the statement of the view chosen at that time.
    queryTab->setView(DocQueryTab::View::Documents);
    search();
}

// Dates go out as year, month and day with leading zeros, a form in which text order and date
// order agree.
TransferSaleQuery TF_Thxs::queryValues() const
{
    return {tchkKey->text(), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
            tdate2->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

void TF_Thxs::search()
{
    queryTab->runQuery();
}

void TF_Thxs::loadGoodsLines()
{
    queryTab->loadLower();
}

Query* TF_Thxs::chosenRow() const
{
    // In the summary the upper rows are goods, so the commands work on the list below it, whose
    // rows carry a document number. The document list is the fallback when neither of the other
    // two views is checked.
    Query* q = rHzb->isChecked() ? Q_DhxsGoods : rMxb->isChecked() ? Q_DhxsMxb : Q_Dhxsd;
    return HasRow(q) ? q : nullptr;
}

// Differs from chosenRow() in the summary: the export writes the goods totals, while reprint and
// deletion take a line of the list below.
DataGrid* TF_Thxs::viewGrid() const
{
    return queryTab->upperGrid();
}

std::optional<TransferReprintData> TF_Thxs::reprintOfChosenRow(TransferReprint kind) const
{
    const Query* row = chosenRow();
    if (!row) return std::nullopt;
    // The movement rows carry the customer in the journal's partner columns.
    const QString customer = row->str(row == Q_DhxsMxb ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn"));
    return TransferReprintFor(kind, row->str(QStringLiteral("gl_djh")), customer);
}

// Does nothing without a current row or when its number has no transfer sale header. Template and
// data must come from the same kind, since the layouts expect different fields and give yf and sf
// different meanings.
void TF_Thxs::reprint(TransferReprint kind)
{
    const auto data = reprintOfChosenRow(kind);
    if (!data) return;
    Report r;
    r.setTemplate(TransferReprintTemplate(kind));
    for (auto it = data->variables.cbegin(); it != data->variables.cend(); ++it) r.setVariable(it.key(), it.value());
    Open(F_DataModule->Q_GoodsPrin, data->lines);
    r.setDataset(F_DataModule->Q_GoodsPrin);
    r.preview(this);
    // Closed after the preview has returned and not before, because the report reads its rows from
    // this shared query.
    F_DataModule->Q_GoodsPrin->close();
}

void TF_Thxs::exportClick()
{
    queryTab->exportShown();
}

void TF_Thxs::deleteClick()
{
    const Query* row = chosenRow();
    if (!row) return;
    // The number is copied out before the question and the deletion; row points into a live list
    // that search() loads again, so it must not be used after that.
    const QString no = row->str(QStringLiteral("gl_djh"));
    if (!AskYesNo(QStringLiteral("删除调货销售单时，与之相关的采购单也会自动删除掉。\r\n\r\n确定要删除该调货销售单吗？")))
        return;
    // A refused deletion shows its reason. The search that follows runs in both cases, so the
    // lists show what is stored now.
    if (const auto deleted = DeleteTransferSale(PostingContext::Current(), no); !deleted) ShowInfo(deleted.refusal());
    search();
}

void TF_Thxs::closeQueryLists()
{
    queryTab->closeLists();
}

} // namespace sales
