/*
 * Builds the bus name and object path of a DDE conversation, putting both inputs through one
 * filter that lets only ASCII letters and digits pass unchanged.
 */
#include "platform/dde/dde_names.h"

namespace tarvo {

namespace {
QString busSafe(const QString &text) {
    QString safe = text;
    for (QChar &c : safe) {
        const char16_t u = c.unicode();
        const bool allowed =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
        // Distinct names can meet here: "A-B" and "A B" both become "A_B".
        if (!allowed)
            c = u'_';
    }
    return safe;
}
} // namespace

QString DdeServiceName(const QString &application) {
    return QStringLiteral("org.dde.") + busSafe(application);
}

QString DdeObjectPath(const QString &topic) {
    return u'/' + busSafe(topic);
}

} // namespace tarvo
