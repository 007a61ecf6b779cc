#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarvo {

// Every message the program shows goes through here, so tests can read and answer them.
using MessageHandler =
    std::function<void(QWidget *parent, const QString &title, const QString &text)>;

// A modal box with an OK button (or the installed handler).
void ShowMessage(QWidget *parent, const QString &title, const QString &text);

// Installs a handler; an empty one restores the real message box. Returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace tarvo
