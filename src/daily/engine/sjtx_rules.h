#pragma once
// Today's reminders after login: sales whose collection falls due, reminders
// attached to goods, and goods below their minimum stock; the goods
// reminders' add, change and delete, the move of a sale's collection date and
// the start-up switch kzm_txdisp.t_sjtx.
#include "core/dcomm.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QDate>
#include <QList>
#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// kzm_tx.tx_fs
enum class ReminderKind { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// The stored time of a reminder (tx_sj): once the date "yyyy-MM-dd"; daily
// "程序启动时"; weekly "每周" and the weekday digits (1 Monday … 7 Sunday)
// ascending, separated by "," (empty for no day); monthly "每月", the day as
// two digits, "日".
QString ReminderTimeText(ReminderKind kind, const QDate& date, const QList<int>& weekdays, int dayOfMonth);
// The weekday digits a weekly time holds, ascending.
QList<int> ReminderWeekdays(const QString& timeText);
// The day a monthly time holds (1 to 31), 1 when it holds none.
int ReminderDayOfMonth(const QString& timeText);

// Posted sales whose collection date lies from `from` to the end of `to`
// ("yyyy-MM-dd") and whose amount is not all collected, for one customer or
// (empty code) all; newest first. Columns id, gl_djh, ls_xsrq, yfje (before
// the discount), ls_sfje, ls_yhje, wfje (outstanding), ls_ckrq, ls_note,
// kh_name, u_name. Reads the sales by their collection date's index.
SqlText CollectionReminderSql(const QString& from, const QString& to, const QString& customer);

// Goods reminders shown on `today` for the period from..to: one-time
// reminders dated in the period; daily ones always; weekly ones naming
// today's weekday, or all when the period spans more than six days; monthly
// ones naming today's day, or all when it spans more than thirty. The
// keyword (empty: all) is matched in the goods' code, name and short code
// and in the text. Every operator sees every reminder; one whose target
// operator is gone is not listed. Columns id, tx_sj, tx_note, txdx (the
// target's name, "全体人员" for all), tx_tjsj, g_sn, g_name, g_jm, dw_name,
// gg_name, color_name, tx_fs, tx_dx; by the day added.
SqlText GoodsReminderSql(const QString& keyword, const QDate& today, const QDate& from, const QDate& to);

// Goods below their minimum stock, in every warehouse (code "-1") or one.
SqlText ReminderStockAlarmSql(const QString& warehouse, const QString& keyword);

// A goods reminder as its dialog gives it.
struct GoodsReminderInput {
    QString goods;   // g_sn
    QString note;    // as typed
    ReminderKind kind = ReminderKind::Once;
    QString target;  // a_sn, "-1" for all staff
    QString time;    // tx_sj (ReminderTimeText)
};
// "提醒商品必须填写！", "提醒内容必须填写！"; the new reminder's id.
Outcome<qint64> AddGoodsReminder(const PostingContext& ctx, const GoodsReminderInput& in, const QDate& today);
// Rewrites goods, target, kind, operator, text and time; the day added stays.
Outcome<> ModifyGoodsReminder(const PostingContext& ctx, qint64 id, const GoodsReminderInput& in);
void DeleteGoodsReminder(qint64 id);

// The sale's new collection date ("yyyy-MM-dd", or empty to take it out of the reminders).
Outcome<> MoveCollectionDate(const QString& docNo, const QString& date);

// Whether the reminders are shown after login (t_sjtx "0"), and storing it.
bool RemindersShownAfterLogin();
void StoreRemindersShownAfterLogin(bool shown);

} // namespace daily
