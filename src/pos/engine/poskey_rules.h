#pragma once
// The till's function keys (kzm_gnb: function name, Windows virtual-key code)
// and the rules of binding one.
#include "core/outcome.h"

#include <QList>
#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// F5 always pays and F1 always toggles the help, whatever is bound.
inline constexpr int kPayKey = 116;
inline constexpr int kHelpKey = 112;

struct PosKey {
    QString function; // gn_name: "付款", "删除" …
    int code = 0;     // gn_jz
};

// The stored bindings in their order.
QList<PosKey> PosKeys();
// The code bound to a function; 0 (no key) when it has no row.
int PosKeyCode(const QList<PosKey>& keys, const QString& function);

// Whether `code` may be bound to a function given the bindings: refused
// "该键已设置为 “<owner>” 的快捷键，\n\n请选择其它键！" when another function (or
// the same one) has it, or it is F5 ("付款") or F1 ("帮助"); false, without a
// refusal, for a key without a name (letters, digits, Enter …), which is
// never bound; true when it can be bound.
Outcome<bool> CheckKeyBinding(int code, const QList<PosKey>& keys);

// Binds the key when CheckKeyBinding allows it against the stored bindings:
// the function's row updated, or made when it has none. One transaction.
Outcome<bool> SavePosKey(const QString& function, int code);

} // namespace pos
