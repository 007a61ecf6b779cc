/*
 * Translates modes between the broker's codes and Hamlib's, and MHz to whole Hz. The mode mapping
 * loses the width: qelCWN becomes CW, and CW comes back as qelCWW. A caller that must keep a
 * narrow code therefore compares in Hamlib's terms, as RigControlParty::poll does.
 */
#include "tools/qelrig/qel_modes.h"

#include "qelbridge/interface/qelbridge_enums.h"

#include <cmath>

namespace tarvo::qelrig {

using namespace qelbridge;

std::optional<HamlibMode> HamlibModeOfQel(int qelMode) {
    switch (qelMode) {
    case qelLSB:
        return HamlibMode::LSB;
    case qelUSB:
        return HamlibMode::USB;
    case qelCWW:
    case qelCWN:
        return HamlibMode::CW;
    case qelAMW:
    case qelAMN:
        return HamlibMode::AM;
    case qelFMW:
    case qelFMN:
        return HamlibMode::FM;
    case qelFSKL:
        return HamlibMode::RTTY;
    case qelFSKU:
        return HamlibMode::RTTYR;
    case qelPKTL:
        return HamlibMode::PKTLSB;
    case qelPKTFM:
        return HamlibMode::PKTFM;
    default:
        return std::nullopt;
    }
}

std::optional<int> QelModeOfHamlib(HamlibMode mode) {
    switch (mode) {
    case HamlibMode::LSB:
        return qelLSB;
    case HamlibMode::USB:
        return qelUSB;
    case HamlibMode::CW:
        return qelCWW;
    case HamlibMode::AM:
        return qelAMW;
    case HamlibMode::FM:
        return qelFMW;
    case HamlibMode::RTTY:
        return qelFSKL;
    case HamlibMode::RTTYR:
        return qelFSKU;
    case HamlibMode::PKTLSB:
        return qelPKTL;
    case HamlibMode::PKTFM:
        return qelPKTFM;
    // No broker code fits these; poll then keeps the code it last reported.
    case HamlibMode::PKTUSB:
    case HamlibMode::Other:
        break;
    }
    return std::nullopt;
}

qint64 HertzOfMHz(double mhz) {
    // A cast alone would cut a product just below a whole number to the hertz beneath; 7.0741
    // gives 7074100.
    return static_cast<qint64>(std::llround(mhz * 1e6));
}

} // namespace tarvo::qelrig
