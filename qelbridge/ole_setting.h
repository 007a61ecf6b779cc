#pragma once

#include <QObject>
#include <QTimer>

namespace qelbridge {

// Writes OLE = "1" in group Setup of the rig-control program's per-user settings. False when the
// settings could not be written.
bool writeOleSetting();

// Every connector release asks for that write. Each write replaces the file and syncs it to
// disk, so they are coalesced: the first request is written at once, those that follow within a
// second together at its end, and one still due when the broker ends on its way out.
class OleSettingWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    explicit OleSettingWriter(QObject *parent = nullptr);
    ~OleSettingWriter() override; // writes what is still due

    void request();

private:
    void writeIfDue();

    QTimer m_interval;
    bool m_due = false;
};

} // namespace qelbridge
