/*
 * Answers bus calls on registered QObjects by way of their QtDBus adaptors. Registration pairs
 * each adaptor with a table built once for its class; an incoming call then passes the gate, the
 * standard interfaces and last the adaptors' own methods, matched by name and exact signature and
 * run through the meta-object system. While a method runs, CallContext's shared pointer names its
 * call, and afterwards the record decides between an error, a normal reply and none yet. Adaptors
 * are kept as raw pointers, so they must exist before registration and outlive it.
 */
#include "qelbridge/bus/object_server.h"

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QVarLengthArray>

#include <dbus/dbus.h>

#include <map>
#include <memory>
#include <optional>

#include "qelbridge/bus/call_context.h"
#include "qelbridge/bus/connection.h"
#include "qelbridge/bus/property_write_listener.h"

namespace qelbridge::bus {

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kIntrospectableInterface[] = "org.freedesktop.DBus.Introspectable";

struct MethodEntry {
    // Counts from the start of the full meta-object, inherited methods included, as metacall
    // expects.
    int index;
    // The parameters' type codes strung together: "su" for a QString and a uint.
    QByteArray inSignature;
    QList<QMetaType> parameters;
    QMetaType result; // void when the method returns nothing
};

// Pasted into the introspection of each object. The methods of the first two interfaces must agree
// with the names and signatures that serveStandard tests for; the Peer methods are answered by the
// bus library.
constexpr char kStandardInterfacesXml[] =
    "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "    <method name=\"Get\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Set\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"GetAll\">\n"
    "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"values\" type=\"a{sv}\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <signal name=\"PropertiesChanged\">\n"
    "      <arg name=\"interface_name\" type=\"s\"/>\n"
    "      <arg name=\"changed_properties\" type=\"a{sv}\"/>\n"
    "      <arg name=\"invalidated_properties\" type=\"as\"/>\n"
    "    </signal>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "    <method name=\"Introspect\">\n"
    "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Peer\">\n"
    "    <method name=\"Ping\"/>\n"
    "    <method name=\"GetMachineId\">\n"
    "      <arg name=\"machine_uuid\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n";

} // namespace

// One adaptor class as the bus sees it, worked out once per class.
struct InterfaceTable {
    QString name;
    // The class's own XML, passed on unchanged; empty when the class declares none.
    QString introspection;
    // Overloads share a name and are told apart by their input signature.
    QHash<QString, std::vector<MethodEntry>> methods;
    QHash<QString, int> properties; // name → property index
    // Property indexes in order of declaration, which the hash does not keep.
    std::vector<int> propertyOrder;

    explicit InterfaceTable(const QMetaObject &mo) {
        // The entry must exist; registerObject checks for it before asking for a table.
        name = QString::fromUtf8(mo.classInfo(mo.indexOfClassInfo("D-Bus Interface")).value());
        const int xml = mo.indexOfClassInfo("D-Bus Introspection");
        if (xml >= 0)
            introspection = QString::fromUtf8(mo.classInfo(xml).value());
        // Starting at the class's own offset keeps inherited slots such as deleteLater off the
        // bus.
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal ||
                m.methodType() == QMetaMethod::Constructor)
                continue;
            // Qt lists a slot with a default argument once for each way to call it, so f(int, int
            // = 0) gets two entries, "ii" and "i".
            MethodEntry entry{i, {}, {}, m.returnMetaType()};
            // A single type the bus cannot carry, as parameter or as result, keeps the whole
            // method out of the table, and callers are told there is no such method.
            bool carried =
                entry.result.id() == QMetaType::Void || !signatureOf(entry.result).isEmpty();
            for (int p = 0; p < m.parameterCount() && carried; ++p) {
                const QByteArray code = signatureOf(m.parameterMetaType(p));
                carried = !code.isEmpty();
                entry.inSignature += code;
                entry.parameters << m.parameterMetaType(p);
            }
            if (carried)
                methods[QString::fromLatin1(m.name())].push_back(entry);
        }
        // Skips inherited properties such as objectName. One whose type the bus cannot carry is
        // left out and counts as unknown to Get and Set.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            const QMetaProperty p = mo.property(i);
            if (signatureOf(p.metaType()).isEmpty())
                continue;
            properties.insert(QString::fromLatin1(p.name()), i);
            propertyOrder.push_back(i);
        }
    }

    // A class has one static meta-object, so its address serves as the key and the table stays
    // valid until the process ends. The tables sit behind unique_ptr and do not move when the map
    // grows, so the raw pointers handed out remain good. There is no lock, so this belongs on a
    // single thread.
    static const InterfaceTable *of(const QMetaObject *mo) {
        static std::map<const QMetaObject *, std::unique_ptr<InterfaceTable>> tables;
        auto &table = tables[mo];
        if (!table)
            table = std::make_unique<InterfaceTable>(*mo);
        return table.get();
    }
};

ObjectServer::ObjectServer(Connection &bus) : m_bus(bus) {
    // When the gate returns true the call goes no further, and nothing here answers it.
    m_bus.setMethodHandler([this](const Message &call) {
        if (!m_gate || !m_gate(call))
            serve(call);
    });
}

ObjectServer::~ObjectServer() {
    // The handler holds a pointer to this server. The connection is used here, so it must outlive
    // the server.
    m_bus.setMethodHandler({});
}

bool ObjectServer::registerObject(const QString &path, QObject *object, Listing listing) {
    // A path already taken or malformed is refused before anything changes.
    if (m_objects.contains(path) || !dbus_validate_path(path.toUtf8().constData(), nullptr))
        return false;
    Adaptors adaptors;
    // Looks at direct children and just once: an adaptor added later is not served.
    for (QObject *child : object->children()) {
        const QMetaObject *mo = child->metaObject();
        // The lookup also finds entries of base classes, so the index must lie in the class's own
        // range. A missing entry gives -1 and fails the test as well, as does an adaptor that
        // merely inherits the interface name.
        if (qobject_cast<QDBusAbstractAdaptor *>(child) &&
            mo->indexOfClassInfo("D-Bus Interface") >= mo->classInfoOffset())
            adaptors.push_back({child, InterfaceTable::of(mo)});
    }
    m_objects.emplace(path, std::move(adaptors));
    // An unlisted object can be called and introspected all the same; it just does not show up as
    // a child of the node above it.
    if (listing == Listing::Listed)
        m_tree.insert(path);
    return true;
}

// Clears the path from both containers, so a node that addNode put at the same path goes too. An
// unknown path changes nothing.
void ObjectServer::unregisterObject(const QString &path) {
    m_objects.remove(path);
    m_tree.erase(path);
}

// Such a node can be introspected without any object behind it, while other calls to it are
// answered with an unknown object error. A malformed path is ignored.
void ObjectServer::addNode(const QString &path) {
    if (dbus_validate_path(path.toUtf8().constData(), nullptr))
        m_tree.insert(path);
}

// For a call that wants no reply the error message is null, and send ignores it.
void ObjectServer::fail(const Message &call, const char *name, const QString &text) {
    m_bus.send(call.createErrorReply(name, text));
}

void ObjectServer::serve(const Message &call) {
    const QString path = call.path();
    const auto object = m_objects.constFind(path);
    const Adaptors *adaptors = object == m_objects.constEnd() ? nullptr : &object.value();
    // Standard calls come first. A call that names no interface but looks like Introspect or a
    // property access is thus taken here, before an adaptor's method of that name is considered.
    if (serveStandard(call, adaptors))
        return;
    if (!adaptors) {
        fail(call, kErrorUnknownObject, QStringLiteral("No such object path '%1'").arg(path));
        return;
    }
    callMethod(call, *adaptors);
}

// Introspectable on any node of the tree, Properties on objects.
bool ObjectServer::serveStandard(const Message &call, const Adaptors *adaptors) {
    const QString interface = call.interface();
    const QString member = call.member();
    const QByteArray signature = call.signature();
    const bool anyInterface = interface.isEmpty();
    if ((anyInterface || interface == QLatin1String(kIntrospectableInterface)) &&
        member == QLatin1String("Introspect") && signature.isEmpty()) {
        const QString xml = introspect(call.path(), adaptors);
        // This can happen just without adaptors, so serve goes on to answer with an unknown object
        // error.
        if (xml.isEmpty())
            return false; // not a node of the tree
        Message reply = call.createReply();
        reply.append(xml);
        m_bus.send(reply);
        return true;
    }
    if (!adaptors || !(anyInterface || interface == QLatin1String(kPropertiesInterface)))
        return false;
    // The signature is part of the match: a Get with other arguments falls through and ends as an
    // unknown method. It also guarantees two readable strings, which is why the result of read is
    // not checked.
    if (member == QLatin1String("Get") && signature == "ss") {
        QVariantList args;
        call.read(&args);
        getProperty(call, *adaptors, args);
        return true;
    }
    if (member == QLatin1String("GetAll") && signature == "s") {
        QVariantList args;
        call.read(&args);
        getAllProperties(call, *adaptors, args);
        return true;
    }
    // The variant may hold something that cannot be read, such as an array, so setProperty reads
    // the arguments itself and checks the result.
    if (member == QLatin1String("Set") && signature == "ssv") {
        setProperty(call, *adaptors);
        return true;
    }
    return false;
}

ObjectServer::Adaptors ObjectServer::select(const Adaptors &adaptors,
                                            const QString &interface) const {
    // Without an interface all adaptors are candidates, in the order of registration; with one,
    // the first adaptor of that name is the sole candidate.
    if (interface.isEmpty())
        return adaptors;
    for (const Adaptor &a : adaptors)
        if (a.table->name == interface)
            return {a};
    return {};
}

void ObjectServer::callMethod(const Message &call, const Adaptors &adaptors) {
    const QString interface = call.interface();
    const QString member = call.member();
    const QByteArray signature = call.signature();
    const bool standard = interface == QLatin1String(kPropertiesInterface) ||
                          interface == QLatin1String(kIntrospectableInterface);
    // A standard interface's unknown member is an unknown method, not an unknown interface.
    Adaptors candidates;
    // The candidates are a copy, and the method tables outlive any object, so a method may
    // unregister its own object while it runs.
    if (!standard && !select(call, adaptors, interface, &candidates))
        return;
    // Without an interface in the call, the first adaptor that has both the name and the signature
    // wins.
    for (const Adaptor &adaptor : candidates) {
        const auto overloads = adaptor.table->methods.constFind(member);
        if (overloads == adaptor.table->methods.constEnd())
            continue;
        for (const MethodEntry &method : overloads.value()) {
            // Nothing is converted: a call with an "i" does not reach a method that takes a "u".
            if (method.inSignature != signature)
                continue;
            QVariantList args;
            // With the signature matched, this fails for a type that can be written but not read,
            // such as a{sv}.
            if (!call.read(&args) || args.size() != method.parameters.size()) {
                fail(call, kErrorInvalidArgs, QStringLiteral("Unreadable arguments"));
                return;
            }
            // Slot 0 takes the return value and the arguments follow: for QString f(int, bool) the
            // array holds the addresses of the result, the int and the bool. They point into
            // result and args, so both must stay untouched until the method has returned.
            QVarLengthArray<void *, 8> argv;
            // Default-constructed storage of the return type, which the method's result is
            // assigned to. A void method gets none, and a null in slot 0.
            QVariant result =
                method.result.id() == QMetaType::Void ? QVariant() : QVariant(method.result);
            argv.append(result.isValid() ? result.data() : nullptr);
            for (QVariant &arg : args)
                argv.append(arg.data());

            CallContext::Call context{call, false, {}, {}};
            // The earlier value is put back afterwards rather than null. If a method runs an event
            // loop and another call is served inside it, the outer method still finds its own
            // call.
            CallContext::Call *outer = std::exchange(CallContext::s_current, &context);
            QMetaObject::metacall(adaptor.object, QMetaObject::InvokeMetaMethod, method.index,
                                  argv.data());
            CallContext::s_current = outer;

            // An error wins over the return value and over a delay. A method that asked for both
            // has been answered here, so its delayed reply must not go out as well.
            if (!context.errorName.isEmpty()) {
                fail(call, context.errorName.constData(), context.errorText);
            } else if (!context.delayed) {
                Message reply = call.createReply();
                // The reply is null when the caller wants none; then nothing is written and send
                // ignores it. If writing fails, the partial reply is dropped in favour of an
                // error.
                if (!reply.isNull() && result.isValid() && !reply.append(result)) {
                    fail(call, kErrorFailed, QStringLiteral("The answer could not be written"));
                    return;
                }
                m_bus.send(reply);
            }
            return;
        }
    }
    fail(call, kErrorUnknownMethod,
         QStringLiteral("No such method '%1' in interface '%2' at object path '%3' (signature "
                        "'%4')")
             .arg(member, interface, call.path(), QString::fromLatin1(signature)));
}

bool ObjectServer::select(const Message &call, const Adaptors &adaptors, const QString &interface,
                          Adaptors *selected) {
    *selected = select(adaptors, interface);
    // A false result means the call has been answered already, so callers return without sending
    // anything. An object with no adaptors ends up here even when the call names no interface.
    if (selected->empty())
        fail(call, kErrorUnknownInterface,
             QStringLiteral("No such interface '%1' at object path '%2'")
                 .arg(interface, call.path()));
    return !selected->empty();
}

std::optional<ObjectServer::PropertyRef> ObjectServer::findProperty(const Message &call,
                                                                    const Adaptors &adaptors,
                                                                    const QString &interface,
                                                                    const QString &name) {
    Adaptors candidates;
    if (!select(call, adaptors, interface, &candidates))
        return std::nullopt;
    for (const Adaptor &adaptor : candidates) {
        // An unknown name gives -1, while known ones give an index into the full meta-object,
        // ready for property().
        const int index = adaptor.table->properties.value(name, -1);
        if (index >= 0)
            return PropertyRef{adaptor.object, adaptor.object->metaObject()->property(index)};
    }
    fail(call, kErrorUnknownProperty,
         QStringLiteral("No such property '%1' in interface '%2' at object path '%3'")
             .arg(name, interface, call.path()));
    return std::nullopt;
}

void ObjectServer::getProperty(const Message &call, const Adaptors &adaptors,
                               const QVariantList &args) {
    const auto p = findProperty(call, adaptors, args.value(0).toString(), args.value(1).toString());
    if (!p)
        return;
    Message reply = call.createReply();
    // Get is declared to return "v", so the value is wrapped whatever its own type.
    reply.append(QVariant::fromValue(QDBusVariant(p->property.read(p->object))));
    m_bus.send(reply);
}

void ObjectServer::getAllProperties(const Message &call, const Adaptors &adaptors,
                                    const QVariantList &args) {
    Adaptors candidates;
    if (!select(call, adaptors, args.value(0).toString(), &candidates))
        return;
    QVariantMap values;
    // When no interface is named, the properties of all adaptors go into one map, and a later
    // adaptor's value replaces an earlier one of the same name.
    for (const Adaptor &adaptor : candidates)
        for (int index : adaptor.table->propertyOrder) {
            const QMetaProperty p = adaptor.object->metaObject()->property(index);
            if (p.isReadable())
                values.insert(QString::fromLatin1(p.name()), p.read(adaptor.object));
        }
    Message reply = call.createReply();
    reply.append(QVariant(values));
    m_bus.send(reply);
}

void ObjectServer::setProperty(const Message &call, const Adaptors &adaptors) {
    QVariantList args;
    // The signature is known to be "ssv" by now, so a failure means that the variant holds a type
    // readValue does not take.
    if (!call.read(&args)) {
        fail(call, kErrorInvalidArgs, QStringLiteral("A property holds a single basic value"));
        return;
    }
    const QString name = args.value(1).toString();
    const QVariant value = args.value(2).value<QDBusVariant>().variant();
    const auto p = findProperty(call, adaptors, args.value(0).toString(), name);
    if (!p)
        return;
    if (!p->property.isWritable()) {
        fail(call, kErrorPropertyReadOnly, QStringLiteral("Property '%1' is read-only").arg(name));
        return;
    }
    // Compared before writing, because QMetaProperty::write would convert: the text "5" would end
    // up in an int property as 5. Here the caller learns that the type is "i", not "s".
    const QByteArray wanted = signatureOf(p->property.metaType());
    const QByteArray given = signatureOf(value.metaType());
    if (wanted != given || !p->property.write(p->object, value)) {
        fail(call, kErrorInvalidArgs,
             QStringLiteral("Property '%1' is of type '%2', not '%3'")
                 .arg(name, QString::fromLatin1(wanted), QString::fromLatin1(given)));
        return;
    }
    // The adaptor writes through to the object it serves, which may keep account of writes.
    if (auto *listener = dynamic_cast<PropertyWriteListener *>(p->object->parent())) {
        // The call is set around the listener and not around the write above, so inside
        // propertyWritten caller() names the client that wrote. The record is not read afterwards:
        // the empty reply goes out whatever the listener put in it.
        CallContext::Call context{call, false, {}, {}};
        CallContext::Call *outer = std::exchange(CallContext::s_current, &context);
        listener->propertyWritten(name);
        CallContext::s_current = outer;
    }
    m_bus.send(call.createReply());
}

// The node's own interfaces and the names of the nodes right below it; empty when the path is
// neither an object nor above one.
QString ObjectServer::introspect(const QString &path, const Adaptors *adaptors) const {
    // The closing slash keeps "/a" from matching "/ab". The root already ends in one.
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    // Listed paths are sorted: each child is found once, then everything below it is skipped
    // ('0' sorts right after '/'), so the cost goes with the children, not with the tree.
    QStringList children;
    // Take "/a" with "/a/b", "/a/b/c", "/a/b0" and "/a/d" listed. The first hit gives "b", the
    // search from "/a/b0" skips "/a/b/c" and gives "b0", and the search from "/a/b00" gives "d". A
    // node between need not be listed: "/a/b/c" alone also yields "b". The upper bound leaves out
    // the root itself, whose path equals its prefix.
    for (auto it = m_tree.upper_bound(prefix); it != m_tree.end() && it->startsWith(prefix);
         it = m_tree.lower_bound(prefix + children.back() + u'0'))
        children << it->mid(prefix.size()).section(u'/', 0, 0);
    // The last test keeps a bare node without children, as added by addNode, from being reported
    // as missing.
    if (!adaptors && children.isEmpty() && !m_tree.contains(path))
        return {};

    QString xml = QStringLiteral(
        "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
        "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
    if (adaptors) {
        for (const Adaptor &a : *adaptors)
            xml += a.table->introspection;
        xml += QLatin1String(kStandardInterfacesXml);
    }
    // The names come from validated paths, which hold just letters, digits and underscores, so
    // they need no escaping in XML.
    for (const QString &child : children)
        xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
    xml += QLatin1String("</node>\n");
    return xml;
}

} // namespace qelbridge::bus
