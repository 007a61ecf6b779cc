#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

// The items of the two serial port lists (meter port and rig port): "Com01" to "Com16", with
// "Com09 " carrying the trailing blank the list has always had.
QStringList ComPortItems();

// A port number from a port list text: the leading number of its last two characters, rounded
// ("Com10" gives 10, "Com09 " gives 9); 0 for a text that names no port.
int ComPortNumber(const QString &portListText);

} // namespace tarvo
