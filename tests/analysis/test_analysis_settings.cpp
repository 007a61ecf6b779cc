// analysis.ini: what is written comes back, and a missing or broken file gives the defaults
// without losing the next save.
#include "analysis/file_contents.h"
#include "support/unwritable_path.h"
#include "tarvoplot/analysis/analysis_settings.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Each test, and each data row, gets a temporary folder of its own, so no analysis.ini carries
// over from one to the next.
class TestAnalysisSettings : public QObject {
    Q_OBJECT
private slots:
    void savedSettingsComeBack() {
        QTemporaryDir dir;
        const QString path = AnalysisSettingsPath(dir.path());
        QCOMPARE(path, dir.filePath(QStringLiteral("analysis.ini")));
        AnalysisSettings s;
        // The values set here differ from the defaults (4 charts, parameters 2, 5, 0, 4, closed),
        // so a load that merely returned defaults would fail the comparison.
        s.chartCount = 3;
        s.parameters = {6, 1, 3, 5};
        // NUL bytes, an equals sign, a line break and a bracketed word would upset an ini line if
        // they were written raw.
        s.geometry = bytes("\x01\xd9\xd0\xcb\x00\x03\x00\x00=\n[x]");
        s.open = true;
        QVERIFY(SaveAnalysisSettings(path, s));
        QCOMPARE(LoadAnalysisSettings(path), s);
    }

    // Each damaged value falls back to its own default; the others keep what the file says.
    void damagedFileGivesDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("chartCount");
        QTest::addColumn<QList<int>>("parameters");
        QTest::addColumn<bool>("open");
        const QList<int> defaults{2, 5, 0, 4};
        // Empty content stands for a missing file: the test writes one only when there is
        // something to write.
        QTest::newRow("no file") << QByteArray() << 4 << defaults << false;
        QTest::newRow("binary noise")
            << bytes("\x00\xff\xfe[[[\x01=\x02\n\r==\x7f") << 4 << defaults << false;
        // Counts 7, 12 and -1 fall back to 4, 2 and 5 in their own places, Chart3 keeps its 3, and
        // the absent Chart4 gets 4.
        QTest::newRow("counts out of range")
            << QByteArray("[Analysis]\nChartCount=7\nChart1=12\nChart2=-1\nChart3=3\nOpen=true\n")
            << 4 << QList<int>{2, 5, 3, 4} << true;
        QTest::newRow("no chart count")
            << QByteArray("[Analysis]\nChartCount=0\n") << 4 << defaults << false;
        // A fraction is refused, not truncated: Chart1=1.5 gives the default 2, not 1.
        QTest::newRow("words and fractions")
            << QByteArray("[Analysis]\nChartCount=two\nChart1=1.5\nChart4=Smith\nOpen=maybe\n") << 4
            << defaults << false;
        // Chart2 lands in the second place of the list, with defaults around it: 2, 6, 0, 4.
        QTest::newRow("only some keys") << QByteArray("[Analysis]\nChartCount=1\nChart2=6\n") << 1
                                        << QList<int>{2, 6, 0, 4} << false;
        // The number must not turn into geometry bytes; the test body expects an empty geometry in
        // every row, while ChartCount=2 is still taken.
        QTest::newRow("geometry of another type")
            << QByteArray("[Analysis]\nGeometry=12\nChartCount=2\n") << 2 << defaults << false;
    }
    void damagedFileGivesDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(int, chartCount);
        QFETCH(QList<int>, parameters);
        QFETCH(bool, open);
        QTemporaryDir dir;
        const QString path = AnalysisSettingsPath(dir.path());
        if (!content.isEmpty())
            writeFile(path, content);
        const AnalysisSettings s = LoadAnalysisSettings(path);
        QCOMPARE(s.chartCount, chartCount);
        QCOMPARE(QList<int>(s.parameters.begin(), s.parameters.end()), parameters);
        QCOMPARE(s.open, open);
        QVERIFY(s.geometry.isEmpty());

        // The next save replaces the damage with a file that reads back whole.
        AnalysisSettings changed = s;
        changed.chartCount = 2;
        // Every row loads 2 as its first parameter, so 5 makes the saved settings differ from the
        // loaded ones even where the chart count was 2 already.
        changed.parameters[0] = 5;
        QVERIFY(SaveAnalysisSettings(path, changed));
        QCOMPARE(LoadAnalysisSettings(path), changed);
    }

    // A folder that cannot be written keeps nothing and says so; the file stays as it was.
    void unwritableFolderFailsPlainly() {
        QTemporaryDir dir;
        const QString path = AnalysisSettingsPath(dir.path());
        writeFile(path, "[Analysis]\nChartCount=2\n");
        AnalysisSettings s;
        s.chartCount = 1;
        {
            // The inner block ends readOnly's life before the file is read back and before the
            // temporary folder is removed.
            UnwritablePath readOnly(dir.path());
            if (!readOnly.ok())
                QSKIP(qPrintable(readOnly.why()));
            QVERIFY(!SaveAnalysisSettings(path, s));
        }
        QCOMPARE(readFile(path), QByteArray("[Analysis]\nChartCount=2\n"));
    }
};

// Geometry is handled here as plain bytes, so no window and no GUI application are needed.
QTEST_GUILESS_MAIN(TestAnalysisSettings)
#include "test_analysis_settings.moc"
