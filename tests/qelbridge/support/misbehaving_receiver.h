#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>

// An event receiver that does not play along: it either never answers or answers with an
// error. It handles the events the tests raise.
class MisbehavingReceiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qelbridge.__QelMan")
public:
    enum class Behaviour { NeverAnswers, AnswersWithError };
    explicit MisbehavingReceiver(Behaviour behaviour) : m_behaviour(behaviour) {}

    int calls() const { return m_calls; }

public slots:
    void RaiseFreq() { misbehave(); }
    void RaiseMode() { misbehave(); }
    void OK() { misbehave(); }

private:
    void misbehave() {
        ++m_calls;
        if (m_behaviour == Behaviour::AnswersWithError) {
            sendErrorReply(QStringLiteral("org.example.Error.Broken"), QStringLiteral("broken"));
        } else {
            setDelayedReply(true);
            m_unanswered << message();
        }
    }

    Behaviour m_behaviour;
    int m_calls = 0;
    QList<QDBusMessage> m_unanswered;
};
