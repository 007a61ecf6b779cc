// The session's list of sweeps: ids, colour slots, names, order, and what a record draws.
#include "tarvoplot/history/sweep_history.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace tarvo;

namespace {

// Leaves id and name unset, so SweepHistory::add has to supply both. The range 14.1 to 14.35 in
// steps of 0.05 gives six points, none of them stored yet.
SweepRecord measured(const QDateTime &taken) {
    SweepRecord record;
    record.taken = taken;
    record.controlPath = QStringLiteral("Kenwood");
    record.data.SetRange(14.1, 14.35, 0.05);
    return record;
}

// A fixed UTC time, which the tests shift by seconds or days so that the order of records never
// depends on the clock.
const QDateTime Noon = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

QList<int> ids(const SweepHistory &history) {
    QList<int> out;
    for (const SweepRecord &r : history.records())
        out << r.id;
    return out;
}

} // namespace

class TestSweepHistory : public QObject {
    Q_OBJECT
private slots:
    void idsAndColourSlotsSurviveRemoval() {
        SweepHistory history;
        QSignalSpy changed(&history, &SweepHistory::changed);
        const int a = history.add(measured(Noon));
        const int b = history.add(measured(Noon.addSecs(60)));
        const int c = history.add(measured(Noon.addSecs(120)));
        QCOMPARE(QList<int>({a, b, c}), QList<int>({1, 2, 3}));
        // The first removal succeeds and the second finds nothing, so the pair also shows that a
        // failed removal is reported by its return value.
        QVERIFY(history.remove(b));
        QVERIFY(!history.remove(b));
        const int d = history.add(measured(Noon.addSecs(180)));
        QCOMPARE(d, 4); // never the removed id again
        QCOMPARE(history.colorSlot(a), 0);
        // Once b is gone, c is second in the list but keeps slot 2. A slot comes from the order of
        // adding, not from the present position, so a curve does not change colour when another is
        // removed.
        QCOMPARE(history.colorSlot(c), 2);
        QCOMPARE(history.colorSlot(d), 3); // the fourth record ever added
        QCOMPARE(history.colorSlot(b), -1);
        QVERIFY(!history.find(b));
        QCOMPARE(ids(history), QList<int>({1, 3, 4}));
        // Four additions and one successful removal make five signals; the failed removal and the
        // lookups add none.
        QCOMPARE(changed.count(), 5);
    }

    void defaultNames() {
        SweepHistory history;
        const int first = history.add(measured(Noon));
        SweepRecord opened = measured(Noon);
        opened.controlPath = FileControlPath;
        // Only the last suffix is dropped: "dipole.40m.s1p" becomes "dipole.40m", keeping the dot
        // inside the name.
        opened.sourceFile = QStringLiteral("/tmp/antennas/dipole.40m.s1p");
        const int file = history.add(opened);
        const int second = history.add(measured(Noon));
        SweepRecord named = measured(Noon);
        named.name = QStringLiteral("Vertical");
        // This one keeps its own name but still uses up number 3. The file record uses up none,
        // which is why the sweep after it is "Sweep 2".
        const int third = history.add(named);
        QCOMPARE(history.find(first)->name, QStringLiteral("Sweep 1"));
        QCOMPARE(history.find(file)->name, QStringLiteral("dipole.40m"));
        QCOMPARE(history.find(second)->name, QStringLiteral("Sweep 2"));
        QCOMPARE(history.find(third)->name, QStringLiteral("Vertical"));
        // Numbering counts measured sweeps, whatever their names.
        QCOMPARE(history.find(history.add(measured(Noon)))->name, QStringLiteral("Sweep 4"));
    }

    void recordsInTheOrderTaken() {
        SweepHistory history;
        const int today = history.add(measured(Noon));
        const int later = history.add(measured(Noon.addSecs(10)));
        const int lastWeek = history.add(measured(Noon.addDays(-7)));
        const int sameTime = history.add(measured(Noon));
        // Ids by time are 3, 1, 4, 2. Records with equal times stay in the order they were added,
        // so sameTime follows today.
        QCOMPARE(ids(history), QList<int>({lastWeek, today, sameTime, later}));
        // An invalid time must be replaced on adding, and in UTC, since the list is ordered by it.
        SweepRecord undated = measured(QDateTime());
        const int now = history.add(undated);
        QVERIFY(history.find(now)->taken.isValid());
        QCOMPARE(history.find(now)->taken.timeSpec(), Qt::UTC);
    }

    void editsAndTheirSignals() {
        SweepHistory history;
        const int id = history.add(measured(Noon));
        // The spy starts after add, so the counts below cover edits only.
        QSignalSpy changed(&history, &SweepHistory::changed);
        QVERIFY(!history.isShown(id));
        QVERIFY(history.setShown(id, true));
        QVERIFY(history.isShown(id));
        QVERIFY(history.rename(id, QStringLiteral("Beam, north")));
        QVERIFY(!history.rename(id, QStringLiteral("  "))); // a name cannot be blank
        QCOMPARE(history.find(id)->name, QStringLiteral("Beam, north"));
        QVERIFY(history.setNote(id, QStringLiteral("rain")));
        history.setCurrentId(id);
        QCOMPARE(history.currentId(), id);
        // One signal each for setShown, the accepted rename, setNote and setCurrentId; the blank
        // name is refused silently.
        QCOMPARE(changed.count(), 4);
        // Nothing changed, nothing told.
        history.setShown(id, true);
        history.rename(id, QStringLiteral("Beam, north"));
        QCOMPARE(changed.count(), 4);
        QVERIFY(!history.setShown(99, true));
        QVERIFY(!history.rename(99, QStringLiteral("x")));
        // An unknown id leaves the current one as it was instead of clearing it.
        history.setCurrentId(99);
        QCOMPARE(history.currentId(), id);
        history.remove(id);
        // Ids start at 1, so 0 can stand for no current sweep.
        QCOMPARE(history.currentId(), 0);
        QVERIFY(!history.isShown(id));
    }

    void rangeText_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("band") << 14.1 << 14.35 << 0.05 << QString("14.100–14.350 MHz, 50 kHz");
        QTest::newRow("fine step") << 7.0 << 7.2 << 0.0125 << QString("7.000–7.200 MHz, 12.5 kHz");
        QTest::newRow("MHz step") << 1.8 << 29.8 << 1.0 << QString("1.800–29.800 MHz, 1 MHz");
        // Three decimals would show 3.5001 as 3.500, so the text needs a fourth here. The step of
        // 0.0002 MHz is below 1 kHz and is given in hertz.
        QTest::newRow("hertz") << 3.5001 << 3.5019 << 0.0002
                               << QString("3.5001–3.5019 MHz, 200 Hz");
        // With start equal to stop, both the second frequency and the step are left out.
        QTest::newRow("one point") << 14.2 << 14.2 << 0.05 << QString("14.200 MHz");
    }
    void rangeText() {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(double, step);
        QFETCH(QString, text);
        SweepDataSet data;
        data.SetRange(start, stop, step);
        QCOMPARE(RangeText(data), text);
    }

    void referenceHoldsMeasuredPointsOnly() {
        SweepRecord record = measured(Noon);
        record.name = QStringLiteral("Dipole");
        MeterValues meter;
        meter.MeterR = 42;
        meter.MeterX = -7;
        meter.MeterPowerLevel = 37;
        record.data.StoreOutcome(1, PointOutcome::Measured, meter);
        // Point 2 is given the same values as point 1, so only its outcome can keep it out of the
        // reference.
        record.data.StoreOutcome(2, PointOutcome::NoReading, meter);
        meter.MeterR = 55;
        record.data.StoreOutcome(3, PointOutcome::Measured, meter);
        const ReferenceSweep reference = ReferenceFromRecord(record);
        QCOMPARE(reference.name, QStringLiteral("Dipole"));
        // Points 1 and 3 remain: 2 has no reading and 4 to 6 were never attempted. Sweep points
        // count from 1 but reference points from 0, so point 3, at 14.2 MHz, becomes points[1].
        QCOMPARE(reference.points.size(), size_t(2));
        QCOMPARE(reference.points[0].mhz, 14.1);
        QCOMPARE(reference.points[0].r, 42.0);
        QCOMPARE(reference.points[0].x, -7.0);
        QCOMPARE(reference.points[0].power, 37.0);
        QCOMPARE(reference.points[1].mhz, 14.2);
        QCOMPARE(reference.points[1].r, 55.0);
    }
};

// Runs the tests without creating an application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestSweepHistory)
#include "test_sweep_history.moc"
