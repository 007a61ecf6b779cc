/*
 * Builds the serial port list texts and reads a port number back from one; padding to two digits
 * lets the last two characters suffice.
 */
#include "tarvoplot/shell/port_list.h"

#include "tarvoplot/meter/numbers.h"

namespace tarvo {

QStringList ComPortItems() {
    QStringList items;
    for (int n = 1; n <= 16; ++n)
        items << QStringLiteral("Com%1").arg(n, 2, 10, QLatin1Char('0'));
    items[8] = QStringLiteral("Com09 ");
    return items;
}

int ComPortNumber(const QString &portListText) {
    int16_t port = 0;
    return RoundToInt16(LeadingNumber(QStringView(portListText).right(2)), &port) ? port : 0;
}

} // namespace tarvo
