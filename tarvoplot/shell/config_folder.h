#pragma once

#include <QString>

namespace tarvo {

// Where config.ini and the port map folder ports/ live when --config-dir names none.
//
// A copy run from its CMake build tree (build/bin/tarvoplot, with build/CMakeCache.txt beside
// its folder) keeps them in its own folder, as it always has. An installed copy cannot write
// to its folder (/usr/bin), so it keeps them in the user's configuration folder:
// $XDG_CONFIG_HOME/tarvoplot, or ~/.config/tarvoplot when that variable is unset, empty or not
// an absolute path (the XDG base directory rule).
QString DefaultConfigDir(const QString &programDir, bool inBuildTree, const QString &xdgConfigHome,
                         const QString &home);

// True when the folder holding the program is the bin/ folder of a CMake build tree.
bool IsBuildTreeBinDir(const QString &programDir);

// The default for this process: its own folder and environment.
QString DefaultConfigDir();

// Makes `dir` with its port map folder ports/ where they are missing, so that linking a port
// (`ln -s /dev/ttyUSB0 DIR/ports/com3`) works on a first start. False only when `dir` itself
// cannot be made; a ports/ that cannot be made (a read-only folder) is left to the port map,
// which then falls back to /dev/ttyS(N-1).
bool MakeConfigFolder(const QString &dir);

} // namespace tarvo
