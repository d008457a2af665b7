/*
 * Reads the till's key bindings, looks up the code of a function and decides whether a key may be
 * bound. CheckKeyBinding works on the list it is handed, so a window can ask beforehand.
 * SavePosKey asks again with bindings read inside its own transaction and writes when the answer
 * is true.
 */
#include "pos/engine/poskey_rules.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "core/textutil.h"

#include "pos/engine/namespace.h"

namespace pos {

QList<PosKey> PosKeys()
{
    Query q(QStringLiteral("PosKeys"));
    q.setSql(QStringLiteral("select gn_name, gn_jz from kzm_gnb order by id"));
    q.open();
    QList<PosKey> keys;
    for (int i = 0; i < q.recordCount(); ++i) keys.append({q.text(i, 0), q.text(i, 1).toInt()});
    return keys;
}

int PosKeyCode(const QList<PosKey>& keys, const QString& function)
{
    for (const PosKey& k : keys)
        if (k.function == function) return k.code;
    return 0;
}

Outcome<bool> CheckKeyBinding(int code, const QList<PosKey>& keys)
{
    QString owner;
    // Code 0 means no key, so rows holding it do not count as owners.
    for (const PosKey& k : keys)
        if (k.code == code && code != 0) {
            owner = k.function;
            break;
        }
    // The fixed keys are considered after the stored rows, so a function already bound to F5 or F1
    // is the one named in the refusal.
    if (owner.isEmpty() && code == kPayKey) owner = QStringLiteral("付款");
    if (owner.isEmpty() && code == kHelpKey) owner = QStringLiteral("帮助");
    if (!owner.isEmpty())
        return Outcome<bool>::Refused(QStringLiteral("该键已设置为 “") + owner +
                                      QStringLiteral("” 的快捷键，\n\n请选择其它键！"));
    return !KeyName(code).isEmpty();
}

Outcome<bool> SavePosKey(const QString& function, int code)
{
    return RunInTransaction([&]() -> Outcome<bool> {
        const Outcome<bool> ok = CheckKeyBinding(code, PosKeys());
        // A refusal and a plain false both go back unchanged, with nothing written.
        if (!ok || !*ok) return ok;
        // The update doubles as the test for an existing row; the insert follows when it changed
        // none.
        if (ExecSql(QStringLiteral("update kzm_gnb set gn_jz=? where gn_name=?"), {code, function}) == 0)
            ExecSql(QStringLiteral("insert into kzm_gnb (gn_name, gn_jz) values (?, ?)"), {function, code});
        return true;
    });
}

} // namespace pos
