/*
 * Gives an exported object's methods access to the bus call being served through one shared call
 * record, and does nothing or returns empty values when none is set.
 */
#include "qelbridge/bus/call_context.h"

namespace qelbridge::bus {

QString CallContext::caller() const {
    return s_current ? s_current->message.sender() : QString();
}

void CallContext::sendErrorReply(const char *name, const QString &text) const {
    if (!s_current)
        return;
    s_current->errorName = name;
    s_current->errorText = text;
}

Message CallContext::delayReply() const {
    if (!s_current)
        return {};
    s_current->delayed = true;
    return s_current->message.createReply();
}

} // namespace qelbridge::bus
