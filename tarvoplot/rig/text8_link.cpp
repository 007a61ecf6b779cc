#include "tarvoplot/rig/text8_link.h"

#include "platform/dde/dde_conversation.h"
#include "tarvoplot/shell/frm_main.h"

#include <QLineEdit>

namespace tarvo {

bool OpenText8Link(frmMain &window, const QString &application, const QString &topic,
                   const QString &item) {
    window.Text8Link.reset();
    auto link = DdeConversation::initiate(application, topic);
    if (!link)
        return false;
    QLineEdit *text8 = window.Text8;
    QObject::connect(link.get(), &DdeConversation::valueChanged, text8,
                     [text8](const QString &, const QString &value) { text8->setText(value); });
    if (!link->advise(item))
        return false;
    window.Text8Link = std::move(link);
    return true;
}

} // namespace tarvo
