// The marker table: a row per marker with its readings, and the line to type one in.
#include "markers/three_points.h"
#include "tarvoplot/markers/marker_cells.h"
#include "tarvoplot/markers/marker_set.h"
#include "tarvoplot/markers/marker_table_widget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace tarvo;

namespace {

// A cell without an item reads as an empty string, so a missing item and a blank one compare
// equal.
QStringList rowText(const QTableWidget *table, int row) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells;
}

} // namespace

// The tests play the widget's owner: they change the MarkerSet themselves, hand it over with
// showReadings(), and watch the user's actions come back as signals carrying a marker's id or a
// frequency.
class TestMarkerTable : public QObject {
    Q_OBJECT
private slots:
    // For 60 + j30 the impedance is sqrt(60² + 30²) = 67.1 ohms at atan(30 / 60) = 26.6 degrees.
    // The reflection against 50 ohms is 31.6 / 114.0 = 0.277, giving an SWR of 1.277 / 0.723 =
    // 1.77 and a return loss of 11.1 dB. The 0.50 is 30 / 60, the reactance over the resistance,
    // without its sign in the capacitive row.
    void rowsShowTheReadings_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QStringList>("cells");
        // 60 + j30 at 14.2 MHz: L = 30 / (2 pi 14.2e6) = 0.336 uH.
        QTest::newRow("inductive")
            << 14.2 << QStringList{"1",    "14.200", "60.0", "30.0", "67.1",
                                   "26.6", "1.77",   "11.1", "0.50", "0.336 µH"};
        // 40 - j20 at 14.0 MHz: C = 1 / (2 pi 14e6 20) = 568 pF.
        QTest::newRow("capacitive")
            << 14.0 << QStringList{"1",     "14.000", "40.0", "-20.0", "44.7",
                                   "-26.6", "1.64",   "12.3", "0.50",  "568 pF"};
        // A perfect match reflects nothing, so the return loss is infinite, and with no reactance
        // there is neither an inductance nor a capacitance to show.
        QTest::newRow("at 50 ohms") << 14.1 << QStringList{"1",   "14.100", "50.0", "0.0",  "50.0",
                                                           "0.0", "1.00",   "∞",    "0.00", "–"};
        // The measured points end at 14.2 MHz, yet the marker keeps its row with its number and
        // frequency.
        QTest::newRow("outside the measured points")
            << 14.35 << QStringList{"1", "14.350", "no reading", "", "", "", "", "", "", ""};
    }
    void rowsShowTheReadings() {
        QFETCH(double, mhz);
        QFETCH(QStringList, cells);
        MarkerTableWidget widget;
        MarkerSet set;
        set.add(mhz);
        widget.showReadings(set, threePoints());
        QTableWidget *table = widget.table();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(rowText(table, 0), cells);
        QCOMPARE(table->item(0, MarkerColumnId)->background().color(), MarkerColor(1));
        // Without a reading the words span the value columns rather than leave blanks.
        QCOMPARE(table->columnSpan(0, MarkerColumnR),
                 cells[MarkerColumnX].isEmpty() ? MarkerColumnCount - MarkerColumnR : 1);
    }

    // Called after every measured point: rows follow the markers, colours their numbers, and
    // the owner's selection is shown without being taken for the user's.
    void rowsFollowTheMarkers() {
        MarkerTableWidget widget;
        // Watches from before the first update, so a signal caused by showing the owner's
        // selection would be counted.
        QSignalSpy picked(&widget, &MarkerTableWidget::selected);
        const SweepDataSet data = threePoints();
        MarkerSet set;
        set.add(14.05);
        // Marker 2 lies beyond the sweep, so row 1 starts out with its value columns joined.
        // Marker 3 inherits that row further down.
        set.add(14.5);
        set.add(14.15);
        set.select(3);
        widget.showReadings(set, data);
        QTableWidget *table = widget.table();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnSpan(1, MarkerColumnR), MarkerColumnCount - MarkerColumnR);
        QCOMPARE(table->item(2, MarkerColumnId)->background().color(), MarkerColor(3));
        QCOMPARE(table->selectedItems().first()->row(), 2);
        QVERIFY(widget.removeButton()->isEnabled());
        QCOMPARE(picked.count(), 0);

        // Marker 2 goes, marker 3 moves into the sweep's range: its row takes its place.
        set.remove(2);
        set.move(3, 14.0);
        set.select(0);
        widget.showReadings(set, data);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(rowText(table, 1)[MarkerColumnId], QString("3"));
        QCOMPARE(rowText(table, 1)[MarkerColumnR], QString("40.0"));
        // The row was joined for marker 2; unless the span is undone, marker 3's readings would
        // stay hidden behind its first value.
        QCOMPARE(table->columnSpan(1, MarkerColumnR), 1);
        QCOMPARE(table->item(1, MarkerColumnId)->background().color(), MarkerColor(3));
        QVERIFY(table->selectedItems().isEmpty());
        QVERIFY(!widget.removeButton()->isEnabled());
        QCOMPARE(picked.count(), 0);

        // The user's pick is told.
        table->selectRow(1);
        QCOMPARE(picked.count(), 1);
        // The signal carries the marker's id, 3, not the row, 1; the two differ once a marker has
        // been removed.
        QCOMPARE(picked[0][0].toInt(), 3);
    }

    void typedFrequencies_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("asked"); // 0: nothing asked, a message instead
        QTest::newRow("MHz") << "14,25" << 14.25;
        QTest::newRow("kHz") << "14150 kHz" << 14.15;
        QTest::newRow("garbage") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void typedFrequencies() {
        QFETCH(QString, typed);
        QFETCH(double, asked);
        MarkerTableWidget widget;
        QSignalSpy adds(&widget, &MarkerTableWidget::addRequested);
        widget.frequencyInput()->setText(typed);
        QTest::mouseClick(widget.addButton(), Qt::LeftButton);
        // Zero can stand for "nothing asked" since it is not a frequency a marker accepts.
        if (asked == 0) {
            QCOMPARE(adds.count(), 0);
            QVERIFY(!widget.message().isEmpty());
            QCOMPARE(widget.frequencyInput()->text(), typed); // kept to be put right
            return;
        }
        QCOMPARE(adds.count(), 1);
        // QCOMPARE allows doubles a small relative difference, so rounding in the change from kHz
        // to MHz does no harm.
        QCOMPARE(adds[0][0].toDouble(), asked);
        QVERIFY(widget.message().isEmpty());
        // Return in the line does the same.
        widget.frequencyInput()->setText(typed);
        QTest::keyClick(widget.frequencyInput(), Qt::Key_Return);
        QCOMPARE(adds.count(), 2);
    }

    void sixIsTheMost() {
        MarkerTableWidget widget;
        QSignalSpy adds(&widget, &MarkerTableWidget::addRequested);
        MarkerSet set;
        for (int i = 0; i < MarkerSet::MaxMarkers; ++i)
            set.add(14.0 + 0.01 * i);
        // The widget learns how many markers there are from this call, so it has to come before
        // the click. The typed frequency is a valid one, leaving the limit as the only ground for
        // refusal.
        widget.showReadings(set, threePoints());
        widget.frequencyInput()->setText("14.1");
        QTest::mouseClick(widget.addButton(), Qt::LeftButton);
        QCOMPARE(adds.count(), 0);
        QVERIFY(widget.message().contains("remove one"));
    }

    void removeByButtonAndKey() {
        MarkerTableWidget widget;
        QSignalSpy removals(&widget, &MarkerTableWidget::removeRequested);
        MarkerSet set;
        set.add(14.05);
        set.add(14.15);
        widget.showReadings(set, threePoints());
        // The rows are there but none is selected, so a click must not fall back on the first or
        // last marker.
        QTest::mouseClick(widget.removeButton(), Qt::LeftButton); // nothing chosen
        QCOMPARE(removals.count(), 0);
        widget.table()->selectRow(1);
        QTest::mouseClick(widget.removeButton(), Qt::LeftButton);
        // The first request did not take the marker away, as nothing is connected to carry it out.
        // Row 1 is still selected, so the key asks for marker 2 again.
        QTest::keyClick(widget.table(), Qt::Key_Delete);
        QCOMPARE(removals.count(), 2);
        QCOMPARE(removals[0][0].toInt(), 2);
        QCOMPARE(removals[1][0].toInt(), 2);
    }
};

QTEST_MAIN(TestMarkerTable)
#include "test_marker_table.moc"
