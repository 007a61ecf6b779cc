// The main window's marks of a finished sweep and its comparison sweep: the File menu items,
// what survives Run, Reset and parameter changes, and bad files.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "support/started_window.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_csv.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {

void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A sweep as the engine leaves it: every point stored from a meter reading.
void storeSweep(SweepDataSet &sweep, const QList<double> &swr) {
    sweep.MaxSwr = 0;
    for (int i = 1; i <= sweep.PointCount && i <= swr.size(); ++i) {
        MeterValues m;
        m.MeterZ = 50 * swr[i - 1];
        m.MeterR = 50 * swr[i - 1];
        m.MeterX = i; // small beside R, so the SWR follows R
        m.MeterPhase = i;
        m.MeterSWR = SwrFixed::fromDouble(swr[i - 1]);
        sweep.SweepIndex = int16_t(i);
        sweep.StorePoint(m);
    }
}

} // namespace

class TestCompareWindow : public QObject {
    Q_OBJECT
private:
    StartedWindow *f = nullptr;
    frmMain *w = nullptr;

    void pickParameter(int index) { f->pickParameter(index); }
    const std::vector<ReferenceTrace> &graphReferences() const {
        return w->PesgoLite1->properties().References;
    }
    const std::vector<ReferenceTrace> &smithReferences() const {
        return w->PepsoLite1->properties().References;
    }
    QString savedSweep(const QString &name) {
        SweepDataSet saved;
        saved.SetRange(14.0, 14.35, 0.05);
        storeSweep(saved, {3.0, 2.2, 1.6, 1.2, 1.5, 2.4, 3.1, 4.0});
        const QString path = f->dir.filePath(name);
        writeFile(path, SweepCsv(saved));
        return path;
    }

private slots:
    void init() {
        f = new StartedWindow;
        QVERIFY(f->start());
        w = f->window.get();
        QVERIFY(f->messages.texts.isEmpty());
        w->Text2->setText(QStringLiteral("14.00")); // a new text, so that the range follows it
        w->Text3->setText(QStringLiteral("14.350"));
        w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("50 kHz")));
        emit w->Combo1->activated(w->Combo1->currentIndex());
        QCOMPARE(w->Sweep.PointCount, int16_t(8));
    }
    void cleanup() {
        delete f;
        w = nullptr;
    }

    void fileMenuItems() {
        QMenu *file = w->menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        QStringList captions;
        for (QAction *a : file->actions())
            captions << a->text();
        QVERIFY(captions.contains(QStringLiteral("Compare with...")));
        QVERIFY(captions.contains(QStringLiteral("Clear comparison")));
        QVERIFY(!w->mnuClearCompare->isEnabled()); // nothing to clear yet
    }

    void marksFollowTheData() {
        pickParameter(2);
        QVERIFY(w->PesgoLite1->properties().Marks.empty()); // no sweep yet
        storeSweep(w->Sweep, {3.0, 2.2, 1.6, 1.2, 1.5, 2.4, 3.1, 4.0});
        w->UpdateChartOverlays(); // as the end of a sweep does
        const auto &marks = w->PesgoLite1->properties().Marks;
        QCOMPARE(marks.size(), size_t(3));
        // Between 14.15 and 14.20, nearer the first: R and X put it there.
        QCOMPARE(marks[0].Text, QStringLiteral("14.154 MHz  SWR 1.21"));

        // The Smith chart rings the same place; a flip takes the ring across with the point.
        pickParameter(5);
        QCOMPARE(w->PepsoLite1->properties().Marks.size(), size_t(1));
        QVERIFY(w->PepsoLite1->properties().Marks[0].Y > 0);
        w->PepsoLite1_DataHotSpot(0, 3);
        QVERIFY(w->PepsoLite1->properties().Marks[0].Y < 0);
        // X now passes through zero either side of the flipped point: two resonance marks.
        QCOMPARE(w->PepsoLite1->properties().Marks.size(), size_t(3));

        // A parameter without 2.0 crossings keeps the lowest point and the resonances.
        pickParameter(0);
        QCOMPARE(w->PesgoLite1->properties().Marks.size(), size_t(3));

        // Reset removes them from both charts.
        w->cmdReset_Click();
        QVERIFY(w->PesgoLite1->properties().Marks.empty());
        QVERIFY(w->PepsoLite1->properties().Marks.empty());

        // So does a new range.
        storeSweep(w->Sweep, {3.0, 2.2, 1.6, 1.2, 1.5, 2.4, 3.1, 4.0});
        w->UpdateChartOverlays();
        QVERIFY(!w->PesgoLite1->properties().Marks.empty());
        w->Text3->setText(QStringLiteral("14.3"));
        QVERIFY(w->PesgoLite1->properties().Marks.empty());
    }

    void comparisonSurvivesResetAndParameterChanges() {
        pickParameter(0);
        QVERIFY(w->LoadComparison(savedSweep(QStringLiteral("yesterday.csv"))));
        QVERIFY(f->messages.texts.isEmpty());
        QVERIFY(w->mnuClearCompare->isEnabled());
        QCOMPARE(graphReferences().size(), size_t(2));
        QCOMPARE(graphReferences()[0].Label, QStringLiteral("yesterday.csv R"));
        QCOMPARE(graphReferences()[0].Points.size(), 8);

        w->cmdReset_Click();
        QCOMPARE(graphReferences().size(), size_t(2));
        pickParameter(2);
        QCOMPARE(graphReferences().size(), size_t(1));
        QCOMPARE(graphReferences()[0].Label, QStringLiteral("yesterday.csv"));
        // The SWR scale takes the comparison's worst point (4.0) too.
        QCOMPARE(w->PesgoLite1->properties().Axes[0].ManualMaxY, 5.0);
        pickParameter(5);
        QCOMPARE(smithReferences().size(), size_t(1));
        QCOMPARE(smithReferences()[0].Label, QStringLiteral("yesterday.csv"));
        w->Combo1->setCurrentIndex(2);
        emit w->Combo1->activated(2); // a new step re-creates the data set
        QCOMPARE(smithReferences().size(), size_t(1));

        w->mnuClearCompare->trigger();
        // Hidden, not forgotten: the list keeps the file to show again.
        QCOMPARE(w->History.records().size(), size_t(1));
        QVERIFY(!w->History.isShown(w->History.records().front().id));
        QVERIFY(smithReferences().empty());
        QVERIFY(graphReferences().empty());
        QVERIFY(!w->mnuClearCompare->isEnabled());
    }

    void badFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong columns")
            << "other.csv" << QByteArray("Frequency;SWR\n14.0;1.5\n")
            << "other.csv is not a sweep: line 1: the columns are not those of a sweep";
        QTest::newRow("text for a number")
            << "bad.s1p" << QByteArray("! analyser\n# MHZ S RI R 50\n14.0 0.1 0.2\n14.1 O.1 0\n")
            << "bad.s1p is not a sweep: line 4: text where a number belongs (\"O.1\").";
        QTest::newRow("unreadable option line")
            << "bad.s1p" << QByteArray("# MHZ S RI R fifty\n14.0 0.1 0.2\n")
            << "bad.s1p is not a sweep: line 1: the option line's R needs";
        QTest::newRow("empty") << "empty.csv" << QByteArray()
                               << "empty.csv is not a sweep: line 1: the file is empty.";
        QTest::newRow("many megabytes") << "huge.s1p" << QByteArray(33 * 1024 * 1024, ' ')
                                        << "huge.s1p is not a sweep: it is larger than 32 MB.";
    }
    void badFileChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        pickParameter(0);
        QVERIFY(w->LoadComparison(savedSweep(QStringLiteral("good.csv"))));
        const QString path = f->dir.filePath(name);
        writeFile(path, content);
        QVERIFY(!w->LoadComparison(path));
        QCOMPARE(f->messages.texts.size(), 1);
        QCOMPARE(f->messages.titles.first(), QStringLiteral("Tarvo_Plot"));
        QVERIFY2(f->messages.texts.first().startsWith(message),
                 qPrintable(f->messages.texts.first()));
        // What was shown stays.
        QCOMPARE(w->History.records().size(), size_t(1));
        QCOMPARE(w->History.records().front().name, QStringLiteral("good.csv"));
        QCOMPARE(graphReferences().size(), size_t(2));
        QCOMPARE(graphReferences()[0].Label, QStringLiteral("good.csv R"));
    }
};

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
