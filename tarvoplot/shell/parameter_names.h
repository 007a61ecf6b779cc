#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo {

// The Parameters list, in its order: "R+jX", "Z & Phase", "SWR", "RHO", "RL", "Smith", "Power".
QStringList ParameterCaptions();
// The short names a command line takes for the same entries: rx, zphase, swr, rho, rl, smith,
// power.
QStringList ParameterShortNames();
// The index in the Parameters list of a short name or a caption, either in any case; nothing
// for any other text.
std::optional<int> ParameterIndexByName(const QString &name);

} // namespace tarvo
