// Goods and their class tree, the dictionaries the goods windows offer,
// warehouses, staff, departments, payment modes, cash and bank accounts and
// the Excel import map.
#include "core/schema_tables.h"

namespace schema {

// Defines the master data that documents refer to, together with the rows a new set of books
// starts with. Goods are identified by g_sn, the column that document lines carry too, and attach
// to the class tree through gc_cid and gc_sn. Unit, specification and colour are stored in
// kzm_goods as names, not as codes of kzm_dw, kzm_ggxh and kzm_color, so renaming a dictionary
// entry does not by itself change the goods that use it. The import map reaches beyond this list:
// its rows also name tables for suppliers, customers, members and transfer lines.
const TableDefs& GoodsTables()
{
    // The class tree starts from the one seeded row, with gc_pid 0 and gc_cid 1. The goods seed
    // '00000000' is not an ordinary article: its remark says that it balances the goods total when
    // a purchase or sale carries a discount, so that code must stay reserved. Its insert pairs 33
    // names with 33 values, and g_dzll is 1 while the prices are 0; columns it does not name, such
    // as g_ks, get no value from it. Having seeds and being marked kept are separate matters:
    // kzm_import, kzm_fkfs, kzm_yhzh and kzm_dept have seeds but do not set the flag.
    static const TableDefs tables = {
        {.name = "kzm_goodsclass",
         .kept = true,
         .columns = {R"(
gc_sn varchar (16)
gc_name varchar (64)
gc_jm varchar (32)
gc_pid int
gc_cid int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_goodsclass (gc_name, gc_pid, gc_cid) values ('所有类别', 0, 1)",
         }},
        {.name = "kzm_goods",
         .kept = true,
         .columns = {R"(
g_sn varchar (32)
g_name varchar (64)
g_jm varchar (32)
g_jj money
g_sj money
g_zdkc int
g_tjsp bit
g_sccs varchar (64)
g_bz varchar (64)
g_kc money
g_scjj money
g_cbj money
g_cgpl int
g_xspl int
g_jgpl int
g_plpl int
g_lx varchar (16)
g_jy bit
bl int
g_sptm varchar (64)
g_pjjj money
g_zbq varchar (64)
g_dzll money
g_hyj money
g_tj money
g_tjqx bit
g_ks varchar (32)
g_js varchar (32)
g_dxdz bit
g_updatepos varchar (64)
g_iszp bit
g_zpjf money
g_zpck varchar (8)
g_clxs money
g_yjlx varchar (64)
g_tym varchar (64)
g_sy bit
g_tcje money
g_bzq money
g_tclb int
g_tc money
g_tssp bit
g_tsjf money
gc_cid int
gc_sn varchar (16)
dw_name varchar (64)
gg_name varchar (64)
color_name varchar (64)
gg_jm varchar (64)
color_jm varchar (64)
ghs_sn varchar (8)
)"},
         .indexes = {"g_sn, g_name, g_jm, dw_name, gg_name, color_name", "gc_cid", "g_sptm"},
         .seeds = {
             "insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_zdkc, g_tjsp, g_sccs, g_bz, g_kc, g_scjj, "
             "g_cbj, g_cgpl, g_xspl, g_jy, g_sptm, g_pjjj, ghs_sn, gc_cid, gc_sn, dw_name, gg_name, color_name, "
             "g_dzll, g_hyj, g_tj, g_tjqx, g_dxdz, g_iszp, g_zpjf, g_jgpl, g_plpl, g_lx)"
             " values ('00000000', '优惠商品', 'YHSP', 0, 0, 0, 0, '', '在销售或进货有优惠时,平衡商品总额!', 0, 0, 0, 0, 0, 1, '', 0, "
             "'100001', 2, '', '', '', '', 1, 0, 0, 0, 0, 0, 0, 0, 0, '')",
         }},
        {.name = "kzm_color",
         .kept = true,
         .columns = {R"(
color_sn varchar (8)
color_name varchar (64)
color_jm varchar (64)
color_date varchar (32)
color_click int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_color (color_sn, color_name, color_jm, color_date, color_click)"
             " values ('100001', '红色', 'FXG', '2012-01-01', 0)",
             "insert into kzm_color (color_sn, color_name, color_jm, color_date, color_click)"
             " values ('100002', '蓝色', 'MKE B', '2012-01-01', 0)",
         }},
        {.name = "kzm_dw",
         .kept = true,
         .columns = {R"(
dw_sn varchar (8)
dw_name varchar (64)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_dw (dw_sn, dw_name) values ('100001', '套')",
             "insert into kzm_dw (dw_sn, dw_name) values ('100002', '盒')",
         }},
        {.name = "kzm_ggxh",
         .kept = true,
         .columns = {R"(
gg_sn varchar (8)
gg_name varchar (64)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_ggxh (gg_sn, gg_name) values ('100001', '30-55')",
             "insert into kzm_ggxh (gg_sn, gg_name) values ('100002', '40*8cm')",
         }},
        {.name = "kzm_ckxx",
         .kept = true,
         .columns = {R"(
ck_sn varchar (8)
ck_name varchar (64)
ck_jm varchar (32)
ck_fzr varchar (32)
ck_tele varchar (32)
ck_address varchar (64)
ck_note varchar (200)
ck_default bit
ck_pos bit not null
)"},
         .indexes = {"ck_sn, ck_name"},
         .seeds = {
             "insert into kzm_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_default, ck_note)"
             " values ('100001', '主仓库', 'ZCK', '', 1, '各种商品(主要为成品)')",
             "insert into kzm_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_default, ck_note)"
             " values ('100002', '配料仓库', 'PLCK', '', 0, '各种配料')",
         }},
        {.name = "kzm_goodstmp",
         .columns = {R"(
g_sn varchar (32)
g_name varchar (64)
)", kScratchKeyColumn},
         .indexes = {"yl_djh"}, .seeds = {}, .scratch = true},
        {.name = "kzm_goodsprice",
         .columns = {R"(
gp_name varchar (32)
gp_price money
g_sn varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_import",
         .columns = {R"(
i_fieldid varchar (32)
i_fieldname varchar (32)
i_tablename varchar (32)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_sn', '商品编号', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_name', '商品名称', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_lx', '商品类型', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('dw_name', '单位', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('gg_name', '规格型号', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_jj', '预设进价', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_sj', '预设售价', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_zdkc', '最低库存', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_sccs', '生产厂商', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_bz', '备注', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('color_name', '颜色', 'kzm_goods')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('ghs_name', '供货商名称', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('ghs_lxr', '联系人', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('ghs_tele', '联系电话', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('gt_name', '供货商类型', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('z_name', '所属地区', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('ghs_address', '联系地址', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('ghs_note', '备注', 'kzm_ghsxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('kh_name', '客户名称', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('kh_lxr', '联系人', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('kh_tele', '联系电话', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('kt_name', '客户类型', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('z_name', '所属地区', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('kh_address', '联系地址', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('kh_note', '备注', 'kzm_khxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_bh', '会员卡号', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_name', '会员姓名', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_mm', '会员密码', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_sex', '性别', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_sr', '出生日期', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_jf', '会员积分', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_zhje', '卡内金额', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_zje', '累计消费', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_jrrq', '加入日期', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_dwzy', '单位职业', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('hy_mobile', '移动电话', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_tele', '固定电话', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_email', '电子邮件', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_zjlx', '证件类型', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('hy_zjhm', '证件号码', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename)"
             " values ('hy_address', '联系地址', 'kzm_hyxx')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_sn', '商品编号', 'kzm_dbsp')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('g_name', '名称', 'kzm_dbsp')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('dw_name', '单位', 'kzm_dbsp')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('gg_name', '规格型号', 'kzm_dbsp')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('color_name', '颜色', 'kzm_dbsp')",
             "insert into kzm_import (i_fieldid, i_fieldname, i_tablename) values ('db_sl', '数量', 'kzm_dbsp')",
         }},
        {.name = "kzm_importchk",
         .columns = {R"(
i_fieldid varchar (32)
i_excelfield varchar (64)
i_sele bit
i_image int
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_importdata",
         .columns = {R"(
id_exceldata varchar (128)
id_status varchar (64)
id_sele bit
id_image int
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_goodsremind",
         .columns = {R"(
gr_mode varchar (1)
gr_date varchar (64)
gr_note text
gr_time datetime
gr_obj varchar (8)
a_name varchar (32)
g_sn varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_user",
         .kept = true,
         .columns = {R"(
u_sn varchar (8)
u_name varchar (32)
u_jm varchar (32)
u_duty varchar (32)
u_tele varchar (32)
u_address varchar (128)
u_note text
u_tc money
u_cgpl int
u_xspl int
u_cg bit not null
u_xs bit not null
u_kc bit not null
u_fdmc varchar (64)
)"},
         .indexes = {"u_sn, u_name"},
         .seeds = {
             "insert into kzm_user (u_sn, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc)"
             " values ('100001', 0, 0, 0, 1, 1, 1)",
         }},
        {.name = "kzm_fkfs",
         .columns = {R"(
fk_sn varchar (8)
fk_name varchar (32)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_fkfs (fk_sn, fk_name) values ('100001', '现金')",
             "insert into kzm_fkfs (fk_sn, fk_name) values ('100002', '银行转帐')",
         }},
        {.name = "kzm_yhzh",
         .columns = {R"(
yh_sn varchar (8)
yh_type varchar (32)
yh_name varchar (32)
yh_zje money
yh_note varchar (200)
)"},
         .indexes = {"yh_sn"},
         .seeds = {
             "insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note)"
             " values ('100001', '现金 ', '现金', 0, '')",
             "insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note)"
             " values ('100002', '全部银行合计 ', '工行帐号', 0, '')",
             "insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note)"
             " values ('100003', '全部银行合计 ', '建行帐号', 0, '')",
         }},
        {.name = "kzm_dept",
         .columns = {R"(
de_sn varchar (8)
de_name nvarchar (16)
)"},
         .indexes = {"de_sn, de_name"},
         .seeds = {
             "insert into kzm_dept (de_sn, de_name) values ('100001', '生产部')",
             "insert into kzm_dept (de_sn, de_name) values ('100002', '设备部')",
             "insert into kzm_dept (de_sn, de_name) values ('100003', '工程部')",
             "insert into kzm_dept (de_sn, de_name) values ('100004', '其他部门')",
         }},
    };
    // In the kzm_import seeds a field id is not unique: g_sn occurs for kzm_goods and again for
    // kzm_dbsp, and z_name for both kzm_ghsxx and kzm_khxx, so a lookup needs i_tablename as well
    // as i_fieldid. An id is not always a column of the table beside it either: of the six rows
    // for kzm_dbsp, only g_sn and db_sl are columns there, while g_name, dw_name, gg_name and
    // color_name belong to kzm_goods. Renaming a goods column therefore means changing its map row
    // too. The kzm_user seed names no u_name, but gives 1 to each of its three "bit not null"
    // columns.
    return tables;
}

} // namespace schema
