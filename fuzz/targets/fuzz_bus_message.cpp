// Calls to the broker as any party on the session bus may send them. The bus library checks a
// message's form; the broker's own reader then takes its arguments. Whatever it reads must
// write back to a message with the same signature that reads back to the same values, so an
// answer built from them never differs from what was asked.

#include <QDBusObjectPath>
#include <QDBusVariant>

#include <dbus/dbus.h>

#include <cstring>

#include "fuzz/fuzz_input.h"
#include "qelbridge/bus/message.h"

using qelbridge::bus::Message;
using tarvo::fuzz::Fail;

namespace {

// NaNs compare unequal to themselves; a number is the same when its bits are.
bool same(const QVariant &a, const QVariant &b) {
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<QDBusVariant>())
        return same(a.value<QDBusVariant>().variant(), b.value<QDBusVariant>().variant());
    if (a.metaType() == QMetaType::fromType<double>()) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return a.value<QDBusObjectPath>() == b.value<QDBusObjectPath>();
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = tarvo::fuzz::Bytes(data, size);
    DBusError error;
    dbus_error_init(&error);
    const Message call = Message::adopt(
        dbus_message_demarshal(input.constData(), static_cast<int>(input.size()), &error));
    dbus_error_free(&error);
    if (call.isNull())
        return 0; // the bus would not have carried it
    // Only a method call's fields, as the broker serves them; none of them may throw.
    (void)call.sender();
    (void)call.path();
    (void)call.member();
    (void)call.createErrorReply("org.example.Error", QStringLiteral("refused"));
    QVariantList values;
    if (!call.read(&values))
        return 0; // containers the broker never takes: refused as no method matches
    Message copy = Message::methodCall(QStringLiteral("org.example.Party"), QStringLiteral("/"),
                                       QString(), QStringLiteral("Echo"));
    if (!copy.append(values))
        Fail("arguments the reader took cannot be written again", input);
    if (copy.signature() != call.signature())
        Fail("arguments written again have another signature", input);
    QVariantList again;
    if (!copy.read(&again) || again.size() != values.size())
        Fail("arguments written again do not read back", input);
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!same(values.at(i), again.at(i)))
            Fail("an argument written again reads back changed", input);
    return 0;
}
