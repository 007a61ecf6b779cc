#pragma once

namespace qelbridge {

// Leaves OLE = "1" in group Setup of the rig-control program's per-user settings, as the broker
// does on every connector release. Returns false when the settings could not be written; the
// caller carries on regardless.
bool writeOleSetting();

} // namespace qelbridge
