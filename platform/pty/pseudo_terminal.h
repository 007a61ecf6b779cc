#pragma once

#include <QByteArray>
#include <QString>

namespace tarvo {

// A pseudo-terminal pair standing in for a serial device: the program under test opens the
// slave side through the port map, the simulator or test fixture works the master side.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Opens a raw, non-blocking pair. The slave stays open here too, so the master never sees
    // a hang-up while the program has the port closed.
    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_master >= 0; }

    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // Points <portsDir>/comN at the slave, replacing an older link.
    bool linkAsPort(const QString &portsDir, int portNumber, QString *error = nullptr) const;
    // Removes <portsDir>/comN, but only while it still points at this slave: a link that a
    // newer pair has taken over stays.
    bool unlinkPort(const QString &portsDir, int portNumber) const;

    // Non-blocking master I/O.
    // Reads what is waiting. `failed` (optional) is set when the master reports an error or end
    // of file rather than just having nothing to read.
    QByteArray readAvailable(bool *failed = nullptr);
    bool write(const QByteArray &data);
    // Writes what the pair takes at once and drops the rest, for a device that must not stall
    // on a client that stopped reading. Returns the bytes written, or -1 on an error.
    qsizetype writeWithoutWaiting(const QByteArray &data);
    // Waits up to timeoutMs for data on the master; true when some is ready.
    bool waitReadable(int timeoutMs) const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

} // namespace tarvo
