// The command line: --config-dir, --help, --version and mistakes.
#include "tarvoplot/shell/batch_sweep.h"
#include "tarvoplot/shell/command_line.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Feeds argument lists to ParseCommandLine, ParseParameterList and BatchExitCode and checks the
// result, the options filled in and the error text. Where a test has a partner ending in _data, Qt
// Test calls the partner first to fill the table and then runs the test once per row, which
// fetches its columns by name. The options and the error string are locals of each run, so no row
// sees what an earlier one parsed. The tests that give --config-dir a path work inside a temporary
// folder.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The code depends on how missing compares with points: 0 when none is missing, 1 when all
    // are, 3 for anything between. Four of five missing is still 3, since one reading got through.
    void batchExitCodes_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("code");
        QTest::newRow("every point read") << 5 << 0 << 0;
        QTest::newRow("one point without") << 5 << 1 << 3;
        QTest::newRow("all but one without") << 5 << 4 << 3;
        QTest::newRow("none read") << 5 << 5 << 1;
        // One missing out of one is both some and all; the total failure takes precedence, so the
        // code is 1 and not 3.
        QTest::newRow("the only point without") << 1 << 1 << 1;
    }
    void batchExitCodes() {
        QFETCH(int, points);
        QFETCH(int, missing);
        QFETCH(int, code);
        QCOMPARE(tarvo::BatchExitCode(points, missing), code);
    }

    // The expected result travels as an int, so the column needs no metatype for the enum. Each
    // list starts with the program name, as argv does.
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
        // One output file of any kind is enough for a sweep, so --csv, --s1p and --image are each
        // tried alone before all three together.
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
        // No output file is named here, so the sweep has nowhere to leave its readings and is
        // refused.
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
        // Without --stop the start is compared with the default stop, so 21 alone already makes a
        // reversed range.
        QTest::newRow("start beyond the default stop")
            << QStringList{"tarvoplot", "--sweep", "--csv", "a.csv", "--start", "21"}
            << int(CommandLineResult::Error);
        QTest::newRow("markers with a sweep")
            << QStringList{"tarvoplot", "--sweep", "--csv",         "a.csv",
                           "--marker",  "14.2",    "--marker=14.25"}
            << int(CommandLineResult::Run);
        // The window places it.
        QTest::newRow("a marker without a sweep")
            << QStringList{"tarvoplot", "--marker", "14.2"} << int(CommandLineResult::Run);
        QTest::newRow("comparisons in the window")
            << QStringList{"tarvoplot", "--compare", "one.csv", "--compare", "two.s1p"}
            << int(CommandLineResult::Run);
        // Equal ends are the limit of the reversed-range rule: 14.2 to 14.2 passes, 14.35 to 14.1
        // does not.
        QTest::newRow("one frequency") << QStringList{"tarvoplot", "--sweep", "--csv",  "a.csv",
                                                      "--start",   "14.2",    "--stop", "14.2"}
                                       << int(CommandLineResult::Run);
        QTest::newRow("charts of the image")
            << QStringList{"tarvoplot", "--sweep", "--image", "a.png", "--parameters", "swr,smith"}
            << int(CommandLineResult::Run);
        // --parameters needs both --sweep and --image: this row lacks the image and the next lacks
        // the sweep.
        QTest::newRow("charts without an image")
            << QStringList{"tarvoplot", "--sweep", "--csv", "a.csv", "--parameters", "swr"}
            << int(CommandLineResult::Error);
        QTest::newRow("charts without a sweep")
            << QStringList{"tarvoplot", "--image", "a.png", "--parameters", "swr"}
            << int(CommandLineResult::Error);
        QTest::newRow("two comparisons")
            << QStringList{"tarvoplot", "--sweep", "--image",          "a.png",
                           "--compare", "one.csv", "--compare=two.s1p"}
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

    // --parameters takes the short names and the Parameters captions in any case; anything
    // else, or more charts than a picture holds, is refused with the reason.
    void parameterLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("charts");
        // A row with an empty why must parse to the charts given; any other must fail with a
        // reason that contains why.
        QTest::addColumn<QString>("why");
        QTest::newRow("short names") << "rx,zphase,swr,rho" << QList<int>{0, 1, 2, 3} << QString();
        QTest::newRow("the rest") << "rl,smith,power" << QList<int>{4, 5, 6} << QString();
        // The blank after a comma and the case of the letters do not count: " z & phase" still
        // gives 1.
        QTest::newRow("captions in any case")
            << "R+jX, z & phase,Smith" << QList<int>{0, 1, 5} << QString();
        QTest::newRow("capitals") << "SWR,RL" << QList<int>{2, 4} << QString();
        QTest::newRow("one") << "smith" << QList<int>{5} << QString();
        // All five names are valid, so only their number can cause the refusal; four, as in the
        // first row, is the most accepted.
        QTest::newRow("five") << "swr,smith,rx,rl,rho" << QList<int>{}
                              << "5 charts, but a picture holds at most 4";
        QTest::newRow("unknown") << "swr,vswr" << QList<int>{} << "\"vswr\" is no parameter";
        // Two commas in a row enclose an empty item, which is refused rather than skipped.
        QTest::newRow("empty item") << "swr,,rx" << QList<int>{} << "\"\" is no parameter";
    }
    void parameterLists() {
        QFETCH(QString, text);
        QFETCH(QList<int>, charts);
        QFETCH(QString, why);
        QString reason;
        const std::optional<QList<int>> parsed = ParseParameterList(text, &reason);
        QCOMPARE(parsed.has_value(), why.isEmpty());
        if (parsed)
            QCOMPARE(*parsed, charts);
        else
            QVERIFY2(reason.contains(why), qPrintable(reason));

        // The same text then goes through the whole command line, which must accept and refuse
        // alike and put the option's name before the reason.
        CommandLine options;
        QString error;
        const auto result = ParseCommandLine(
            {"tarvoplot", "--sweep", "--image", "a.png", "--parameters", text}, &options, &error);
        QCOMPARE(result, why.isEmpty() ? CommandLineResult::Run : CommandLineResult::Error);
        if (!why.isEmpty())
            QVERIFY2(error.startsWith("--parameters") && error.contains(why), qPrintable(error));
        else
            QCOMPARE(options.parameters, charts);
    }

    void everyComparisonIsKept() {
        CommandLine options;
        QString error;
        QCOMPARE(ParseCommandLine({"tarvoplot", "--sweep", "--image", "a.png", "--compare",
                                   "one.csv", "--compare=two.s1p"},
                                  &options, &error),
                 CommandLineResult::Run);
        // Both spellings add to one list in the order given; a later --compare does not replace an
        // earlier one.
        QCOMPARE(options.comparePaths, (QStringList{"one.csv", "two.s1p"}));
    }

    void configDirDefaultsToProgramFolder() {
        CommandLine options;
        QString error;
        QCOMPARE(ParseCommandLine({"tarvoplot"}, &options, &error), CommandLineResult::Run);
        QCOMPARE(options.configDir, QCoreApplication::applicationDirPath());
    }

    void configDirIsCreatedAndMadeAbsolute() {
        QTemporaryDir dir;
        // Neither station nor settings exists yet, so the first pass needs both levels created;
        // the second finds them there and must succeed as well.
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
        // The plain file occupies the name, so no folder can be created there.
        QFile file(dir.filePath("plain-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CommandLine options;
        QString error;
        QCOMPARE(ParseCommandLine({"tarvoplot", "--config-dir", file.fileName()}, &options, &error),
                 CommandLineResult::Error);
    }
};

// No window is needed, but applicationDirPath() needs the application object that this main
// creates.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
