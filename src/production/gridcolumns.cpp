/*
 * Sets up grids from tables of rows instead of one call per column. Two functions each give a
 * fixed table, and AddGridColumns turns such a table into columns in the order of its rows, the
 * kind letter choosing number format and footer.
 */
#include "production/gridcolumns.h"

#include "platform/grid.h"

#include "production/engine/namespace.h"

namespace production {

void AddGridColumns(DataGrid* g, const std::vector<GridColumnRow>& rows)
{
    for (const GridColumnRow& c : rows) {
        // Captions hold Chinese text and have to be decoded as UTF-8; field names are plain ASCII,
        // for which Latin-1 is enough.
        GridColumn& col = g->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        switch (c.kind) {
        case 'c': col.count(QStringLiteral("记录数：")); break;
        case 'q': col.quantity().sum(); break;
        case 'Q': col.quantity(); break;
        case 'm': col.money().sum(); break;
        case 'M': col.money(); break;
        // The default ' ' and unknown letters leave a plain text column.
        default: break;
        }
    }
}

const std::vector<GridColumnRow>& OutsourcedOrderColumns()
{
    // Built on the first call and kept, so the returned reference stays valid. The price wf_dj is
    // 'M' and gets no footer sum.
    static const std::vector<GridColumnRow> columns = {
        {"wf_fdrq", "发单日期", 85, 'c'}, {"gl_djh", "单据号", 125},    {"g_sn", "产品编号", 90},
        {"g_name", "商品名称", 140},      {"gg_name", "规格型号", 80},   {"dw_name", "单位", 50},
        {"color_name", "颜色", 50},       {"wf_sl", "加工数量", 80, 'q'}, {"wf_dj", "加工单价", 80, 'M'},
        {"wf_yfje", "应付金额", 90, 'm'},  {"wf_sfje", "实付金额", 90, 'm'}, {"wfsh", "状态", 60},
        {"de_name", "外发部门", 80},       {"wf_wcrq", "预计完工", 85},   {"ghs_name", "加工厂商", 120},
        {"u_name", "经办人", 70},          {"a_name", "操作员", 70},      {"wf_note", "备注", 120}};
    return columns;
}

const std::vector<GridColumnRow>& OrderMaterialColumns()
{
    static const std::vector<GridColumnRow> columns = {
        {"pl_gsn", "配料编号", 90, 'c'}, {"g_name", "配料名称", 140},    {"gg_name", "规格型号", 80},
        {"dw_name", "单位", 50},         {"color_name", "颜色", 50},     {"pl_sl", "单位数量", 80, 'q'},
        {"pl_cb", "单位成本", 80, 'm'},   {"pl_zsl", "需要数量", 80, 'q'}, {"pl_zcb", "总成本", 90, 'm'},
        {"djlx", "配料类型", 80}};
    return columns;
}

} // namespace production
