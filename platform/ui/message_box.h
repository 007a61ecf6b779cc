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

// A question the user answers Yes or No; true for Yes.
using QuestionHandler =
    std::function<bool(QWidget *parent, const QString &title, const QString &text)>;

// A modal box with Yes and No buttons, No the default (or the installed handler). Where only a
// message handler is installed, nobody may be there to answer: the question goes to it as a
// message and the answer is No.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text);

// Installs a question handler; an empty one restores the real box. Returns the previous one.
QuestionHandler SetQuestionHandler(QuestionHandler handler);

} // namespace tarvo
