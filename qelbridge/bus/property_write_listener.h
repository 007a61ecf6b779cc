#pragma once

#include <QString>

namespace qelbridge::bus {

// An exported object that keeps account of writes to its properties. The object server calls it
// after each write a party makes through the bus, the same value again included, inside that
// call's context: the object's CallContext names the writer.
class PropertyWriteListener {
public:
    virtual void propertyWritten(const QString &name) = 0;

protected:
    ~PropertyWriteListener() = default;
};

} // namespace qelbridge::bus
