#pragma once

#include <QObject>
#include <QString>

namespace tarvo {

// A DDE client conversation carried over the D-Bus session bus: initiate with an application
// and topic, a hot link on one item, and execute strings.
class DdeConversation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace tarvo
