// Formulas, processing orders, outsourcing, production in and return, and
// department requisitions, with the twins of documents saved without audit.
#include "core/schema_tables.h"

namespace schema {

namespace {

// A product formula line: product, material, warehouse and quantity per unit.
const char* const kFormulaColumns = R"(
g_sn varchar (32)
pl_gsn varchar (32)
ck_sn varchar (8)
pl_sl money
pl_note varchar (200)
)";

// The header of a processing order; the pending twin adds its state.
const char* const kProcessingOrderColumns = R"(
gl_djh varchar (16)
ck_sn varchar (8)
de_sn varchar (8)
jg_scrq varchar (16)
jg_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
)";

// A product line of a processing order, posted or pending.
const char* const kProcessedProductColumns = R"(
gl_djh varchar (16)
g_sn varchar (32)
jg_sl money
jg_bfsl money
jg_cb money
jg_zcb money
a_name varchar (32)
)";

// A material line of a processing order, posted or pending; the staged and outsourced
// material lines add their operator.
const char* const kProcessingMaterialColumns = R"(
gl_djh varchar (16)
g_sn varchar (32)
pl_gsn varchar (32)
pl_sl money
pl_dj money
pl_cb money
pl_zsl money
pl_zcb money
pl_note varchar (200)
ck_sn varchar (8)
)";

// The header of a production in or production return; the pending twin adds its state.
const char* const kProductionDocColumns = R"(
gl_djh varchar (16)
ghs_sn varchar (8)
de_sn varchar (8)
ck_sn varchar (8)
sc_rq varchar (16)
sc_yfje money
sc_sfje money
sc_flag int
u_sn varchar (8)
sc_note varchar (200)
a_name varchar (32)
sc_sn2 varchar (16)
sc_yhje money
)";

// A line of a production in or production return, posted or pending.
const char* const kProductionLineColumns = R"(
gl_djh varchar (16)
sc_dj money
sc_sl money
sc_zje money
sc_flag int
g_sn varchar (32)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)";

} // namespace

// Builds the table list for making goods, in house or outside, mostly by combining shared column
// blocks with a few extra columns. Five posted tables have a pending twin whose name adds wsh,
// such as kzm_scjgd with kzm_scjgdwsh, and both are built from the same block so that a document
// can move from one to the other without losing a field. The two pending headers carry one more
// column, jg_zt or sc_zt, so a copy between twins must name its columns. No table here has seed
// rows.
const TableDefs& ProductionTables()
{
    // The columns field is a list of pieces: a shared block comes first and single definitions
    // such as "jg_zt int" follow. kProcessingMaterialColumns leaves out a_name on purpose of
    // sharing, and kzm_scjgdpltmp, kzm_wfjgdpl and kzm_wftzdpl append it; adding it to the block
    // would declare it twice in these three. Production in and production return share kzm_scrkd,
    // with sc_flag on both header and line. Requisitions differ: kzm_bmlyd has no flag, and
    // ly_flag stands only on the lines in kzm_bmlysp.
    static const TableDefs tables = {
        {.name = "kzm_plxx",
         .columns = {kFormulaColumns},
         .indexes = {"g_sn"}, .seeds = {}},
        {.name = "kzm_plxxtmp",
         .columns = {kFormulaColumns},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_scjgd",
         .columns = {kProcessingOrderColumns},
         .indexes = {"gl_djh", "jg_scrq"},
         .seeds = {}},
        {.name = "kzm_scjgdlb",
         .columns = {kProcessedProductColumns},
         .indexes = {"gl_djh, g_sn", "g_sn"},
         .seeds = {}},
        {.name = "kzm_scjgdpl",
         .columns = {kProcessingMaterialColumns},
         .indexes = {"gl_djh", "pl_gsn"},
         .seeds = {}},
        {.name = "kzm_scjgdwsh",
         .columns = {kProcessingOrderColumns, "jg_zt int"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_scjgdwshlb",
         .columns = {kProcessedProductColumns},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_scjgdwshpl",
         .columns = {kProcessingMaterialColumns},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_scjgdpltmp",
         .columns = {kProcessingMaterialColumns, "a_name varchar (32)", kScratchKeyColumn},
         .indexes = {"gl_djh", "yl_djh"},
         .seeds = {},
         .scratch = true},
        {.name = "kzm_wfjgd",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
ghs_sn varchar (8)
de_sn varchar (8)
ck_sn varchar (8)
wf_fdrq varchar (32)
wf_wcrq varchar (32)
wf_sl money
wf_dj money
wf_yfje money
wf_sfje money
wf_shsl money
wf_flag varchar (1)
wf_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
)"},
         .indexes = {"gl_djh", "g_sn", "wf_fdrq"},
         .seeds = {}},
        {.name = "kzm_wfjgdpl",
         .columns = {kProcessingMaterialColumns, "a_name varchar (32)"},
         .indexes = {"gl_djh", "pl_gsn"},
         .seeds = {}},
        {.name = "kzm_wfshd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
ws_shrq varchar (32)
ws_sl money
ws_bfsl money
ws_yfje money
ws_sfje money
ws_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
gl_djh2 varchar (16)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_wftzd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
ghs_sn varchar (8)
wt_rq varchar (32)
wt_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_wftzdpl",
         .columns = {kProcessingMaterialColumns, "a_name varchar (32)", "gl_djh2 varchar (16)"},
         .indexes = {"gl_djh", "pl_gsn"},
         .seeds = {}},
        {.name = "kzm_scrkd",
         .columns = {kProductionDocColumns},
         .indexes = {"gl_djh", "sc_rq"},
         .seeds = {}},
        {.name = "kzm_scrksp",
         .columns = {kProductionLineColumns},
         .indexes = {"gl_djh, g_sn, sc_flag, sc_sl", "g_sn"},
         .seeds = {}},
        {.name = "kzm_scrkdwsh",
         .columns = {kProductionDocColumns, "sc_zt int"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_scrkspwsh",
         .columns = {kProductionLineColumns},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_bmlyd",
         .columns = {R"(
gl_djh varchar (16)
ck_sn varchar (8)
de_sn varchar (8)
ly_rq varchar (20)
ly_zje money
u_sn varchar (8)
ly_note varchar (200)
a_name varchar (32)
ly_zsl money
)"},
         .indexes = {"gl_djh", "ly_rq"},
         .seeds = {}},
        {.name = "kzm_bmlysp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
ly_sl money
ly_dj money
ly_zje money
ly_flag int
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh, g_sn, ly_flag, ly_sl", "g_sn"},
         .seeds = {}},
    };
    // Before changing a shared block, check each entry that uses it: kProcessingMaterialColumns
    // alone feeds six tables. An index may only name columns its table ends up with, so removing
    // t_ph from the line block would be harmless to the indexes, while removing sc_flag would
    // break the first one of kzm_scrksp. Composite indexes that start with gl_djh, as on
    // kzm_scjgdlb, also serve a search by document number alone, which is why those tables have no
    // separate gl_djh index.
    return tables;
}

} // namespace schema
