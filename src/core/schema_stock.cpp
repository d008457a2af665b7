// Stock per warehouse and the running records every posting writes: the
// movement journal, daily goods changes, daily figures, the monthly stock
// summary, the per-operator staging lines, batches and the reference list.
#include "core/schema_tables.h"

namespace schema {

// Describes the stock tables as one constant list, built on the first call and shared afterwards.
// Current quantities sit in kzm_kcsp by goods and warehouse, while kzm_goodslist records movements
// with their document number, and kzm_kcjs holds sums by js_rq and warehouse. A posting that
// touches several of these must keep them in step itself, since the definitions link them by g_sn,
// ck_sn and gl_djh without foreign keys.
const TableDefs& StockTables()
{
    // kzm_goodslist stores names beside codes, such as g_name with g_sn, so a later rename does
    // not alter old journal rows. Column order in an index matters: "ck_sn, g_sn" cannot serve a
    // search by goods alone well, hence the second index on g_sn. The yl_djh index of kzm_tempspxf
    // needs kScratchKeyColumn in its columns.
    static const TableDefs tables = {
        {.name = "kzm_kcsp",
         .kept = true,
         .columns = {R"(
kc_sl money
kc_cbj money
kc_xssl money
kc_jgsl money
kc_scsl money
kc_sccb money
g_sn varchar (32)
ck_sn varchar (8)
)"},
         .indexes = {"ck_sn, g_sn", "g_sn"},
         .seeds = {}},
        {.name = "kzm_goodslist",
         .columns = {R"(
gl_flag varchar (8)
gl_djh varchar (16)
gl_kdrq varchar (32)
g_sn varchar (32)
g_name varchar (64)
g_jm varchar (32)
dw_name varchar (64)
gl_dj money
gl_sl money
gl_dzl money
gl_zje money
gl_lr money
u_name varchar (32)
a_name varchar (32)
ck_sn varchar (8)
ck_name varchar (64)
ghs_sn varchar (8)
ghs_name varchar (64)
gg_name varchar (64)
color_name varchar (64)
gl_sysl money
gl_fdmc varchar (64)
gl_dqkc money
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"g_sn, gl_flag, gl_kdrq, gl_sl, gl_zje, ghs_sn", "gl_djh", "gl_flag, gl_kdrq"},
         .seeds = {}},
        {.name = "kzm_tempspbd",
         .columns = {R"(
t_rq varchar (16)
g_sn varchar (32)
g_name varchar (64)
t_cg money
t_ct money
t_cj money
t_xs money
t_xt money
t_xj money
a_name varchar (32)
)"},
         .indexes = {"t_rq"},
         .seeds = {}},
        {.name = "kzm_tempspxf",
         .columns = {R"(
g_sn varchar (32)
ts_dj money
ts_sl money
ts_zje money
a_name varchar (32)
ts_dzl money
ts_zhdj money
ts_note varchar (200)
ghs_sn varchar (8)
t_ph varchar (64)
t_scrq varchar (16)
hy_sn varchar (8)
g_xlh text
)", kScratchKeyColumn},
         .indexes = {"yl_djh"}, .seeds = {}, .scratch = true},
        {.name = "kzm_tempyyfx",
         .columns = {R"(
yy_rq varchar (16)
yy_cgsl money
yy_cgje money
yy_xssl money
yy_xsje money
yy_xscb money
yy_xslr money
a_name varchar (32)
)"},
         .indexes = {"yy_rq"},
         .seeds = {}},
        {.name = "kzm_ckjth",
         .columns = {R"(
g_sn varchar (32)
jt_sl money
ghs_name varchar (128)
jt_flag varchar (1)
jt_rq varchar (16)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_kcjs",
         .columns = {R"(
js_rq varchar (16)
js_sl money
js_zje money
js_xssl money
js_xsje money
js_cgsl money
js_cgje money
js_xslr money
js_xscb money
js_jgsl money
js_jgcb money
js_wfsl money
js_wfcb money
ck_sn varchar (8)
)"},
         .indexes = {"js_rq, ck_sn"},
         .seeds = {}},
        {.name = "kzm_tkc",
         .columns = {R"(
g_sn varchar (16)
t_jhrq varchar (16)
t_ph varchar (64)
t_scrq varchar (16)
t_sl money
ck_sn varchar (8)
)"},
         .indexes = {}, .seeds = {}},
    };
    // Callers get the shared list itself, valid until the program exits, so no copy is needed.
    return tables;
}

} // namespace schema
