#pragma once

#include <QString>

namespace tarvo {

class frmMain;

// Sets up Text8's DDE link afresh: the previous conversation ends, a new one is initiated with
// the application and topic, and a hot link on the item writes the server's values into Text8.
// False when no server answers; Text8 then has no link.
bool OpenText8Link(frmMain &window, const QString &application, const QString &topic,
                   const QString &item);

} // namespace tarvo
