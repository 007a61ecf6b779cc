#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct DBusMessage;
struct DBusMessageIter;

namespace qelbridge::bus {

// Standard error names of the bus, for answers every D-Bus service gives alike.
inline constexpr char kErrorFailed[] = "org.freedesktop.DBus.Error.Failed";
inline constexpr char kErrorUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
inline constexpr char kErrorUnknownInterface[] = "org.freedesktop.DBus.Error.UnknownInterface";
inline constexpr char kErrorUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr char kErrorUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
inline constexpr char kErrorPropertyReadOnly[] = "org.freedesktop.DBus.Error.PropertyReadOnly";
inline constexpr char kErrorInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";

// A counted reference to one message of the bus library. A null Message stands for "none".
class Message {
public:
    Message() = default;
    // Takes over the reference the caller holds.
    static Message adopt(DBusMessage *message);
    // Adds a reference of its own.
    static Message share(DBusMessage *message);
    static Message methodCall(const QString &service, const QString &path, const QString &interface,
                              const QString &member);

    Message(const Message &other);
    Message(Message &&other) noexcept;
    Message &operator=(Message other) noexcept;
    ~Message();

    bool isNull() const { return m_message == nullptr; }
    DBusMessage *get() const { return m_message; }

    bool isMethodCall() const;
    bool isError() const;
    QString sender() const;
    QString path() const;
    QString interface() const;
    QString member() const;
    QByteArray signature() const;
    QString errorName() const;

    // The answer to this call; null when the caller asked for none.
    Message createReply() const;
    Message createErrorReply(const char *name, const QString &text) const;
    // Whether the bus may start a service to take this call.
    void setAutoStart(bool autoStart);

    // Appends arguments; false when the bus library is out of memory or a value has a type the
    // bus cannot carry.
    bool append(const QVariant &value);
    bool append(const QVariantList &values);
    // The arguments, by the signature the message declares: basic types and variants of them;
    // false for anything else.
    bool read(QVariantList *values) const;

private:
    explicit Message(DBusMessage *message) : m_message(message) {}
    DBusMessage *m_message = nullptr;
};

// The D-Bus signature of values of this type, empty when the bus cannot carry it.
QByteArray signatureOf(QMetaType type);

} // namespace qelbridge::bus
