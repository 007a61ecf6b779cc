#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class QDBusMessage;

namespace tarvo {

// A DDE client conversation carried over the D-Bus session bus: initiate with an application
// and topic, a hot link on one item, and execute strings.
//
// The conversation is with the server that held the application's name when it was initiated
// (its unique bus name), so a server that goes away ends the conversation even if another
// takes the name. Every call waits at most the call timeout: a server that hangs costs that
// long and counts as a failed call, it never stops the program.
class DdeConversation : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultCallTimeoutMs = 3000;

    // Null when no server holds the application's name or the bus cannot be reached.
    static std::unique_ptr<DdeConversation>
    initiate(const QString &application, const QString &topic,
             const QDBusConnection &bus = QDBusConnection::sessionBus(),
             int callTimeoutMs = DefaultCallTimeoutMs);
    ~DdeConversation() override;

    // Starts a hot link on the item: its current value comes with the server's answer and later
    // ones as the server pushes them, all through valueChanged. False when the server refuses
    // the item or does not answer.
    bool advise(const QString &item);
    // False when the server refuses the command, does not answer in time or has gone.
    bool execute(const QString &command);

    // Why the last execute failed: the server gone (or silent past the timeout), or its own
    // refusal in its words.
    struct ExecuteError {
        bool serverGone = false;
        QString text;
    };
    ExecuteError lastError() const { return m_lastError; }

    // The unique bus name of the server this conversation talks to.
    QString serverName() const { return m_server; }

signals:
    void valueChanged(const QString &item, const QString &value);

private slots:
    void onChanged(const QString &item, const QString &value, const QDBusMessage &message);

private:
    DdeConversation(const QDBusConnection &bus, const QString &server, const QString &path,
                    int callTimeoutMs);
    bool listenForChanges();
    QString matchRule() const;
    void waitUntilHookIsLive();

    QDBusConnection m_bus;
    QString m_server;
    QString m_path;
    int m_callTimeoutMs;
    QSet<QString> m_linkedItems;
    bool m_listening = false;
    bool m_matchAdded = false;
    bool m_probeSeen = false;
    ExecuteError m_lastError;
};

} // namespace tarvo
