// Members of the POS counter, their classes, points, gifts and the member
// records kept for later use.
#include "core/schema_tables.h"

namespace schema {

// Describes a group of database tables as plain data: a name, column text, index lists and the
// insert statements for first rows. The function runs no SQL; it builds the list once and hands
// out the same object on each call. The definitions declare no foreign keys, so tables are tied by
// code columns alone, such as hy_sn for a member and gl_djh for a document, and code that writes
// rows must keep these codes matching. Some documents are split into a header, like kzm_hyxsd, and
// lines, like kzm_hyxssp; such a line has no hy_sn and reaches its member through the header's
// gl_djh.
const TableDefs& MemberTables()
{
    // Some seed rows depend on each other by code. Member '100001' in kzm_hyxx carries hl_sn
    // '100001' and hh_sn '100001', which are the rows seeded in kzm_hyfl and kzm_hyyh, so changing
    // one code means changing the others. The kzm_hyyh row sets hh_yh1 to 1, and its note gives
    // the actual amount as the deposit paid times 1, so 100 paid counts as 100. The six kzm_hyzdy
    // labels follow the order of the columns hy_email to hy_qtxx: '100001' labels the e-mail and
    // '100005' the address. Each label ends in a space that is part of the inserted text.
    static const TableDefs tables = {
        {.name = "kzm_hyfl",
         .kept = true,
         .columns = {R"(
hl_sn varchar (8)
hl_name varchar (32)
hl_zk money
hl_jfxx money
hl_jfsx money
hl_pfsp bit
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp)"
             " values ('100001', '无卡客户', 1, 0, 0, 1)",
         }},
        {.name = "kzm_hyxx",
         .kept = true,
         .columns = {R"(
hy_sn varchar (8) not null
hy_fsn varchar (8)
hy_bh varchar (32)
hy_name varchar (32)
hy_jm varchar (32)
hy_status bit not null
hl_sn varchar (8)
hh_sn varchar (8)
hy_mm varchar (128)
hy_jf money
hy_zhje money
hy_ye money
hy_zje money
hy_jrrq varchar (16)
hy_dqrq varchar (16)
hy_sj bit not null
hy_qx bit not null
hy_cs int
hy_syje money
hy_xjsyje money
hy_note text
hy_fd varchar (32)
hy_fdzt varchar (32)
hy_hyidkh varchar (32)
hy_glnl int
hy_sex varchar (2)
hy_sr varchar (16)
hy_tele varchar (32)
hy_mobile varchar (16)
hy_email varchar (64)
hy_zjlx varchar (64)
hy_zjhm varchar (64)
hy_dwzy varchar (64)
hy_address varchar (64)
hy_qtxx varchar (64)
hy_cg bit not null
hy_chk bit
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zhje, hy_ye, hy_zje, hy_sj, "
             "hy_qx, hy_cs, hy_syje, hy_xjsyje, hy_glnl, hy_cg)"
             " values ('100001', '0000', '无卡客户', '100001', '100001', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         }},
        {.name = "kzm_hyjbxx",
         .kept = true,
         .columns = {R"(
hj_sn varchar (8)
hj_jbid varchar (16)
hj_jbmc varchar (32)
hj_zkl money
hj_jfxx money
hj_jfsx money
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_jfsz",
         .columns = {R"(
jf_jfgz int
jf_mfje money
jf_djjf bit
jf_jsrjf money
jf_jsrjl money
jf_dbjf money
jf_dbrq1 varchar (32)
jf_dbrq2 varchar (32)
jf_yelj bit
jf_hysk bit
jf_qchy bit
jf_xgxf bit
jf_ick bit
jf_icktype int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_jfsz (jf_jfgz, jf_mfje, jf_djjf, jf_jsrjf, jf_jsrjl, jf_dbjf, jf_dbrq1, jf_dbrq2, "
             "jf_yelj, jf_hysk, jf_qchy, jf_xgxf, jf_ick, jf_icktype)"
             " values (1, 2, 1, 10, 5, 0, '', '', 1, 1, 1, 1, 1, 1)",
         }},
        {.name = "kzm_jfdh",
         .columns = {R"(
hy_sn varchar (8)
jf_xfjf money
jf_rq varchar (16)
a_name varchar (50)
jf_note text
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_dxdz",
         .columns = {R"(
g_sn varchar (32)
hl_sn varchar (8)
hl_dxzk money
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_czxf",
         .columns = {R"(
hy_sn varchar (8)
xf_je money
hy_rq varchar (16)
a_admin varchar (32)
hy_bz varchar (64)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_hyxssp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
hy_dj money
hy_sl money
hy_zje money
a_name varchar (32)
hy_dzl money
hy_zhje money
g_xlh text
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_hyxsd",
         .columns = {R"(
gl_djh varchar (16)
hy_sn varchar (8)
hy_xsrq varchar (32)
hy_je money
a_name varchar (32)
u_sn varchar (8)
hy_note text
hy_zffs int
hy_xj money
hy_czk money
hy_yhk money
hy_djq money
hy_zfje money
hy_bcjf money
hy_jfye money
hy_zhje money
hy_zjf money
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_dhd",
         .columns = {R"(
gl_djh varchar (16)
hy_sn varchar (8)
dh_dhrq varchar (32)
dh_sl money
dh_jf money
dh_note text
a_name varchar (32)
ck_sn varchar (8)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_dhzp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
dh_zpjf money
dh_sl money
dh_jf money
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_sptjtmp",
         .columns = {R"(
hl_sn varchar (8)
hl_name varchar (32)
g_name varchar (32)
sp_sj money
sp_dzll money
sp_zk money
sp_dxdz varchar (8)
sp_zzzk money
sp_tjsp varchar (8)
sp_tj money
sp_zzdj money
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_sptjb",
         .columns = {R"(
g_sn varchar (16)
tj_rq varchar (32)
tj_nr varchar (255)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_zpxx",
         .columns = {R"(
zp_sn varchar (8)
zp_name varchar (32)
zp_jm varchar (32)
zp_sl money
zp_jf money
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_zpjh",
         .columns = {R"(
zp_sn varchar (8)
zp_jhrq varchar (32)
zp_sl money
zp_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_zsd",
         .columns = {R"(
gl_djh varchar (16)
gl_xsdjh varchar (16)
zp_zsrq varchar (16)
zp_sl money
zp_zl money
zp_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_zszp",
         .columns = {R"(
gl_djh varchar (16)
zp_sn varchar (8)
zp_sl money
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_hyyh",
         .columns = {R"(
hh_sn varchar (8)
hh_name varchar (32)
hh_zl int
hh_yh1 money
hh_yh2 money
hh_yh3 money
hh_zlname varchar (32)
hh_note varchar (200)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3, hh_zlname, hh_note)"
             " values ('100001', '不优惠', 0, 1, 0, 0, '存款优惠', '实际款=所付存款*1')",
         }},
        {.name = "kzm_hyzdy",
         .columns = {R"(
hz_sn varchar (8)
hz_name varchar (16)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100001', '电子邮件 ')",
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100002', '证件类型 ')",
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100003', '证件号码 ')",
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100004', '单位职业 ')",
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100005', '联系地址 ')",
             "insert into kzm_hyzdy (hz_sn, hz_name) values ('100006', '其他信息 ')",
         }},
        {.name = "kzm_hycs",
         .columns = {R"(
hy_sn varchar (8)
g_sn varchar (32)
hc_rq varchar (16)
hc_cs int
hc_sycs int
hc_sele bit
hc_je money
hc_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_hyxf",
         .columns = {R"(
hy_sn varchar (8)
xf_rq varchar (16)
xf_je money
xf_yhje money
xf_xj money
xf_czk money
xf_xyk money
xf_djq money
xf_note varchar (200)
xf_zt varchar (32)
xf_fdzt varchar (32)
xf_fd varchar (32)
xf_id varchar (32)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_hycstmp",
         .columns = {R"(
hy_sn varchar (8)
g_sn varchar (32)
hc_rq varchar (16)
hc_cs int
hc_je money
hc_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_hycsjl",
         .columns = {R"(
hy_sn varchar (8)
g_sn varchar (32)
hc_rq varchar (16)
hc_cs int
hc_je money
hc_zt int
gl_djh varchar (16)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_hyzp",
         .columns = {R"(
hy_sn varchar (8)
g_sn varchar (8)
hz_sl money
hz_rq varchar (32)
hz_dhjf money
hz_dhje money
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
    };
    // A function-local static is built on the first call, once even when several threads arrive
    // together, and lives until the program exits. Callers can therefore hold the reference
    // instead of copying the list. To add a table, write the fields in the order used above (name,
    // kept, columns, indexes, seeds), since designated initializers must follow the order of
    // declaration; a field left out takes its default. Within seeds, neighbouring literals without
    // a comma join into one statement, as the insert and values halves do, while a comma starts
    // the next statement.
    return tables;
}

} // namespace schema
