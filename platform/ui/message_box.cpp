#include "platform/ui/message_box.h"

#include <QMessageBox>

namespace tarvo {

namespace {
MessageHandler &handler() {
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

MessageHandler SetMessageHandler(MessageHandler h) {
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace tarvo
