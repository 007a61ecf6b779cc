// tarvoplot as a process: batch mode end to end against the station simulator, its failures,
// and what it does without a display.
#include "support/batch_run.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <complex>

// Judges each run from outside, by exit code, output streams and the files it leaves. One
// simulator starts before the first test and stops after the last, and its folder also serves as
// the configuration folder for nearly all runs. Tests that sweep therefore call WriteBatchConfig
// first, so that settings from an earlier test, such as the "Ctrl" row of failures(), do not carry
// over. The checks then read the written files back and hold them against the arguments or against
// one another.
class TestBatchSweep : public QObject {
    Q_OBJECT
private:
    // Declared before sim because members are destroyed in reverse order: the process object goes
    // first, then the folder it was started with is deleted.
    QTemporaryDir dir;
    QProcess sim;

private slots:
    // Qt Test runs this once before all tests, and a failure here skips them all, so no test has
    // to check for the simulator itself.
    void initTestCase() { QVERIFY(StartSimulator(sim, dir.path()).contains("radio:")); }
    void cleanupTestCase() { StopSimulator(sim); }

    // A single run writes all three files, so the CSV can serve as the measure for the Touchstone
    // file further down.
    void sweepFindsTheResonance() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        const QString csv = dir.filePath("sweep.csv");
        const QString image = dir.filePath("sweep.png");
        const QString s1p = dir.filePath("sweep.s1p");
        // The two markers take different ways: 14.175 falls midway between the points 14.15 and
        // 14.20, while 15 lies beyond the stop frequency. The run must still end with exit code 0.
        const BatchRun r =
            RunTarvoplot({"--sweep", "--csv", csv, "--s1p", s1p, "--image", image, "--start",
                          "14.0", "--stop", "14.3", "--step", "50", "--marker", "14.175",
                          "--marker", "15", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        // A marker between two points reads their values interpolated; one beyond them is
        // told on stderr and changes nothing else.
        QVERIFY2(QRegularExpression(
                     QStringLiteral(R"(\nMarker 14\.175 MHz: R \d+\.\d, X -?\d+\.\d ohm, )"
                                    R"(SWR \d\.\d\d, RL \d+\.\d dB, Q \d\.\d\d, [LC] )"))
                     .match(QString::fromUtf8(r.stdOut))
                     .hasMatch(),
                 r.stdOut.constData());
        // The marker was given as "15" but is reported with three decimals, so the text is matched
        // in that form.
        QVERIFY2(r.stdErr.contains("--marker 15.000 MHz lies outside the measured points"),
                 r.stdErr.constData());

        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The header fixes the column order that the indexes below depend on: 0 is the frequency,
        // 3 and 4 are R and X, 8 is the power.
        QVERIFY(text.startsWith("freq_mhz,z,phase,r,x,swr,rho,return_loss,power\n"));
        const auto points = CsvPoints(text);
        // Both ends count as points: 0.3 MHz / 0.05 MHz makes 6 steps and so 7 points.
        QCOMPARE(points.size(), 7); // 14.0 to 14.3 in 50 kHz steps
        for (const auto &fields : points) {
            QCOMPARE(fields.size(), 9);
            QVERIFY(fields[8].toDouble() > 0); // measured with the carrier keyed
        }
        // The simulated dipole is resonant at 14.15 MHz; the best point lies within one step.
        const double best = LowestSwrFrequency(text);
        // Lowest points at 14.10, 14.15 and 14.20 pass, 14.25 fails. The extra 1e-9 keeps a
        // rounding error in 14.20 - 14.15 from failing a point exactly one step away.
        QVERIFY2(std::fabs(best - 14.15) <= 0.05 + 1e-9, qPrintable(QString::number(best)));
        // QImage stays null when the file is missing or cannot be decoded, so this covers both.
        QCOMPARE(QImage(image).isNull(), false);

        // The Touchstone file holds the same points: Γ of each line's R and X.
        QFile t(s1p);
        QVERIFY(t.open(QIODevice::ReadOnly));
        // trimmed() drops the final line break, which would otherwise add an empty last entry.
        // What remains is the option line and one line for each point, 8 for this sweep.
        const QList<QByteArray> lines = t.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), points.size() + 1);
        // RI stands for real and imaginary parts, which is why the second and third values of a
        // data line are compared with gamma.real() and gamma.imag() below.
        QCOMPARE(lines[0], QByteArray("# HZ S RI R 50"));
        for (int i = 0; i < points.size(); ++i) {
            const QList<QByteArray> f = lines[i + 1].split(' ');
            // The CSV is in MHz and this file in whole Hz. Rounding is needed because a product
            // such as 14.05 * 1e6 need not come out as an exact integer.
            QCOMPARE(f[0].toLongLong(), qRound64(points[i][0].toDouble() * 1e6));
            const std::complex<double> z(points[i][3].toDouble(), points[i][4].toDouble());
            // For example, 75 ohm without reactance gives 25 / 125 = 0.2. The tight tolerance
            // below means both files must be written from equally precise R and X: rounding them
            // in the CSV alone would fail here.
            const std::complex<double> gamma = (z - 50.0) / (z + 50.0);
            QVERIFY(std::fabs(f[1].toDouble() - gamma.real()) < 1e-9);
            QVERIFY(std::fabs(f[2].toDouble() - gamma.imag()) < 1e-9);
        }
    }

    // Names neither a CSV nor an image and writes into a fresh folder, so that the listing at the
    // end shows nothing but this run's files.
    void writesOnlyWhatIsAskedFor() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        QTemporaryDir out;
        const QString s1p = out.filePath("only.s1p");
        const BatchRun r = RunTarvoplot({"--sweep", "--s1p", s1p, "--start", "14.1", "--stop",
                                         "14.2", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        // The whole list is compared, so an additional file fails the test just as a missing one
        // does.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"only.s1p"});
    }

    // The summary line tells what the CSV shows; a comparison goes into the image.
    void summaryAndComparison() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood")); // the SWR graph
        const QString reference = dir.filePath("before.s1p");
        QFile f(reference);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("! the antenna before it was trimmed\n# MHZ S RI R 50\n");
        // A real reflection of 0.4 gives (1 + 0.4) / (1 - 0.4) = 2.33. The 31 points from 14.00 to
        // 14.30 MHz cover the sweep, so the overlay is a horizontal line that the row count below
        // can find.
        for (int i = 0; i <= 30; ++i) // a flat SWR of 2.33 over the whole band
            f.write(QByteArray::number(14.0 + 0.01 * i) + " 0.4 0\n");
        // Closing flushes the buffered lines to disk; the program is a separate process and would
        // otherwise read an incomplete file.
        f.close();
        const QString csv = dir.filePath("compared.csv");
        const QString image = dir.filePath("compared.png");
        const BatchRun r = RunTarvoplot({"--sweep", "--csv", csv, "--image", image, "--compare",
                                         reference, "--start", "14.0", "--stop", "14.3", "--step",
                                         "50", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());

        // Anchored at both ends: one minimum line, then any number of resonance lines, and nothing
        // else on stdout. Capture 1 is the SWR, capture 2 its frequency, which is compared with
        // the CSV below.
        const QRegularExpression form(QStringLiteral(
            R"(^Minimum SWR (\d+\.\d\d) at (\d+\.\d{3}) MHz; SWR (below 2\.0 from <?\d+\.\d{3} )"
            R"(to >?\d+\.\d{3} MHz \(\d+ kHz\)|never below 2\.0)\n)"
            R"((Resonance \(X = 0\) at \d+\.\d{3} MHz, R \d+\.\d ohm\n)*$)"));
        const QRegularExpressionMatch line = form.match(QString::fromUtf8(r.stdOut));
        QVERIFY2(line.hasMatch(), r.stdOut.constData());
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // Worked out between the points, so within a step of the lowest point written.
        QVERIFY(qAbs(line.captured(2).toDouble() - LowestSwrFrequency(text)) <= 0.05 + 1e-9);

        // The flat pale reference and the green mark of the lowest point are in the picture.
        const QImage png(image);
        QVERIFY(!png.isNull());
        int pale = 0, green = 0; // pale: the most in one row, as a flat line draws them
        for (int y = 0; y < png.height(); ++y) {
            int row = 0;
            for (int x = 0; x < png.width(); ++x) {
                const QColor c = png.pixelColor(x, y);
                // Each comparison adds 0 or 1. A channel may be up to 7 off, so slightly blended
                // pixels of the line still count.
                row += qAbs(c.red() - 140) < 8 && qAbs(c.green() - 140) < 8 &&
                       qAbs(c.blue() - 226) < 8;
                // Counted over the whole picture and not by row, because the mark is not a flat
                // line. The limits on red and blue keep out white, grey and the pale reference.
                green += c.green() > 100 && c.red() < 40 && c.blue() < 40;
            }
            // Keeping the longest row means scattered pixels of a similar shade cannot add up to a
            // pass; only a long horizontal run can.
            pale = std::max(pale, row);
        }
        QVERIFY2(pale > 150, qPrintable(QString::number(pale)));
        QVERIFY2(green > 100, qPrintable(QString::number(green)));
    }

    // --parameters draws a grid of the charts asked for, in their order, two to a row; a PDF
    // has a page for each.
    void gridOfCharts() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        const QString png = dir.filePath("grid.png");
        const QString pdf = dir.filePath("grid.pdf");
        // The two runs differ in the file name alone, so its ending has to decide between a
        // picture and a paged document.
        for (const QString &image : {png, pdf}) {
            const BatchRun r = RunTarvoplot({"--sweep", "--image", image, "--parameters",
                                             "swr,smith,rx", "--start", "14.1", "--stop", "14.2",
                                             "--step", "50", "--config-dir", dir.path()});
            QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        }
        const QImage grid(png);
        const QSize chart(900, 480);
        // Two columns of 900 with a gap of 4 make 1804 pixels, two rows of 480 make 964. The lower
        // and right-hand charts therefore start at 484 and 904, the corners used below.
        QCOMPARE(grid.size(), QSize(2 * chart.width() + 4, 2 * chart.height() + 4));
        // Looks at every third pixel each way, 300 * 160 = 48000 samples for a chart, which is
        // enough to tell a drawn chart from an empty place.
        auto drawn = [&](QPoint corner) { // anything but white in the chart's place
            int count = 0;
            for (int y = corner.y(); y < corner.y() + chart.height(); y += 3)
                for (int x = corner.x(); x < corner.x() + chart.width(); x += 3)
                    count += grid.pixelColor(x, y) != QColor(Qt::white);
            return count;
        };
        for (const QPoint corner : {QPoint(0, 0), QPoint(904, 0), QPoint(0, 484)})
            QVERIFY2(drawn(corner) > 1000, qPrintable(QString::number(drawn(corner))));
        QCOMPARE(drawn(QPoint(904, 484)), 0); // three charts: the fourth place stays empty
        // The Smith chart (top right) draws the sweep in red, the graphs in dark blue.
        auto has = [&](QPoint corner, auto wanted) {
            for (int y = corner.y(); y < corner.y() + chart.height(); ++y)
                for (int x = corner.x(); x < corner.x() + chart.width(); ++x)
                    if (wanted(grid.pixelColor(x, y)))
                        return true;
            return false;
        };
        auto red = [](QColor c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; };
        QVERIFY(has(QPoint(904, 0), red));
        // The absence of red at the top left matters as much as its presence at the top right:
        // together they show that the charts follow the order of --parameters.
        QVERIFY(!has(QPoint(0, 0), red));

        QProcess info;
        info.start("pdfinfo", {pdf});
        // Returns false if pdfinfo could not be started, so the test needs that tool installed and
        // fails without it.
        QVERIFY(info.waitForFinished(30000));
        const QByteArray pages = info.readAllStandardOutput();
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))
                     .match(QString::fromUtf8(pages))
                     .hasMatch(),
                 pages.constData());
    }

    // Every --compare file is drawn in its own colour and named in the legend; a file wholly
    // outside the range is told once and draws nothing.
    void severalComparisons() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        // Writes 31 points of constant reflection, 0.3 MHz wide, and returns the path. The file is
        // closed when the lambda returns, before the program reads it. A failed open gives an
        // empty path, as QVERIFY cannot be used in a function that returns a value.
        auto flat = [&](const QString &name, double gamma, double fromMhz) {
            const QString path = dir.filePath(name);
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            f.write("# MHZ S RI R 50\n");
            for (int i = 0; i <= 30; ++i)
                f.write(QByteArray::number(fromMhz + 0.01 * i) + " " + QByteArray::number(gamma) +
                        " 0\n");
            return path;
        };
        const QString a = flat("first.s1p", 0.4, 14.0);  // SWR 2.33 over the band
        const QString b = flat("second.s1p", 0.2, 14.0); // SWR 1.5
        const QString far = flat("far.s1p", 0.3, 21.0);  // another band
        const QString image = dir.filePath("three.png");
        const BatchRun r =
            RunTarvoplot({"--sweep", "--image", image, "--parameters", "swr", "--compare", a,
                          "--compare", b, "--compare", far, "--start", "14.0", "--stop", "14.3",
                          "--step", "50", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        QCOMPARE(r.stdErr.count("No point of far.s1p lies in the sweep's range"), 1);
        // Counts the message for any file name. Together with the line above it shows that the two
        // files inside the range caused none.
        QCOMPARE(r.stdErr.count("No point of"), 1);

        const QImage png(image);
        QCOMPARE(png.size(), QSize(900, 480)); // one chart: the chart alone
        // The overlays' colours, the most in one row as a flat line draws them.
        auto longestRow = [&](QColor wanted) {
            int most = 0;
            for (int y = 0; y < png.height(); ++y) {
                int row = 0;
                for (int x = 0; x < png.width(); ++x) {
                    const QColor c = png.pixelColor(x, y);
                    row += qAbs(c.red() - wanted.red()) < 8 &&
                           qAbs(c.green() - wanted.green()) < 8 &&
                           qAbs(c.blue() - wanted.blue()) < 8;
                }
                most = std::max(most, row);
            }
            return most;
        };
        // The two colours are 74 apart in red, so a tolerance of 7 cannot mistake one for the
        // other, and the lines lie at different SWR values, so neither hides the other.
        const QColor first(140, 140, 226), second(214, 130, 214); // pale blue, orchid
        QVERIFY2(longestRow(first) > 300, qPrintable(QString::number(longestRow(first))));
        QVERIFY2(longestRow(second) > 300, qPrintable(QString::number(longestRow(second))));
    }

    // Mistakes with --parameters are usage errors that say what is wrong; nothing is swept.
    void parameterMistakes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown") << QStringList{"--image", "x.png", "--parameters", "swr,vswr"}
                                 << QByteArray("\"vswr\" is no parameter");
        // Five known names, one more than allowed, so the count is the only mistake in this row.
        QTest::newRow("too many") << QStringList{"--image", "x.png", "--parameters",
                                                 "swr,rx,rl,rho,smith"}
                                  << QByteArray("at most 4");
        QTest::newRow("without an image")
            << QStringList{"--csv", "x.csv", "--parameters", "swr"} << QByteArray("--image");
    }
    void parameterMistakes() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        QTemporaryDir out;
        QStringList full{"--sweep", "--config-dir", dir.path()};
        // A file written in spite of the error would thus land in the folder checked at the end
        // and not in the working directory.
        for (const QString &arg : args)
            full << (arg.startsWith("x.") ? out.filePath(arg) : arg);
        const BatchRun r = RunTarvoplot(full);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.stdErr.contains(message), r.stdErr.constData());
        QVERIFY(r.stdOut.isEmpty());
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }

    // The header names nine columns but the only data line has 8 values. The reference must be
    // read and refused before the sweep starts, or the CSV would exist and stdout would hold a
    // summary.
    void badComparisonFile() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        const QString reference = dir.filePath("notes.csv");
        QFile f(reference);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("freq_mhz,z,phase,r,x,swr,rho,return_loss,power\n14.0,50,0,50,0,1.2,0,20\n");
        f.close();
        const QString csv = dir.filePath("not-written.csv");
        const BatchRun r = RunTarvoplot({"--sweep", "--csv", csv, "--compare", reference, "--start",
                                         "14.0", "--stop", "14.1", "--config-dir", dir.path()});
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.stdErr.contains("notes.csv is not a sweep: line 2: 8 values"),
                 r.stdErr.constData());
        QVERIFY(!QFile::exists(csv)); // nothing was swept
        QVERIFY(r.stdOut.isEmpty());
    }

    void withoutADisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: tarvoplot");
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("tarvoplot 1.0.1");
        QTest::newRow("the window") << QStringList{} << 1 << QByteArray("no display");
    }
    void withoutADisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM has to go as well: if it were set to offscreen, the window could open
        // without a display and the last row would fail.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(BinaryPath("tarvoplot"), args + QStringList{"--config-dir", dir.path()});
        QVERIFY(p.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash. Qt itself aborts when
        // no platform plugin can start.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit); // a message, never an abort
        QCOMPARE(p.exitCode(), exitCode);
        // Both streams are joined, so the test does not fix which of them carries the text.
        const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(said.contains(output), said.constData());
    }

    // "--config-dir-override" and "--no-csv" are no options of the program. They are switches for
    // failures(), which takes them out before the run.
    void failures_data() {
        QTest::addColumn<QByteArray>("controlProgram");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no control path")
            << QByteArray("Ctrl") << QStringList{} << QByteArray("names no control path");
        QTest::newRow("meter port missing")
            << QByteArray("Kenwood") << QStringList{"--config-dir-override"}
            << QByteArray("Tarvo Com port not available. Check Com Port setting.");
        QTest::newRow("image format")
            << QByteArray("Kenwood") << QStringList{"--image", "chart.gif"}
            << QByteArray("--image");
        QTest::newRow("csv missing")
            << QByteArray("Kenwood") << QStringList{"--no-csv"} << QByteArray("--csv");
    }
    void failures() {
        QFETCH(QByteArray, controlProgram);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir other; // a folder without the simulator's links
        QString configDir = dir.path();
        // removeAll() returns how many entries it removed, so one call both tests for the switch
        // and strips it.
        if (args.removeAll("--config-dir-override")) {
            configDir = other.path();
            // A meter link to nothing: without any link, port 1 would be /dev/ttyS0, which
            // some machines have.
            QVERIFY(QDir().mkpath(other.filePath("ports")));
            QVERIFY(QFile::link(other.filePath("no-such-device"), other.filePath("ports/com1")));
        }
        // Written only now because the switch above may have changed the folder.
        QVERIFY(WriteBatchConfig(configDir, controlProgram));
        // Start and stop are equal, so a run that did not fail would be asked for a single point
        // only.
        QStringList full{"--sweep", "--config-dir", configDir, "--start", "14.1", "--stop", "14.1"};
        if (!args.removeAll("--no-csv"))
            full << "--csv" << other.filePath("out.csv");
        const BatchRun r = RunTarvoplot(full + args);
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.stdErr.contains(message), r.stdErr.constData());
        QVERIFY(!QFile::exists(other.filePath("out.csv")));
    }
};

// No GUI application is created: the test only starts processes and reads files, and QImage works
// without one, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestBatchSweep)
#include "test_batch_sweep.moc"
