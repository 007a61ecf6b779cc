/*
 * Makes writes fail for as long as an object lives, either for one path or for any file that grows
 * too large. UnwritablePath picks its means by the effective user: permission bits, or a read-only
 * mount for root. It records in m_how only what fully succeeded, and the destructor undoes exactly
 * that. FileSizeLimit changes the process's limit and signal handling, then puts both back.
 */
#include "support/unwritable_path.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const char *what) {
    // errno must still be that of the failed call, so this has to be called before anything else
    // can change it.
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// One private mount namespace for the thread that asks first (the test's main thread), so the
// bind mounts never propagate to the machine.
bool enterPrivateMountNamespace(QString *why) {
    // The outcome is kept, so later objects reuse the namespace or get the first failure's text
    // again.
    static int state = 0; // 0 not tried, 1 entered, -1 failed
    static QString failure;
    if (state == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            failure = systemError("unshare(CLONE_NEWNS)");
            // A new namespace inherits the sharing of its mounts; without this step a bind mount
            // could still spread to the namespace it was copied from.
            state = -1;
        } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failure = systemError("making / private");
            state = -1;
        } else {
            state = 1;
        }
    }
    if (state < 0)
        *why = failure;
    return state > 0;
}

} // namespace

UnwritablePath::UnwritablePath(const QString &path) : m_path(path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        m_why = systemError("stat");
        return;
    }
    if (geteuid() != 0) {
        m_oldMode = st.st_mode & 07777;
        // Clears the three write bits and keeps the rest: 0644 becomes 0444.
        if (::chmod(native.constData(), m_oldMode & ~0222u) != 0) {
            m_why = systemError("chmod");
            return;
        }
        m_how = How::Permissions;
        return;
    }
    if (!enterPrivateMountNamespace(&m_why))
        return;
    if (mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_why = systemError("bind mount");
        return;
    }
    // Linux ignores the read-only flag while creating a bind mount, so it takes this second call.
    if (mount(nullptr, native.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
        m_why = systemError("read-only remount");
        // m_how is still None here, so the destructor would leave the writable bind mount in
        // place.
        umount2(native.constData(), MNT_DETACH);
        return;
    }
    m_how = How::ReadOnlyMount;
}

UnwritablePath::~UnwritablePath() {
    const QByteArray native = QFile::encodeName(m_path);
    if (m_how == How::Permissions)
        ::chmod(native.constData(), m_oldMode);
    else if (m_how == How::ReadOnlyMount)
        umount2(native.constData(), MNT_DETACH);
}

FileSizeLimit::FileSizeLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_oldSoft = limit.rlim_cur;
    // Going over the limit raises SIGXFSZ, which would end the test; ignored, the write fails.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again
    // without privileges.
    limit.rlim_cur = 180;
    m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    if (m_ok && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = m_oldSoft;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, m_oldHandler);
}
