#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

namespace tarvo {

// How a server answers one call.
enum class DdeAnswer {
    Done,     // a normal reply
    Refused,  // an error reply: the client's call fails
    Withheld, // no reply at all, as a hung server behaves; the client's call times out
};

// The server side of a DDE conversation on D-Bus: one application and topic, exporting
// org.dde.Conversation at the topic's path under the application's bus name. Subclasses say
// what an execute string does; items are the values set with setValue, and every change of
// an item that some client has advised goes out as the Changed signal.
class DdeServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dde.Conversation")
public:
    DdeServer(const QDBusConnection &bus, const QString &application, const QString &topic,
              QObject *parent = nullptr);
    ~DdeServer() override;

    // Exports the topic and takes the bus name. False, with a reason, when the bus is not
    // there or another server holds the name.
    bool start(QString *error);

    QString serviceName() const { return m_serviceName; }
    QString objectPath() const { return m_objectPath; }

    QString value(const QString &item) const { return m_values.value(item); }
    void setValue(const QString &item, const QString &value);

public slots:
    Q_SCRIPTABLE void Execute(const QString &command);
    Q_SCRIPTABLE QString Advise(const QString &item);

signals:
    Q_SCRIPTABLE void Changed(const QString &item, const QString &value);

protected:
    virtual DdeAnswer onExecute(const QString &command) = 0;
    // By default an item the server has a value for can be linked, any other is refused.
    virtual DdeAnswer onAdvise(const QString &item);

private:
    void answer(DdeAnswer answer, const QString &what);

    QDBusConnection m_bus;
    QString m_serviceName;
    QString m_objectPath;
    QHash<QString, QString> m_values;
    QSet<QString> m_advised;
    bool m_objectRegistered = false;
    bool m_serviceRegistered = false;
};

} // namespace tarvo
