#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tarvo {

// Turns SIGTERM and SIGINT into a normal quit of the event loop, so a tool leaves
// through main() and tidies up. The handler only writes a byte to a pipe; the event loop
// does the rest, as nothing else is safe inside a signal handler.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    QuitOnSignals();
    ~QuitOnSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_error;
};

} // namespace tarvo
