/*
 * Joins three things by the text of a click handler name: the button a user sees, the right asked
 * for, and the window or action that follows. FunctionButtons() lists the buttons, each naming a
 * handler; FunctionTable() holds one row per handler; FindFunction() gets from the name to the
 * row. Both tables are static locals, built on the first call and kept for the rest of the run.
 * The button list is const, while function rows can be changed in place, which is how
 * SetFunctionWindow() puts another window behind a handler. Windows are created only when a row's
 * factory is called, not when the table is built.
 */
#include "shell/mainform_functions.h"

#include "shell/login.h"
#include "shell/mainform.h"
#include "core/rights.h"
#include "shell/skin.h"
#include "shell/rjbz.h"
#include "shell/xtwh.h"
#include "admin/admin.h"
#include "admin/xtcs.h"
#include "masterdata/ckgl.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/spxxgl.h"
#include "masterdata/user.h"
#include "inventory/bsby.h"
#include "inventory/cfkb.h"
#include "inventory/kcpd.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"
#include "purchasing/cgth_zdth.h"
#include "purchasing/wlzwghs.h"
#include "sales/spxs.h"
#include "sales/thxs.h"
#include "sales/wlzwkh.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "inventory/kccx.h"
#include "inventory/kccx2.h"
#include "inventory/kcdb.h"
#include "inventory/kcbj.h"
#include "inventory/kccb.h"
#include "finance/yskdj.h"
#include "finance/fyjsr.h"
#include "finance/gdzc.h"
#include "finance/cwbb.h"
#include "production/bmly.h"
#include "production/lltl.h"
#include "production/scrk.h"
#include "production/wfjg.h"
#include "production/wfsh.h"
#include "production/wfcx.h"
#include "production/wftz.h"
#include "finance/xjyh.h"
#include "finance/yskgl.h"
#include "statistics/spcgtj.h"
#include "statistics/spxstj.h"
#include "statistics/spxsph.h"
#include "statistics/yyfx.h"
#include "statistics/ywycgtj.h"
#include "statistics/ywyxstj.h"
#include "statistics/djcx.h"
#include "production/cpjg.h"
#include "production/cppl.h"
#include "pos/posxs.h"
#include "production/cpjgcx.h"
#include "daily/fcwxgl.h"
#include "daily/bjgl.h"
#include "daily/htgl.h"
#include "daily/khjhgl.h"
#include "daily/ywygl.h"
#include "daily/ghszhgl.h"
#include "daily/khzhgl.h"

#include "sales/engine/namespace.h"
#include "production/engine/namespace.h"

using namespace sales;
using namespace production;
using namespace finance;

namespace {

// The transfer sale follows the sales window when the clerk left it by
// "调货销售".
QDialog* TransferSaleAfterSales(QDialog* closed)
{
    // The cast gives nullptr both for a null argument and for a window of another class, so the
    // next line has one test for both cases.
    auto* s = qobject_cast<TF_Spxs*>(closed);
    // takeNext() is asked only after the cast has succeeded, and Kept(F_Thxs) runs only when the
    // answer is TransferSale. Leaving the sales window in another way therefore yields nullptr,
    // meaning no window follows, and does not create the transfer sale window.
    return s && s->takeNext() == TF_Spxs::Next::TransferSale ? Kept(F_Thxs) : nullptr;
}

} // namespace

// Returns the one shared list by reference, so a change to a row is seen by later lookups.
// FindFunction() hands out pointers into this list: adding or removing rows at run time can leave
// such a pointer dangling. Copying the QList has a similar effect, because the copy shares its
// data and the next non-const access here detaches to new storage.
QList<FunctionEntry>& FunctionTable()
{
    using namespace RightGroup;
    // Position is the place in the group's rights text, not the row order or the number in the
    // handler name: btn_Menu2_Btn4Click asks for Sales 2 and btn_Menu2_Btn2Click for Sales 6, and
    // Settings goes from 6 to 8. Renumbering a row changes which stored right it reads. One window
    // may stand behind several rights: F_Kccx is opened under Purchase 5, Sales 5, Inventory 6,
    // Production 6, Statistics 7 and Daily 11. Window() keeps a reference to the window's pointer,
    // so the table can be built before that window exists.
    static QList<FunctionEntry> table = {
        // Purchasing.
        {"btn_Menu1_Btn1Click", Purchase, 1, "采购进货！", Window(F_Cgjh)},
        {"btn_Menu1_Btn2Click", Purchase, 2, "采购退货！", Window(F_Cgth)},
        {"btn_Menu1_Btn3Click", Purchase, 3, "往来账务！", Window(F_WlzwGhs)},
        {"btn_Menu1_Btn4Click", Purchase, 4, "采购单据查询！", Window(F_Cgth_Zdth)},
        {"btn_Menu1_Btn5Click", Purchase, 5, "当前库存查询！", Window(F_Kccx)},
        // Sales. The sales window may ask for the transfer sale to follow it.
        {"btn_Menu2_Btn1Click", Sales, 1, "商品销售！", Window(F_Spxs), TransferSaleAfterSales},
        {"btn_Menu2_Btn4Click", Sales, 2, "顾客退货！", Window(F_Xsth)},
        {"btn_Menu2_Btn5Click", Sales, 3, "往来账务！", Window(F_WlzwKh)},
        {"btn_Menu2_Btn6Click", Sales, 4, "销售单据查询！", Window(F_Xsdjcx)},
        {"btn_Menu2_Btn7Click", Sales, 5, "当前库存查询！", Window(F_Kccx)},
        {"btn_Menu2_Btn2Click", Sales, 6, "收银员POS销售！", Window(pos::F_Posxs)},
        // Inventory.
        {"btn_Menu3_Btn1Click", Inventory, 1, "库存调拨！", Window(F_Kcdb)},
        {"btn_Menu3_Btn4Click", Inventory, 2, "库存盘点！", Window(F_Kcpd)},
        {"btn_Menu3_Btn3Click", Inventory, 3, "报损报溢！", Window(F_Bsby)},
        {"btn_Menu3_Btn6Click", Inventory, 4, "库存报警查询！", Window(F_Kcbj)},
        {"btn_Menu3_Btn2Click", Inventory, 5, "拆分、捆绑！", Window(F_Cfkb)},
        {"btn_Menu3_Btn5Click", Inventory, 6, "库存商品变动查询！", Window(F_Kccx)},
        {"btn_Menu3_Right3Click", Inventory, 7, "库存成本统计！", Window(F_Kccb)},
        // Production and outsourcing.
        {"btn_Menu7_Btn1Click", Production, 1, "产品配料！", Window(F_Cppl)},
        {"btn_Menu7_Btn2Click", Production, 2, "产品加工！", Window(F_Cpjg)},
        {"btn_Menu7_Btn3Click", Production, 3, "领料退料！", Window(F_Lltl)},
        {"btn_Menu7_Btn4Click", Production, 4, "报损报溢！", Window(F_Bsby)},
        {"btn_Menu7_Btn5Click", Production, 5, "生产查询！", Window(F_Cpjgcx)},
        {"img_Menu7_CangkuClick", Production, 6, "当前库存查询！", Window(F_Kccx)},
        {"btn_Menu7_Btn6Click", Production, 7, "外发加工！", Window(F_Wfjg)},
        {"btn_Menu7_Btn7Click", Production, 8, "外发收货！", Window(F_Wfsh)},
        {"btn_Menu7_Btn8Click", Production, 9, "物料调整！", Window(F_Wftz)},
        {"btn_Menu7_Btn9Click", Production, 10, "外发查询！", Window(F_Wfcx)},
        {"btn_Menu7_BtnAClick", Production, 11, "生产入库！", Window(F_Scrk)},
        {"btn_Menu7_BtnBClick", Production, 12, "部门领用！", Window(F_Bmly)},
        {"btn_Menu7_BtnCClick", Production, 13, "生产退库！", Window(F_Sctk)},
        {"btn_Menu7_BtnDClick", Production, 14, "部门退回！", Window(F_Bmth)},
        // Receivables and payables.
        {"btn_Menu8_Btn1Click", Accounts, 1, "应收登记！", Window(F_Yskdj)},
        {"btn_Menu8_Btn2Click", Accounts, 2, "收款登记！", Window(F_Ysksk)},
        {"btn_Menu8_Btn3Click", Accounts, 3, "应收帐表！", Window(F_Yskgl)},
        {"btn_Menu8_Btn4Click", Accounts, 4, "应付登记！", Window(F_Yfkdj)},
        {"btn_Menu8_Btn5Click", Accounts, 5, "付款登记！", Window(F_Yfkfk)},
        {"btn_Menu8_Btn6Click", Accounts, 6, "应付帐表！", Window(F_Yfkgl)},
        // Statistics.
        {"btn_Menu4_Btn1Click", Statistics, 1, "供货商供货统计！", Window(F_WlzwGhs)},
        {"btn_Menu4_Btn2Click", Statistics, 2, "商品采购统计！", Window(statistics::F_Spcgtj)},
        {"btn_Menu4_Btn3Click", Statistics, 3, "业务员采购统计！", Window(statistics::F_Ywycgtj)},
        {"btn_Menu4_Btn6Click", Statistics, 4, "客户销售统计！", Window(F_WlzwKh)},
        {"btn_Menu4_Btn8Click", Statistics, 5, "商品销售统计！", Window(statistics::F_Spxstj)},
        {"btn_Menu4_Btn7Click", Statistics, 6, "业务员销售统计！", Window(statistics::F_Ywyxstj)},
        {"btn_Menu4_Btn5Click", Statistics, 7, "库存商品变动查询！", Window(F_Kccx)},
        {"btn_Menu4_Btn4Click", Statistics, 8, "库存成本统计！", Window(F_Kccb)},
        {"btn_Menu4_BtnAClick", Statistics, 9, "营业分析！", Window(statistics::F_Yyfx)},
        {"btn_Menu4_Btn9Click", Statistics, 10, "商品销售排行！", Window(statistics::F_Spxsph)},
        {"btn_DjcxClick", Statistics, 11, "单据查询！", Window(statistics::F_Djcx)},
        {"btn_KccxClick", Statistics, 12, "库存查询！", Window(F_Kccx2)},
        // Daily management.
        {"btn_Menu5_Btn1Click", Daily, 1, "供货商管理！", Window(daily::F_GhsZhgl)},
        {"btn_Menu5_Btn5Click", Daily, 2, "客户综合管理！", Window(daily::F_Khzhgl)},
        {"btn_Menu5_Btn2Click", Daily, 3, "合同管理！", Window(daily::F_Htgl)},
        {"btn_Menu5_Btn6Click", Daily, 4, "客户借货管理！", Window(daily::F_Khjhgl)},
        {"btn_Menu5_Btn3Click", Daily, 5, "业务员管理！", Window(daily::F_Ywygl)},
        {"btn_Menu5_Btn4Click", Daily, 6, "报价管理！", Window(daily::F_Bjgl)},
        {"btn_Menu5_Right1Click", Daily, 7, "费用及收入！", Window(F_Fyjsr)},
        {"btn_Menu5_Right2Click", Daily, 8, "现金银行！", Window(F_Xjyh)},
        {"btn_Menu5_Right3Click", Daily, 9, "固定资产！", Window(F_Gdzc)},
        // The financial reports are opened the one way every opener takes, which
        // asks for the right itself.
        {"btn_Menu5_Right4Click", Daily, 10, "财务报表！", Window(F_Cwbb), {},
         [] {
             // The empty braces before this lambda fill the follow-up slot, so that the lambda
             // lands in the action slot; leaving them out would offer it as a follow-up instead.
             // The lambda captures nothing and reads F_MainForm when it runs, so the main window
             // need not exist when the table is built.
             OpenFinancialReports(F_MainForm);
             // Comes after the opener has returned. The pointer is read again here and skipped if
             // null, since the call above may have outlasted the main window.
             if (F_MainForm) F_MainForm->runActivation();
         }},
        {"img_Menu5_CangkuClick", Daily, 11, "库存变动查询！", Window(F_Kccx)},
        {"btn_Menu5_BtnAClick", Daily, 12, "维修管理！", Window(daily::F_Fcwxgl)},
        // Settings.
        {"btn_Menu6_Btn1Click", Settings, 1, "商品信息管理！", Window(F_Spxxgl)},
        {"btn_Menu6_Btn2Click", Settings, 2, "供货商管理！", Window(F_Ghsgl)},
        {"btn_Menu6_Btn6Click", Settings, 3, "客户管理！", Window(F_Khgl)},
        {"btn_Menu6_Btn7Click", Settings, 4, "员工管理！", Window(F_User)},
        {"btn_Menu6_Btn5Click", Settings, 5, "仓库设置！", Window(F_Ckgl)},
        {"btn_Menu6_Btn3Click", Settings, 6, "操作员设置！", Window(F_Admin)},
        {"btn_Menu6_Btn4Click", Settings, 8, "系统设置！", Window(F_Xtcs)},
        // Without a right.
        {"btn_Menu6_Btn9Click", nullptr, 0, "", Window(F_Xtwh)},
        {"btn_Menu1_Right5Click", nullptr, 0, "", Window(F_Skin)},
        {"btn_RjbzClick", nullptr, 0, "", Window(F_Rjbz)},
        {"btn_HbglClick", nullptr, 0, "", {}, {}, [] { if (F_MainForm) F_MainForm->btn_HbglClick(); }},
        {"btn_TcxtClick", nullptr, 0, "", {}, {}, [] { if (F_MainForm) F_MainForm->close(); }},
    };
    // The return type must stay a reference. With a return by value, SetFunctionWindow() would
    // change a temporary copy, and FindFunction() would return a pointer into a list that is
    // already gone.
    return table;
}

// Looks a row up by exact, case-sensitive handler name. The object name of a button does not work
// as a key: "btn_Menu1_Btn5Click" finds the row for Purchase 5, while "btn_Menu1_Btn5" finds
// nothing. The pointer belongs to the table, so callers must not delete it, and writing through it
// changes the shared row.
FunctionEntry* FindFunction(const QString& handler)
{
    // The loop variable has to be a reference, because its address is returned; a copy would be
    // destroyed on leaving the loop. The first match wins, so a second row with the same handler
    // name would never be reached. QLatin1String compares without building a QString for each row
    // and suits handler names because they are plain ASCII.
    for (FunctionEntry& f : FunctionTable())
        if (handler == QLatin1String(f.handler)) return &f;
    // An unknown name is an ordinary result, not an error, so callers must test for nullptr before
    // using the row.
    return nullptr;
}

// Changes only the window of the row; its right, position, denial text, follow-up and action stay.
// Passing the returned factory back in restores the earlier state. The sales row keeps
// TransferSaleAfterSales even with another window behind it, but that follow-up gives nullptr for
// a window that is not a TF_Spxs.
WindowFactory SetFunctionWindow(const QString& handler, WindowFactory window)
{
    FunctionEntry* f = FindFunction(handler);
    // An empty result has two meanings: the handler is unknown and nothing was changed, or the row
    // was found but had no window, as with btn_TcxtClick. A caller that must tell them apart
    // should call FindFunction() first.
    if (!f) return {};
    // After the swap the row holds the new factory and the parameter holds the old one, ready to
    // be returned. The parameter is taken by value for this reason, so the caller's own object is
    // not altered.
    std::swap(f->window, window);
    return window;
}

// Several buttons may name the same handler and so share its right and window: the skin shortcut
// of panels 1 to 7 uses btn_Menu1_Right5Click throughout. A new button needs no new function row
// if an existing handler fits; with a new handler name, a row must be added to FunctionTable() or
// the lookup finds nothing.
const QList<FunctionButton>& FunctionButtons()
{
    using K = ButtonKind;
    // The handler cannot be derived from the object name. The shortcut btn_Menu2_Right1 sits on
    // the sales panel but names btn_Menu6_Btn1Click, so the right behind it is Settings 1, not one
    // of Sales. Likewise the picture of panel 8 names btn_Menu3_Btn5Click and falls under
    // Inventory 6. Captions are independent of the denial texts and may differ from them. Picture
    // rows have an empty glyph. Row order is the order of appearance, so moving a row moves its
    // button.
    static const QList<FunctionButton> buttons = {
        // Top bar, left to right.
        {0, K::TopBar, "btn_Hbgl", "换班管理", "btn_HbglClick", "换"},
        {0, K::TopBar, "btn_Djcx", "单据查询", "btn_DjcxClick", "单"},
        {0, K::TopBar, "btn_Xsfx", "营业分析", "btn_Menu4_BtnAClick", "析"},
        {0, K::TopBar, "btn_Kccx", "库存查询", "btn_KccxClick", "库"},
        {0, K::TopBar, "btn_Rjbz", "软件帮助", "btn_RjbzClick", "助"},
        {0, K::TopBar, "btn_Tcxt", "退出系统", "btn_TcxtClick", "退"},
        // Purchasing.
        {1, K::Tile, "btn_Menu1_Btn1", "采购进货", "btn_Menu1_Btn1Click", "进"},
        {1, K::Tile, "btn_Menu1_Btn2", "采购退货", "btn_Menu1_Btn2Click", "退"},
        {1, K::Tile, "btn_Menu1_Btn3", "往来账务", "btn_Menu1_Btn3Click", "账"},
        {1, K::Tile, "btn_Menu1_Btn4", "采购单据查询", "btn_Menu1_Btn4Click", "查"},
        {1, K::Tile, "btn_Menu1_Btn5", "当前库存查询", "btn_Menu1_Btn5Click", "库"},
        {1, K::Picture, "img_Menu1_Cangku", "当前库存", "btn_Menu1_Btn5Click", ""},
        {1, K::Shortcut, "btn_Menu1_Right1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {1, K::Shortcut, "btn_Menu1_Right2", "供货商管理", "btn_Menu6_Btn2Click", "供"},
        {1, K::Shortcut, "btn_Menu1_Right3", "仓库设置", "btn_Menu6_Btn5Click", "仓"},
        {1, K::Shortcut, "btn_Menu1_Right4", "员工设置", "btn_Menu6_Btn7Click", "员"},
        {1, K::Shortcut, "btn_Menu1_Right5", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Sales.
        {2, K::Tile, "btn_Menu2_Btn1", "商品销售", "btn_Menu2_Btn1Click", "销"},
        {2, K::Tile, "btn_Menu2_Btn4", "顾客退货", "btn_Menu2_Btn4Click", "退"},
        {2, K::Tile, "btn_Menu2_Btn5", "往来账务", "btn_Menu2_Btn5Click", "账"},
        {2, K::Tile, "btn_Menu2_Btn6", "销售单据查询", "btn_Menu2_Btn6Click", "查"},
        {2, K::Tile, "btn_Menu2_Btn7", "当前库存查询", "btn_Menu2_Btn7Click", "库"},
        {2, K::Tile, "btn_Menu2_Btn2", "POS销售", "btn_Menu2_Btn2Click", "收"},
        {2, K::Picture, "img_Menu2_Cangku", "当前库存", "btn_Menu2_Btn7Click", ""},
        {2, K::Shortcut, "btn_Menu2_Right1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {2, K::Shortcut, "btn_Menu2_Right2", "客户管理", "btn_Menu6_Btn6Click", "客"},
        {2, K::Shortcut, "btn_Menu2_Right3", "仓库设置", "btn_Menu6_Btn5Click", "仓"},
        {2, K::Shortcut, "btn_Menu2_Right4", "员工设置", "btn_Menu6_Btn7Click", "员"},
        {2, K::Shortcut, "btn_Menu2_Right5", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Inventory.
        {3, K::Tile, "btn_Menu3_Btn1", "库存调拨", "btn_Menu3_Btn1Click", "调"},
        {3, K::Tile, "btn_Menu3_Btn4", "库存盘点", "btn_Menu3_Btn4Click", "盘"},
        {3, K::Tile, "btn_Menu3_Btn3", "报损报溢", "btn_Menu3_Btn3Click", "损"},
        {3, K::Tile, "btn_Menu3_Btn6", "库存报警查询", "btn_Menu3_Btn6Click", "警"},
        {3, K::Tile, "btn_Menu3_Btn2", "拆分、捆绑", "btn_Menu3_Btn2Click", "拆"},
        {3, K::Tile, "btn_Menu3_Btn5", "库存变动情况", "btn_Menu3_Btn5Click", "变"},
        {3, K::Picture, "img_Menu3_Cangku", "库存变动", "btn_Menu3_Btn5Click", ""},
        {3, K::Shortcut, "btn_Menu3_Right1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {3, K::Shortcut, "btn_Menu3_Right2", "仓库设置", "btn_Menu6_Btn5Click", "仓"},
        {3, K::Shortcut, "btn_Menu3_Right3", "库存成本统计", "btn_Menu3_Right3Click", "本"},
        {3, K::Shortcut, "btn_Menu3_Right4", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Statistics.
        {4, K::Tile, "btn_Menu4_Btn1", "供货商供货统计", "btn_Menu4_Btn1Click", "供"},
        {4, K::Tile, "btn_Menu4_Btn2", "商品采购统计", "btn_Menu4_Btn2Click", "采"},
        {4, K::Tile, "btn_Menu4_Btn3", "业务员采购统计", "btn_Menu4_Btn3Click", "员"},
        {4, K::Tile, "btn_Menu4_Btn6", "客户销售统计", "btn_Menu4_Btn6Click", "客"},
        {4, K::Tile, "btn_Menu4_Btn8", "商品销售统计", "btn_Menu4_Btn8Click", "销"},
        {4, K::Tile, "btn_Menu4_Btn7", "业务员销售统计", "btn_Menu4_Btn7Click", "业"},
        {4, K::Tile, "btn_Menu4_Btn5", "库存变动查询", "btn_Menu4_Btn5Click", "变"},
        {4, K::Tile, "btn_Menu4_Btn4", "库存成本统计", "btn_Menu4_Btn4Click", "本"},
        {4, K::Tile, "btn_Menu4_BtnA", "营业分析", "btn_Menu4_BtnAClick", "析"},
        {4, K::Tile, "btn_Menu4_Btn9", "商品销售排行", "btn_Menu4_Btn9Click", "排"},
        {4, K::Picture, "img_Menu4_Cangku", "库存变动", "btn_Menu4_Btn5Click", ""},
        {4, K::Shortcut, "btn_Menu4_Right1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {4, K::Shortcut, "btn_Menu4_Right2", "供货商管理", "btn_Menu6_Btn2Click", "供"},
        {4, K::Shortcut, "btn_Menu4_Right3", "客户管理", "btn_Menu6_Btn6Click", "客"},
        {4, K::Shortcut, "btn_Menu4_Right4", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Daily management.
        {5, K::Tile, "btn_Menu5_Btn1", "供货商管理", "btn_Menu5_Btn1Click", "供"},
        {5, K::Tile, "btn_Menu5_Btn5", "客户综合管理", "btn_Menu5_Btn5Click", "客"},
        {5, K::Tile, "btn_Menu5_Btn2", "合同管理", "btn_Menu5_Btn2Click", "合"},
        {5, K::Tile, "btn_Menu5_Btn6", "客户借货管理", "btn_Menu5_Btn6Click", "借"},
        {5, K::Tile, "btn_Menu5_Btn3", "业务员管理", "btn_Menu5_Btn3Click", "员"},
        {5, K::Tile, "btn_Menu5_Btn4", "报价管理", "btn_Menu5_Btn4Click", "价"},
        {5, K::Tile, "btn_Menu5_BtnA", "维修管理", "btn_Menu5_BtnAClick", "修"},
        {5, K::Picture, "img_Menu5_Cangku", "库存变动", "img_Menu5_CangkuClick", ""},
        {5, K::Shortcut, "btn_Menu5_Right1", "费用及收入", "btn_Menu5_Right1Click", "费"},
        {5, K::Shortcut, "btn_Menu5_Right2", "现金银行", "btn_Menu5_Right2Click", "银"},
        {5, K::Shortcut, "btn_Menu5_Right3", "固定资产", "btn_Menu5_Right3Click", "资"},
        {5, K::Shortcut, "btn_Menu5_Right4", "财务报表", "btn_Menu5_Right4Click", "报"},
        {5, K::Shortcut, "btn_Menu5_Right5", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Settings.
        {6, K::Tile, "btn_Menu6_Btn1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {6, K::Tile, "btn_Menu6_Btn2", "供货商设置", "btn_Menu6_Btn2Click", "供"},
        {6, K::Tile, "btn_Menu6_Btn6", "客户设置", "btn_Menu6_Btn6Click", "客"},
        {6, K::Tile, "btn_Menu6_Btn7", "员工设置", "btn_Menu6_Btn7Click", "员"},
        {6, K::Tile, "btn_Menu6_Btn5", "仓库设置", "btn_Menu6_Btn5Click", "仓"},
        {6, K::Tile, "btn_Menu6_Btn3", "操作员设置", "btn_Menu6_Btn3Click", "操"},
        {6, K::Tile, "btn_Menu6_Btn4", "系统设置", "btn_Menu6_Btn4Click", "设"},
        {6, K::Tile, "btn_Menu6_Btn9", "系统维护", "btn_Menu6_Btn9Click", "护"},
        {6, K::Shortcut, "btn_Menu6_Right5", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Production and outsourcing.
        {7, K::Tile, "btn_Menu7_Btn1", "产品配料", "btn_Menu7_Btn1Click", "配"},
        {7, K::Tile, "btn_Menu7_Btn2", "产品加工", "btn_Menu7_Btn2Click", "工"},
        {7, K::Tile, "btn_Menu7_Btn3", "领料退料", "btn_Menu7_Btn3Click", "领"},
        {7, K::Tile, "btn_Menu7_Btn4", "报损报溢", "btn_Menu7_Btn4Click", "损"},
        {7, K::Tile, "btn_Menu7_Btn5", "生产查询", "btn_Menu7_Btn5Click", "查"},
        {7, K::Tile, "btn_Menu7_Btn6", "外发加工", "btn_Menu7_Btn6Click", "外"},
        {7, K::Tile, "btn_Menu7_Btn7", "外发收货", "btn_Menu7_Btn7Click", "收"},
        {7, K::Tile, "btn_Menu7_Btn8", "物料调整", "btn_Menu7_Btn8Click", "调"},
        {7, K::Tile, "btn_Menu7_Btn9", "外发查询", "btn_Menu7_Btn9Click", "询"},
        {7, K::Tile, "btn_Menu7_BtnA", "生产入库", "btn_Menu7_BtnAClick", "入"},
        {7, K::Tile, "btn_Menu7_BtnB", "部门领用", "btn_Menu7_BtnBClick", "用"},
        {7, K::Tile, "btn_Menu7_BtnC", "生产退库", "btn_Menu7_BtnCClick", "退"},
        {7, K::Tile, "btn_Menu7_BtnD", "部门退回", "btn_Menu7_BtnDClick", "回"},
        {7, K::Picture, "img_Menu7_Cangku", "库存变动", "img_Menu7_CangkuClick", ""},
        {7, K::Shortcut, "btn_Menu7_Right1", "商品管理", "btn_Menu6_Btn1Click", "商"},
        {7, K::Shortcut, "btn_Menu7_Right2", "供货商管理", "btn_Menu6_Btn2Click", "供"},
        {7, K::Shortcut, "btn_Menu7_Right3", "客户管理", "btn_Menu6_Btn6Click", "客"},
        {7, K::Shortcut, "btn_Menu7_Right4", "仓库设置", "btn_Menu6_Btn5Click", "仓"},
        {7, K::Shortcut, "btn_Menu7_Right5", "更换皮肤", "btn_Menu1_Right5Click", "肤"},
        // Receivables and payables.
        {8, K::Tile, "btn_Menu8_Btn1", "应收登记", "btn_Menu8_Btn1Click", "收"},
        {8, K::Tile, "btn_Menu8_Btn2", "收款登记", "btn_Menu8_Btn2Click", "款"},
        {8, K::Tile, "btn_Menu8_Btn3", "应收帐表", "btn_Menu8_Btn3Click", "表"},
        {8, K::Tile, "btn_Menu8_Btn4", "应付登记", "btn_Menu8_Btn4Click", "付"},
        {8, K::Tile, "btn_Menu8_Btn5", "付款登记", "btn_Menu8_Btn5Click", "款"},
        {8, K::Tile, "btn_Menu8_Btn6", "应付帐表", "btn_Menu8_Btn6Click", "表"},
        {8, K::Picture, "img_Menu8_Cangku", "库存变动", "btn_Menu3_Btn5Click", ""},
        {8, K::Shortcut, "btn_Menu8_Right1", "费用及收入", "btn_Menu5_Right1Click", "费"},
        {8, K::Shortcut, "btn_Menu8_Right2", "现金银行", "btn_Menu5_Right2Click", "银"},
        {8, K::Shortcut, "btn_Menu8_Right3", "固定资产", "btn_Menu5_Right3Click", "资"},
        {8, K::Shortcut, "btn_Menu8_Right4", "财务报表", "btn_Menu5_Right4Click", "报"},
    };
    // The list is const and its strings are literals, so callers may keep this reference, or
    // pointers to its rows, for the rest of the run.
    return buttons;
}
