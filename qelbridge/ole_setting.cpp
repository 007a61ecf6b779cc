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
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace qelbridge
