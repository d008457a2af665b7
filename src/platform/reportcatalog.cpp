/*
 * Holds a fixed table of print templates and the sample data that goes with them. Build makes the
 * table once through Make, which also works out the texts a sample print has to show;
 * ReportTemplates and FindReportTemplate hand out references and pointers into it. FillSampleData
 * joins the two halves: it sets a template's variables from SampleVariable and its rows from
 * SampleRows. The probes in Build repeat values from those two functions, so a change to a sample
 * needs the matching change there.
 */
#include "platform/reportcatalog.h"

#include "platform/report.h"

#include <QHash>
#include <utility>

namespace {

// The shared name lists are built with the program's other static objects, so ReportTemplates must
// not be called from a static initialiser in another source file, where they could still be empty.
const QStringList kCompany = {"comName", "comTele", "comAddress"};
const QStringList kSupplier = {"ghsName", "ghsLxr", "ghsTele", "ghsAddress"};
const QStringList kCustomer = {"khName", "khLxr", "khTele", "khAddress"};
const QStringList kDocument = {"ckName", "jhDate", "Note", "uName", "yf", "sf"};
const QStringList kGoods = {"g_sn", "g_name", "dw_name", "gg_name", "color_name"};
// One variable per digit place, lowest first. The samples give 0, 5, 4, 3, 2, 1 and then ￥ for
// wan, which reads ￥1234.50; the places from shiwan up have no sample and stay blank.
const QStringList kDigits = {"fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};
const QStringList kSplit = {"jhDate", "aName", "ckName", "uName", "gName", "gSn", "dwName", "ggName", "colorName",
                            "cfCbj", "cfSl", "cfZje", "cfNote"};
const QStringList kProduction = {"ckName", "uName", "jhDate", "deName", "Note"};
const QStringList kOutsourced = {"gldjh", "uName", "jhDate", "g_sn", "g_name", "gg_name", "dw_name", "gj_name",
                                 "de_name", "wf_wcrq", "wf_sl", "wf_dj", "wf_zje", "Note"};
const QStringList kMaterials = {"gl_djh", "djlx", "pl_gsn", "g_name", "dw_name", "gg_name", "color_name",
                                "pl_sl", "pl_zsl", "pl_dj", "pl_cb", "pl_zcb", "pl_note", "a_name"};

// Derives the probes from the name lists as well as from `extra`. The name checks are
// case-sensitive, so pnote or dNote adds no probe here, and its text has to come through `extra`
// if it is wanted.
ReportTemplateInfo Make(const QString& file, const QString& caption, const QString& title, const QStringList& vars,
                        const QStringList& fields, const QStringList& extra = {})
{
    ReportTemplateInfo t{file, caption, title, vars, fields, {title}};
    if (fields.contains("g_name")) t.sampleProbes << QStringLiteral("六角螺栓 M8");
    if (vars.contains("comName")) t.sampleProbes << SampleVariable("comName");
    if (vars.contains("Note")) t.sampleProbes << SampleVariable("Note");
    t.sampleProbes << extra;
    return t;
}

QVector<ReportTemplateInfo> Build()
{
    QVector<ReportTemplateInfo> l;
    // The probe 150.00 is the sum of the amount column in SampleRows: 10 × 3.5 + 2.5 × 12 + 100 ×
    // 0.85 = 35 + 30 + 85. The yf sample says the same amount in words.
    l << Make("cgjh.fr3", "采购进货单", "采购进货单", kCompany + kSupplier + kDocument,
              QStringList{"j_sn"} + kGoods + QStringList{"g_sptm", "jh_dj", "jh_sl", "jh_zje", "a_name"},
              {"150.00", "壹佰伍拾元整", "华联五金"});
    l << Make("cgth.fr3", "采购退货单", "采购退货单", kCompany + kSupplier + kDocument,
              QStringList{"gl_djh"} + kGoods + QStringList{"th_dj", "th_sl", "th_zje", "a_name"},
              {"150.00", "华联五金", "应退金额", "实退金额"});
    // This form has no dataset fields, so there is no goods probe, and its title is the bTitle
    // sample, not the caption. The amount in words is the one FillSampleData sets for forms with
    // digit variables, not the sf entry of SampleVariable.
    l << Make("ghsfukuan.fr3", "供货商付款单", "泽沃付款单",
              QStringList{"bTitle", "jhDate"} + kCompany + QStringList{"djh", "aname", "uname", "fkfs", "pnote", "ghsName", "ghsTele",
                                                             "ghsAddress", "sf"} + kDigits,
              {}, {"壹仟贰佰叁拾肆元伍角", "华联五金", "三月货款"});
    l << Make("spxs.fr3", "销售单", "商品销售单", kCompany + kCustomer + kDocument,
              QStringList{"gl_djh"} + kGoods + QStringList{"g_sptm", "ls_dj", "sj", "ls_dzl", "ls_sl", "ls_zje", "t_ph", "a_name"},
              {"150.00", "远大建材"});
    l << Make("xsth.fr3", "销售退货单", "顾客退货单", kCompany + kCustomer + kDocument,
              QStringList{"gl_djh"} + kGoods + QStringList{"g_sptm", "th_dj", "th_sl", "th_zje", "t_ph", "a_name"},
              {"150.00", "远大建材", "应退金额", "实退金额"});
    l << Make("khsk.fr3", "客户付款单", "泽沃收款单",
              QStringList{"bTitle", "jhDate"} + kCompany + QStringList{"djh", "aname", "uname", "fkfs", "pnote", "khName", "khTele",
                                                             "khAddress", "sf"} + kDigits,
              {}, {"壹仟贰佰叁拾肆元伍角", "远大建材", "收款方式"});
    // The probe 112.5 is the sum of the sample quantities, 10 + 2.5 + 100, and 二号仓库 is the sample
    // of ckIn.
    l << Make("kcdbd.fr3", "库存调拨单", "库存调拨单", {"jhDate", "uName", "ckOut", "ckIn", "yf"},
              QStringList{"gl_djh"} + kGoods + QStringList{"db_sl", "g_sj", "zje", "a_name"}, {"二号仓库", "112.5"});
    l << Make("lltld.fr3", "领料退料单", "领料退料单", {"jhDate", "uName", "ckOut", "ckIn"},
              QStringList{"gl_djh"} + kGoods + QStringList{"g_jm", "db_sl", "g_sj", "zje", "a_name"}, {"二号仓库", "112.5"});
    l << Make("khjh.fr3", "客户借货单", "客户借货单", kCompany + kCustomer + QStringList{"ckName", "jhDate", "Note", "uName"},
              QStringList{"gl_djh"} + kGoods + QStringList{"jh_sl", "a_name"}, {"112.5", "远大建材"});
    l << Make("cfd.fr3", "商品拆分单", "商品拆分单", kSplit,
              QStringList{"gl_djh"} + kGoods + QStringList{"ck_name", "cf_dj", "cf_sl", "cf_zje", "a_name"},
              {"组合工具箱", "150.00"});
    l << Make("kbd.fr3", "商品捆绑单", "商品捆绑单", kSplit,
              QStringList{"gl_djh"} + kGoods + QStringList{"ck_name", "kb_dj", "kb_sl", "kb_zje", "a_name"},
              {"组合工具箱", "150.00"});
    // One file serves two documents. The heading comes from the variable title, whose sample is
    // 商品报损单, so the title probe names just that one.
    l << Make("bsby.fr3", "商品报损单、商品报溢单", "商品报损单", {"title", "jhDate", "aName", "ckName", "uName", "dNote"},
              QStringList{"gl_djh"} + kGoods + QStringList{"sl", "dj", "zje", "dnote"}, {"150.00", "盘点发现破损"});
    // Both widths share one definition and differ in file name and caption alone. The title probe
    // is the bt1 sample, and the probe with a time of day depends on FillSampleData replacing the
    // plain date in jhDate.
    for (const auto& [file, caption] : {std::pair{"posxp.fr3", "POS小票"}, std::pair{"posxp58.fr3", "POS小票(58毫米)"}})
        l << Make(file, caption, "泽沃门市部",
                  {"bt1", "bt2", "jz1", "jz2", "jhDate", "khName", "yfje", "sfje", "mlje", "zlje", "zffs", "aName", "uName",
                   "bcjf", "zjf", "Note", "hybh"},
                  {"gl_djh", "g_name", "pos_dj", "pos_sl", "pos_zje"}, {"现金结账", "谢谢惠顾", "2024-03-15 14:32:08"});
    // The fields hold two sets of goods columns, g_name and its like beside gname, dwname and
    // ggnme, and SampleRows has separate texts for them. The probe 冷轧钢板 is the first gname.
    l << Make("cpjgd.fr3", "产品加工单", "产品加工单", {"ckName", "uName", "aName", "jhDate", "deName", "zsl", "zcb", "bfsl"},
              QStringList{"gl_djh"} + kGoods + QStringList{"jg_sl", "jg_bfsl", "jg_cb", "jg_zcb", "gsn", "pl_gsn", "gname",
                                                           "dwname", "ggnme", "pl_sl", "pl_dj", "pl_cb", "pl_zsl",
                                                           "pl_zcb", "pl_note"},
              {"冷轧钢板", "装配车间"});
    // g_name stands in both lists here: as a variable it gives 钢制货架, as a field the first row's
    // 六角螺栓 M8, and both are probes.
    l << Make("wfjgd.fr3", "外发加工单", "外发加工单", kOutsourced + kSupplier + kCompany, kMaterials,
              {"钢制货架", "华联五金"});
    l << Make("wfshd.fr3", "外发收货单", "外发收货单",
              kOutsourced + QStringList{"ckName", "ws_sl", "ws_yfje", "ws_sfje"} + kSupplier + kCompany, kMaterials,
              {"钢制货架", "华联五金"});
    l << Make("wftzd.fr3", "物料调整单", "物料调整单",
              QStringList{"gldjh", "uName", "jhDate", "ckName", "Note"} + kSupplier + kCompany, kMaterials,
              {"华联五金", "150.00"});
    l << Make("scrkd.fr3", "生产入库单", "生产入库单", kProduction,
              QStringList{"gl_djh"} + kGoods + QStringList{"sc_sl", "sc_dj", "sc_zje", "a_name"}, {"150.00", "装配车间"});
    l << Make("bmlyd.fr3", "部门领用单", "部门领用单", kProduction,
              QStringList{"gl_djh"} + kGoods + QStringList{"ly_sl", "ly_dj", "ly_zje", "a_name"}, {"150.00", "装配车间"});
    l << Make("sctkd.fr3", "生产退库单", "生产退库单", kProduction,
              QStringList{"gl_djh"} + kGoods + QStringList{"sc_sl", "sc_dj", "sc_zje", "a_name"}, {"150.00", "装配车间"});
    l << Make("bmthd.fr3", "部门退回单", "部门退回单", kProduction,
              QStringList{"gl_djh"} + kGoods + QStringList{"ly_sl", "ly_dj", "ly_zje", "a_name"}, {"150.00", "装配车间"});
    return l;
}

} // namespace

const QVector<ReportTemplateInfo>& ReportTemplates()
{
    // Built on the first call and not changed afterwards, so pointers from FindReportTemplate stay
    // valid until static objects are destroyed at exit.
    static const QVector<ReportTemplateInfo> list = Build();
    return list;
}

// Compares the whole name, so callers strip the folder first: CGJH.FR3 finds cgjh.fr3, but
// report/cgjh.fr3 finds nothing.
const ReportTemplateInfo* FindReportTemplate(const QString& file)
{
    for (const ReportTemplateInfo& t : ReportTemplates())
        if (t.file.compare(file, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// The name is lowered before the lookup, so keys must be written in lower case or they are never
// found; uName and uname share one sample. A name without an entry, such as shiwan, gives a null
// string.
QString SampleVariable(const QString& name)
{
    // Related figures agree: cfcbj 45.5 × cfsl 2 = 91, wf_sl 50 × wf_dj 12 = 600, and sfje 200 −
    // yfje 150 = zlje 50. The note holds quotes, angle brackets and an ampersand, and as a probe
    // it has to come out in print unchanged.
    static const QHash<QString, QString> v = {
        {"comname", "泽沃机械有限公司"}, {"comtele", "0571-88886666"}, {"comaddress", "杭州市余杭区文一西路88号"},
        {"ghsname", "华联五金"}, {"ghslxr", "王经理"}, {"ghstele", "13800001111"},
        {"ghsaddress", "宁波市北仑区新碶街道1号"}, {"khname", "远大建材"}, {"khlxr", "李小姐"},
        {"khtele", "13900002222"}, {"khaddress", "上海市嘉定区安亭镇6号"}, {"ckname", "一号仓库"},
        {"jhdate", "2024-03-15"}, {"note", "加急'发货' [A] <b>&"}, {"uname", "刘强"}, {"yf", "壹佰伍拾元整"},
        {"sf", "壹佰元整"}, {"ckout", "一号仓库"}, {"ckin", "二号仓库"}, {"title", "商品报损单"}, {"aname", "张会计"},
        {"dnote", "盘点发现破损"}, {"gname", "组合工具箱"}, {"gsn", "10030001"}, {"dwname", "套"}, {"ggname", "12件"},
        {"colorname", "红色"}, {"cfcbj", "45.5"}, {"cfsl", "2"}, {"cfzje", "91"}, {"cfnote", "拆零销售"},
        {"btitle", "泽沃付款单"}, {"djh", "GF240315010001"}, {"fkfs", "现金"}, {"pnote", "三月货款"},
        {"fen", "0"}, {"jiao", "5"}, {"yuan", "4"}, {"shi", "3"}, {"bai", "2"}, {"qian", "1"}, {"wan", "￥"},
        {"bt1", "泽沃门市部"}, {"bt2", "欢迎光临"}, {"jz1", "谢谢惠顾"}, {"jz2", "商品售出七日内凭小票退换"},
        {"yfje", "150"}, {"sfje", "200"}, {"mlje", "0"}, {"zlje", "50"}, {"zffs", "现金结账"}, {"bcjf", "150"},
        {"zjf", "1150"}, {"hybh", "VIP0008"}, {"dename", "装配车间"}, {"zsl", "12"}, {"zcb", "356.8"}, {"bfsl", "1"},
        {"gldjh", "WF240315010001"}, {"g_sn", "20010001"}, {"g_name", "钢制货架"}, {"gg_name", "2000×600"},
        {"dw_name", "组"}, {"gj_name", "月结"}, {"de_name", "装配车间"}, {"wf_wcrq", "2024-03-30"}, {"wf_sl", "50"},
        {"wf_dj", "12"}, {"wf_zje", "600"}, {"ws_sl", "30"}, {"ws_yfje", "360"}, {"ws_sfje", "200"},
    };
    return v.value(name.toLower());
}

// Gives three rows with the values in the order of `fields`. An unknown name such as g_jm gets an
// empty string, so that later columns keep their place. An empty list gives three empty rows.
QVector<QVector<QVariant>> SampleRows(const QStringList& fields)
{
    // Each list needs three entries, one per row. gsn and ck_name repeat in the first two rows and
    // change in the third, so grouping on them gives a group of two and a group of one.
    static const QHash<QString, QStringList> text = {
        {"g_name", {"六角螺栓 M8", "平垫圈 Φ10", "不锈钢合页"}},
        {"gname", {"冷轧钢板", "防锈漆", "焊丝"}},
        {"g_sn", {"10010001", "10010002", "10020001"}},
        {"gsn", {"20010001", "20010001", "20010002"}},
        {"pl_gsn", {"30010001", "30010002", "30010003"}},
        {"dw_name", {"个", "片", "副"}},
        {"dwname", {"张", "桶", "卷"}},
        {"gg_name", {"M8×30", "Φ10", "100mm"}},
        {"ggnme", {"1.5mm", "5L", "0.8mm"}},
        {"color_name", {"本色", "银色", "黑色"}},
        {"g_sptm", {"6901234567890", "6901234567891", "6901234567892"}},
        {"djlx", {"原始配料", "原始配料", "调整配料"}},
        {"ck_name", {"一号仓库", "一号仓库", "二号仓库"}},
        {"a_name", {"张会计", "张会计", "张会计"}},
        {"t_ph", {"PH001", "", "PH002"}},
        {"dnote", {"破损", "", "受潮"}},
        {"pl_note", {"", "", "补料"}},
    };
    // Changing a number here moves the totals that Build lists as probes.
    const double qty[] = {10, 2.5, 100};
    const double price[] = {3.5, 12, 0.85};
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < 3; ++r) {
        QVector<QVariant> row;
        for (const QString& f : fields) {
            const QString n = f.toLower();
            // The order of the endings counts: bfsl is tested before sl, or jg_bfsl would get a
            // quantity instead of 0, 1 and 2. pl_zcb takes the amount branch and pl_cb the price
            // branch, so in row two they get 2.5 × 12 = 30 and 12.
            if (text.contains(n)) row << text.value(n).value(r);
            else if (n == QLatin1String("gl_djh") || n == QLatin1String("j_sn")) row << QStringLiteral("DJ240315010001");
            else if (n.endsWith(QLatin1String("_dzl"))) row << (r == 1 ? 0.9 : 1.0);
            else if (n.endsWith(QLatin1String("bfsl"))) row << double(r);
            else if (n.endsWith(QLatin1String("zje")) || n.endsWith(QLatin1String("zcb")) || n.endsWith(QLatin1String("zhje")))
                row << qty[r] * price[r];
            else if (n.endsWith(QLatin1String("sl"))) row << qty[r];
            else if (n.endsWith(QLatin1String("dj")) || n == QLatin1String("sj") || n == QLatin1String("g_sj") ||
                     n.endsWith(QLatin1String("_cb")))
                row << price[r];
            else row << QString();
        }
        rows << row;
    }
    return rows;
}

void FillSampleData(Report& report, const ReportTemplateInfo& info)
{
    // Clears first, so variables from an earlier template do not stay in the report. The special
    // values below follow the loop because they take the place of what it has just set.
    report.clearVariables();
    for (const QString& v : info.variables) report.setVariable(v, SampleVariable(v));
    // The shared bTitle sample is the supplier form's 泽沃付款单, while this form's title probe is
    // 泽沃收款单.
    if (info.file.startsWith(QLatin1String("khsk"))) report.setVariable("bTitle", QStringLiteral("泽沃收款单"));
    // Forms with digit variables need sf to agree with the digits, 1234.50; the shared sf sample
    // says one hundred.
    if (info.variables.contains(QLatin1String("fen"))) report.setVariable("sf", QStringLiteral("壹仟贰佰叁拾肆元伍角"));
    // A POS bill keeps the time of the sale with its date.
    if (info.file.startsWith(QLatin1String("posxp"))) report.setVariable("jhDate", QStringLiteral("2024-03-15 14:32:08"));
    // Both arguments come from the same list, so value i of a row belongs to field i.
    report.setRows(info.fields, SampleRows(info.fields));
}
