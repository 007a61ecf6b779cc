// The list of the session's sweeps: what it shows, and edits reaching the history.
#include "platform/charts/graph_widget.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/history/sweep_file_open.h"
#include "tarvoplot/history/sweep_file_save.h"
#include "tarvoplot/history/sweep_history.h"
#include "tarvoplot/history/sweep_history_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace tarvo;

namespace {

using Col = SweepHistoryWidget::Column;

// Fixed in UTC so that each test can place its sweeps by seconds before or after it. The time
// column is checked against toLocalTime() of the same instant, so the expected text follows the
// time zone of the machine.
const QDateTime Noon = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

// Builds a sweep that stopped part way. The range spans five steps of 0.05 MHz, but only measured
// + 1 outcomes are stored, the last of them NoReading. With the default of 3, points 1 to 3 are
// measured, point 4 is tried without a reading and the rest stay untouched, which is why the list
// must say "3 of 4".
SweepRecord sweep(const QDateTime &taken, int measured = 3) {
    SweepRecord record;
    record.taken = taken;
    record.controlPath = QStringLiteral("QEL");
    record.data.SetRange(14.1, 14.35, 0.05);
    MeterValues meter;
    meter.MeterR = 50;
    meter.MeterPowerLevel = 40;
    // Points count from 1, not 0. The extra pass past measured stores the failed point, so
    // measured + 1 must not run beyond the points of the range.
    for (int i = 1; i <= measured + 1; ++i)
        record.data.StoreOutcome(
            i, i <= measured ? PointOutcome::Measured : PointOutcome::NoReading, meter);
    return record;
}

// Stands in for the palette, so the tests know the exact colour of a slot: slot 0 has hue 0, slot
// 1 hue 67, slot 6 hue 402 % 360 = 42. As 67 and 360 share no factor, no hue comes back before
// slot 360.
QColor slotColor(int slot) {
    return QColor::fromHsv((slot * 67) % 360, 120, 230);
}

// Finds a row by the record id kept in the name column's user data, since a row's position changes
// when an older sweep is listed above it. Returns null for an id not listed; most callers use the
// result unchecked, so they must ask only for rows that exist.
QTreeWidgetItem *row(const SweepHistoryWidget &widget, int id) {
    for (int r = 0; r < widget.list()->topLevelItemCount(); ++r)
        if (widget.list()->topLevelItem(r)->data(Col::NameColumn, Qt::UserRole).toInt() == id)
            return widget.list()->topLevelItem(r);
    return nullptr;
}

// Matches the whole caption, dots included. A changed caption gives null, which the callers
// dereference, so captions here and in the widget must change together.
QPushButton *button(const SweepHistoryWidget &widget, const QString &text) {
    for (QPushButton *b : widget.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// An item view makes its in-place editor a child of the viewport, not of the list itself. The
// result is null while there is none, but an editor that is merely hidden is still found.
QLineEdit *nameEditor(const SweepHistoryWidget &widget) {
    return widget.list()->viewport()->findChild<QLineEdit *>();
}

} // namespace

// The tests of the list change either the history or the widget and check that the other side
// follows. The history is declared before the widget that refers to it, so it is destroyed after
// it.
class TestSweepHistoryWidget : public QObject {
    Q_OBJECT
private slots:
    void showsEachRecord() {
        SweepHistory history;
        SweepHistoryWidget widget(history, slotColor);
        const int a = history.add(sweep(Noon));
        history.setCurrentId(a);
        QTreeWidgetItem *item = row(widget, a);
        QVERIFY(item);
        QCOMPARE(item->text(Col::NameColumn), QStringLiteral("Sweep 1"));
        QCOMPARE(item->text(Col::TimeColumn), Noon.toLocalTime().toString("hh:mm:ss"));
        QCOMPARE(item->text(Col::RangeColumn), QStringLiteral("14.100–14.350 MHz, 50 kHz"));
        QCOMPARE(item->text(Col::PathColumn), QStringLiteral("QEL"));
        QCOMPARE(item->text(Col::PointsColumn), QStringLiteral("3 of 4"));
        QCOMPARE(item->checkState(Col::ShowColumn), Qt::Unchecked);
        QVERIFY(item->font(Col::NameColumn).bold());
        const QImage swatch = item->icon(Col::ColorColumn).pixmap(12, 12).toImage();
        // Compared as rgb() because QColor equality also looks at the colour model: slotColor()
        // gives an HSV colour and the pixel an RGB one. The pixel is taken from the middle of the
        // swatch, away from its edge.
        QCOMPARE(swatch.pixelColor(6, 6).rgb(), slotColor(0).rgb());

        // The second sweep takes the next colour slot, and making it current must also take the
        // bold type off the first row.
        const int b = history.add(sweep(Noon.addSecs(5)));
        history.setCurrentId(b);
        QVERIFY(!row(widget, a)->font(Col::NameColumn).bold());
        QVERIFY(row(widget, b)->font(Col::NameColumn).bold());
        QCOMPARE(
            row(widget, b)->icon(Col::ColorColumn).pixmap(12, 12).toImage().pixelColor(6, 6).rgb(),
            slotColor(1).rgb());
    }

    void renameInPlaceReachesTheHistory() {
        SweepHistory history;
        SweepHistoryWidget widget(history, slotColor);
        widget.show();
        const int id = history.add(sweep(Noon));
        widget.list()->editItem(row(widget, id), Col::NameColumn);
        QLineEdit *editor = nameEditor(widget);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Dipole, 10 m up "));
        // keyClicks() finds its keys through Latin-1 characters, which have no Ω, so this one goes
        // straight into the editor.
        editor->insert(QStringLiteral("Ω")); // typed on a Greek layout
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits an edit once back in the event loop.
        QTRY_COMPARE(history.find(id)->name, QStringLiteral("Dipole, 10 m up Ω"));

        // A blank name is refused and the row shows the name it had.
        row(widget, id)->setText(Col::NameColumn, QStringLiteral(" "));
        // setText() on the item reports the change at once, so the refusal can be checked without
        // waiting for the event loop.
        QCOMPARE(history.find(id)->name, QStringLiteral("Dipole, 10 m up Ω"));
        QCOMPARE(row(widget, id)->text(Col::NameColumn), QStringLiteral("Dipole, 10 m up Ω"));

        // Only the name is edited in place.
        widget.list()->editItem(row(widget, id), Col::TimeColumn);
        // An editor that was closed may still exist until it is deleted, so a hidden one counts as
        // none.
        QVERIFY(!nameEditor(widget) || !nameEditor(widget)->isVisible());
    }

    // A new sweep arriving (or any change) while a name is being typed keeps the typing and
    // the selection.
    void updatesKeepAnEditAndTheSelection() {
        SweepHistory history;
        SweepHistoryWidget widget(history, slotColor);
        widget.show();
        const int id = history.add(sweep(Noon));
        const int other = history.add(sweep(Noon.addSecs(60)));
        widget.selectId(id);
        widget.list()->editItem(row(widget, id), Col::NameColumn);
        QLineEdit *editor = nameEditor(widget);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Half typ"));
        history.add(sweep(Noon.addSecs(-60))); // an older file, listed above
        history.rename(other, QStringLiteral("Elsewhere"));
        history.setShown(id, true);
        // Renames the very row being edited. The typed text must survive this and win when it is
        // committed below.
        history.rename(id, QStringLiteral("Renamed meanwhile"));
        // The same pointer shows that the editor was kept, not closed and opened again with its
        // text copied over.
        QCOMPARE(nameEditor(widget), editor);
        QCOMPARE(editor->text(), QStringLiteral("Half typ"));
        QCOMPARE(widget.selectedId(), id);
        QCOMPARE(row(widget, id)->checkState(Col::ShowColumn), Qt::Checked);
        QTest::keyClicks(editor, QStringLiteral("ed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(history.find(id)->name, QStringLiteral("Half typed"));
        QCOMPARE(widget.list()->topLevelItemCount(), 3);
        // Rows are in order of time: the sweep a minute before Noon, then this one, then the one a
        // minute after.
        QCOMPARE(widget.list()->indexOfTopLevelItem(row(widget, id)), 1);
    }

    void buttonsAndCheckBoxes() {
        SweepHistory history;
        SweepHistoryWidget widget(history, slotColor);
        const int a = history.add(sweep(Noon));
        const int b = history.add(sweep(Noon.addSecs(1)));
        QSignalSpy current(&widget, &SweepHistoryWidget::makeCurrentRequested);
        QSignalSpy save(&widget, &SweepHistoryWidget::saveRequested);
        QSignalSpy open(&widget, &SweepHistoryWidget::openRequested);
        QSignalSpy compare(&widget, &SweepHistoryWidget::compareRequested);
        QVERIFY(!button(widget, "Remove")->isEnabled()); // nothing selected
        QVERIFY(!button(widget, "Make current")->isEnabled());

        row(widget, b)->setCheckState(Col::ShowColumn, Qt::Checked);
        QVERIFY(history.isShown(b));
        QVERIFY(!history.isShown(a));

        widget.selectId(b);
        button(widget, "Make current")->click();
        button(widget, "Save...")->click();
        button(widget, "Open...")->click();
        button(widget, "Compare with...")->click();
        // value(0) gives an empty default where a signal never came, so a missing one does not
        // read past the end of the list.
        QCOMPARE(current.value(0).value(0).toInt(), b);
        QCOMPARE(save.value(0).value(0).toInt(), b);
        QCOMPARE(open.count(), 1);
        QCOMPARE(compare.count(), 1);

        // Removal reaches the history straight from the widget, with nothing connected here to
        // carry it out. The remaining sweep keeps its colour slot.
        button(widget, "Remove")->click();
        QVERIFY(!history.find(b));
        QCOMPARE(widget.list()->topLevelItemCount(), 1);
        QCOMPARE(history.colorSlot(a), 0);
    }

    // A sweep opened from a Touchstone file has no power: the Power graph draws no points, the
    // other graphs all of them.
    void openedTouchstoneDrawsNoPower() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.s1p"));
        QString message;
        QVERIFY(SaveSweepFile(path, sweep(Noon), &message));
        const auto opened = OpenSweepFile(path, &message);
        QVERIFY2(opened, qPrintable(message));
        GraphWidget graph;
        LoadGraphData(graph, opened->data, 6);
        // No points at all, rather than three points drawn at zero.
        QCOMPARE(graph.properties().Data.points(), 0);
        LoadGraphData(graph, opened->data, 2);
        // Three of the four stored outcomes are measured; the one without a reading is not drawn.
        QCOMPARE(graph.properties().Data.points(), 3);
        // A measured sweep still draws its power.
        LoadGraphData(graph, sweep(Noon).data, 6);
        QCOMPARE(graph.properties().Data.points(), 3);
    }
};

QTEST_MAIN(TestSweepHistoryWidget)
#include "test_sweep_history_widget.moc"
