/*
 * Writes the setting through QSettings and spaces the writes out: a flag records a request not yet
 * written, and a single-shot timer runs after each write, during which requests only set the flag.
 */
#include "qelbridge/ole_setting.h"

#include <QSettings>

#include "qelbridge/interface/qelbridge_names.h"

namespace qelbridge {

bool writeOleSetting() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(kRigProgramOrganization),
                       QString::fromLatin1(kRigProgramApplication));
    settings.beginGroup(QString::fromLatin1(kRigProgramSetupGroup));
    settings.setValue(QString::fromLatin1(kRigProgramOleKey), QStringLiteral("1"));
    settings.endGroup();
    // Forces the write now, so that status() reflects its outcome.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

OleSettingWriter::OleSettingWriter(QObject *parent) : QObject(parent) {
    m_interval.setSingleShot(true);
    m_interval.setInterval(kIntervalMs);
    connect(&m_interval, &QTimer::timeout, this, &OleSettingWriter::writeIfDue);
}

OleSettingWriter::~OleSettingWriter() {
    if (m_due)
        writeOleSetting();
}

void OleSettingWriter::request() {
    m_due = true;
    if (!m_interval.isActive())
        writeIfDue();
}

// With requests at 0, 200 and 700 ms, the first is written at once and the others share one write
// at about 1000 ms. A timeout with nothing due leaves the timer stopped, so the next request
// writes immediately.
void OleSettingWriter::writeIfDue() {
    if (!m_due)
        return;
    m_due = false;
    writeOleSetting(); // a failed write is no reason to fail a release
    m_interval.start();
}

} // namespace qelbridge
