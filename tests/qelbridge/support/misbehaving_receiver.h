/*
 * Plays D-Bus event receivers with good or bad manners, so tests can see how the caller copes.
 * Each event slot passes its name to one private method, which counts the call, tells the test,
 * and then answers, fails, delays or stays silent. Late replies come from a timer, so the
 * receiver's thread needs a running event loop.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

// An event receiver that does not play along: it never answers, answers with an error, or
// answers (or fails) only after `lateMs`; or, to compare with, answers at once. It handles the
// events the tests raise, and tells `onCall` of each.
class MisbehavingReceiver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qelbridge.__QelMan")
public:
    enum class Behaviour { Answers, NeverAnswers, AnswersWithError, AnswersLate, FailsLate };
    explicit MisbehavingReceiver(Behaviour behaviour, int lateMs = 2000)
        : m_behaviour(behaviour), m_lateMs(lateMs) {}

    int calls() const { return m_calls; }
    std::function<void(const QString &event)> onCall;

public slots:
    // The slot names are the D-Bus member names, so renaming one changes which event it receives.
    void RaiseFreq() { misbehave(QStringLiteral("RaiseFreq")); }
    void RaiseMode() { misbehave(QStringLiteral("RaiseMode")); }
    void RaisePTT() { misbehave(QStringLiteral("RaisePTT")); }
    void OK() { misbehave(QStringLiteral("OK")); }

private:
    void misbehave(const QString &event) {
        ++m_calls;
        // The callback runs before any reply goes out, so the caller is still waiting at that
        // moment.
        if (onCall)
            onCall(event);
        switch (m_behaviour) {
        case Behaviour::Answers:
            // Returning normally is enough: Qt sends the empty reply itself.
            return;
        case Behaviour::AnswersWithError:
            sendErrorReply(QStringLiteral("org.example.Error.Broken"), QStringLiteral("broken"));
            return;
        case Behaviour::NeverAnswers:
            // Switches off Qt's automatic reply, which would otherwise go out when the slot
            // returns.
            setDelayedReply(true);
            m_unanswered << message();
            return;
        case Behaviour::AnswersLate:
        case Behaviour::FailsLate: {
            setDelayedReply(true);
            // The reply is built now because message() is valid only during the call; the timer
            // gets copies.
            const QDBusMessage answer =
                m_behaviour == Behaviour::AnswersLate
                    ? message().createReply()
                    : message().createErrorReply(QStringLiteral("org.example.Error.Broken"),
                                                 QStringLiteral("broken, and slow about it"));
            QTimer::singleShot(m_lateMs, this,
                               [bus = connection(), answer]() mutable { bus.send(answer); });
            return;
        }
        }
    }

    Behaviour m_behaviour;
    int m_lateMs;
    int m_calls = 0;
    QList<QDBusMessage> m_unanswered;
};
