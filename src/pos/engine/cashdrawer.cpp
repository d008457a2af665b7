/*
 * Opens the cash drawer by starting a configured program and feeding it a pulse as raw bytes. The
 * command is split into program and arguments, the hex text is turned into bytes, and the process
 * is then started, fed and waited for, with every wait bounded by kDrawerWaitMs. The calls block
 * the caller, and failures come back as refusals carrying a message.
 */
#include "pos/engine/cashdrawer.h"

#include "core/settings.h"

#include <QProcess>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

constexpr int kDrawerWaitMs = 5000;

QString DrawerFailure(const QString& why)
{
    return QStringLiteral("钱箱打开失败：") + why;
}

} // namespace

QString CashDrawerCommand()
{
    return ConfigValue(QStringLiteral("CashDrawerCommand"), QString()).trimmed();
}

QString CashDrawerPulse()
{
    return ConfigValue(QStringLiteral("CashDrawerPulse"), QStringLiteral("1B 70 00 19 FA"));
}

std::optional<QByteArray> PulseBytes(const QString& hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char(' '));
    // Two digits make one byte: "1B 70 00 19 FA" leaves 10 digits and gives 5 bytes, while "1B 7"
    // leaves 3 and is rejected.
    if (digits.isEmpty() || digits.size() % 2 != 0) return std::nullopt;
    // Checked beforehand because fromHex skips characters it does not know instead of failing.
    for (const QChar c : std::as_const(digits))
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

Outcome<bool> OpenCashDrawer(const QString& command, const QString& pulseHex)
{
    const QStringList parts = QProcess::splitCommand(command);
    // Comes before the pulse check, so a till without a drawer gets no message about a bad pulse.
    if (parts.isEmpty()) return false;
    const std::optional<QByteArray> pulse = PulseBytes(pulseHex);
    if (!pulse) return Outcome<bool>::Refused(DrawerFailure(QStringLiteral("脉冲设置不是十六进制字节：") + pulseHex));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(parts.first(), parts.mid(1));
    if (!p.waitForStarted(kDrawerWaitMs)) return Outcome<bool>::Refused(DrawerFailure(p.errorString()));
    p.write(*pulse);
    // Signals end of input; a program that reads to the end would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(kDrawerWaitMs)) {
        // The second wait lets the killed process end before p is destroyed.
        p.kill();
        p.waitForFinished(kDrawerWaitMs);
        return Outcome<bool>::Refused(DrawerFailure(QStringLiteral("命令没有结束")));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Outcome<bool>::Refused(DrawerFailure(QStringLiteral("命令返回%1").arg(p.exitCode())));
    return true;
}

Outcome<bool> OpenCashDrawer()
{
    return OpenCashDrawer(CashDrawerCommand(), CashDrawerPulse());
}

} // namespace pos
