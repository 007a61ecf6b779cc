/*
 * Turns a frequency into label text using the system locale, minus its digit grouping.
 */
#include "tarvoplot/charts/smith_model.h"

#include <QLocale>

namespace tarvo {

QString FrequencyText(double mhz) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(mhz, 'g', 15);
}

} // namespace tarvo
