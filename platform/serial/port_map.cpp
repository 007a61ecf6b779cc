/*
 * Turns port numbers into device paths through the link folder, and checks line settings given as
 * text.
 */
#include "platform/serial/port_map.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tarvo {

QString PortMap::portsDir() const {
    return QDir(m_configDir).filePath(QStringLiteral("ports"));
}

QString PortMap::devicePath(int portNumber) const {
    if (portNumber < 1)
        return QString();
    QFileInfo link(QDir(portsDir()).filePath(QStringLiteral("com%1").arg(portNumber)));
    // exists() follows links and is false for a dangling one, hence isSymLink(). A dangling link
    // has no canonical path, so its own path is returned instead of falling back to /dev/ttyS.
    if (link.isSymLink() || link.exists()) {
        // Open the device itself so that two links to one device share one port lock.
        QString target = link.canonicalFilePath();
        return target.isEmpty() ? link.absoluteFilePath() : target;
    }
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool ParseLineSettings(const QString &text, LineSettings *out) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    // Filled locally and copied out at the end, so a failed parse leaves *out untouched.
    LineSettings s;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toLower();
    // contains() matches substrings, so the size test is what rejects "ne" and an empty field.
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return false;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return false;
    s.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 2))
        return false;
    *out = s;
    return true;
}

} // namespace tarvo
