#pragma once

#include <QString>

namespace tarvo {

// How a DDE application and topic appear on D-Bus. Bus names and object paths allow only
// [A-Za-z0-9_], so every other character becomes "_": "CI-V Commander" is served as
// org.dde.CI_V_Commander, topic "DDEServer" at /DDEServer.
inline constexpr char DdeInterface[] = "org.dde.Conversation";

QString DdeServiceName(const QString &application);
QString DdeObjectPath(const QString &topic);

} // namespace tarvo
