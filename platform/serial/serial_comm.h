#pragma once

#include "platform/serial/port_map.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace tarvo {

// A serial port as the program drives it: a port number resolved through the port map, line
// settings as text ("38400,n,8,1"), open and close, discard, write, and read whatever arrived.
// A device that vanishes while open (unplugged, simulator killed) closes the port and emits
// lost(); it never leaves a dead descriptor polling.
class SerialComm : public QObject {
    Q_OBJECT
public:
    explicit SerialComm(PortMap portMap, QObject *parent = nullptr);
    ~SerialComm() override;

    void setCommPort(int number) { m_portNumber = number; }
    int commPort() const { return m_portNumber; }

    // Stores the line settings and applies them at once to an open port. False for a text that
    // is not a valid set of settings (the port then keeps what it had).
    bool setSettings(const QString &settings);
    QString settings() const { return m_settings; }

    bool open();
    void close();
    bool isOpen() const;
    QString errorString() const { return m_error; }
    QString devicePath() const;

    // Handshake lines, applied now or when the port opens. Both are asserted unless set off,
    // as a terminal program leaves them.
    void setRts(bool on);
    void setDtr(bool on);

    void discardInput();
    void discardBuffers();
    // Queues the text and pushes it out without waiting for the line.
    bool write(const QByteArray &data);
    // Everything received so far, without blocking; at most the receive buffer (1024 bytes).
    QByteArray readAll();

signals:
    void lost();

private:
    bool applySettings();
    void handleError(int error);
    bool deviceHungUp() const;

    PortMap m_portMap;
    QSerialPort *m_port;
    int m_portNumber = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    QString m_error;
    bool m_rts = true;
    bool m_dtr = true;
};

} // namespace tarvo
