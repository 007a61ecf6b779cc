/*
 * Opens the single DDE conversation held in the engine's Text8Link and executes commands on it, so
 * OpenText8Link has to succeed before a command can get through.
 */
#include "tarvoplot/rig/text8_link.h"

#include "platform/dde/dde_conversation.h"
#include "tarvoplot/sweep/sweep_engine.h"

namespace tarvo {

bool OpenText8Link(SweepEngine &engine, const QString &application, const QString &topic,
                   const QString &item) {
    // The old link goes first, so a failure further down leaves the pointer null and not a
    // conversation with the previous program.
    engine.Text8Link.reset();
    auto link = DdeConversation::initiate(application, topic);
    if (!link)
        return false;
    QObject::connect(
        link.get(), &DdeConversation::valueChanged, &engine,
        [&engine](const QString &, const QString &value) { engine.showRigText(value); });
    if (!link->advise(item))
        return false;
    // Stored only once the hot link is accepted; on the earlier returns the local pointer ends the
    // new conversation.
    engine.Text8Link = std::move(link);
    return true;
}

bool ExecuteOnText8Link(SweepEngine &engine, const QString &program, const QString &command,
                        QString *failure) {
    DdeConversation *link = engine.Text8Link.get();
    if (link && link->execute(command))
        return true;
    // The null test must come first, since lastError is read through the link.
    if (!link || link->lastError().serverGone)
        *failure = QStringLiteral("%1 not running.").arg(program);
    else
        *failure = QStringLiteral("%1 refused the command \"%2\" (%3).")
                       .arg(program, command, link->lastError().text);
    return false;
}

} // namespace tarvo
