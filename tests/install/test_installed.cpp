// The installed programs: the session bus starts the installed broker through the installed
// service file, and an installed tarvoplot keeps its settings in the user's configuration
// folder, never beside the program.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/broker_calls.h"
#include "support/private_bus.h"

namespace {

// INSTALLED_BIN_DIR has to be defined by the build as a quoted string, because QStringLiteral
// takes only a literal.
const QString kInstalledBin = QStringLiteral(INSTALLED_BIN_DIR);

QString installed(const char *program) {
    return kInstalledBin + QLatin1Char('/') + QLatin1String(program);
}

} // namespace

// Each test runs the programs from the installed folder and keeps them off the user's own session:
// the broker gets a private bus, tarvoplot a temporary home.
class TestInstalled : public QObject {
    Q_OBJECT
private slots:
    void busStartsTheInstalledBroker() {
        PrivateBus bus{QStringLiteral(INSTALLED_BUS_CONFIG)};
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        QDBusConnection party = bus.openParty();
        // The test launches no broker itself. This first call makes the bus start one, so an empty
        // name points at the service file.
        const QString connector = createConnector(party);
        QVERIFY2(!connector.isEmpty(), "the installed service file did not start a broker");
        QVERIFY(!rigOf(party, connector).isEmpty());

        const qint64 pid = bus.brokerPid();
        QVERIFY(pid > 0);
        // /proc/<pid>/exe links to the program actually running, so a broker started from another
        // folder fails here. Both paths are made canonical, since the installed folder may itself
        // be reached through a link.
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
                 QFileInfo(installed("qelbridge")).canonicalFilePath());
    }

    void helpNamesTheUserConfigFolder_data() {
        QTest::addColumn<QString>("xdgConfigHome"); // relative to the temporary home
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_CONFIG_HOME") << "xdg"
                                         << "xdg/tarvoplot";
        // A null string, not an empty one, marks the variable as unset; the test body tells them
        // apart with isNull().
        QTest::newRow("unset") << QString() << ".config/tarvoplot";
    }
    void helpNamesTheUserConfigFolder() {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, folder);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        // Taken out first, or a value inherited from the machine would decide the "unset" case.
        environment.remove("XDG_CONFIG_HOME");
        if (!xdgConfigHome.isNull())
            environment.insert("XDG_CONFIG_HOME", home.filePath(xdgConfigHome));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(installed("tarvoplot"), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        // The line end is part of the expected text, so a longer path that merely begins with the
        // right folder does not pass.
        QVERIFY2(
            help.contains("Without --config-dir this copy uses " + home.filePath(folder) + "\n"),
            qPrintable(help));
    }

    void firstStartCreatesTheUserConfigFolderWithPorts() {
        // Declared before the process, so the folder is deleted only after the QProcess is gone.
        QTemporaryDir home;
        const QString folder = home.filePath("config/tarvoplot");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(installed("tarvoplot"));
        QVERIFY(program.waitForStarted(60000));
        // With its port map folder, so that `ln -s /dev/ttyUSB0 .../ports/com3` works at once.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder + "/ports").isDir(), 60000);
        program.terminate();
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(30000);
        }
        // Looked for only after the program has ended, so files written on the way out are caught
        // too.
        QVERIFY(!QFileInfo::exists(installed("config.ini")));
        QVERIFY(!QFileInfo::exists(installed("ports")));
    }
};

// The test needs no display connection of its own: tarvoplot runs as a separate process.
QTEST_GUILESS_MAIN(TestInstalled)
#include "test_installed.moc"
