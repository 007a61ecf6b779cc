#pragma once

#include "platform/ui/message_box.h"

#include <QStringList>

// Records the messages the program shows instead of opening modal boxes.
class MessageRecorder {
public:
    MessageRecorder() {
        m_previous =
            tarvo::SetMessageHandler([this](QWidget *, const QString &title, const QString &text) {
                titles << title;
                texts << text;
            });
    }
    ~MessageRecorder() { tarvo::SetMessageHandler(m_previous); }
    QStringList titles;
    QStringList texts;

private:
    tarvo::MessageHandler m_previous;
};
