/*
 * Keeps one constant table of control path names and factory functions, from which both the list
 * of names and the lookup by Control Pgm text are served, so every name listed can also be made
 * into an adapter.
 */
#include "tarvoplot/rig/control_paths.h"

#include "tarvoplot/rig/broker_rig_path.h"
#include "tarvoplot/rig/commander_rig_path.h"
#include "tarvoplot/rig/hamlib_rig_path.h"
#include "tarvoplot/rig/hrd_rig_path.h"
#include "tarvoplot/rig/kenwood_rig_path.h"

#include <array>

namespace tarvo {

namespace {

// Each instantiation is a plain function, so its address fits the function pointer in the table
// and the table can be constexpr.
template <class Path> std::unique_ptr<RigPath> make(SweepEngine &engine) {
    return std::make_unique<Path>(engine);
}

// Control Pgm text -> adapter. A new path is one line here and its RigPath class.
constexpr std::array Paths{
    ControlPath{u"QEL", make<BrokerRigPath>}, ControlPath{u"DXLabs", make<CommanderRigPath>},
    ControlPath{u"HRD", make<HrdRigPath>},    ControlPath{u"Kenwood", make<KenwoodRigPath>},
    ControlPath{u"K2", make<KenwoodRigPath>}, ControlPath{u"Hamlib", make<HamlibRigPath>},
};

} // namespace

std::span<const ControlPath> ControlPaths() {
    return Paths;
}

QStringList ControlPathNames() {
    QStringList names;
    for (const ControlPath &path : Paths)
        names << path.name.toString();
    return names;
}

std::unique_ptr<RigPath> MakeRigPath(const QString &controlProgram, SweepEngine &engine) {
    // "Kenwood" and "K2" give the same class, which reads the control program again in Prepare to
    // choose its key commands.
    for (const ControlPath &path : Paths)
        if (path.name == controlProgram)
            return path.make(engine);
    return nullptr;
}

} // namespace tarvo
