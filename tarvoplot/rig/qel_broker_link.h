#pragma once

#include "qelbridge/interface/qelbridge_client.h"

#include <memory>

namespace tarvo {

// The main program's hold on the broker: the connector of the last broker sweep and the rig
// object last read from it. Replacing either releases the one it replaces.
class QelBrokerLink {
public:
    std::unique_ptr<qelbridge::QelConnectorHandle> connector;
    std::unique_ptr<qelbridge::QelManHandle> rig;
};

} // namespace tarvo
