// The database schema: every table's columns, types and seed rows, the
// rebuilds used by data clearing, the ledger upgrade and the activation probes.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"

#include <QDate>
#include <QFile>
#include <QtTest>

namespace {

// Every table in creation order with its number of seed rows and its columns
// after id: m amount, i integer, b flag, t text, d date and time, v<n> text of
// at most n characters, V<n> the same and not null.
const char* const kExpected = R"(
kzm_skin 1: skin_name v64
kzm_goodsclass 1: gc_sn v16, gc_name v64, gc_jm v32, gc_pid i, gc_cid i
kzm_goods 1: g_sn v32, g_name v64, g_jm v32, g_jj m, g_sj m, g_zdkc i, g_tjsp b, g_sccs v64,
    g_bz v64, g_kc m, g_scjj m, g_cbj m, g_cgpl i, g_xspl i, g_jgpl i, g_plpl i, g_lx v16, g_jy b,
    bl i, g_sptm v64, g_pjjj m, g_zbq v64, g_dzll m, g_hyj m, g_tj m, g_tjqx b, g_ks v32, g_js v32,
    g_dxdz b, g_updatepos v64, g_iszp b, g_zpjf m, g_zpck v8, g_clxs m, g_yjlx v64, g_tym v64,
    g_sy b, g_tcje m, g_bzq m, g_tclb i, g_tc m, g_tssp b, g_tsjf m, gc_cid i, gc_sn v16,
    dw_name v64, gg_name v64, color_name v64, gg_jm v64, color_jm v64, ghs_sn v8
kzm_color 2: color_sn v8, color_name v64, color_jm v64, color_date v32, color_click i
kzm_dw 2: dw_sn v8, dw_name v64
kzm_ggxh 2: gg_sn v8, gg_name v64
kzm_ckxx 2: ck_sn v8, ck_name v64, ck_jm v32, ck_fzr v32, ck_tele v32, ck_address v64, ck_note v200,
    ck_default b, ck_pos b
kzm_kcsp 0: kc_sl m, kc_cbj m, kc_xssl m, kc_jgsl m, kc_scsl m, kc_sccb m, g_sn v32, ck_sn v8
kzm_goodstmp 0: g_sn v32, g_name v64
kzm_ghsxx 1: ghs_sn v8, ghs_name v128, ghs_jm v128, ghs_lxr v32, ghs_tele v64, ghs_address v128,
    ghs_note t, ghs_lwje m, ghs_default b, ghs_pl i, ghs_forbid b, ghs_lwje2 m, gt_name v32,
    z_name v32, gj_name v16
kzm_goodsprice 0: gp_name v32, gp_price m, g_sn v32
kzm_import 47: i_fieldid v32, i_fieldname v32, i_tablename v32
kzm_importchk 0: i_fieldid v32, i_excelfield v64, i_sele b, i_image i
kzm_importdata 0: id_exceldata v128, id_status v64, id_sele b, id_image i
kzm_goodsremind 0: gr_mode v1, gr_date v64, gr_note t, gr_time d, gr_obj v8, a_name v32, g_sn v32
kzm_ghstype 3: gt_sn v8, gt_name v32, gt_default b
kzm_zone 3: z_sn v8, z_name v32, z_default b
kzm_ghsfk 0: gf_sn v16, gf_fkrq v32, gf_fkfs v32, gf_fkje m, gf_note v200, gl_djh v16, gf_je m,
    u_sn v8, a_name v32, ghs_sn v8
kzm_khxx 1: kh_sn v8, kh_name v128, kh_jm v128, kh_lxr v32, kh_tele v64, kh_address v128, kh_note t,
    kh_lwje m, kh_default b, kh_pl i, kh_forbid b, kt_name v32, z_name v32
kzm_khtype 3: kt_sn v8, kt_name v32, kt_default b
kzm_khfk 0: kf_sn v16, kf_fkrq v32, kf_fkfs v32, kf_fkje m, kf_note v200, gl_djh v16, kf_je m,
    kf_fdmc v32, u_sn v8, a_name v32, kh_sn v8
kzm_user 1: u_sn v8, u_name v32, u_jm v32, u_duty v32, u_tele v32, u_address v128, u_note t, u_tc m,
    u_cgpl i, u_xspl i, u_cg b, u_xs b, u_kc b, u_fdmc v64
kzm_admin 1: a_sn v8, a_name v32, r_sn v8, a_zreoje m, a_pwd v128, a_fdmc v64
kzm_company 1: c_sn v8, c_name v32, c_jc v32, c_tele v32, c_address v128
kzm_goodslist 0: gl_flag v8, gl_djh v16, gl_kdrq v32, g_sn v32, g_name v64, g_jm v32, dw_name v64,
    gl_dj m, gl_sl m, gl_dzl m, gl_zje m, gl_lr m, u_name v32, a_name v32, ck_sn v8, ck_name v64,
    ghs_sn v8, ghs_name v64, gg_name v64, color_name v64, gl_sysl m, gl_fdmc v64, gl_dqkc m,
    t_ph v64, t_scrq v16, g_xlh t
kzm_djbz 0: dj_sn v8, dj_name v32, dj_pl i
kzm_jhsp 0: j_sn v16, jh_dj m, jh_sl m, jh_zje m, g_sn v32, a_name v32, t_ph v64, t_scrq v16,
    g_xlh t
kzm_jhd 0: j_sn v16, ghs_sn v8, ck_sn v8, j_jhrq v16, j_yfje m, j_sfje m, u_sn v8, j_note v200,
    a_name v32, j_sn2 v16, j_yhje m, j_th i, j_qk b, j_dhdid v16, j_dhbz i
kzm_tempspbd 0: t_rq v16, g_sn v32, g_name v64, t_cg m, t_ct m, t_cj m, t_xs m, t_xt m, t_xj m,
    a_name v32
kzm_tempspxf 0: g_sn v32, ts_dj m, ts_sl m, ts_zje m, a_name v32, ts_dzl m, ts_zhdj m, ts_note v200,
    ghs_sn v8, t_ph v64, t_scrq v16, hy_sn v8, g_xlh t
kzm_tempyyfx 0: yy_rq v16, yy_cgsl m, yy_cgje m, yy_xssl m, yy_xsje m, yy_xscb m, yy_xslr m,
    a_name v32
kzm_xjyh 0: xj_rq v16, gl_djh v16, xj_dlx v32, xj_je m, u_name v32, ghs_name v128, ghs_sn v8,
    ck_name v64, xj_kmmc v64, xj_note v200, a_name v32
kzm_shdj 0: gl_djh v16, ghs_sn v8, ck_sn v8, sh_rq v16, sh_yfje m, sh_sfje m, sh_yhje m, u_sn v8,
    sh_note v200, a_name v32, gl_djh2 v16, sh_th i, sh_flag v8, sh_djzt i, sh_kmmc v32
kzm_shsp 0: gl_djh v16, g_sn v32, sh_dj m, sh_sl m, sh_zje m, sh_dzl m, sh_zhje m, a_name v32,
    t_ph v64, t_scrq v16, g_xlh t
kzm_ghsbj 0: g_sn v32, gb_bj m, ghs_sn v8, gb_bjrq v16, u_sn v8, a_name v32, gb_note v200
kzm_thd 0: gl_djh v16, ghs_sn v8, ck_sn v8, th_thrq v16, th_yfje m, th_sfje m, u_sn v8,
    th_note v200, a_name v32, th_qk b
kzm_thsp 0: gl_djh v16, g_sn v32, th_dj m, th_sl m, th_zje m, a_name v32, t_ph v64, t_scrq v16,
    g_xlh t
kzm_log 0: log_time v32, a_name v32, log_note v200
kzm_fkfs 2: fk_sn v8, fk_name v32
kzm_fkmx 0: fk_sn v16, gl_djh v16, fk_je m, fk_lx b
kzm_lsxssp 0: gl_djh v16, g_sn v32, ls_dj m, ls_sl m, ls_zje m, a_name v32, ls_dzl m, ls_zhje m,
    ls_dhdj m, ls_dhbz i, ghs_sn v8, gl_djh2 v16, t_ph v64, t_scrq v16, ls_ygmc v64, g_xlh t
kzm_lsxsd 0: gl_djh v16, kh_sn v8, ck_sn v8, ls_xsrq v32, ls_yfje m, ls_sfje m, u_sn v8,
    ls_note v200, a_name v32, gl_djh2 v16, ls_yhje m, ls_th i, ls_qk b, ls_fdmc v32, ls_hy v32,
    ls_ckrq v16, ls_dhbz i, ls_lr m, ls_zt v8, hy_sn v8, pos_xfcs i, pos_sdjf i, pos_zffs i,
    pos_xj m, pos_czk m, pos_yhk m, pos_djq m, pos_rjid v32, hy_fdzt v32, hy_fd v32
kzm_xsthsp 0: gl_djh v16, g_sn v32, th_dj m, th_sl m, th_zje m, a_name v20, th_dzl m, th_zhje m,
    t_ph v64, t_scrq v16, g_xlh t
kzm_xsthd 0: gl_djh v16, kh_sn v8, ck_sn v8, th_xsrq v32, th_yfje m, th_sfje m, u_sn v8,
    th_note v200, a_name v32, th_qk b, th_zt v32, th_fdmc v50, th_lr m, hy_sn v8, pos_zffs i,
    pos_xj m, pos_czk m, pos_yhk m, pos_djq m, pos_yhje m, pos_sdjf i, pos_rjid v50
kzm_khbj 0: g_sn v32, kb_bj m, kh_sn v8, kb_bjrq v16, u_sn v8, a_name v32, kb_note v200
kzm_lsxssptemp 0: gl_djh v16, g_sn v32, ls_dj m, ls_sl m, ls_zje m, a_name v32, ls_dzl m, ls_zhje m,
    ls_dhdj m, ls_dhbz i, ls_flag v8, ghs_sn v8, gl_djh2 v16, ls_xsrq v32, t_ph v64, t_scrq v16,
    g_xlh t
kzm_hyfl 1: hl_sn v8, hl_name v32, hl_zk m, hl_jfxx m, hl_jfsx m, hl_pfsp b
kzm_hyxx 1: hy_sn V8, hy_fsn v8, hy_bh v32, hy_name v32, hy_jm v32, hy_status b, hl_sn v8, hh_sn v8,
    hy_mm v16, hy_jf m, hy_zhje m, hy_ye m, hy_zje m, hy_jrrq v16, hy_dqrq v16, hy_sj b, hy_qx b,
    hy_cs i, hy_syje m, hy_xjsyje m, hy_note t, hy_fd v32, hy_fdzt v32, hy_hyidkh v32, hy_glnl i,
    hy_sex v2, hy_sr v16, hy_tele v32, hy_mobile v16, hy_email v64, hy_zjlx v64, hy_zjhm v64,
    hy_dwzy v64, hy_address v64, hy_qtxx v64, hy_cg b, hy_chk b
kzm_hyjbxx 0: hj_sn v8, hj_jbid v16, hj_jbmc v32, hj_zkl m, hj_jfxx m, hj_jfsx m
kzm_posxsd 0: gl_djh v16, hy_sn v8, pos_xsrq v32, kh_sn v8, ck_sn v8, pos_yfje m, pos_sfje m,
    pos_mlje m, a_name v32, u_sn v8, pos_note t, pos_zffs i, pos_xj m, pos_czk m, pos_yhk m,
    pos_djq m, pos_yhje m, pos_yhzkje m, pos_rjid v50, pos_bcjf m, pos_jfye m, pos_zlje m, pos_zjf m
kzm_posxssp 0: gl_djh v16, g_sn v32, pos_dj m, pos_sl m, pos_zje m, a_name v32, pos_dzl m,
    pos_zhje m, g_xlh t
kzm_jfsz 1: jf_jfgz i, jf_mfje m, jf_djjf b, jf_jsrjf m, jf_jsrjl m, jf_dbjf m, jf_dbrq1 v32,
    jf_dbrq2 v32, jf_yelj b, jf_hysk b, jf_qchy b, jf_xgxf b, jf_ick b, jf_icktype i
kzm_jfdh 0: hy_sn v8, jf_xfjf m, jf_rq v16, a_name v50, jf_note t
kzm_posprint 1: pp_zjdy b, pp_dkqx b, pp_zdqz b, pp_dyfs i, pp_dyj i, pp_bt1 v64, pp_bt2 v64,
    pp_jz1 v64, pp_jz2 v64, pp_khs v2, pp_fs v4, pp_xfjf b, pp_fkfs b, pp_jedx b, pp_bzxx b
kzm_gnb 10: gn_name v32, gn_jz i
kzm_posfont 1: font_size v32
kzm_yhzh 3: yh_sn v8, yh_type v32, yh_name v32, yh_zje m, yh_note v200
kzm_kcdbd 0: gl_djh v16, ck_out v8, ck_in v8, db_dbrq v20, u_sn v8, db_note v200, a_name v32
kzm_dbsp 0: gl_djh v16, g_sn v32, db_sl m, a_name v32, t_ph v64, t_scrq v16, g_xlh t
kzm_cfd 0: gl_djh v16, ck_sn v8, cf_cfrq v16, g_sn v32, cf_cbj m, cf_sl m, u_sn v8, a_name v32,
    cf_note v200, t_ph v64, t_scrq v16
kzm_cfsp 0: gl_djh v16, g_sn v32, cf_dj m, cf_sl m, cf_zje m, ck_sn v8, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_kbd 0: gl_djh v16, ck_sn v8, kb_kbrq v16, g_sn v32, kb_cbj m, kb_sl m, u_sn v8, a_name v32,
    kb_note v200, t_ph v64, t_scrq v16
kzm_kbsp 0: gl_djh v16, g_sn v32, kb_dj m, kb_sl m, kb_zje m, ck_sn v8, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_yyfy 0: fy_rq v16, fy_lx v64, fy_je m, u_sn v8, fy_note v200, a_name v32, fy_sc v16
kzm_cfsptmp 0: g_sn v32, g_name v64, tmp_cksl m, tmp_ckje m, tmp_rksl m, tmp_rkje m, tmp_currkc m,
    tmp_kc m, a_name v32, t_ph v64, t_scrq v16, g_xlh t
kzm_bsd 0: gl_djh v16, ck_sn v8, bs_bsrq v16, u_sn v8, bs_note v200, a_name v32
kzm_bssp 0: gl_djh v16, g_sn v32, bs_sl m, bs_dj m, bs_zje m, bs_note v200, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_byd 0: gl_djh v16, ck_sn v8, by_byrq v16, u_sn v8, by_note v200, a_name v32
kzm_bysp 0: gl_djh v16, g_sn v32, by_sl m, by_dj m, by_zje m, by_note v200, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_kcpd 0: gl_djh v16, g_sn v32, pd_sl m, ck_sn v8, pd_rq v16, kc_sl m, pd_status b, pd_note v200,
    a_name v32
kzm_kcpdtemp 0: gl_djh v16, pd_sl m, sp_sl m, ck_name v32, pd_rq v16, pd_status b, a_name v32
kzm_ckjth 0: g_sn v32, jt_sl m, ghs_name v128, jt_flag v1, jt_rq v16
kzm_kcjs 0: js_rq v16, js_sl m, js_zje m, js_xssl m, js_xsje m, js_cgsl m, js_cgje m, js_xslr m,
    js_xscb m, js_jgsl m, js_jgcb m, js_wfsl m, js_wfcb m, ck_sn v8
kzm_htgl 0: ht_sn v8, ht_rq v16, ht_name v64, ht_path v128, ht_jm v32, u_sn v8, ghs_sn v8
kzm_khhtgl 0: ht_sn v8, ht_rq v16, ht_name v64, ht_path v128, ht_jm v32, u_sn v8, kh_sn v8
kzm_ghslx 0: lx_rq v16, lx_note t, u_sn v8, ghs_sn v8
kzm_khlx 0: lx_rq v16, lx_note t, u_sn v8, kh_sn v8
kzm_ywyrz 0: rz_rq v16, rz_note t, u_sn v8
kzm_jhgl 0: kh_sn v8, jh_rq v16, gl_djh v16, g_sn v32, jh_dj m, jh_sl m, ck_sn v8, u_sn v8,
    a_name v32, jh_note v200, jh_flag v2, t_ph v64, t_scrq v16, g_xlh t
kzm_tx 0: tx_dx v8, tx_fs i, tx_sj v64, tx_note t, tx_tjsj v16, a_name v32, tx_lb i, g_sn v32
kzm_fylx 0: fy_lx v64, fy_fx i, fy_note v200
kzm_zcmx 0: zc_rq v16, zc_je m, zc_lx v32, zc_note v200, u_name v32, a_name v32
kzm_gdzc 1: zc_qcje m, zc_ljje m
kzm_backup 0: back_auto b, back_sj i, back_path v200, back_exit b
kzm_fd 1: fd_sn v8, fd_name v64, fd_dcrq v16
kzm_lsfdxx 0: fd_sn V8, fd_name v64, fd_lxr v32, fd_tele v32, fd_address v128, fd_note t
kzm_nj 0: nj_jsrq v16, nj_year v4, nj_cgds i, nj_cgthds i, nj_cgsl m, nj_cgje m, nj_cgthsl m,
    nj_cgthje m, nj_xsds i, nj_xsthds i, nj_xssl i, nj_xsje m, nj_xsthsl m, nj_xsthje m, nj_dbds i,
    nj_dbsl m, nj_bsds i, nj_byds i, nj_bssl m, nj_bsje m, nj_bysl m, nj_byje m
kzm_tm 0: g_sn v32, tm_sl m
kzm_tmdy 1: tm_width i, tm_height i, tm_num i, tm_padding i, tm_titledisp b, tm_title v64,
    tm_titleleft i, tm_titletop i, tm_titlepadding i, tm_titlealign i, tm_code v64, tm_codeleft i,
    tm_codetop i, tm_codeheight i, tm_codetype i, tm_codedisp b, tm_footdisp b, tm_foot v64,
    tm_footleft i, tm_foottop i, tm_footpadding i, tm_footalign i
kzm_role 1: r_sn v8, r_name v32, cggl v64, xsgl v64, scjg v64, kcgl v64, wlzk v64, tjgl v64,
    rcgl v64, qtcz v64
kzm_mryt 16: mr_ts v200, mr_state v1, mr_rq v16
kzm_jbgl 0: jb_time v32, jb_curruser v32, jb_nextuser v32, jb_jjzje m, jb_bbskzje m, jb_sjyyk m,
    jb_xfyyk m, jb_note v200
kzm_xtcs 1: cs_cgdj i, cs_xsdj i, cs_xgdj b, cs_kc b, cs_ysdh b, cs_spbh b, cs_ct b, cs_xt b,
    cs_cgyh i, cs_xsyh i, cs_shdj b, cs_shtc b, cs_xjyh b, cs_cbjs i, cs_xsws i, cs_ts v64,
    cs_posdj b, cs_tjcyjf b, cs_posfkws i, cs_posblur b, cs_poshooktoday b, cs_barcode b,
    cs_barunique b, cs_zerocost b, cs_possk b, cs_xsjgts i, cs_djsh i, cs_djzddy b, cs_djzddysl i,
    cs_tmzdsc b, cs_tmscff i, cs_posrq b
kzm_txdisp 1: t_mryt v1, t_sjtx v1
kzm_dxdz 0: g_sn v32, hl_sn v8, hl_dxzk m
kzm_czxf 0: hy_sn v8, xf_je m, hy_rq v16, a_admin v32, hy_bz v64
kzm_postable 0: posnumber v16, posname v32, posunique v32
kzm_posthsp 0: gl_djh v16, g_sn v32, pos_dj m, pos_xssl m, pos_sl m, pos_zje m, a_name v32,
    pos_dzl m, pos_zhje m, g_xlh t
kzm_posthd 0: gl_djh v16, hy_sn v8, pos_xsrq v32, kh_sn v8, ck_sn v8, pos_yfje m, pos_sfje m,
    pos_mlje m, a_name v32, u_sn v8, pos_note t, pos_zffs i, pos_xj m, pos_czk m, pos_yhk m,
    pos_djq m, pos_yhje m, pos_yhzkje m, pos_rjid v50, pos_bcjf m, pos_jfye m, pos_zlje m, pos_zjf m
kzm_hyxssp 0: gl_djh v16, g_sn v32, hy_dj m, hy_sl m, hy_zje m, a_name v32, hy_dzl m, hy_zhje m,
    g_xlh t
kzm_hyxsd 0: gl_djh v16, hy_sn v8, hy_xsrq v32, hy_je m, a_name v32, u_sn v8, hy_note t, hy_zffs i,
    hy_xj m, hy_czk m, hy_yhk m, hy_djq m, hy_zfje m, hy_bcjf m, hy_jfye m, hy_zhje m, hy_zjf m
kzm_poskx 0: pos_com v8
kzm_dhd 0: gl_djh v16, hy_sn v8, dh_dhrq v32, dh_sl m, dh_jf m, dh_note t, a_name v32, ck_sn v8
kzm_dhzp 0: gl_djh v16, g_sn v32, dh_zpjf m, dh_sl m, dh_jf m, a_name v32
kzm_crk 0: gl_djh v16, crk_rq v32, crk_flag v1, crk_je m, crk_note v200, a_name v32, a_name2 v32
kzm_rjd 0: gl_djh v16, rj_rq v16, rj_sl m, rj_je m, a_name v32
kzm_rjsp 0: gl_djh v16, rj_xsrq v16, g_sn v16, rj_sl m, rj_je m, a_name v32
kzm_sptjtmp 0: hl_sn v8, hl_name v32, g_name v32, sp_sj m, sp_dzll m, sp_zk m, sp_dxdz v8,
    sp_zzzk m, sp_tjsp v8, sp_tj m, sp_zzdj m, a_name v32
kzm_sptjb 0: g_sn v16, tj_rq v32, tj_nr v255, a_name v32
kzm_tkc 0: g_sn v16, t_jhrq v16, t_ph v64, t_scrq v16, t_sl m, ck_sn v8
kzm_zpxx 0: zp_sn v8, zp_name v32, zp_jm v32, zp_sl m, zp_jf m
kzm_zpjh 0: zp_sn v8, zp_jhrq v32, zp_sl m, zp_note v200, a_name v32
kzm_zsd 0: gl_djh v16, gl_xsdjh v16, zp_zsrq v16, zp_sl m, zp_zl m, zp_note v200, a_name v32
kzm_zszp 0: gl_djh v16, zp_sn v8, zp_sl m, a_name v32
kzm_hyyh 1: hh_sn v8, hh_name v32, hh_zl i, hh_yh1 m, hh_yh2 m, hh_yh3 m, hh_zlname v32,
    hh_note v200
kzm_hyzdy 6: hz_sn v8, hz_name v16
kzm_hycs 0: hy_sn v8, g_sn v32, hc_rq v16, hc_cs i, hc_sycs i, hc_sele b, hc_je m, hc_note v200,
    a_name v32
kzm_hyxf 0: hy_sn v8, xf_rq v16, xf_je m, xf_yhje m, xf_xj m, xf_czk m, xf_xyk m, xf_djq m,
    xf_note v200, xf_zt v32, xf_fdzt v32, xf_fd v32, xf_id v32, a_name v32
kzm_hycstmp 0: hy_sn v8, g_sn v32, hc_rq v16, hc_cs i, hc_je m, hc_note v200, a_name v32
kzm_hycsjl 0: hy_sn v8, g_sn v32, hc_rq v16, hc_cs i, hc_je m, hc_zt i, gl_djh v16
kzm_hyzp 0: hy_sn v8, g_sn v8, hz_sl m, hz_rq v32, hz_dhjf m, hz_dhje m, a_name v32
kzm_jbgl2 0: jb_begintime v32, jb_endtime v32, a_name v32, jb_xjje m, jb_czkje m, jb_yhkje m,
    jb_djqje m, jb_xfje m, jb_xjxf m, jb_yhkxf m, jb_djqxf m
kzm_wxd 0: gl_djh v16, kh_sn v8, ck_sn v8, wx_xsrq v32, wx_pjfy m, wx_wxfy m, wx_hjfy m,
    wx_note v200, u_sn v8, a_name v32
kzm_wxsp 0: gl_djh v16, g_sn v32, wx_dj m, wx_sl m, wx_zje m, wx_dzl m, wx_zhje m, g_xlh t,
    a_name v32
kzm_plxx 0: g_sn v32, pl_gsn v32, ck_sn v8, pl_sl m, pl_note v200
kzm_plxxtmp 0: g_sn v32, pl_gsn v32, ck_sn v8, pl_sl m, pl_note v200
kzm_scjgd 0: gl_djh v16, ck_sn v8, de_sn v8, jg_scrq v16, jg_note v200, u_sn v8, a_name v32
kzm_scjgdlb 0: gl_djh v16, g_sn v32, jg_sl m, jg_bfsl m, jg_cb m, jg_zcb m, a_name v32
kzm_scjgdpl 0: gl_djh v16, g_sn v32, pl_gsn v32, pl_sl m, pl_dj m, pl_cb m, pl_zsl m, pl_zcb m,
    pl_note v200, ck_sn v8
kzm_scjgdwsh 0: gl_djh v16, ck_sn v8, de_sn v8, jg_scrq v16, jg_note v200, u_sn v8, a_name v32,
    jg_zt i
kzm_scjgdwshlb 0: gl_djh v16, g_sn v32, jg_sl m, jg_bfsl m, jg_cb m, jg_zcb m, a_name v32
kzm_scjgdwshpl 0: gl_djh v16, g_sn v32, pl_gsn v32, pl_sl m, pl_dj m, pl_cb m, pl_zsl m, pl_zcb m,
    pl_note v200, ck_sn v8
kzm_scjgdpltmp 0: gl_djh v16, g_sn v32, pl_gsn v32, pl_sl m, pl_dj m, pl_cb m, pl_zsl m, pl_zcb m,
    pl_note v200, ck_sn v8, a_name v32
kzm_fcwxd 0: wx_rq v16, kh_sn v8, g_sn v32, wx_sl m, wx_zt i, wx_backrq v16, wx_note v200,
    a_name v32
kzm_ghsjsfs 4: gj_sn v8, gj_name v16
kzm_dept 4: de_sn v8, de_name v16
kzm_wfjgd 0: gl_djh v16, g_sn v32, ghs_sn v8, de_sn v8, ck_sn v8, wf_fdrq v32, wf_wcrq v32, wf_sl m,
    wf_dj m, wf_yfje m, wf_sfje m, wf_shsl m, wf_flag v1, wf_note v200, u_sn v8, a_name v32
kzm_wfjgdpl 0: gl_djh v16, g_sn v32, pl_gsn v32, pl_sl m, pl_dj m, pl_cb m, pl_zsl m, pl_zcb m,
    pl_note v200, ck_sn v8, a_name v32
kzm_wfshd 0: gl_djh v16, ck_sn v8, ws_shrq v32, ws_sl m, ws_bfsl m, ws_yfje m, ws_sfje m,
    ws_note v200, u_sn v8, a_name v32, gl_djh2 v16
kzm_wftzd 0: gl_djh v16, ck_sn v8, ghs_sn v8, wt_rq v32, wt_note v200, u_sn v8, a_name v32
kzm_wftzdpl 0: gl_djh v16, g_sn v32, pl_gsn v32, pl_sl m, pl_dj m, pl_cb m, pl_zsl m, pl_zcb m,
    pl_note v200, ck_sn v8, a_name v32, gl_djh2 v16
kzm_scrkd 0: gl_djh v16, ghs_sn v8, de_sn v8, ck_sn v8, sc_rq v16, sc_yfje m, sc_sfje m, sc_flag i,
    u_sn v8, sc_note v200, a_name v32, sc_sn2 v16, sc_yhje m
kzm_scrksp 0: gl_djh v16, sc_dj m, sc_sl m, sc_zje m, sc_flag i, g_sn v32, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_scrkdwsh 0: gl_djh v16, ghs_sn v8, de_sn v8, ck_sn v8, sc_rq v16, sc_yfje m, sc_sfje m,
    sc_flag i, u_sn v8, sc_note v200, a_name v32, sc_sn2 v16, sc_yhje m, sc_zt i
kzm_scrkspwsh 0: gl_djh v16, sc_dj m, sc_sl m, sc_zje m, sc_flag i, g_sn v32, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_bmlyd 0: gl_djh v16, ck_sn v8, de_sn v8, ly_rq v20, ly_zje m, u_sn v8, ly_note v200, a_name v32
kzm_bmlysp 0: gl_djh v16, g_sn v32, ly_sl m, ly_dj m, ly_zje m, ly_flag i, a_name v32, t_ph v64,
    t_scrq v16, g_xlh t
kzm_ysyfk 0: gl_djh v16, k_rq v32, k_fkfs v32, k_yfje m, k_sfje m, k_qcje m, k_yhje m, k_ljje m,
    k_flag i, k_type v4, k_djlx v4, k_djtxt v16, k_note v200, u_sn v8, a_name v32, k_ghskh v8
)";

struct ExpectedColumn {
    QString name;
    QString kind;
};
struct ExpectedTable {
    QString name;
    int seeds = 0;
    QList<ExpectedColumn> columns;
};

QList<ExpectedTable> ExpectedTables()
{
    QList<ExpectedTable> tables;
    for (const QString& line : QString::fromUtf8(kExpected).split('\n', Qt::SkipEmptyParts)) {
        QString rest = line;
        if (!line.startsWith(' ')) {
            const int colon = line.indexOf(':');
            const QStringList head = line.left(colon).split(' ');
            tables.append({head[0], head[1].toInt(), {}});
            rest = line.mid(colon + 1);
        }
        for (const QString& item : rest.split(',', Qt::SkipEmptyParts)) {
            const QStringList p = item.simplified().split(' ');
            tables.last().columns.append({p[0], p[1]});
        }
    }
    return tables;
}

// Every row of a statement, each as its fields' text forms.
QList<QStringList> Rows(const QString& sql, const SqlParams& params = {})
{
    Query q("TestRows");
    OpenQuery(&q, sql, params);
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList r;
        for (int c = 0; c < q.fieldCount(); ++c) r << q.field(q.fieldName(c)).asString();
        rows << r;
    }
    return rows;
}

// The whole content of a table, ids included.
QString Dump(const QString& table)
{
    QStringList out;
    for (const QStringList& r : Rows("select * from " + table + " order by id")) out << r.join('|');
    return out.join('\n');
}

QString Count(const QString& table)
{
    return QueryScalar("select count(*) from " + table);
}

QString Today()
{
    return QDate::currentDate().toString("yyMMdd");
}

// Throws on the first statement that starts with the text.
// The engine's own description of the schema: table names only, or every
// table, index and column with its definition.
QString SchemaShapeSql(bool tableNames)
{
    if (engine::IsServer())
        return tableNames ? "select table_name from information_schema.tables where table_schema='kzm' "
                            "and table_type='BASE TABLE' and table_name like 'kzm%' order by 1"
                          : "select table_name, column_name, data_type, coalesce(column_default, ''), is_nullable "
                            "from information_schema.columns where table_schema='kzm' order by 1, 2";
    return tableNames ? "select name from sqlite_master where type='table' and name like 'kzm%' order by name"
                      : "select type, name, sql from sqlite_master order by name";
}

void FailAt(const QString& start)
{
    SetStatementHook([start](const QString& sql) {
        if (sql.startsWith(start)) throw DbError("注入的故障", sql);
    });
}

struct HookReset {
    ~HookReset() { SetStatementHook(nullptr); }
};

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
    // One database for the cases that leave it as they found it.
    std::unique_ptr<TestDatabase> shared_;
    void useSharedDatabase()
    {
        if (!shared_) shared_ = std::make_unique<TestDatabase>();
    }

private slots:
    void init()
    {
        const QByteArray f = QTest::currentTestFunction();
        if (f != "tableLayout" && f != "seedValues") shared_.reset();
    }
    void cleanupTestCase() { shared_.reset(); }

    void catalogue()
    {
        TestDatabase db;
        QStringList expected;
        for (const ExpectedTable& t : ExpectedTables()) expected << t.name;
        QCOMPARE(expected.size(), 148);
        QCOMPARE(SchemaTables(), expected);
        const QStringList kept = SchemaKeptTables();
        QCOMPARE(kept.size(), 25);
        for (const QString& t : kept) QVERIFY2(expected.contains(t), qPrintable(t));
        // The new database holds exactly these tables.
        for (const QString& t : expected) QVERIFY2(TableExists(t), qPrintable(t));
        QStringList present;
        for (const QStringList& r : Rows(SchemaShapeSql(true))) present << r[0];
        expected.sort();
        QCOMPARE(present, expected);
    }

    void tableLayout_data()
    {
        QTest::addColumn<int>("index");
        const QList<ExpectedTable> tables = ExpectedTables();
        for (int i = 0; i < tables.size(); ++i) QTest::newRow(qPrintable(tables[i].name)) << i;
    }

    // Columns in order with the engine types of their declared types, the
    // seed rows, flags that default to false, and text widths that refuse a
    // longer value while comparing without regard to case.
    void tableLayout()
    {
        QFETCH(int, index);
        const ExpectedTable t = ExpectedTables()[index];
        useSharedDatabase();
        if (!engine::IsServer()) { // the server's types are its own; the behaviour below is the same
        const QList<QStringList> info =
            Rows("select name, type, \"notnull\", coalesce(dflt_value, ''), pk from pragma_table_info(?) order by cid",
                 {t.name});
        QCOMPARE(info.size(), t.columns.size() + 1);
        QCOMPARE(info[0], (QStringList{"id", "INTEGER", "0", "", "1"}));
        for (int i = 0; i < t.columns.size(); ++i) {
            const ExpectedColumn& c = t.columns[i];
            const QStringList& got = info[i + 1];
            QCOMPARE(got[0], c.name);
            QStringList want;
            switch (c.kind[0].toLatin1()) {
            case 'm': want = {c.name, "numeric(19,4)", "0", "", "0"}; break;
            case 'i': want = {c.name, "INT", "0", "", "0"}; break;
            case 'b': want = {c.name, "bit", "1", "0", "0"}; break;
            case 'd': want = {c.name, "datetime", "0", "", "0"}; break;
            case 'V': want = {c.name, "TEXT", "1", "", "0"}; break;
            default: want = {c.name, "TEXT", "0", "", "0"}; break;
            }
            QCOMPARE(got, want);
        }
        }
        QStringList notNullText; // columns a test row must fill
        for (const ExpectedColumn& c : t.columns)
            if (c.kind[0] == 'V') notNullText << c.name;
        QCOMPARE(Count(t.name), QString::number(t.seeds));

        Transaction tx; // rolled back at the end
        auto insert = [&](const QString& column, const QString& value) {
            QStringList cols = notNullText, marks;
            SqlParams values;
            for (const QString& c : notNullText) values << (c == column ? value : QString("x"));
            if (!column.isEmpty() && !cols.contains(column)) {
                cols << column;
                values << value;
            }
            for (int i = 0; i < cols.size(); ++i) marks << "?";
            Transaction one; // a refused row leaves the outer unit usable on either engine
            if (cols.isEmpty()) ExecSql("insert into " + t.name + " default values");
            else ExecSql("insert into " + t.name + " (" + cols.join(", ") + ") values (" + marks.join(", ") + ")", values);
            const qint64 id = LastInsertId();
            one.commit();
            return id;
        };
        const qint64 plain = insert({}, {});
        for (const ExpectedColumn& c : t.columns) {
            const QString field = QueryScalar("select " + c.name + " from " + t.name + " where id=?", {plain});
            if (c.kind == "b") QCOMPARE(field, QString("False"));
            if (c.kind[0] != 'v' && c.kind[0] != 'V' && c.kind != "t") continue;
            const int width = c.kind == "t" ? 300 : c.kind.mid(1).toInt();
            const QString full(width, QChar(0x8D27)); // characters, not bytes, count
            const qint64 id = insert(c.name, full);
            QCOMPARE(QueryScalar("select " + c.name + " from " + t.name + " where id=?", {id}), full);
            if (c.kind != "t")
                QVERIFY_THROWS_EXCEPTION(DbError, insert(c.name, full + QChar(0x8D27)));
            const qint64 ascii = insert(c.name, QString(qMin(width, 8), 'a'));
            QCOMPARE(QueryScalar("select id from " + t.name + " where " + c.name + "=?", {QString(qMin(width, 8), 'A')}),
                     QString::number(ascii));
        }
    }

    void seedValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        auto add = [](const char* table, int row, const char* column, const QString& value) {
            QTest::addRow("%s %d %s", table, row, column) << QString(table) << row << QString(column) << value;
        };
        add("kzm_skin", 1, "skin_name", "iMaginary");
        add("kzm_goodsclass", 1, "gc_name", "所有类别");
        add("kzm_goodsclass", 1, "gc_pid", "0");
        add("kzm_goodsclass", 1, "gc_cid", "1");
        add("kzm_goodsclass", 1, "gc_sn", "");
        add("kzm_goods", 1, "g_sn", "00000000");
        add("kzm_goods", 1, "g_name", "优惠商品");
        add("kzm_goods", 1, "g_bz", "在销售或进货有优惠时,平衡商品总额!");
        add("kzm_goods", 1, "g_jy", "True");
        add("kzm_goods", 1, "g_dzll", "1");
        add("kzm_goods", 1, "gc_cid", "2");
        add("kzm_goods", 1, "ghs_sn", "100001");
        add("kzm_goods", 1, "g_tssp", "False");
        add("kzm_color", 2, "color_jm", "MKE B");
        add("kzm_ggxh", 2, "gg_name", "40*8cm");
        add("kzm_ckxx", 1, "ck_name", "主仓库");
        add("kzm_ckxx", 1, "ck_default", "True");
        add("kzm_ckxx", 1, "ck_pos", "False");
        add("kzm_ckxx", 2, "ck_sn", "100002");
        add("kzm_ckxx", 2, "ck_default", "False");
        add("kzm_ckxx", 2, "ck_fzr", "");
        add("kzm_ckxx", 2, "ck_note", "各种配料");
        add("kzm_import", 1, "i_fieldid", "g_sn");
        add("kzm_import", 11, "i_fieldname", "颜色");
        add("kzm_import", 12, "i_tablename", "kzm_ghsxx");
        add("kzm_import", 26, "i_fieldid", "hy_bh");
        add("kzm_import", 41, "i_fieldname", "联系地址");
        add("kzm_import", 47, "i_fieldid", "db_sl");
        add("kzm_import", 47, "i_tablename", "kzm_dbsp");
        add("kzm_user", 1, "u_sn", "100001");
        add("kzm_user", 1, "u_name", "");
        add("kzm_user", 1, "u_kc", "True");
        add("kzm_fkfs", 2, "fk_name", "银行转帐");
        add("kzm_yhzh", 1, "yh_type", "现金 ");
        add("kzm_yhzh", 3, "yh_type", "全部银行合计 ");
        add("kzm_yhzh", 3, "yh_name", "建行帐号");
        add("kzm_dept", 4, "de_name", "其他部门");
        add("kzm_ghsxx", 1, "ghs_name", "普通供货商");
        add("kzm_ghsxx", 1, "ghs_default", "True");
        add("kzm_ghsxx", 1, "ghs_forbid", "False");
        add("kzm_ghsxx", 1, "ghs_note", "普通供货商为一些零碎的,不固定的商品供货商");
        add("kzm_ghstype", 3, "gt_name", "C级供货商");
        add("kzm_zone", 2, "z_name", "地市区域");
        add("kzm_khxx", 1, "kh_name", "普通客户");
        add("kzm_khxx", 1, "kh_lwje", "0");
        add("kzm_khtype", 1, "kt_default", "False");
        add("kzm_ghsjsfs", 1, "gj_name", "月结");
        add("kzm_gdzc", 1, "zc_ljje", "0");
        add("kzm_posprint", 1, "pp_bt1", "Zelvo旗舰店");
        add("kzm_posprint", 1, "pp_jz2", "管理软件 Zelvo是专家");
        add("kzm_posprint", 1, "pp_khs", "2");
        add("kzm_posprint", 1, "pp_bzxx", "True");
        add("kzm_gnb", 1, "gn_name", "付款");
        add("kzm_gnb", 1, "gn_jz", "187");
        add("kzm_gnb", 6, "gn_name", "全清");
        add("kzm_gnb", 10, "gn_jz", "120");
        add("kzm_posfont", 1, "font_size", "14");
        add("kzm_tmdy", 1, "tm_title", "Zelvo软件标题");
        add("kzm_tmdy", 1, "tm_codetype", "14");
        add("kzm_tmdy", 1, "tm_footalign", "0");
        add("kzm_admin", 1, "a_sn", "100001");
        add("kzm_admin", 1, "a_name", "admin");
        add("kzm_admin", 1, "r_sn", "100001");
        add("kzm_admin", 1, "a_pwd", "");
        add("kzm_company", 1, "c_name", "Dravenco");
        add("kzm_company", 1, "c_jc", "Zelvo软件");
        add("kzm_company", 1, "c_address", "");
        add("kzm_fd", 1, "fd_name", "Zelvo旗舰店");
        add("kzm_role", 1, "r_name", "系统管理员");
        add("kzm_role", 1, "cggl", QString(32, '1'));
        add("kzm_role", 1, "wlzk", QString(32, '1'));
        add("kzm_role", 1, "qtcz", QString(32, '1'));
        add("kzm_mryt", 1, "mr_state", "0");
        add("kzm_mryt", 16, "mr_rq", "2011-1-1");
        add("kzm_mryt", 7, "mr_ts",
            "在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“商品信息”"
            "按钮，在出现的窗口中选择建立商品期初帐。");
        add("kzm_mryt", 11, "mr_ts", "系统对商品成本价，采用加权平均算法! ");
        add("kzm_mryt", 12, "mr_ts",
            "\"在统计报表中点击\"\"供应商统计\"\",可以查询供货商的供货情况,帐务情况以及该供货商所供商品的销售情况!");
        add("kzm_mryt", 13, "mr_ts", "\"在统计报表中点击\"\"客户销售统计\"\",可以查询客户的帐务情况以及该客户的商品销售情况! ");
        add("kzm_xtcs", 1, "cs_xgdj", "True");
        add("kzm_xtcs", 1, "cs_ysdh", "False");
        add("kzm_xtcs", 1, "cs_xsws", "2");
        add("kzm_xtcs", 1, "cs_djzddysl", "1");
        add("kzm_xtcs", 1, "cs_posrq", "True");
        add("kzm_xtcs", 1, "cs_cgyh", "");
        add("kzm_txdisp", 1, "t_mryt", "1");
        add("kzm_txdisp", 1, "t_sjtx", "0");
        add("kzm_hyfl", 1, "hl_name", "无卡客户");
        add("kzm_hyfl", 1, "hl_zk", "1");
        add("kzm_hyxx", 1, "hy_sn", "100001");
        add("kzm_hyxx", 1, "hy_bh", "0000");
        add("kzm_hyxx", 1, "hh_sn", "100001");
        add("kzm_hyxx", 1, "hy_status", "False");
        add("kzm_jfsz", 1, "jf_jsrjf", "10");
        add("kzm_jfsz", 1, "jf_djjf", "True");
        add("kzm_jfsz", 1, "jf_dbrq1", "");
        add("kzm_hyyh", 1, "hh_note", "实际款=所付存款*1");
        add("kzm_hyzdy", 1, "hz_name", "电子邮件 ");
        add("kzm_hyzdy", 6, "hz_sn", "100006");
    }

    void seedValues()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, value);
        useSharedDatabase();
        QCOMPARE(QueryScalar("select " + column + " from " + table + " order by id limit 1 offset ?", {row - 1}), value);
    }

    // Ids grow on every insert and a deleted id is never handed out again.
    void idsNeverReused()
    {
        TestDatabase db;
        for (const char* table : {"kzm_skin", "kzm_dw"}) {
            ExecSql(QString("insert into %1 default values").arg(table));
            const qint64 last = LastInsertId();
            ExecSql(QString("delete from %1 where id=?").arg(table), {last});
            ExecSql(QString("insert into %1 default values").arg(table));
            QVERIFY(LastInsertId() > last);
        }
    }

    void createAllOnIncompleteDatabase()
    {
        TestDatabase db;
        DropTableIfExists("kzm_jhd");
        DropTableIfExists("kzm_ysyfk");
        ExecSql("insert into kzm_goods (g_sn, g_name) values ('10010001', '螺丝')");
        ExecSql("insert into kzm_log (log_note) values ('x')");
        CreateAllTables();
        for (const ExpectedTable& t : ExpectedTables())
            QVERIFY2(Count(t.name) == QString::number(t.seeds), qPrintable(t.name));
        QCOMPARE(QueryScalar("select id from kzm_goods"), QString("1"));
    }

    // Twice gives what once gives; kept tables keep their rows and ids.
    void recreateBusinessTables()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("delete from kzm_dw where id=1");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('10010001', '100001', 5)");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("update kzm_posfont set font_size='18'");
        ExecSql("insert into kzm_jhd (j_sn, j_yfje) values ('CJ130101010001', 10)");
        ExecSql("insert into kzm_fkfs (fk_sn, fk_name) values ('100003', '支票')");
        ExecSql("update kzm_yhzh set yh_zje=100");
        ExecSql("insert into kzm_ysyfk (gl_djh) values ('YS130101010001')");
        QMap<QString, QString> before;
        for (const QString& t : SchemaTables()) before[t] = Dump(t);

        RecreateBusinessTables();
        QMap<QString, QString> once;
        for (const QString& t : SchemaTables()) once[t] = Dump(t);
        RecreateBusinessTables();
        for (const QString& t : SchemaTables()) QVERIFY2(Dump(t) == once[t], qPrintable(t));

        const QStringList kept = SchemaKeptTables();
        for (const ExpectedTable& t : ExpectedTables()) {
            if (kept.contains(t.name)) QVERIFY2(once[t.name] == before[t.name], qPrintable(t.name));
            else QVERIFY2(Count(t.name) == QString::number(t.seeds), qPrintable(t.name));
        }
        QCOMPARE(QueryScalar("select group_concat(id) from kzm_fkfs"), QString("1,2"));
        QCOMPARE(QueryScalar("select sum(yh_zje) from kzm_yhzh"), QString("0"));
        QCOMPARE(QueryScalar("select min(id) from kzm_dw"), QString("2"));
    }

    void resetKeepGoods()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("update kzm_goods set g_kc=-2 where g_sn='00000000'");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl) values ('10010001', '100001', 5)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name) values ('100002', '甲厂')");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name) values ('100002', '乙店')");
        ExecSql("insert into kzm_ghstype (gt_sn, gt_name) values ('100004', 'D级供货商')");
        ExecSql("insert into kzm_zone (z_sn, z_name) values ('100004', '外省')");
        ExecSql("insert into kzm_khtype (kt_sn, kt_name) values ('100004', 'D级客户')");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("insert into kzm_hyfl (hl_sn, hl_name) values ('100002', '金卡')");
        ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100003', '箱')");
        ExecSql("insert into kzm_user (u_sn, u_name) values ('100002', '李四')");
        ExecSql("insert into kzm_jhd (j_sn) values ('CJ130101010001')");
        const QString classes = Dump("kzm_goodsclass"), units = Dump("kzm_dw"), staff = Dump("kzm_user"),
                      memberClasses = Dump("kzm_hyfl");

        ResetKeepGoods();
        QCOMPARE(Rows("select id, g_sn, g_kc from kzm_goods order by id"),
                 (QList<QStringList>{{"1", "00000000", "0"}, {"2", "10010001", "0"}}));
        for (const char* t : {"kzm_kcsp", "kzm_ghsxx", "kzm_khxx", "kzm_ghstype", "kzm_zone", "kzm_khtype",
                              "kzm_hyxx", "kzm_jhd"}) {
            for (const ExpectedTable& e : ExpectedTables())
                if (e.name == t) QVERIFY2(Count(t) == QString::number(e.seeds), t);
        }
        QCOMPARE(QueryScalar("select ghs_name from kzm_ghsxx"), QString("普通供货商"));
        QCOMPARE(Dump("kzm_goodsclass"), classes);
        QCOMPARE(Dump("kzm_dw"), units);
        QCOMPARE(Dump("kzm_user"), staff);
        QCOMPARE(Dump("kzm_hyfl"), memberClasses);
    }

    // A statement failing in the middle leaves everything as it was and the
    // message names the table.
    void failureRollsBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failingStatement");
        QTest::addColumn<QString>("table");
        QTest::newRow("create all, create") << "all" << "create table kzm_jhd " << "kzm_jhd";
        QTest::newRow("create all, seed") << "all" << "insert into kzm_xtcs" << "kzm_xtcs";
        QTest::newRow("create all, index") << "all" << "create index ix_kzm_kcjs" << "kzm_kcjs";
        QTest::newRow("recreate, seed") << "recreate" << "insert into kzm_fkfs" << "kzm_fkfs";
        QTest::newRow("recreate, last") << "recreate" << "create table kzm_ysyfk " << "kzm_ysyfk";
        QTest::newRow("reset, goods") << "reset" << "update kzm_goods set g_kc=0" << "kzm_goods";
        QTest::newRow("reset, members") << "reset" << "create table kzm_hyxx " << "kzm_hyxx";
        QTest::newRow("one table") << "one" << "insert into kzm_gnb" << "kzm_gnb";
    }

    void failureRollsBack()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failingStatement);
        QFETCH(QString, table);
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10010001', '螺丝', 5)");
        ExecSql("insert into kzm_jhd (j_sn) values ('CJ130101010001')");
        ExecSql("insert into kzm_fkfs (fk_sn, fk_name) values ('100003', '支票')");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_name) values ('100002', '张三')");
        ExecSql("delete from kzm_gnb where id=3");
        ExecSql("update kzm_xtcs set cs_xsws=3");
        QMap<QString, QString> before;
        for (const QString& t : SchemaTables()) before[t] = Dump(t);
        const QList<QStringList> schemaBefore = Rows(SchemaShapeSql(false));

        HookReset reset;
        FailAt(failingStatement);
        try {
            if (operation == "all") CreateAllTables();
            else if (operation == "recreate") RecreateBusinessTables();
            else if (operation == "reset") ResetKeepGoods();
            else CreateTable("kzm_gnb");
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(table), qPrintable(e.message()));
            QVERIFY2(e.message().contains("注入的故障"), qPrintable(e.message()));
        }
        SetStatementHook(nullptr);
        for (const QString& t : SchemaTables()) QVERIFY2(Dump(t) == before[t], qPrintable(t));
        QCOMPARE(Rows(SchemaShapeSql(false)), schemaBefore);
    }

    void unknownTableRefused()
    {
        TestDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbError, CreateTable("kzm_nothere"));
    }

    // The ledger probe on a database from before the ledger: two suppliers and
    // a customer with balances get numbered opening rows; every role gets the
    // rights of the receivables and payables group.
    void upgradeAddsLedger()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("alter table kzm_role drop column wlzk");
        ExecSql("insert into kzm_role (r_sn, r_name, cggl) values ('100002', '业务员', '11')");
        ExecSql("update kzm_ghsxx set ghs_lwje=50.5");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values ('100002', '甲厂', 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values ('100003', '乙厂', -30)");
        ExecSql("update kzm_khxx set kh_lwje=20.25");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values ('100002', '丙店', 0)");
        ExecSql("insert into kzm_user (u_sn, u_name) values ('100002', '李四')");

        RunSchemaProbes();
        const QString d = Today();
        QCOMPARE(Rows("select gl_djh, k_djlx, k_type, k_ghskh, k_yfje, k_ljje, k_sfje, k_yhje, k_qcje, k_rq, "
                      "k_fkfs, k_djtxt, k_flag, u_sn, a_name, k_note from kzm_ysyfk order by id"),
                 (QList<QStringList>{
                     {"YF" + d + "010001", "YF", "ghs", "100001", "-50.5", "-50.5", "0", "0", "0", "2013-01-01",
                      "期初金额", "期初金额", "1", "100001", "admin", ""},
                     {"YF" + d + "010002", "YF", "ghs", "100003", "30", "30", "0", "0", "0", "2013-01-01", "期初金额",
                      "期初金额", "1", "100001", "admin", ""},
                     {"YS" + d + "010001", "YS", "kh", "100001", "20.25", "20.25", "0", "0", "0", "2013-01-01",
                      "期初金额", "期初金额", "1", "100001", "admin", ""}}));
        QCOMPARE(Rows("select wlzk from kzm_role order by id"),
                 (QList<QStringList>{{QString(16, '1')}, {QString(16, '1')}}));
        // The added column is like the one a new database has.
        if (!engine::IsServer())
            QCOMPARE(QueryScalar("select type from pragma_table_info('kzm_role') where name='wlzk'"), QString("TEXT"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("update kzm_role set wlzk=?", {QString(65, '1')}));

        // Later activations find the ledger and leave it alone.
        ExecSql("update kzm_ghsxx set ghs_lwje=1");
        RunSchemaProbes();
        QCOMPARE(Count("kzm_ysyfk"), QString("3"));
    }

    void upgradeWithoutBalances()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("alter table kzm_role drop column wlzk");
        UpgradeAddLedger();
        QCOMPARE(Count("kzm_ysyfk"), QString("0"));
        QCOMPARE(QueryScalar("select wlzk from kzm_role"), QString(16, '1'));
        QCOMPARE(QueryScalar("select gl_djh from kzm_ysyfk limit 1"), QString());
    }

    // A role table that already has the rights column keeps its rights; the
    // ledger is still built.
    void upgradeKeepsExistingRights()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("update kzm_role set wlzk='10'");
        ExecSql("update kzm_khxx set kh_lwje=8");
        RunSchemaProbes();
        QCOMPARE(QueryScalar("select wlzk from kzm_role"), QString("10"));
        QCOMPARE(QueryScalar("select gl_djh from kzm_ysyfk"), "YS" + Today() + "010001");
    }

    void upgradeFailureRollsBack()
    {
        TestDatabase db;
        DropTableIfExists("kzm_ysyfk");
        ExecSql("alter table kzm_role drop column wlzk");
        ExecSql("update kzm_khxx set kh_lwje=8");
        HookReset reset;
        FailAt("update kzm_ysyfk");
        try {
            RunSchemaProbes();
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("kzm_ysyfk"), qPrintable(e.message()));
        }
        SetStatementHook(nullptr);
        QVERIFY(!TableExists("kzm_ysyfk"));
        QVERIFY(!ColumnExists("kzm_role", "wlzk"));
        RunSchemaProbes(); // the next activation tries again
        QCOMPARE(Count("kzm_ysyfk"), QString("1"));
    }

    // Only a missing ledger starts the upgrade: a probe that fails for another
    // reason leaves the ledger as it is.
    void probeFailureIsNotAnUpgrade()
    {
        TestDatabase db;
        ExecSql("insert into kzm_ysyfk (gl_djh, k_type) values ('YS130101010001', 'kh')");
        HookReset reset;
        FailAt("select gl_djh from kzm_ysyfk");
        QVERIFY_THROWS_EXCEPTION(DbError, RunSchemaProbes());
        SetStatementHook(nullptr);
        QCOMPARE(Dump("kzm_ysyfk").left(16), QString("1|YS130101010001"));
    }

    // The start-up probes add the requisition amount to an older database.
    void activationAddsRequisitionAmount()
    {
        TestDatabase db;
        ExecSql("alter table kzm_bmlyd drop column ly_zje");
        ExecSql("insert into kzm_bmlyd (gl_djh) values ('LY130101010001')");
        RunSchemaProbes();
        if (!engine::IsServer())
            QCOMPARE(QueryScalar("select type from pragma_table_info('kzm_bmlyd') where name='ly_zje'"),
                     QString("numeric(19,4)"));
        QCOMPARE(QueryScalar("select count(*) from kzm_bmlyd where ly_zje is null"), QString("1"));
        ExecSql("update kzm_bmlyd set ly_zje=12.5");
        QCOMPARE(QueryScalar("select ly_zje from kzm_bmlyd"), QString("12.5"));
        RunSchemaProbes();
        QVERIFY(TableExists("kzm_ysyfk"));
    }

    void probeRepairFailureNamesTable()
    {
        TestDatabase db;
        DropTableIfExists("kzm_bmlyd");
        try {
            RunSchemaProbes();
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("kzm_bmlyd"), qPrintable(e.message()));
        }
    }

    // A new database file, and one whose first set-up never finished, get every table.
    void newDatabaseFiles()
    {
        TestProgramFolder folder;
        {
            bool created = false;
            ConnectDatabase("kzm.mdb", &created);
            QVERIFY(created);
            DisconnectDatabase();
        }
        {
            TF_DataModule dm(true);
            QCOMPARE(QueryScalar("select a_name from kzm_admin"), QString("admin"));
            ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100003', '箱')");
        }
        TF_DataModule dm(true); // an existing database is only opened
        QCOMPARE(Count("kzm_dw"), QString("3"));
    }

    void catalogFile()
    {
        TestProgramFolder folder;
        bool created = false;
        ConnectCatalog(&created);
        QVERIFY(created);
        QCOMPARE(QueryScalarCatalog("select count(*) from kzm_xtzt"), QString("1"));
        QCOMPARE(QueryScalarCatalog("select zt_dbname from kzm_xtzt where zt_sn='100001'"), QString("kzm.mdb"));
        QCOMPARE(QueryScalarCatalog("select zt_default from kzm_xtzt"), QString("True"));
        QCOMPARE(QueryScalarCatalog("select zt_name from kzm_xtzt"), QString("系统默认帐套"));
        ExecSqlOn(kCatalogConnection, "insert into kzm_xtzt (zt_sn, zt_name) values ('100002', '分店')");
        DisconnectCatalog();
        ConnectCatalog(&created);
        QVERIFY(!created);
        QCOMPARE(QueryScalarCatalog("select group_concat(zt_sn) from kzm_xtzt"), QString("100001,100002"));
        DisconnectCatalog();
    }
};

QTEST_MAIN(TestSchema)
#include "test_schema.moc"
