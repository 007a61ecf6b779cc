#pragma once

#include <QStringList>

namespace tarvo {

// The entries of the Parameters list, in the order the settings file stores their index:
// R+jX, Z & Phase, SWR, RHO, RL (return loss), Smith, Power.
inline QStringList ParameterNames() {
    return {QStringLiteral("R+jX"), QStringLiteral("Z & Phase"), QStringLiteral("SWR"),
            QStringLiteral("RHO"),  QStringLiteral("RL"),        QStringLiteral("Smith"),
            QStringLiteral("Power")};
}

} // namespace tarvo
