// Inventory documents: transfers, splits, bundles, losses, overflows and
// stocktakes.
#include "core/schema_tables.h"

namespace schema {

// Describes the stock documents as constant data, mostly as a header table and a line table tied
// by gl_djh. A transfer header names two warehouses, ck_out and ck_in, where the other headers
// have a single ck_sn. Split and bundle headers hold an article of their own with cost and
// quantity, and their lines hold the articles on the other side. A stocktake has no header:
// kzm_kcpd repeats warehouse, date and number in each row.
const TableDefs& InventoryTables()
{
    // Splitting one set into three parts takes one row in kzm_cfd and three in kzm_cfsp, all with
    // the same gl_djh; the index on that column is not unique, so the lines can share it. Lines of
    // splits and bundles have a ck_sn of their own, so a part may lie in another warehouse than
    // the header's article. Lines of transfers, losses and overflows have none and take the
    // warehouse from the header.
    static const TableDefs tables = {
        {.name = "kzm_kcdbd",
         .columns = {R"(
gl_djh varchar (16)
ck_out varchar (8)
ck_in varchar (8)
db_dbrq varchar (20)
u_sn varchar (8)
db_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh", "db_dbrq"},
         .seeds = {}},
        {.name = "kzm_dbsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
db_sl money
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_cfd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
cf_cfrq varchar (16)
g_sn varchar (32)
cf_cbj money
cf_sl money
u_sn varchar (8)
a_name varchar (32)
cf_note varchar (200)
t_ph varchar (64)
t_scrq varchar (16)
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_cfsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
cf_dj money
cf_sl money
cf_zje money
ck_sn varchar (8)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_kbd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
kb_kbrq varchar (16)
g_sn varchar (32)
kb_cbj money
kb_sl money
u_sn varchar (8)
a_name varchar (32)
kb_note varchar (200)
t_ph varchar (64)
t_scrq varchar (16)
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_kbsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
kb_dj money
kb_sl money
kb_zje money
ck_sn varchar (8)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_cfsptmp",
         .columns = {R"(
g_sn varchar (32)
g_name varchar (64)
tmp_cksl money
tmp_ckje money
tmp_rksl money
tmp_rkje money
tmp_currkc money
tmp_kc money
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)", kScratchKeyColumn},
         .indexes = {"yl_djh"}, .seeds = {}, .scratch = true},
        {.name = "kzm_bsd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
bs_bsrq varchar (16)
u_sn varchar (8)
bs_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh", "bs_bsrq"},
         .seeds = {}},
        {.name = "kzm_bssp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
bs_sl money
bs_dj money
bs_zje money
bs_note varchar (200)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_byd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
by_byrq varchar (16)
u_sn varchar (8)
by_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh", "by_byrq"},
         .seeds = {}},
        {.name = "kzm_bysp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
by_sl money
by_dj money
by_zje money
by_note varchar (200)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_kcpd",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
pd_sl money
ck_sn varchar (8)
pd_rq varchar (16)
kc_sl money
pd_status bit not null
pd_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_kcpdtemp",
         .columns = {R"(
gl_djh varchar (16)
pd_sl money
sp_sl money
ck_name varchar (32)
pd_rq varchar (16)
pd_status bit not null
a_name varchar (32)
)", kScratchKeyColumn},
         .indexes = {"gl_djh", "yl_djh"},
         .seeds = {},
         .scratch = true},
    };
    // The two scratch tables, kzm_cfsptmp and kzm_kcpdtemp, follow one pattern that a new one
    // should copy: kScratchKeyColumn as a second columns element, an index on yl_djh and the
    // scratch flag. The flag comes last because initialisers must keep the member order. pd_status
    // is "bit not null" in both stocktake tables, so inserts have to give it a value.
    return tables;
}

} // namespace schema
