#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A dbus-daemon of this test's own, made the session bus of the process and of every process
// it starts (DBUS_SESSION_BUS_ADDRESS), so parallel tests never meet on a bus and nothing
// reaches a desktop's real one. It must be up before anything in the process touches the
// session bus; DDE_TEST_MAIN arranges that.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool start(QString *error);
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// main() for a QtTest class that needs the private session bus.
#define DDE_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char **argv) {                                                              \
        PrivateSessionBus bus;                                                                     \
        QString error;                                                                             \
        if (!bus.start(&error)) {                                                                  \
            std::fprintf(stderr, "private session bus: %s\n", qPrintable(error));                  \
            return 1;                                                                              \
        }                                                                                          \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
