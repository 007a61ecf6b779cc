// The command line: --config-dir, --help, --version and mistakes.
#include "tarvoplot/shell/batch_sweep.h"
#include "tarvoplot/shell/command_line.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void batchExitCodes_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("code");
        QTest::newRow("every point read") << 5 << 0 << 0;
        QTest::newRow("one point without") << 5 << 1 << 3;
        QTest::newRow("all but one without") << 5 << 4 << 3;
        QTest::newRow("none read") << 5 << 5 << 1;
        QTest::newRow("the only point without") << 1 << 1 << 1;
    }
    void batchExitCodes() {
        QFETCH(int, points);
        QFETCH(int, missing);
        QFETCH(int, code);
        QCOMPARE(tarvo::BatchExitCode(points, missing), code);
    }

    void results_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("result");
        QTest::newRow("nothing") << QStringList{"tarvoplot"} << int(CommandLineResult::Run);
        QTest::newRow("help") << QStringList{"tarvoplot", "--help"} << int(CommandLineResult::Help);
        QTest::newRow("-h") << QStringList{"tarvoplot", "-h"} << int(CommandLineResult::Help);
        QTest::newRow("version") << QStringList{"tarvoplot", "--version"}
                                 << int(CommandLineResult::Version);
        QTest::newRow("unknown") << QStringList{"tarvoplot", "--frobnicate"}
                                 << int(CommandLineResult::Error);
        QTest::newRow("sweep with csv")
            << QStringList{"tarvoplot", "--sweep", "--csv", "a.csv"} << int(CommandLineResult::Run);
        QTest::newRow("sweep with s1p only")
            << QStringList{"tarvoplot", "--sweep", "--s1p=a.s1p"} << int(CommandLineResult::Run);
        QTest::newRow("sweep with image only")
            << QStringList{"tarvoplot", "--sweep", "--image", "a.png"}
            << int(CommandLineResult::Run);
        QTest::newRow("sweep with all three")
            << QStringList{"tarvoplot", "--sweep", "--csv",   "a.csv",
                           "--s1p",     "a.s1p",   "--image", "a.svg"}
            << int(CommandLineResult::Run);
        QTest::newRow("sweep writing nothing")
            << QStringList{"tarvoplot", "--sweep", "--start", "14"}
            << int(CommandLineResult::Error);
        QTest::newRow("s1p without sweep")
            << QStringList{"tarvoplot", "--s1p", "a.s1p"} << int(CommandLineResult::Error);
        QTest::newRow("s1p without file")
            << QStringList{"tarvoplot", "--sweep", "--s1p"} << int(CommandLineResult::Error);
        QTest::newRow("config-dir without folder")
            << QStringList{"tarvoplot", "--config-dir"} << int(CommandLineResult::Error);
        // A range that runs backwards is a mistake, not a one-point sweep.
        QTest::newRow("reversed range") << QStringList{"tarvoplot", "--sweep", "--csv",  "a.csv",
                                                       "--start",   "14.35",   "--stop", "14.1"}
                                        << int(CommandLineResult::Error);
        QTest::newRow("start beyond the default stop")
            << QStringList{"tarvoplot", "--sweep", "--csv", "a.csv", "--start", "21"}
            << int(CommandLineResult::Error);
        QTest::newRow("markers with a sweep")
            << QStringList{"tarvoplot", "--sweep", "--csv",         "a.csv",
                           "--marker",  "14.2",    "--marker=14.25"}
            << int(CommandLineResult::Run);
        QTest::newRow("a marker without a sweep")
            << QStringList{"tarvoplot", "--marker", "14.2"} << int(CommandLineResult::Error);
        QTest::newRow("one frequency") << QStringList{"tarvoplot", "--sweep", "--csv",  "a.csv",
                                                      "--start",   "14.2",    "--stop", "14.2"}
                                       << int(CommandLineResult::Run);
    }
    void results() {
        QFETCH(QStringList, args);
        QFETCH(int, result);
        CommandLine options;
        QString error;
        QCOMPARE(int(ParseCommandLine(args, &options, &error)), result);
        if (result == int(CommandLineResult::Error))
            QVERIFY(!error.isEmpty());
    }

    void configDirDefaultsToProgramFolder() {
        CommandLine options;
        QString error;
        QCOMPARE(ParseCommandLine({"tarvoplot"}, &options, &error), CommandLineResult::Run);
        QCOMPARE(options.configDir, QCoreApplication::applicationDirPath());
    }

    void configDirIsCreatedAndMadeAbsolute() {
        QTemporaryDir dir;
        const QString wanted = dir.filePath("station/settings");
        for (const QStringList &args : {QStringList{"tarvoplot", "--config-dir", wanted},
                                        QStringList{"tarvoplot", "--config-dir=" + wanted}}) {
            CommandLine options;
            QString error;
            QCOMPARE(ParseCommandLine(args, &options, &error), CommandLineResult::Run);
            QCOMPARE(options.configDir, wanted);
            QVERIFY(QFileInfo(wanted).isDir());
        }
    }

    void configDirThatIsAFileIsAnError() {
        QTemporaryDir dir;
        QFile file(dir.filePath("plain-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CommandLine options;
        QString error;
        QCOMPARE(ParseCommandLine({"tarvoplot", "--config-dir", file.fileName()}, &options, &error),
                 CommandLineResult::Error);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
