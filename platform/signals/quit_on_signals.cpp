/*
 * Carries signals to the event loop through a pipe: onSignal() writes a byte, the notifier wakes
 * on the read end, and the stored callback runs there as ordinary code. The pipe is global because
 * a signal handler receives no object pointer.
 */
#include "platform/signals/quit_on_signals.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};

void onSignal(int) {
    // The interrupted code may be about to read errno, so write() must not change it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignalCall)
    : m_onSignal(std::move(onSignalCall)) {
    if (!m_onSignal)
        m_onSignal = [] { QCoreApplication::quit(); };
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the drain loop ends
    // when the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char drain[64];
        // Signals that arrive before the loop gets here are drained together and cause one
        // callback.
        while (::read(g_pipe[0], drain, sizeof drain) > 0) {
        }
        m_onSignal();
    });
}

QuitOnSignals::~QuitOnSignals() {
    // The handlers go first, so none can write to a closed descriptor; the notifier goes before
    // the descriptor it watches.
    for (int signal : Signals)
        std::signal(signal, SIG_DFL);
    m_notifier.reset();
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace tarvo
