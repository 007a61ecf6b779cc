#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

class RecordingDdeServer;

// A DDE server that records every execute string and advise it gets, for checking what the
// program sends. It runs in a thread of its own with its own bus connection, because the
// program's calls block the test's thread until they are answered. It can refuse chosen
// commands, or answer nothing at all, as a hung program would.
class RecordingServer {
public:
    RecordingServer(const QString &application, const QString &topic, const QString &item,
                    const QString &itemValue);
    ~RecordingServer();

    bool start(QString *error = nullptr);
    // Leaves the bus, as a program that ends does.
    void stop();

    QStringList commands() const;
    QStringList advises() const;
    void clear();

    // Execute strings that start with one of these get an error reply.
    void refuseCommandsStartingWith(const QStringList &prefixes);
    // No reply to any call from now on.
    void setSilent(bool silent);
    // A new value of the item, pushed to the linked clients.
    void pushValue(const QString &value);

    // The server's own bus name (unique) and its well-known one.
    QString uniqueName() const { return m_uniqueName; }
    QString serviceName() const;

    struct State {
        mutable QMutex mutex;
        QStringList commands;
        QStringList advises;
        QStringList refusedPrefixes;
        bool silent = false;
    };

private:
    template <typename F> void inServerThread(F &&f);

    QString m_application, m_topic, m_item, m_itemValue;
    QString m_connectionName;
    QString m_uniqueName;
    QThread m_thread;
    QObject *m_threadContext = nullptr; // runs our calls in m_thread
    State m_state;
    RecordingDdeServer *m_server = nullptr; // lives in m_thread
};
