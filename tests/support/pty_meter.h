#pragma once

#include "platform/pty/pseudo_terminal.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QThread>
#include <atomic>

// A wattmeter on a pseudo-terminal for tests: records every byte the program sends and answers
// each "P" with the next scripted reply (or the fallback reply once the script is used up).
// It answers from its own thread, because the program blocks its thread while it waits.
class PtyMeter : public QThread {
public:
    PtyMeter();
    ~PtyMeter() override;

    // Opens the pseudo-terminal and links it as <configDir>/ports/com<port>.
    bool start(const QString &configDir, int port);
    void stopAndClose();

    void setFallbackReply(const QByteArray &reply);
    void queueReply(const QByteArray &reply); // an empty reply means "stay silent"
    QByteArray received() const;
    void clearReceived();
    int commandsSeen() const { return m_commands.load(); }

    // The line speed the program set on the port (the pty keeps the slave's settings).
    int lineSpeed() const;

    // Closes the master side, as when the device is unplugged.
    void unplug();

    // Sends without a pause, as a device that floods the line, until stopped. stopFlooding()
    // returns once nothing more is on its way.
    void startFlooding();
    void stopFlooding();
    qint64 floodedBytes() const { return m_flooded.load(); }

protected:
    void run() override;

private:
    tarvo::PseudoTerminal m_pty;
    mutable QMutex m_mutex;
    QByteArray m_received;
    QList<QByteArray> m_script;
    QByteArray m_fallback;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_commands{0};
    std::atomic<bool> m_flood{false};
    std::atomic<bool> m_flooding{false};
    std::atomic<qint64> m_flooded{0};
};

// A well-formed 43-character reply with the fields at their columns.
QByteArray MeterReply(double power, double z, double phase, double powerLevel, double swr);
