/*
 * Runs a DDE server in a worker thread and records what it receives for the test thread to read.
 * The server is created, changed and deleted through inServerThread(), which queues the work to an
 * object living in that thread and waits for it. Recorded calls and the chosen behaviour sit in
 * one State, which both threads reach under its mutex. After start() the server answers from that
 * State until stop() or the destructor removes it.
 */
#include "recording_server.h"

#include "platform/dde/dde_server.h"

#include <QDBusConnection>
#include <QMutexLocker>
#include <atomic>

// Holds State by reference, so the owner has to delete this server before its State goes; the
// owner's destructor does so through stop().
class RecordingDdeServer : public tarvo::DdeServer {
public:
    RecordingDdeServer(const QDBusConnection &bus, const QString &application, const QString &topic,
                       RecordingServer::State &state)
        : DdeServer(bus, application, topic), m_state(state) {}

protected:
    tarvo::DdeAnswer onExecute(const QString &command) override {
        QMutexLocker lock(&m_state.mutex);
        // Recorded before the answer is chosen, so refused and unanswered commands are in the list
        // as well.
        m_state.commands << command;
        // Silence is tested before the prefixes: a silent server does not even refuse.
        if (m_state.silent)
            return tarvo::DdeAnswer::Withheld;
        for (const QString &prefix : std::as_const(m_state.refusedPrefixes))
            if (command.startsWith(prefix))
                return tarvo::DdeAnswer::Refused;
        return tarvo::DdeAnswer::Done;
    }
    tarvo::DdeAnswer onAdvise(const QString &item) override {
        {
            // The inner braces release the mutex before the base class does its own work.
            QMutexLocker lock(&m_state.mutex);
            m_state.advises << item;
            if (m_state.silent)
                return tarvo::DdeAnswer::Withheld;
        }
        return DdeServer::onAdvise(item);
    }

private:
    RecordingServer::State &m_state;
};

RecordingServer::RecordingServer(const QString &application, const QString &topic,
                                 const QString &item, const QString &itemValue)
    : m_application(application), m_topic(topic), m_item(item), m_itemValue(itemValue) {
    // Qt finds connections by name, so two servers with one name would share a connection; the
    // counter gives recording-server-1, recording-server-2 and so on.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("recording-server-%1").arg(++counter);
    m_threadContext = new QObject;
    m_threadContext->moveToThread(&m_thread);
    m_thread.start();
}

RecordingServer::~RecordingServer() {
    // Must come before quit(): stop() needs the thread's event loop to run its call.
    stop();
    m_thread.quit();
    m_thread.wait();
    delete m_threadContext; // its thread has ended, nothing else can touch it
}

// Returns only after f has run, so callers may capture locals by reference. Calling it from
// m_thread itself would deadlock.
template <typename F> void RecordingServer::inServerThread(F &&f) {
    QMetaObject::invokeMethod(m_threadContext, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

bool RecordingServer::start(QString *error) {
    bool started = false;
    QString why;
    inServerThread([&] {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
        m_uniqueName = bus.baseService();
        m_server = new RecordingDdeServer(bus, m_application, m_topic, m_state);
        m_server->setValue(m_item, m_itemValue);
        started = m_server->start(&why);
    });
    if (error)
        *error = why;
    return started;
}

// Does nothing without a server, so a test may call it and leave the destructor to call it again.
// A server whose start failed is still deleted here.
void RecordingServer::stop() {
    if (!m_server)
        return;
    inServerThread([&] {
        delete m_server;
        m_server = nullptr;
        // The connection is dropped last, after the server that uses it.
        QDBusConnection::disconnectFromBus(m_connectionName);
    });
}

QString RecordingServer::serviceName() const {
    return m_server ? m_server->serviceName() : QString();
}

QStringList RecordingServer::commands() const {
    QMutexLocker lock(&m_state.mutex);
    return m_state.commands;
}

QStringList RecordingServer::advises() const {
    QMutexLocker lock(&m_state.mutex);
    return m_state.advises;
}

// Empties the records only; refused prefixes and silence stay as set.
void RecordingServer::clear() {
    QMutexLocker lock(&m_state.mutex);
    m_state.commands.clear();
    m_state.advises.clear();
}

void RecordingServer::refuseCommandsStartingWith(const QStringList &prefixes) {
    QMutexLocker lock(&m_state.mutex);
    m_state.refusedPrefixes = prefixes;
}

void RecordingServer::setSilent(bool silent) {
    QMutexLocker lock(&m_state.mutex);
    m_state.silent = silent;
}

void RecordingServer::pushValue(const QString &value) {
    inServerThread([&] {
        // Tested in the server thread; after stop() the push does nothing.
        if (m_server)
            m_server->setValue(m_item, value);
    });
}
