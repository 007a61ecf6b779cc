#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <span>

namespace tarvo {

class SweepEngine;
class RigPath;

// A control path as the Control Pgm box names it, and how to make its adapter for one sweep.
struct ControlPath {
    QStringView name;
    std::unique_ptr<RigPath> (*make)(SweepEngine &engine);
};

// Every control path the program knows, in the order the box lists them.
std::span<const ControlPath> ControlPaths();
QStringList ControlPathNames();

// The adapter for the Control Pgm text, compared exactly and case-sensitively; null for a
// text that names no path (the box's initial "Ctrl", for one).
std::unique_ptr<RigPath> MakeRigPath(const QString &controlProgram, SweepEngine &engine);

} // namespace tarvo
