#pragma once

#include <QString>

#include "qelbridge/bus/message.h"

namespace qelbridge::bus {

class ObjectServer;

// What an exported object's method knows of the bus call it is serving: who called, and how it
// is answered. An object derives from this; the object server sets the call around each method.
class CallContext {
protected:
    // False when the method was called directly, not through the bus.
    bool calledFromBus() const { return s_current != nullptr; }
    // The caller's unique bus name.
    QString caller() const;
    // Answers with this error instead of the method's return value.
    void sendErrorReply(const char *name, const QString &text) const;
    // The method answers later: the returned reply (null when the caller wants none) is sent
    // by whoever finishes the work.
    Message delayReply() const;

private:
    friend class ObjectServer;
    struct Call {
        Message message;
        bool delayed = false;
        QByteArray errorName;
        QString errorText;
    };
    // The broker serves one call at a time on one thread.
    static inline Call *s_current = nullptr;
};

} // namespace qelbridge::bus
