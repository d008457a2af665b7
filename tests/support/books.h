#pragma once
// The books check: what every posting must leave standing, whatever it
// posted. Each test database runs it when its fixture ends, for books that
// posted (the operation log has rows) in a test that has not failed already:
//
//   stock      Σ kc_sl of a goods' warehouse rows = its g_kc;
//   partners   a partner's last ledger row (by date, then id) holds its
//              balance kh_lwje / ghs_lwje;
//   accounts   an account's yh_zje = Σ xj_je of the cash journal rows booked
//              on it (the first account of the name; a transfer books a row on
//              each side); every cash row names an account that is there. An
//              opening balance (期初建账) goes into yh_zje alone, while the
//              account has no row: a test that gives one plants it;
//   day        a day's purchased and sold quantities (yy_cgsl, yy_xssl) =
//              Σ gl_sl of its purchase and sale journal rows (cj/ct, xs/xt)
//              of a document (opening stock counts in the month only);
//   month      the same for a warehouse's month (js_cgsl, js_xssl);
//   amounts    a day's and a month's sales cost = Σ (gl_zje − gl_lr) of its
//              sale and return journal rows; its sales amount = what its
//              sales owe as posted (written-off amounts added back) and its
//              returns' due; its profit = amount − cost (the day's less what
//              automatic customer receipts wrote off); its purchase amount =
//              its receipts' due (an automatic write-off added back) and its
//              returns' refunds, the month's with the opening stock's value;
//   rows       a day or warehouse month with purchase or sale journal rows
//              has its figure row;
//   orphans    no lines, movement, cash or ledger rows under the number of a
//              registered kind whose header is gone (numbers still reserved
//              or kept elsewhere by the kind count as there);
//   materials  an outsourcing order's material lines are its product's
//              formula × its quantity;
//   headers    a document's paid and due (purchase receipts and returns, sales,
//              customer returns) = what its ledger rows say with what
//              receipts and payments credited or wrote off since; a purchase
//              receipt's and a sale's due and discount, a purchase return's
//              due back = Σ of its lines;
//   write-offs what a receipt or payment wrote off its documents (kzm_fkmx,
//              fk_lx 0) = what its ledger row wrote off (−k_yfje): with the
//              headers' rules, a document's discount is what its posting
//              gave it and what the ledger wrote off for it.
//
// A failing rule is named with the rows that break it. Books a test plants
// (an opening balance, figures of days before, rows a repair mends) break
// rules before anything posts: the test says so (fixture.h) and only what
// breaks afterwards counts.
#include <QStringList>

// What the books break, one "rule (columns): row" per row that breaks a rule;
// empty when they hold.
QStringList BooksFaults();
