/*
 * Supplies the Parameters entries under two sets of names and turns typed text into an index,
 * which fits either set only while both lists keep the same order.
 */
#include "tarvoplot/shell/parameter_names.h"

namespace tarvo {

QStringList ParameterCaptions() {
    return {"R+jX", "Z & Phase", "SWR", "RHO", "RL", "Smith", "Power"};
}

QStringList ParameterShortNames() {
    return {"rx", "zphase", "swr", "rho", "rl", "smith", "power"};
}

std::optional<int> ParameterIndexByName(const QString &name) {
    const QString wanted = name.trimmed();
    for (const QStringList &names : {ParameterShortNames(), ParameterCaptions()})
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
                return i;
    return std::nullopt;
}

} // namespace tarvo
