#pragma once

#include <cstdint>

// The rig object's enumerations. Arguments travel as 32-bit integers; these only name the values,
// and the broker passes any value on unchanged.

namespace qelbridge {

enum qelMode : std::int32_t {
    qelLSB = 0,
    qelUSB = 1,
    qelCWW = 2,
    qelCWN = 3,
    qelAMW = 4,
    qelAMN = 5,
    qelFMW = 6,
    qelFMN = 7,
    qelFSKL = 8,
    qelFSKU = 9,
    qelPKTL = 10,
    qelPKTFM = 11,
};

enum qelFilter : std::int32_t {
    qelHz2400 = 0,
    qelHz2000 = 1,
    qelHz500 = 2,
    qelHz250 = 3,
    qelHz6000 = 4,
};

enum qelSplit : std::int32_t {
    qelSplitOn = 1,
    qelSplitOff = 0,
};

enum qelVFO : std::int32_t {
    qelVFOA = 0,
    qelVFOB = 1,
    qelMemory = 2,
};

// The "on" value really carries the prefix qrl in the rig-control program's library.
enum qelCAT : std::int32_t {
    qelCATOff = 0,
    qrlCATOn = 1,
    qelCATLoop = 2,
};

enum qelAutoMode : std::int32_t {
    qelAutoModeOff = 0,
    qelAutoModeOn = 1,
};

enum qelMirla : std::int32_t {
    qelMirlaOff = 0,
    qelMirlaOn = 1,
};

enum qelWindowState : std::int32_t {
    qelNormal = 0,
    qelMaximized = 2,
    qelMinimized = 1,
    qelLastValue = 3,
};

enum qelRXClar : std::int32_t {
    qelRXClarOff = 0,
    qelRXClarOn = 1,
};

enum qelTXClar : std::int32_t {
    qelTXClarOff = 0,
    qelTXClarOn = 1,
};

enum qelTuner : std::int32_t {
    qelTunerOff = 0,
    qelTunerOn = 1,
    qelTunerTuning = 2,
};

enum qelStepOpFreq : std::int32_t {
    qelStepUp = 1,
    qelStepDown = -1,
};

enum qelRPT : std::int32_t {
    qelRPTUp = 1,
    qelRPTDown = -1,
    qelSimplex = 0,
};

enum qelDial : std::int32_t {
    qelDialUnlocked = 0,
    qelDialLocked = 1,
};

enum qelPTT : std::int32_t {
    qelPTTRX = 0,
    qelPTTTX = 1,
};

// What PTT reads once the program that reported it has left the bus: neither keyed nor unkeyed
// is known, since the radio may still be transmitting. Not a value of qelPTT; no party sends it.
inline constexpr std::int32_t kPttUnknown = -1;

enum qelMonitoring : std::int32_t {
    qelMonitoringOff = 0,
    qelMonitoringOn = 1,
};

} // namespace qelbridge
