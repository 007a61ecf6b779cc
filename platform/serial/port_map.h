#pragma once

#include <QString>

namespace tarvo {

// Serial port numbers ("Com01" is 1) resolve through a folder of links, as Wine's dosdevices
// do: <configDir>/ports/comN pointing at the device. Without a link, port N is /dev/ttyS(N-1).
class PortMap {
public:
    explicit PortMap(QString configDir = QString()) : m_configDir(std::move(configDir)) {}

    QString configDir() const { return m_configDir; }
    QString portsDir() const;
    // The device path of port N, or an empty string when N cannot name a port (N < 1).
    QString devicePath(int portNumber) const;

private:
    QString m_configDir;
};

// Line settings such as "38400,n,8,1".
struct LineSettings {
    int baud = 0;
    char parity = 'n';
    int dataBits = 8;
    int stopBits = 1;
};

// Parses "speed,parity,data,stop". Fails on any text that is not a valid set of settings.
bool ParseLineSettings(const QString &text, LineSettings *out);

} // namespace tarvo
