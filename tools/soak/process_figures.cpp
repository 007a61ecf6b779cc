/*
 * Samples the calling process through Linux's /proc and getrusage. The three figures are read
 * independently, so one that fails leaves the others usable.
 */
#include "tools/soak/process_figures.h"

#include <QDir>
#include <QFile>
#include <sys/resource.h>

namespace tarvo::soak {

namespace {

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmRSS:    12345 kB" loses its six-character label and the padding; the first word left is
    // 12345.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Each entry is one open descriptor. QDir::System keeps links to sockets and pipes in the count,
// though they lead to no file.
int openDescriptors() {
    QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return -1;
    // The listing itself holds one descriptor open while it reads; it is not counted.
    return static_cast<int>(
               fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size()) -
           1;
}

double cpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

ProcessFigures SampleOwnProcess() {
    return ProcessFigures{residentKiB(), openDescriptors(), cpuSeconds()};
}

} // namespace tarvo::soak
