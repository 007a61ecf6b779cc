/*
 * Shows messages and yes/no questions, either in a real QMessageBox or through replaceable
 * handlers held in function-local statics.
 */
#include "platform/ui/message_box.h"

#include <QMessageBox>

namespace tarvo {

namespace {
MessageHandler &handler() {
    // Built on first use, so a handler can be installed even during static initialisation.
    static MessageHandler h;
    return h;
}
} // namespace

void ShowMessage(QWidget *parent, const QString &title, const QString &text) {
    if (handler()) {
        handler()(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {
QuestionHandler &questionHandler() {
    static QuestionHandler h;
    return h;
}
} // namespace

bool AskYesNo(QWidget *parent, const QString &title, const QString &text) {
    // The question handler takes precedence over the message handler; the real box opens only when
    // both are empty.
    if (questionHandler())
        return questionHandler()(parent, title, text);
    if (handler()) {
        handler()(parent, title, text);
        return false;
    }
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QuestionHandler SetQuestionHandler(QuestionHandler h) {
    // Moving out leaves the stored handler unspecified, so the assignment that follows is needed
    // even when h is empty.
    QuestionHandler previous = std::move(questionHandler());
    questionHandler() = std::move(h);
    return previous;
}

MessageHandler SetMessageHandler(MessageHandler h) {
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace tarvo
