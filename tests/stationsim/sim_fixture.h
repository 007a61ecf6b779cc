#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The stationsim process in a temporary config folder, started and waited for until it has
// announced its meter and radio links.
class SimProcess {
public:
    SimProcess();
    ~SimProcess();

    static QString executable();

    // Starts with --config-dir set to configDir() (unless the arguments name one) and waits
    // for the lines "meter: <slave> -> <link>" and "radio: <slave> -> <link>". False, with
    // error(), when they never come.
    bool start(const QStringList &arguments = {});
    QString error() const { return m_error; }

    QString configDir() const { return m_dir.path(); }
    // The meter's device and link.
    QString slavePath() const { return m_slavePath; }
    QString linkPath() const { return m_linkPath; }
    QString radioSlavePath() const { return m_radioSlavePath; }
    QString radioLinkPath() const { return m_radioLinkPath; }
    QProcess &process() { return m_process; }

    // Sends the signal and waits for the process to end.
    bool stopWith(int signalNumber);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_slavePath;
    QString m_linkPath;
    QString m_radioSlavePath;
    QString m_radioLinkPath;
    QString m_error;
};

// A client of the simulated meter: the slave device opened raw, as a serial program would.
class PortClient {
public:
    PortClient() = default;
    ~PortClient();
    PortClient(const PortClient &) = delete;
    PortClient &operator=(const PortClient &) = delete;

    bool open(const QString &device);
    void close();
    bool write(const QByteArray &bytes, int timeoutMs = 10000);
    // Drops whatever the meter sent and we have not read.
    void discardInput();
    // Reads until `count` bytes have come or `timeoutMs` has passed, then takes whatever
    // follows within `settleMs` more, so a reply that is too long shows in full.
    QByteArray read(int count, int timeoutMs = 3000, int settleMs = 150);

private:
    int m_fd = -1;
};
