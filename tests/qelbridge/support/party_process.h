#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A party in a process of its own (qelbridge_test_party), for receivers that must not share the
// test's process: the broker gives each process one reply bound per event.
class PartyProcess {
public:
    ~PartyProcess();

    // Starts it with `mode` and options ("connections=4", "ms=1800") and waits until it is set
    // up. False when it does not come up.
    bool start(const QString &busAddress, const QString &mode, const QStringList &options = {});
    // Every "handling ..." line printed so far.
    QByteArrayList handled();
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArrayList m_handled;
};
