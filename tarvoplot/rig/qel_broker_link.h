#pragma once

namespace tarvo {

// The main program's hold on the broker: its connector and the shared rig object.
class QelBrokerLink {
public:
    virtual ~QelBrokerLink() = default;
};

} // namespace tarvo
