/*
 * Decides whether a radio's reported frequency counts as the one it was sent, and words the
 * messages for a refused frequency, a missing PTT type and a bad HamlibRig value. Only the check
 * of a positive model number looks beyond its arguments, at the installed Hamlib's model list.
 */
#include "platform/hamlib/hamlib_messages.h"

#include "platform/hamlib/hamlib_models.h"

#include <QLatin1Char>

namespace tarvo {

namespace {

// Whole hertz as MHz with all six decimals, without a trip through floating point.
QString megahertz(qint64 hertz) {
    // The sign is split off because division drops it below 1 MHz: -500000 gives 0 and a
    // remainder, and comes out as "-0.500000".
    const QString sign = hertz < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = hertz < 0 ? -hertz : hertz;
    return QStringLiteral("%1%2.%3")
        .arg(sign)
        .arg(magnitude / 1000000)
        .arg(magnitude % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace

bool RadioTookFrequency(qint64 askedHertz, qint64 reportedHertz) {
    // Both ends count: for 14100000 asked, 14100010 passes and 14100011 does not.
    const qint64 difference = askedHertz - reportedHertz;
    return difference >= -FrequencyToleranceHz && difference <= FrequencyToleranceHz;
}

QString RadioDidNotTakeFrequencyMessage(qint64 askedHertz, qint64 reportedHertz) {
    return QStringLiteral("The radio did not take %1 MHz (it reports %2): check the Hamlib model "
                          "and speed.")
        .arg(megahertz(askedHertz), megahertz(reportedHertz));
}

QString RigctldNoPttTypeHint() {
    return QStringLiteral(
        "rigctld has no PTT type: start it with -P RIG (or the type your radio uses)");
}

QString HamlibRigSettingProblem(const QString &text) {
    const QString value = text.trimmed();
    bool ok = false;
    const int model = value.toInt(&ok);
    // Text that is no int, overflows or is not positive stops here, so the two overloads cannot
    // call each other endlessly.
    if (ok && model > 0)
        return HamlibRigSettingProblem(model);
    return QStringLiteral("HamlibRig=%1 in config.ini names no Hamlib model: choose the radio in "
                          "Setup, Hamlib Rig...")
        .arg(value);
}

QString HamlibRigSettingProblem(int model) {
    if (model <= 0)
        return HamlibRigSettingProblem(QString::number(model));
    if (FindHamlibModel(model))
        return QString();
    return QStringLiteral("HamlibRig=%1 in config.ini is a model the installed Hamlib does not "
                          "know: choose the radio in Setup, Hamlib Rig...")
        .arg(model);
}

} // namespace tarvo
