#pragma once

#include <QHash>
#include <QMetaProperty>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "qelbridge/bus/message.h"

class QObject;

namespace qelbridge::bus {

class Connection;
struct InterfaceTable;

// Serves the objects exported on a connection: their adaptors' methods and properties (Qt's
// D-Bus adaptors, generated from the interface file), Properties, and Introspectable. The bus
// library itself answers Peer.
class ObjectServer {
public:
    explicit ObjectServer(Connection &bus);
    ~ObjectServer();
    ObjectServer(const ObjectServer &) = delete;
    ObjectServer &operator=(const ObjectServer &) = delete;

    // Exports the adaptors of `object` (its children that name a "D-Bus Interface") at `path`.
    // False when the path is taken or not a valid object path. An unlisted object answers at its
    // path but is not named as a child of the node above it: a tree of thousands would make
    // every introspection of that node cost as much.
    enum class Listing { Listed, Unlisted };
    bool registerObject(const QString &path, QObject *object, Listing listing = Listing::Listed);
    void unregisterObject(const QString &path);
    // A node without interfaces, listed in the tree (the parent of unlisted objects).
    void addNode(const QString &path);

    // Sees every incoming call first; when it returns true it has taken the call, to hand it to
    // serve() later.
    void setGate(std::function<bool(const Message &call)> gate) { m_gate = std::move(gate); }
    void serve(const Message &call);

private:
    struct Adaptor {
        QObject *object;
        const InterfaceTable *table;
    };
    using Adaptors = std::vector<Adaptor>;
    struct PropertyRef {
        QObject *object;
        QMetaProperty property;
    };

    bool serveStandard(const Message &call, const Adaptors *adaptors);
    void callMethod(const Message &call, const Adaptors &adaptors);
    void getProperty(const Message &call, const Adaptors &adaptors, const QVariantList &args);
    void getAllProperties(const Message &call, const Adaptors &adaptors, const QVariantList &args);
    void setProperty(const Message &call, const Adaptors &adaptors);
    QString introspect(const QString &path, const Adaptors *adaptors) const;
    // The adaptor serving `interface`, or every adaptor when it is empty; none when unknown.
    Adaptors select(const Adaptors &adaptors, const QString &interface) const;
    // The same, answering the call with an error when there is none.
    bool select(const Message &call, const Adaptors &adaptors, const QString &interface,
                Adaptors *selected);
    // The property `name` of the selected adaptors, answering the call with an error when there
    // is none.
    std::optional<PropertyRef> findProperty(const Message &call, const Adaptors &adaptors,
                                            const QString &interface, const QString &name);
    void fail(const Message &call, const char *name, const QString &text);

    Connection &m_bus;
    std::function<bool(const Message &call)> m_gate;
    QHash<QString, Adaptors> m_objects; // object path → its adaptors
    std::set<QString> m_tree;           // listed paths, in order, for the children of a node
};

} // namespace qelbridge::bus
