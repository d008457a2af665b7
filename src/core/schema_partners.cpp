// Suppliers and customers with their types, regions and settlement methods,
// payments and receipts with their allocation, quotations and the
// receivables and payables ledger.
#include "core/schema_tables.h"

namespace schema {

// Lists the tables for both sides of trading, suppliers and customers, as one constant description
// that is built on first use and then shared. The two sides mirror each other: kzm_ghsxx,
// kzm_ghstype and kzm_ghsfk have the counterparts kzm_khxx, kzm_khtype and kzm_khfk, with nearly
// the same columns under another prefix. A change to one side usually needs a look at the other.
// Both sides share kzm_zone for regions and meet again in kzm_ysyfk, where k_ghskh holds the
// party's code and k_type leads three of the four indexes, so reads should give k_type first.
const TableDefs& PartnerTables()
{
    // Party rows hold the name of their type, region and settlement method (gt_name, kt_name,
    // z_name, gj_name), not its code. Renaming a type therefore does not reach the parties that
    // use it unless their rows are updated too, and the column widths must stay equal in both
    // places. The payment indexes starting with ghs_sn and kh_sn also name id, which no column
    // block here lists, so they rely on the table getting that column when it is created. In the
    // same way yl_djh in the kzm_bjtemp index has to come from kScratchKeyColumn, and dropping
    // that piece would break the index.
    static const TableDefs tables = {
        {.name = "kzm_ghsxx",
         .kept = true,
         .columns = {R"(
ghs_sn varchar (8)
ghs_name varchar (128)
ghs_jm varchar (128)
ghs_lxr varchar (32)
ghs_tele varchar (64)
ghs_address varchar (128)
ghs_note text
ghs_lwje money
ghs_default bit not null
ghs_pl int
ghs_forbid bit not null
ghs_lwje2 money
gt_name varchar (32)
z_name varchar (32)
gj_name nvarchar (16)
)"},
         .indexes = {"ghs_sn, ghs_name, ghs_jm, ghs_lwje"},
         .seeds = {
             "insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_note, "
             "ghs_lwje, ghs_default, ghs_pl, ghs_forbid, ghs_lwje2, gt_name, z_name, gj_name)"
             " values ('100001', '普通供货商', 'PTGHS', '', '', '', '普通供货商为一些零碎的,不固定的商品供货商', 0, 1, 0, 0, 0, '', '', '')",
         }},
        {.name = "kzm_ghstype",
         .kept = true,
         .columns = {R"(
gt_sn varchar (8)
gt_name varchar (32)
gt_default bit not null
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_ghstype (gt_sn, gt_name, gt_default) values ('100001', 'A级供货商', 0)",
             "insert into kzm_ghstype (gt_sn, gt_name, gt_default) values ('100002', 'B级供货商', 0)",
             "insert into kzm_ghstype (gt_sn, gt_name, gt_default) values ('100003', 'C级供货商', 0)",
         }},
        {.name = "kzm_zone",
         .kept = true,
         .columns = {R"(
z_sn varchar (8)
z_name varchar (32)
z_default bit not null
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_zone (z_sn, z_name, z_default) values ('100001', '省会地区', 0)",
             "insert into kzm_zone (z_sn, z_name, z_default) values ('100002', '地市区域', 0)",
             "insert into kzm_zone (z_sn, z_name, z_default) values ('100003', '其他区域', 0)",
         }},
        {.name = "kzm_ghsfk",
         .columns = {R"(
gf_sn varchar (16)
gf_fkrq varchar (32)
gf_fkfs varchar (32)
gf_fkje money
gf_note varchar (200)
gl_djh varchar (16)
gf_je money
u_sn varchar (8)
a_name varchar (32)
ghs_sn varchar (8)
)"},
         .indexes = {"gl_djh", "gf_sn", "u_sn, gf_sn, gf_fkje, gf_fkfs", "ghs_sn, id, gf_sn, u_sn, gf_fkje, gf_fkfs",
                     "gf_fkrq"},
         .seeds = {}},
        {.name = "kzm_khxx",
         .kept = true,
         .columns = {R"(
kh_sn varchar (8)
kh_name varchar (128)
kh_jm varchar (128)
kh_lxr varchar (32)
kh_tele varchar (64)
kh_address varchar (128)
kh_note text
kh_lwje money
kh_default bit not null
kh_pl int
kh_forbid bit not null
kt_name varchar (32)
z_name varchar (32)
)"},
         .indexes = {"kh_sn, kh_name, kh_jm, kh_lwje"},
         .seeds = {
             "insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, "
             "kh_default, kh_pl, kh_forbid, kt_name, z_name)"
             " values ('100001', '普通客户', 'PTKH', '', '', '', '', 0, 1, 0, 0, '', '')",
         }},
        {.name = "kzm_khtype",
         .kept = true,
         .columns = {R"(
kt_sn varchar (8)
kt_name varchar (32)
kt_default bit not null
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_khtype (kt_sn, kt_name, kt_default) values ('100001', 'A级客户', 0)",
             "insert into kzm_khtype (kt_sn, kt_name, kt_default) values ('100002', 'B级客户', 0)",
             "insert into kzm_khtype (kt_sn, kt_name, kt_default) values ('100003', 'C级客户', 0)",
         }},
        {.name = "kzm_khfk",
         .columns = {R"(
kf_sn varchar (16)
kf_fkrq varchar (32)
kf_fkfs varchar (32)
kf_fkje money
kf_note varchar (200)
gl_djh varchar (16)
kf_je money
kf_fdmc varchar (32)
u_sn varchar (8)
a_name varchar (32)
kh_sn varchar (8)
)"},
         .indexes = {"gl_djh", "kf_sn", "u_sn, kf_sn, kf_fkje, kf_fkfs", "kh_sn, id, kf_sn, u_sn, kf_fkje, kf_fkfs",
                     "kf_fkrq"},
         .seeds = {}},
        {.name = "kzm_ghsbj",
         .columns = {R"(
g_sn varchar (32)
gb_bj money
ghs_sn varchar (8)
gb_bjrq varchar (16)
u_sn varchar (8)
a_name varchar (32)
gb_note varchar (200)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_fkmx",
         .columns = {R"(
fk_sn varchar (16)
gl_djh varchar (16)
fk_je money
fk_lx bit
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        // Quotation lines picked and priced, waiting for their batch to be
        // saved: the entry window's own, of the customer ("kh") or supplier
        // ("ghs") side; kept apart from the pickers' scratch lines.
        {.name = "kzm_bjtemp",
         .columns = {R"(
g_sn varchar (32)
bj_lx varchar (8)
ts_dj money
a_name varchar (32)
)", kScratchKeyColumn},
         .indexes = {"yl_djh"}, .seeds = {}, .scratch = true},
        {.name = "kzm_khbj",
         .columns = {R"(
g_sn varchar (32)
kb_bj money
kh_sn varchar (8)
kb_bjrq varchar (16)
u_sn varchar (8)
a_name varchar (32)
kb_note varchar (200)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_ghsjsfs",
         .columns = {R"(
gj_sn varchar (8)
gj_name nvarchar (16)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_ghsjsfs (gj_sn, gj_name) values ('100001', '月结')",
             "insert into kzm_ghsjsfs (gj_sn, gj_name) values ('100002', '日结')",
             "insert into kzm_ghsjsfs (gj_sn, gj_name) values ('100003', '现金')",
             "insert into kzm_ghsjsfs (gj_sn, gj_name) values ('100004', '其他')",
         }},
        {.name = "kzm_ysyfk",
         .columns = {R"(
gl_djh varchar (16)
k_rq varchar (32)
k_fkfs varchar (32)
k_yfje money
k_sfje money
k_qcje money
k_yhje money
k_ljje money
k_flag int
k_type varchar (4)
k_djlx varchar (4)
k_djtxt varchar (16)
k_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
k_ghskh varchar (8)
)"},
         .indexes = {"k_type, k_ghskh, k_rq", "gl_djh", "k_type, k_rq", "k_type, k_ghskh, k_rq, k_qcje, k_yfje, k_sfje"},
         .seeds = {}},
    };
    // Seeds match values to columns by position, so a column added to an insert needs its value at
    // the same place. The kzm_ghsxx seed names 15 columns and gives 15 values: the eighth,
    // ghs_lwje, is 0 and the ninth, ghs_default, is 1, which marks '100001' as the default
    // supplier; kzm_khxx does the same for customer '100001'. Bit columns declared not null, such
    // as ghs_forbid, must be given a value in the insert, as they are here, because nothing in the
    // column text supplies a default.
    return tables;
}

} // namespace schema
