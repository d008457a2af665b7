// Purchase receipts and returns, sales and customer returns (header and
// line tables), the pending twins, parked sales lines and the label queue.
#include "core/schema_tables.h"

namespace schema {

// Lays out the storage of purchase and sales documents as constant data. A document is split in
// two: a header row with the partner, warehouse, date and amounts, and line rows with the goods,
// price and quantity. The two are tied by the document number, which is j_sn for purchase receipts
// and gl_djh for the other kinds. No foreign key guards that tie, so code that saves or deletes a
// document has to treat both tables together. Numbers in use by open windows and parked sales
// lines have tables of their own beside these pairs.
const TableDefs& DocumentTables()
{
    // Column order inside an index string matters, since a search works from the leading columns:
    // "u_sn, ls_xsrq, ..." suits one staff member over a span of dates, and the amounts at the end
    // let such a query be answered from the index alone. Some strings name id, which no column
    // list here declares, so it has to exist before the indexes are created. Dates are text and
    // compare character by character: '2012-01-09' sorts before '2012-01-10', but '2012-1-9' sorts
    // after '2012-1-10', so range searches need zero-padded values.
    static const TableDefs tables = {
        {.name = "kzm_jhsp",
         .columns = {R"(
j_sn varchar (16)
jh_dj money
jh_sl money
jh_zje money
g_sn varchar (32)
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"j_sn", "g_sn"},
         .seeds = {}},
        {.name = "kzm_jhd",
         .columns = {R"(
j_sn varchar (16)
ghs_sn varchar (8)
ck_sn varchar (8)
j_jhrq varchar (16)
j_yfje money
j_sfje money
u_sn varchar (8)
j_note varchar (200)
a_name varchar (32)
j_sn2 varchar (16)
j_yhje money
j_th int
j_qk bit not null
j_dhdid varchar (16)
j_dhbz int
)"},
         .indexes = {"j_sn", "j_jhrq, id, j_sn, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje, j_yhje, j_note, a_name",
                     "u_sn, j_sn, j_yfje, j_sfje, ck_sn", "ghs_sn, id, j_sn, ck_sn, u_sn, j_yfje, j_sfje"},
         .seeds = {}},
        {.name = "kzm_shdj",
         .columns = {R"(
gl_djh varchar (16)
ghs_sn varchar (8)
ck_sn varchar (8)
sh_rq varchar (16)
sh_yfje money
sh_sfje money
sh_yhje money
u_sn varchar (8)
sh_note varchar (200)
a_name varchar (32)
gl_djh2 varchar (16)
sh_th int
sh_flag varchar (8)
sh_djzt int
sh_kmmc varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_shsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
sh_dj money
sh_sl money
sh_zje money
sh_dzl money
sh_zhje money
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        // Document numbers held by open windows: a number is reserved by one
        // copy of the program until its document is saved or given up.
        {.name = "kzm_djyl",
         .columns = {R"(
yl_djh varchar (16)
yl_zj varchar (128)
a_name varchar (32)
yl_sj varchar (32)
)"},
         .indexes = {"unique yl_djh"},
         .seeds = {}},
        {.name = "kzm_thd",
         .columns = {R"(
gl_djh varchar (16)
ghs_sn varchar (8)
ck_sn varchar (8)
th_thrq varchar (16)
th_yfje money
th_sfje money
u_sn varchar (8)
th_note varchar (200)
a_name varchar (32)
th_qk bit not null
)"},
         .indexes = {"gl_djh", "th_thrq, id, gl_djh, ghs_sn, ck_sn, u_sn, th_yfje, th_sfje, th_note, a_name",
                     "u_sn, gl_djh, th_yfje, th_sfje, ck_sn", "ghs_sn, id, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
         .seeds = {}},
        {.name = "kzm_thsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
th_dj money
th_sl money
th_zje money
a_name varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
j_sn varchar (16)
)"},
         .indexes = {"gl_djh", "j_sn", "g_sn"},
         .seeds = {}},
        {.name = "kzm_lsxssp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
ls_dj money
ls_sl money
ls_zje money
a_name varchar (32)
ls_dzl money
ls_zhje money
ls_dhdj money
ls_dhbz int
ghs_sn varchar (8)
gl_djh2 varchar (16)
t_ph varchar (64)
t_scrq varchar (16)
ls_ygmc varchar (64)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_lsxsd",
         .columns = {R"(
gl_djh varchar (16)
kh_sn varchar (8)
ck_sn varchar (8)
ls_xsrq varchar (32)
ls_yfje money
ls_sfje money
u_sn varchar (8)
ls_note varchar (200)
a_name varchar (32)
gl_djh2 varchar (16)
ls_yhje money
ls_th int
ls_qk bit not null
ls_fdmc varchar (32)
ls_hy varchar (32)
ls_ckrq varchar (16)
ls_dhbz int
ls_lr money
ls_zt varchar (8)
hy_sn varchar (8)
pos_xfcs int
pos_sdjf int
pos_zffs int
pos_xj money
pos_czk money
pos_yhk money
pos_djq money
pos_rjid varchar (32)
hy_fdzt varchar (32)
hy_fd varchar (32)
)"},
         .indexes = {"gl_djh", "ls_xsrq", "u_sn, ls_xsrq, gl_djh, ls_yfje, ls_sfje, ck_sn", "kh_sn, id, gl_djh, ck_sn, u_sn, ls_yfje, ls_sfje", "ls_ckrq"},
         .seeds = {}},
        {.name = "kzm_xsthsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
th_dj money
th_sl money
th_zje money
a_name varchar (20)
th_dzl money
th_zhje money
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh", "g_sn"},
         .seeds = {}},
        {.name = "kzm_xsthd",
         .columns = {R"(
gl_djh varchar (16)
kh_sn varchar (8)
ck_sn varchar (8)
th_xsrq varchar (32)
th_yfje money
th_sfje money
u_sn varchar (8)
th_note varchar (200)
a_name varchar (32)
th_qk bit not null
th_zt varchar (32)
th_fdmc varchar (50)
th_lr money
hy_sn varchar (8)
pos_zffs int
pos_xj money
pos_czk money
pos_yhk money
pos_djq money
pos_yhje money
pos_sdjf int
pos_rjid varchar (50)
)"},
         .indexes = {"gl_djh", "th_xsrq", "u_sn, th_xsrq, gl_djh, th_yfje, th_sfje, ck_sn", "kh_sn, id, gl_djh, ck_sn, u_sn, th_yfje, th_sfje"},
         .seeds = {}},
        {.name = "kzm_lsxssptemp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
ls_dj money
ls_sl money
ls_zje money
a_name varchar (32)
ls_dzl money
ls_zhje money
ls_dhdj money
ls_dhbz int
ls_flag varchar (8)
ghs_sn varchar (8)
gl_djh2 varchar (16)
ls_xsrq varchar (32)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)", kScratchKeyColumn},
         .indexes = {"gl_djh", "yl_djh"},
         .seeds = {},
         .scratch = true},
        {.name = "kzm_tm",
         .columns = {R"(
g_sn varchar (32)
tm_sl money
)"},
         .indexes = {}, .seeds = {}},
    };
    // kzm_lsxssptemp resembles kzm_lsxssp but does not match it by position: after ls_dhbz it has
    // ls_flag where the other has ghs_sn, so a copy between them must name its columns. Its column
    // list has a second element, kScratchKeyColumn, because a named constant cannot be joined to a
    // literal by writing them side by side. The index on yl_djh relies on that element, as the
    // literal declares no such column. In kzm_thsp, j_sn is indexed beside gl_djh, so return lines
    // can be found by either number.
    return tables;
}

} // namespace schema
