// The POS counter: bills, held bills, returns, cash drawer, function keys,
// receipt and label settings, and the retail records kept for later use.
#include "core/schema_tables.h"

namespace schema {

namespace {

// The header of a POS bill, also of a POS return.
const char* const kPosBillColumns = R"(
gl_djh varchar (16)
hy_sn varchar (8)
pos_xsrq varchar (32)
kh_sn varchar (8)
ck_sn varchar (8)
pos_yfje money
pos_sfje money
pos_mlje money
a_name varchar (32)
u_sn varchar (8)
pos_note text
pos_zffs int
pos_xj money
pos_czk money
pos_yhk money
pos_djq money
pos_yhje money
pos_yhzkje money
pos_rjid varchar (50)
pos_bcjf money
pos_jfye money
pos_zlje money
pos_zjf money
)";

} // namespace

// Defines the counter's tables as constant data, from bills and their lines to printing settings
// and shift records, and returns the one shared list. Sales and returns are stored apart but
// shaped alike: kzm_posxsd and kzm_posthd are both built from kPosBillColumns, so an edit to that
// block changes both headers at once. Their lines sit in kzm_posxssp and kzm_posthsp, joined to
// the header by gl_djh, and the return line has the extra column pos_xssl. Settings tables such as
// kzm_posprint and kzm_posfont start with one seeded row, while the document tables start empty.
const TableDefs& PosTables()
{
    // The kzm_gnb seeds pair ten function names with ten different gn_jz numbers, for instance 付款
    // with 187 and 删除 with 46. Nothing in that entry stops a repeated number, so check the list
    // before adding one, or two functions will share it. In the kzm_tmdy seed the positions fit
    // together: tm_codetop 50 plus tm_codeheight 50 gives 100, the value of tm_foottop, so a
    // taller code needs the foot moved down as well. Its 22 values match the 22 named columns by
    // position, and tm_titledisp, being not null, has to stay among them.
    static const TableDefs tables = {
        {.name = "kzm_posxsd",
         .columns = {kPosBillColumns},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_posxssp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
pos_dj money
pos_sl money
pos_zje money
a_name varchar (32)
pos_dzl money
pos_zhje money
g_xlh text
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_posprint",
         .kept = true,
         .columns = {R"(
pp_zjdy bit
pp_dkqx bit
pp_zdqz bit
pp_dyfs int
pp_dyj int
pp_bt1 varchar (64)
pp_bt2 varchar (64)
pp_jz1 varchar (64)
pp_jz2 varchar (64)
pp_khs varchar (2)
pp_fs varchar (4)
pp_xfjf bit
pp_fkfs bit
pp_jedx bit
pp_bzxx bit
pp_zk int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_posprint (pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_bt1, pp_bt2, pp_jz1, "
             "pp_jz2, pp_khs, pp_fs, pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx, pp_zk)"
             " values (0, 0, 0, 0, 0, 'Zelvo旗舰店', '欢迎惠顾', '欢迎使用Zelvo进销存', '管理软件 Zelvo是专家', '2', '1', 0, 0, 0, 1, 80)",
         }},
        {.name = "kzm_gnb",
         .kept = true,
         .columns = {R"(
gn_name varchar (32)
gn_jz int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_gnb (gn_name, gn_jz) values ('付款', 187)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('修改折扣', 118)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('数量', 113)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('修改数量', 115)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('删除', 46)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('全清', 34)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('钱箱', 117)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('锁机', 114)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('挂单', 119)",
             "insert into kzm_gnb (gn_name, gn_jz) values ('解挂', 120)",
         }},
        {.name = "kzm_posfont",
         .kept = true,
         .columns = {R"(
font_size varchar (32)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_posfont (font_size) values ('14')",
         }},
        {.name = "kzm_tmdy",
         .columns = {R"(
tm_width int
tm_height int
tm_num int
tm_padding int
tm_titledisp bit not null
tm_title varchar (64)
tm_titleleft int
tm_titletop int
tm_titlepadding int
tm_titlealign int
tm_code varchar (64)
tm_codeleft int
tm_codetop int
tm_codeheight int
tm_codetype int
tm_codedisp bit
tm_footdisp bit
tm_foot varchar (64)
tm_footleft int
tm_foottop int
tm_footpadding int
tm_footalign int
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_tmdy (tm_width, tm_height, tm_num, tm_padding, tm_titledisp, tm_title, "
             "tm_titleleft, tm_titletop, tm_titlepadding, tm_titlealign, tm_code, tm_codeleft, tm_codetop, "
             "tm_codeheight, tm_codetype, tm_codedisp, tm_footdisp, tm_foot, tm_footleft, tm_foottop, "
             "tm_footpadding, tm_footalign)"
             " values (100, 30, 1, 150, 1, 'Zelvo软件标题', 2, 2, 2, 0, '1234567890', 2, 50, 50, 14, 1, 1, "
             "'Zelvo软件脚注', 2, 100, 2, 0)",
         }},
        {.name = "kzm_jbgl",
         .columns = {R"(
jb_time varchar (32)
jb_curruser varchar (32)
jb_nextuser varchar (32)
jb_jjzje money
jb_bbskzje money
jb_sjyyk money
jb_xfyyk money
jb_note varchar (200)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_postable",
         .columns = {R"(
posnumber varchar (16)
posname varchar (32)
posunique varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_posthsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
pos_dj money
pos_xssl money
pos_sl money
pos_zje money
a_name varchar (32)
pos_dzl money
pos_zhje money
g_xlh text
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_posthd",
         .columns = {kPosBillColumns},
         .indexes = {"gl_djh", "pos_rjid"},
         .seeds = {}},
        {.name = "kzm_poskx",
         .columns = {R"(
pos_com varchar (8)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_crk",
         .columns = {R"(
gl_djh varchar (16)
crk_rq varchar (32)
crk_flag varchar (1)
crk_je money
crk_note varchar (200)
a_name varchar (32)
a_name2 varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_rjd",
         .columns = {R"(
gl_djh varchar (16)
rj_rq varchar (16)
rj_sl money
rj_je money
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_rjsp",
         .columns = {R"(
gl_djh varchar (16)
rj_xsrq varchar (16)
g_sn varchar (16)
rj_sl money
rj_je money
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_jbgl2",
         .columns = {R"(
jb_begintime varchar (32)
jb_endtime varchar (32)
a_name varchar (32)
jb_xjje money
jb_czkje money
jb_yhkje money
jb_djqje money
jb_xfje money
jb_xjxf money
jb_yhkxf money
jb_djqxf money
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_wxd",
         .columns = {R"(
gl_djh varchar (16)
kh_sn varchar (8)
ck_sn varchar (8)
wx_xsrq varchar (32)
wx_pjfy money
wx_wxfy money
wx_hjfy money
wx_note varchar (200)
u_sn varchar (8)
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_wxsp",
         .columns = {R"(
gl_djh varchar (16)
g_sn varchar (32)
wx_dj money
wx_sl money
wx_zje money
wx_dzl money
wx_zhje money
g_xlh text
a_name varchar (32)
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
    };
    // The returned reference stays valid until the program exits, and the const type keeps callers
    // from editing the shared list. kPosBillColumns is a pointer to a literal and is set before
    // any code runs, so the first call can come at any time, even from the start-up of another
    // static object. Every table here with a gl_djh column also has an index on it, because header
    // and lines are matched through that number; keep this up when adding a document. The Chinese
    // seed texts are ordinary narrow literals, so the bytes sent depend on the encoding the source
    // is saved and compiled with.
    return tables;
}

} // namespace schema
