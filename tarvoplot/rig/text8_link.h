#pragma once

#include <QString>

namespace tarvo {

class SweepEngine;

// Sets up Text8's DDE link afresh: the previous conversation ends, a new one is initiated with
// the application and topic, and a hot link on the item sends the server's values to Text8.
// False when no server answers; there is then no link.
bool OpenText8Link(SweepEngine &engine, const QString &application, const QString &topic,
                   const QString &item);

// Executes one command on Text8's link. On failure `failure` says what happened in words for
// the user: "<program> not running." when the server is gone, otherwise which command it
// refused and why.
bool ExecuteOnText8Link(SweepEngine &engine, const QString &program, const QString &command,
                        QString *failure);

} // namespace tarvo
