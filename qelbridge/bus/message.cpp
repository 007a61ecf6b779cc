/*
 * Wraps libdbus messages in a counted handle and converts between their arguments and QVariants.
 * Writing starts from the QVariant's type, and signatureOf uses the same type codes, so an
 * announced signature agrees with what gets written. Reading goes by the type codes found in the
 * message. The two sides are not symmetric: string-keyed maps can be written but not read back.
 * Accessors accept a null message and give empty results for it.
 */
#include "qelbridge/bus/message.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

#include <dbus/dbus.h>

#include <utility>

namespace qelbridge::bus {

namespace {

// The library reports an absent header field as null, which becomes a null QString here.
QString text(const char *utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// One basic value of the given bus type code.
char basicCode(QMetaType type) {
    // Types are matched exactly. A float or a long gets no code, even though a QVariant could
    // convert it to a double or an int.
    switch (type.id()) {
    case QMetaType::Bool:
        return DBUS_TYPE_BOOLEAN;
    case QMetaType::UChar:
        return DBUS_TYPE_BYTE;
    case QMetaType::Short:
        return DBUS_TYPE_INT16;
    case QMetaType::UShort:
        return DBUS_TYPE_UINT16;
    case QMetaType::Int:
        return DBUS_TYPE_INT32;
    case QMetaType::UInt:
        return DBUS_TYPE_UINT32;
    case QMetaType::LongLong:
        return DBUS_TYPE_INT64;
    case QMetaType::ULongLong:
        return DBUS_TYPE_UINT64;
    case QMetaType::Double:
        return DBUS_TYPE_DOUBLE;
    case QMetaType::QString:
        return DBUS_TYPE_STRING;
    default:
        // This type comes from Qt's D-Bus module and has no constant id, so it cannot be a case
        // label.
        if (type == QMetaType::fromType<QDBusObjectPath>())
            return DBUS_TYPE_OBJECT_PATH;
        return 0;
    }
}

// One value in the bus library's own type for `code`.
template <typename T> bool put(DBusMessageIter *it, char code, T value) {
    // The library reads through this pointer with the width that the code implies, so T must have
    // exactly that size. A dbus_bool_t takes four bytes; with the address of a one-byte C++ bool
    // it would read three bytes too many. For text, T is the char pointer itself, and its address
    // is what the library expects.
    return dbus_message_iter_append_basic(it, code, &value);
}

bool appendBasic(DBusMessageIter *it, char code, const QVariant &value) {
    switch (code) {
    case DBUS_TYPE_BOOLEAN:
        return put<dbus_bool_t>(it, code, value.toBool());
    case DBUS_TYPE_BYTE:
        return put<unsigned char>(it, code, value.value<uchar>());
    case DBUS_TYPE_INT16:
        return put<dbus_int16_t>(it, code, value.value<short>());
    case DBUS_TYPE_UINT16:
        return put<dbus_uint16_t>(it, code, value.value<ushort>());
    case DBUS_TYPE_INT32:
        return put<dbus_int32_t>(it, code, value.toInt());
    case DBUS_TYPE_UINT32:
        return put<dbus_uint32_t>(it, code, value.toUInt());
    case DBUS_TYPE_INT64:
        return put<dbus_int64_t>(it, code, value.toLongLong());
    case DBUS_TYPE_UINT64:
        return put<dbus_uint64_t>(it, code, value.toULongLong());
    case DBUS_TYPE_DOUBLE:
        return put<double>(it, code, value.toDouble());
    case DBUS_TYPE_STRING: {
        // The bus takes UTF-8 without embedded NULs; a lone surrogate becomes U+FFFD.
        QByteArray utf8 = value.toString().toUtf8();
        // Replacing NUL with an empty view removes it: the three characters a, NUL, b go out as
        // "ab". Otherwise the C string would end after "a".
        utf8.replace('\0', QByteArrayView());
        return put<const char *>(it, code, utf8.constData());
    }
    case DBUS_TYPE_OBJECT_PATH: {
        const QByteArray path = value.value<QDBusObjectPath>().path().toUtf8();
        // The library treats a malformed path as a programming error and may abort, so the check
        // comes first. An empty path, as in a default QDBusObjectPath, is refused here too.
        return dbus_validate_path(path.constData(), nullptr) &&
               put<const char *>(it, code, path.constData());
    }
    default:
        return false;
    }
}

// Declared ahead because variants and maps call back into it for the values they hold.
bool appendValue(DBusMessageIter *it, const QVariant &value);

bool appendVariant(DBusMessageIter *it, const QVariant &inner) {
    // A variant container needs the signature of its content when it is opened. An invalid
    // QVariant has none and is refused before anything is written.
    const QByteArray signature = signatureOf(inner.metaType());
    if (signature.isEmpty())
        return false;
    DBusMessageIter sub;
    if (!dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature.constData(), &sub))
        return false;
    if (!appendValue(&sub, inner)) {
        // An open container must be either closed or abandoned before its parent is used again.
        dbus_message_iter_abandon_container(it, &sub);
        return false;
    }
    return dbus_message_iter_close_container(it, &sub);
}

bool appendMap(DBusMessageIter *it, const QVariantMap &map) {
    DBusMessageIter array;
    // The element type is fixed up front, so an empty map still gives a well-formed empty array.
    if (!dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &array))
        return false;
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // A dict entry takes no signature of its own, as the array has already fixed string keys
        // and variant values.
        DBusMessageIter pair;
        const bool ok =
            dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &pair) &&
            appendBasic(&pair, DBUS_TYPE_STRING, entry.key()) &&
            appendVariant(&pair, entry.value()) && dbus_message_iter_close_container(&array, &pair);
        if (!ok) {
            dbus_message_iter_abandon_container(it, &array);
            return false;
        }
    }
    return dbus_message_iter_close_container(it, &array);
}

// A QDBusVariant adds a variant layer on the wire, other values go out plain: an int 5 is written
// as "i", the same 5 inside a QDBusVariant as "v" holding an "i".
bool appendValue(DBusMessageIter *it, const QVariant &value) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QDBusVariant>())
        return appendVariant(it, value.value<QDBusVariant>().variant());
    if (type == QMetaType::fromType<QVariantMap>())
        return appendMap(it, value.toMap());
    const char code = basicCode(type);
    return code != 0 && appendBasic(it, code, value);
}

// Reads the value under the iterator without stepping on, which is left to the caller. The output
// is set just when the result is true.
bool readValue(DBusMessageIter *it, QVariant *value) {
    const int code = dbus_message_iter_get_arg_type(it);
    if (dbus_type_is_basic(code)) {
        // This union holds the largest basic value, so one read serves every basic code. Text
        // comes back as a pointer into the message and is copied into a QString below.
        DBusBasicValue v;
        dbus_message_iter_get_basic(it, &v);
        switch (code) {
        case DBUS_TYPE_BOOLEAN:
            *value = bool(v.bool_val);
            return true;
        // The narrow types go through fromValue to keep their exact type. A 16-bit value stored as
        // an int would have signature "i" instead of "n", and callMethod hands the variant's raw
        // storage to a parameter of the exact type.
        case DBUS_TYPE_BYTE:
            *value = QVariant::fromValue<uchar>(v.byt);
            return true;
        case DBUS_TYPE_INT16:
            *value = QVariant::fromValue<short>(v.i16);
            return true;
        case DBUS_TYPE_UINT16:
            *value = QVariant::fromValue<ushort>(v.u16);
            return true;
        case DBUS_TYPE_INT32:
            *value = int(v.i32);
            return true;
        case DBUS_TYPE_UINT32:
            *value = uint(v.u32);
            return true;
        case DBUS_TYPE_INT64:
            *value = qlonglong(v.i64);
            return true;
        case DBUS_TYPE_UINT64:
            *value = qulonglong(v.u64);
            return true;
        case DBUS_TYPE_DOUBLE:
            *value = v.dbl;
            return true;
        case DBUS_TYPE_STRING:
            *value = QString::fromUtf8(v.str);
            return true;
        case DBUS_TYPE_OBJECT_PATH:
            *value = QVariant::fromValue(QDBusObjectPath(QString::fromUtf8(v.str)));
            return true;
        default:
            return false; // signatures and file descriptors: no method here takes them
        }
    }
    // The content stays wrapped in a QDBusVariant, so signatureOf gives "v" for it again and a
    // method parameter of that type can take it directly.
    if (code == DBUS_TYPE_VARIANT) {
        DBusMessageIter sub;
        dbus_message_iter_recurse(it, &sub);
        QVariant inner;
        if (!readValue(&sub, &inner))
            return false;
        *value = QVariant::fromValue(QDBusVariant(inner));
        return true;
    }
    // Containers other than variants end here, including the a{sv} that appendMap writes.
    return false;
}

} // namespace

// The object server also compares these signatures with those of incoming calls, so a type added
// here and in basicCode changes which methods and properties the bus can reach.
QByteArray signatureOf(QMetaType type) {
    if (type == QMetaType::fromType<QDBusVariant>())
        return "v";
    if (type == QMetaType::fromType<QVariantMap>())
        return "a{sv}";
    const char code = basicCode(type);
    return code ? QByteArray(1, code) : QByteArray();
}

Message Message::adopt(DBusMessage *message) {
    return Message(message);
}

// For messages the library merely lends, as it does to the connection's filter. Without the extra
// reference the destructor would drop one that belongs to the library.
Message Message::share(DBusMessage *message) {
    return Message(message ? dbus_message_ref(message) : nullptr);
}

Message Message::methodCall(const QString &service, const QString &path, const QString &interface,
                            const QString &member) {
    const QByteArray s = service.toUtf8(), p = path.toUtf8(), i = interface.toUtf8(),
                     m = member.toUtf8();
    // The bus library aborts on malformed names; a bad one makes no message at all.
    if (!dbus_validate_bus_name(s.constData(), nullptr) ||
        !dbus_validate_path(p.constData(), nullptr) ||
        (!i.isEmpty() && !dbus_validate_interface(i.constData(), nullptr)) ||
        !dbus_validate_member(m.constData(), nullptr))
        return {};
    // An empty interface is allowed and leaves the field out, so that the receiver goes by the
    // member name alone.
    return Message(dbus_message_new_method_call(
        s.constData(), p.constData(), i.isEmpty() ? nullptr : i.constData(), m.constData()));
}

Message::Message(const Message &other) : m_message(other.m_message) {
    if (m_message)
        dbus_message_ref(m_message);
}

// The source is left null, so its destructor has nothing to drop.
Message::Message(Message &&other) noexcept : m_message(std::exchange(other.m_message, nullptr)) {}

// The argument comes by value, so copy and move assignment share this body. The old message ends
// up in other and loses its reference when that is destroyed; self-assignment works because the
// copy holds its own reference.
Message &Message::operator=(Message other) noexcept {
    std::swap(m_message, other.m_message);
    return *this;
}

Message::~Message() {
    if (m_message)
        dbus_message_unref(m_message);
}

// False for a null message as well, which spares createReply and createErrorReply a check of their
// own.
bool Message::isMethodCall() const {
    return m_message && dbus_message_get_type(m_message) == DBUS_MESSAGE_TYPE_METHOD_CALL;
}

bool Message::isError() const {
    return m_message && dbus_message_get_type(m_message) == DBUS_MESSAGE_TYPE_ERROR;
}

QString Message::sender() const {
    return m_message ? text(dbus_message_get_sender(m_message)) : QString();
}

QString Message::path() const {
    return m_message ? text(dbus_message_get_path(m_message)) : QString();
}

QString Message::interface() const {
    return m_message ? text(dbus_message_get_interface(m_message)) : QString();
}

QString Message::member() const {
    return m_message ? text(dbus_message_get_member(m_message)) : QString();
}

QByteArray Message::signature() const {
    return m_message ? QByteArray(dbus_message_get_signature(m_message)) : QByteArray();
}

QString Message::errorName() const {
    return m_message ? text(dbus_message_get_error_name(m_message)) : QString();
}

// Also null when this message is not a call at all. Connection::send ignores null messages, so the
// result can be passed on without a check.
Message Message::createReply() const {
    if (!isMethodCall() || dbus_message_get_no_reply(m_message))
        return {};
    return Message(dbus_message_new_method_return(m_message));
}

Message Message::createErrorReply(const char *name, const QString &text) const {
    if (!isMethodCall() || dbus_message_get_no_reply(m_message))
        return {};
    // Passed on as a C string, so the text ends at its first embedded NUL.
    const QByteArray utf8 = text.toUtf8();
    return Message(dbus_message_new_error(m_message, name, utf8.constData()));
}

void Message::setAutoStart(bool autoStart) {
    if (m_message)
        dbus_message_set_auto_start(m_message, autoStart);
}

bool Message::append(const QVariant &value) {
    if (!m_message)
        return false;
    DBusMessageIter it;
    // Each call starts a new iterator at the end of the message, so repeated appends add arguments
    // in order.
    dbus_message_iter_init_append(m_message, &it);
    return appendValue(&it, value);
}

// Stops at the first failure, with the earlier values already in the message.
bool Message::append(const QVariantList &values) {
    for (const QVariant &value : values)
        if (!append(value))
            return false;
    return true;
}

// The list is cleared first. After a false it holds the arguments before the unreadable one; a
// null message reads as an empty list and true.
bool Message::read(QVariantList *values) const {
    values->clear();
    DBusMessageIter it;
    if (!m_message || !dbus_message_iter_init(m_message, &it))
        return true; // no arguments
    do {
        QVariant value;
        if (!readValue(&it, &value))
            return false;
        values->append(value);
    } while (dbus_message_iter_next(&it));
    return true;
}

} // namespace qelbridge::bus
