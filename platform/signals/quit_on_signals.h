#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tarvo {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, by default a normal quit,
// so the program leaves the way it would on its own and tidies up. The handler only writes a
// byte to a pipe; the event loop does the rest, as nothing else is safe inside a signal
// handler. One instance at a time; the signals get their default action back when it goes.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(std::function<void()> onSignal = {});
    ~QuitOnSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onSignal;
    QString m_error;
};

} // namespace tarvo
