// Operators and roles, company data, system parameters, backup settings,
// skin, log, remarks, tips, branches, year-end results and the
// daily-management records.
#include "core/schema_tables.h"

namespace schema {

// Declares the administrative tables as plain data: an entry names a table, lists its columns one
// per line as name and type, and gives its index column lists and the insert statements for its
// first rows. Nothing is executed here; a caller gets a reference to one shared constant list and
// acts on it. Entries relate only through code columns they have in common, such as r_sn in
// kzm_admin and kzm_role, and no foreign key is declared. A second function describes the
// account-set catalogue in the same form but apart from the list, so a loop over the list does not
// meet it.
const TableDefs& AdminTables()
{
    // Built on the first call and kept until the program ends; concurrent first calls wait for
    // that one construction. Designated initialisers must follow the member order of TableDef, so
    // kept goes before columns and seeds after indexes. One seed leans on another: operator
    // '100001' carries r_sn '100001', the code of the seeded role, so changing either code alone
    // leaves that operator without its role. The kzm_htwj index starts with unique, which makes
    // path plus part number the key: a file cut in three has parts 0, 1 and 2 under one path, and
    // no second part 1.
    static const TableDefs tables = {
        {.name = "kzm_skin",
         .kept = true,
         .columns = {R"(
skin_name varchar (64)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_skin (skin_name) values ('iMaginary')",
         }},
        {.name = "kzm_admin",
         .kept = true,
         .columns = {R"(
a_sn varchar (8)
a_name varchar (32)
r_sn varchar (8)
a_zreoje money
a_pwd varchar (128)
a_fdmc varchar (64)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje)"
             " values ('100001', 'admin', '100001', '', 0)",
         }},
        {.name = "kzm_company",
         .kept = true,
         .columns = {R"(
c_sn varchar (8)
c_name varchar (32)
c_jc varchar (32)
c_tele varchar (32)
c_address varchar (128)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_company (c_sn, c_name, c_jc, c_tele) values ('100001', 'Dravenco', 'Zelvo软件', '')",
         }},
        {.name = "kzm_djbz",
         .columns = {R"(
dj_sn varchar (8)
dj_name varchar (32)
dj_pl integer
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_log",
         .columns = {R"(
log_time varchar (32)
a_name varchar (32)
log_note varchar (200)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_htgl",
         .columns = {R"(
ht_sn varchar (8)
ht_rq varchar (16)
ht_name varchar (64)
ht_path varchar (128)
ht_jm varchar (32)
u_sn varchar (8)
ghs_sn varchar (8)
ht_file varchar (128)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_khhtgl",
         .columns = {R"(
ht_sn varchar (8)
ht_rq varchar (16)
ht_name varchar (64)
ht_path varchar (128)
ht_jm varchar (32)
u_sn varchar (8)
kh_sn varchar (8)
ht_file varchar (128)
)"},
         .indexes = {}, .seeds = {}},
        // The files of contracts saved with the books on a server: the pieces
        // of one file under the path its contract's ht_path names ("db:..."),
        // numbered from 0.
        {.name = "kzm_htwj",
         .columns = {R"(
ht_path varchar (128)
hw_part int
hw_data blob
)"},
         .indexes = {"unique ht_path, hw_part"}, .seeds = {}},
        {.name = "kzm_ghslx",
         .columns = {R"(
lx_rq varchar (16)
lx_note text
u_sn varchar (8)
ghs_sn varchar (8)
)"},
         .indexes = {"ghs_sn"}, .seeds = {}},
        {.name = "kzm_khlx",
         .columns = {R"(
lx_rq varchar (16)
lx_note text
u_sn varchar (8)
kh_sn varchar (8)
)"},
         .indexes = {"kh_sn"}, .seeds = {}},
        {.name = "kzm_ywyrz",
         .columns = {R"(
rz_rq varchar (16)
rz_note text
u_sn varchar (8)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_jhgl",
         .columns = {R"(
kh_sn varchar (8)
jh_rq varchar (16)
gl_djh varchar (16)
g_sn varchar (32)
jh_dj money
jh_sl money
ck_sn varchar (8)
u_sn varchar (8)
a_name varchar (32)
jh_note varchar (200)
jh_flag varchar (2)
t_ph varchar (64)
t_scrq varchar (16)
g_xlh text
)"},
         .indexes = {"gl_djh"},
         .seeds = {}},
        {.name = "kzm_tx",
         .columns = {R"(
tx_dx varchar (8)
tx_fs int
tx_sj varchar (64)
tx_note text
tx_tjsj varchar (16)
a_name varchar (32)
tx_lb int
g_sn varchar (32)
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_backup",
         .columns = {R"(
back_auto bit not null
back_sj int
back_path varchar (200)
back_exit bit not null
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_fd",
         .columns = {R"(
fd_sn varchar (8)
fd_name varchar (64)
fd_dcrq varchar (16)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_fd (fd_sn, fd_name, fd_dcrq) values ('100001', 'Zelvo旗舰店', '')",
         }},
        {.name = "kzm_lsfdxx",
         .columns = {R"(
fd_sn varchar (8) not null
fd_name varchar (64)
fd_lxr varchar (32)
fd_tele varchar (32)
fd_address varchar (128)
fd_note text
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_nj",
         .columns = {R"(
nj_jsrq varchar (16)
nj_year varchar (4)
nj_cgds int
nj_cgthds int
nj_cgsl money
nj_cgje money
nj_cgthsl money
nj_cgthje money
nj_xsds int
nj_xsthds int
nj_xssl int
nj_xsje money
nj_xsthsl money
nj_xsthje money
nj_dbds int
nj_dbsl money
nj_bsds int
nj_byds int
nj_bssl money
nj_bsje money
nj_bysl money
nj_byje money
)"},
         .indexes = {}, .seeds = {}},
        {.name = "kzm_role",
         .kept = true,
         .columns = {R"(
r_sn varchar (8)
r_name varchar (32)
cggl varchar (64)
xsgl varchar (64)
scjg varchar (64)
kcgl varchar (64)
wlzk varchar (64)
tjgl varchar (64)
rcgl varchar (64)
qtcz varchar (64)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz)"
             " values ('100001', '系统管理员', '11111111111111111111111111111111', '11111111111111111111111111111111', "
             "'11111111111111111111111111111111', '11111111111111111111111111111111', "
             "'11111111111111111111111111111111', '11111111111111111111111111111111', "
             "'11111111111111111111111111111111', '11111111111111111111111111111111')",
         }},
        {.name = "kzm_mryt",
         .kept = true,
         .columns = {R"(
mr_ts varchar (200)
mr_state varchar (1)
mr_rq varchar (16)
)"},
         .indexes = {},
         .seeds = {
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，由00001开始向后排。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开采购进货窗口，供货商名称显示的将是默认供货商，仓库显示的也将是默认仓库。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员工。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“商品信息”按钮，在出现的窗口中选择建立商品期初帐。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('在增加供货商或客户时可以输入期初应付或期初应收金额，如果该供货商或客户发生了业务将不能再修改期初应付或期初应收金额。', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('系统对商品成本价，采用加权平均算法! ', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('"在统计报表中点击""供应商统计"",可以查询供货商的供货情况,帐务情况以及该供货商所供商品的销售情况!', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('"在统计报表中点击""客户销售统计"",可以查询客户的帐务情况以及该客户的商品销售情况! ', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('"在统计报表中点击""商品销售统计"",可以查询不同商品的销售情况,包括销售数量,利润和毛利率等! ', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('"在统计报表中点击""商品销售排行"",可以以列表和图表形式显示不同商品的销售排行情况,排行内容包括销售数量,销售总金额,利润和毛利率等!', '0', '2011-1-1'))sql",
             R"sql(insert into kzm_mryt (mr_ts, mr_state, mr_rq) values ('"在统计报表中点击""营业分析"",可以查询不同时间段内的营业状况,包括商品的采购,销售,调拨,报损报溢等! ', '0', '2011-1-1'))sql",
         }},
        {.name = "kzm_xtcs",
         .kept = true,
         .columns = {R"(
cs_cgdj int
cs_xsdj int
cs_xgdj bit not null
cs_kc bit not null
cs_ysdh bit not null
cs_spbh bit not null
cs_ct bit not null
cs_xt bit not null
cs_cgyh int
cs_xsyh int
cs_shdj bit not null
cs_shtc bit not null
cs_xjyh bit not null
cs_cbjs int
cs_xsws int
cs_ts varchar (64)
cs_posdj bit not null
cs_tjcyjf bit not null
cs_posfkws int
cs_posblur bit not null
cs_poshooktoday bit not null
cs_barcode bit not null
cs_barunique bit not null
cs_zerocost bit not null
cs_possk bit not null
cs_xsjgts int
cs_djsh int
cs_djzddy bit not null
cs_djzddysl int
cs_tmzdsc bit not null
cs_tmscff int
cs_posrq bit
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_xtcs (cs_cgdj, cs_xsdj, cs_xgdj, cs_kc, cs_ysdh, cs_spbh, cs_ct, cs_xt, cs_shdj, "
             "cs_xjyh, cs_cbjs, cs_posdj, cs_djzddy, cs_djzddysl, cs_tmzdsc, cs_tmscff, cs_shtc, cs_xsws, "
             "cs_tjcyjf, cs_posfkws, cs_posblur, cs_poshooktoday, cs_barcode, cs_barunique, cs_zerocost, "
             "cs_possk, cs_posrq)"
             " values (0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 1, 1, 1, 1, 0, 1)",
         }},
        {.name = "kzm_txdisp",
         .columns = {R"(
t_mryt varchar (1)
t_sjtx varchar (1)
)"},
         .indexes = {},
         .seeds = {
             "insert into kzm_txdisp (t_mryt, t_sjtx) values ('1', '0')",
         }},
        {.name = "kzm_fcwxd",
         .columns = {R"(
wx_rq varchar (16)
kh_sn varchar (8)
g_sn varchar (32)
wx_sl money
wx_zt int
wx_backrq varchar (16)
wx_note varchar (200)
a_name varchar (32)
)"},
         .indexes = {}, .seeds = {}},
    };
    // The list outlives the call, so a caller may hold the reference. In a seed, names and values
    // pair up by position: the kzm_xtcs insert has 27 of each, and the eighteenth pair is cs_xsws
    // with 2. It gives a value to every "bit not null" column of that table, and a new one needs a
    // value there too unless the database has a default for it. The kzm_mryt texts sit in raw
    // literals, so double quotes need no escape, but a single quote inside a text would end the
    // SQL string unless it is doubled.
    return tables;
}

// The account-set catalogue, one row per account set; the row "100001" is the
// built-in set in "kzm.mdb".
const TableDef& CatalogTable()
{
    // The seed is one statement written as two adjacent literals, which the compiler joins. The
    // second begins with a space, so that the closing bracket of the column list and the word
    // values stay apart; a comma between the two literals would turn them into two separate and
    // incomplete statements. The longer seeds of the other tables are split in the same way. The
    // row marks the built-in set with zt_default 1 and zt_forbid 0, and its zt_dbname holds the
    // file name alone, with no directory, so whoever opens it has to know the folder.
    static const TableDef table = {
        .name = "kzm_xtzt",
        .columns = {R"(
zt_sn varchar (8)
zt_name varchar (64)
zt_default bit
zt_forbid bit
zt_note varchar (200)
zt_dbname varchar (64)
zt_dbpwd varchar (64)
)"},
        .indexes = {},
        .seeds = {
            "insert into kzm_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname, zt_dbpwd)"
            " values ('100001', '系统默认帐套', 1, 0, '', 'kzm.mdb', '')",
        }};
    // Each call returns the same object, and it is a single definition, not a list. Code that
    // walks AdminTables() does not reach kzm_xtzt, so setting up or checking the catalogue takes a
    // call of its own. The seed names all seven columns, in the order in which they are declared.
    // No index is declared, not even on zt_sn, so this definition does not keep the codes apart:
    // code that adds an account set has to choose one not yet in use, and '100001' is taken from
    // the start.
    return table;
}

} // namespace schema
