#include "platform/serial/serial_comm.h"

#include <QSerialPort>
#include <poll.h>

namespace tarvo {

namespace {
// The receive buffer of the station's serial control. Nothing a device sends can grow it: a
// device that floods the line fills it and the rest waits in the driver, so a read after a
// fixed wait takes a bounded time however fast the device sends.
constexpr qint64 ReceiveBufferBytes = 1024;
} // namespace

SerialComm::SerialComm(PortMap portMap, QObject *parent)
    : QObject(parent), m_portMap(std::move(portMap)), m_port(new QSerialPort(this)) {
    m_port->setReadBufferSize(ReceiveBufferBytes);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { handleError(static_cast<int>(e)); });
}

SerialComm::~SerialComm() {
    close();
}

QString SerialComm::devicePath() const {
    return m_portMap.devicePath(m_portNumber);
}

bool SerialComm::setSettings(const QString &settings) {
    LineSettings parsed;
    if (!ParseLineSettings(settings, &parsed))
        return false;
    m_settings = settings;
    return !m_port->isOpen() || applySettings();
}

bool SerialComm::applySettings() {
    LineSettings s;
    if (!ParseLineSettings(m_settings, &s))
        return false;
    bool ok = m_port->setBaudRate(s.baud);
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s.parity) {
    case 'e':
        parity = QSerialPort::EvenParity;
        break;
    case 'o':
        parity = QSerialPort::OddParity;
        break;
    case 'm':
        parity = QSerialPort::MarkParity;
        break;
    case 's':
        parity = QSerialPort::SpaceParity;
        break;
    default:
        break;
    }
    ok = m_port->setParity(parity) && ok;
    ok = m_port->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && ok;
    ok = m_port->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    return ok;
}

bool SerialComm::open() {
    if (m_port->isOpen())
        return true;
    m_error.clear();
    const QString path = devicePath();
    if (path.isEmpty()) {
        m_error = QStringLiteral("no such port number: %1").arg(m_portNumber);
        return false;
    }
    LineSettings s;
    if (!ParseLineSettings(m_settings, &s)) {
        m_error = QStringLiteral("invalid line settings: %1").arg(m_settings);
        return false;
    }
    m_port->setPortName(path);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        return false;
    }
    if (!applySettings()) {
        m_error = m_port->errorString();
        m_port->close();
        return false;
    }
    m_port->setDataTerminalReady(m_dtr);
    m_port->setRequestToSend(m_rts);
    return true;
}

void SerialComm::close() {
    if (m_port->isOpen())
        m_port->close();
}

bool SerialComm::isOpen() const {
    return m_port->isOpen();
}

void SerialComm::setRts(bool on) {
    m_rts = on;
    if (m_port->isOpen())
        m_port->setRequestToSend(on);
}

void SerialComm::setDtr(bool on) {
    m_dtr = on;
    if (m_port->isOpen())
        m_port->setDataTerminalReady(on);
}

void SerialComm::discardInput() {
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Input);
}

void SerialComm::discardBuffers() {
    if (m_port->isOpen())
        m_port->clear(QSerialPort::AllDirections);
}

bool SerialComm::write(const QByteArray &data) {
    if (!m_port->isOpen())
        return false;
    if (m_port->write(data) != data.size())
        return false;
    m_port->flush();
    return m_port->isOpen();
}

QByteArray SerialComm::readAll() {
    if (!m_port->isOpen())
        return {};
    // The caller has been blocking the event loop; pull in what the driver holds, up to the
    // receive buffer's size (each pass takes at least one byte, so the passes are bounded too).
    while (m_port->isOpen() && m_port->bytesAvailable() < ReceiveBufferBytes &&
           m_port->waitForReadyRead(0)) {
    }
    return m_port->isOpen() ? m_port->readAll() : QByteArray();
}

bool SerialComm::deviceHungUp() const {
    pollfd p{static_cast<int>(m_port->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void SerialComm::handleError(int error) {
    const auto e = static_cast<QSerialPort::SerialPortError>(error);
    if (!m_port->isOpen())
        return;
    // An unplugged adapter reports a resource error; a pseudo-terminal whose other side went
    // away reads end-of-file for ever, which Qt reports as a read error on every wake-up.
    const bool gone =
        e == QSerialPort::ResourceError || (e == QSerialPort::ReadError && deviceHungUp());
    if (gone) {
        m_error = m_port->errorString();
        m_port->close();
        emit lost();
    }
}

} // namespace tarvo
