// Cash and bank journal, expenses and income with their types, fixed assets.
#include "core/schema_tables.h"

namespace schema {

// Supplies the tables that record money movements as constant data, built once and returned by
// reference. Journal rows carry gl_djh, which is indexed, so the entries of one document can be
// found by its number.
const TableDefs& FinanceTables()
{
    // kzm_gdzc is seeded with one row of two zeros, so that an update of its amounts finds a row
    // to change; on an empty table it would change nothing.
    static const TableDefs tables = {
        {.name = "kzm_xjyh",
         .columns = {R"(
xj_rq varchar (16)
gl_djh varchar (16)
xj_dlx varchar (32)
xj_je money
u_name varchar (32)
ghs_name varchar (128)
ghs_sn varchar (8)
ck_name varchar (64)
xj_kmmc varchar (64)
xj_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {"gl_djh", "xj_kmmc, xj_rq"},
         .seeds = {}},
        {.name = "kzm_yyfy",
         .columns = {R"(
fy_rq varchar (16)
fy_lx varchar (64)
fy_je money
u_sn varchar (8)
fy_note varchar (200)
a_name varchar (32)
fy_sc varchar (16)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_fylx",
         .columns = {R"(
fy_lx varchar (64)
fy_fx int
fy_note varchar (200)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_zcmx",
         .columns = {R"(
zc_rq varchar (16)
zc_je money
zc_lx varchar (32)
zc_note varchar (200)
u_name varchar (32)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_gdzc",
         .columns = {R"(
zc_qcje money
zc_ljje money
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_gdzc (zc_qcje, zc_ljje) values (0, 0)",
         }},
    };
    return tables;
}

} // namespace schema
