// The markers the user places: their numbers, the limit, what a typed frequency means and how
// the charts are told where to draw them.
#include "markers/three_points.h"
#include "tarvoplot/markers/marker_set.h"
#include "tarvoplot/sweep/marker_reading.h"

#include <QtTest>
#include <cmath>

using namespace tarvo;

namespace {

QList<int> ids(const MarkerSet &set) {
    QList<int> out;
    for (const PlacedMarker &m : set.markers())
        out << m.id;
    return out;
}

// Relative luminance, for the contrast of a colour against the white chart.
double luminance(QColor c) {
    // Turns an sRGB channel of 0 to 255 into linear light: 0 gives 0 and 255 gives 1. The three
    // weights below add up to 1, so white has a luminance of 1 and black of 0.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Straight-line distance in RGB, from 0 for equal colours to about 442 between black and white.
// The limit of 90 used below is about a fifth of that.
double distance(QColor a, QColor b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

// The set is tested first on its own, with its numbering and selection, then the functions around
// it: reading typed text, choosing colours and turning the set into what the charts draw.
class TestMarkerSet : public QObject {
    Q_OBJECT
private slots:
    void idsAreTheLowestFreeAndSixAtMost() {
        MarkerSet set;
        for (int i = 1; i <= MarkerSet::MaxMarkers; ++i)
            QCOMPARE(set.add(14.0 + 0.01 * i), std::optional<int>(i));
        QVERIFY(set.isFull());
        // A full set refuses with no id and stays as it was.
        QCOMPARE(set.add(14.5), std::nullopt);
        QCOMPARE(int(set.markers().size()), MarkerSet::MaxMarkers);

        QVERIFY(set.remove(2));
        QVERIFY(set.remove(5));
        // Removing a marker twice fails, and so does removing 0, the value selected() gives when
        // nothing is selected.
        QVERIFY(!set.remove(5));
        QVERIFY(!set.remove(0));
        QCOMPARE(ids(set), (QList<int>{1, 3, 4, 6}));
        // With 2 and 5 free, the lowest goes first, so 14.3 becomes marker 2 and 14.4 marker 5.
        QCOMPARE(set.add(14.3), std::optional<int>(2));
        QCOMPARE(set.add(14.4), std::optional<int>(5));
        QCOMPARE(ids(set), (QList<int>{1, 2, 3, 4, 5, 6})); // in id order, not as placed
        QCOMPARE(set.markers()[1].mhz, 14.3);
    }

    void moveAndSelect() {
        MarkerSet set;
        set.add(14.1);
        set.add(14.2);
        // The first argument is the marker's id, not its position: marker 2 is at index 1.
        QVERIFY(set.move(2, 14.25));
        QCOMPARE(set.markers()[1].mhz, 14.25);
        QVERIFY(!set.move(3, 14.3));
        QVERIFY(!set.move(1, std::nan("")));
        QCOMPARE(set.markers()[0].mhz, 14.1);
        // There is room for a third marker, so it is the value that is refused.
        QCOMPARE(set.add(std::numeric_limits<double>::infinity()), std::nullopt);

        QCOMPARE(set.selected(), 0);
        set.select(2);
        QCOMPARE(set.selected(), 2);
        // Selecting an id that is not placed clears the selection instead of leaving marker 2
        // selected.
        set.select(4); // not placed
        QCOMPARE(set.selected(), 0);
        set.select(1);
        QVERIFY(set.remove(2));
        QCOMPARE(set.selected(), 1); // another's removal keeps the selection
        QVERIFY(set.remove(1));
        QCOMPARE(set.selected(), 0);
    }

    void typedFrequencies_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("mhz"); // NaN: refused
        // NaN can stand for "refused" because no accepted text means it. It is not equal even to
        // itself, so the test body asks isnan() instead of comparing.
        const double refused = std::nan("");
        QTest::newRow("MHz") << "14.2" << 14.2;
        QTest::newRow("decimal comma") << "14,2" << 14.2;
        QTest::newRow("whole MHz") << "7" << 7.0;
        QTest::newRow("spaces around") << "  21.05 " << 21.05;
        QTest::newRow("kHz") << "14200 kHz" << 14.2;
        QTest::newRow("kHz, no space, capitals") << "14200KHZ" << 14.2;
        QTest::newRow("kHz with a fraction") << "14200,5 khz" << 14.2005;
        QTest::newRow("MHz suffix") << "14.2 MHz" << 14.2;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("words") << "fourteen" << refused;
        QTest::newRow("two separators") << "14.2.1" << refused;
        // Could mean 14200.5 or a mistyped 14.2, so text with both separators is refused rather
        // than guessed at.
        QTest::newRow("thousands and decimals") << "14,200.5" << refused;
        QTest::newRow("negative") << "-14.2" << refused;
        QTest::newRow("zero") << "0" << refused;
        QTest::newRow("other unit") << "14.2 GHz" << refused;
        QTest::newRow("number then junk") << "14.2x" << refused;
        // A plain number conversion would take this as 1000, so the exponent form has to be ruled
        // out on its own.
        QTest::newRow("exponent") << "1e3" << refused;
    }
    void typedFrequencies() {
        QFETCH(QString, text);
        QFETCH(double, mhz);
        const std::optional<double> parsed = ParseMarkerFrequency(text);
        if (std::isnan(mhz)) {
            QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0))));
        } else {
            QVERIFY(parsed);
            // The tolerance allows for rounding when kHz are turned into MHz, as in 14200.5 / 1000
            // = 14.2005.
            QVERIFY(std::fabs(*parsed - mhz) < 1e-9);
        }
    }

    // Six colours a reader tells apart, on the white chart, from each other and from what
    // else the charts draw in colour.
    void coloursStandApart() {
        const QColor others[] = {QColor(0, 0, 192), QColor(192, 0, 0),
                                 MarkColor(ChartMarkKind::Resonance),
                                 MarkColor(ChartMarkKind::BandEdge)};
        for (int a = 1; a <= MarkerSet::MaxMarkers; ++a) {
            const QColor c = MarkerColor(a);
            // Contrast against white, whose luminance is 1: (1 + 0.05) / (L + 0.05). A ratio of 3
            // or more means that L is at most 0.30.
            QVERIFY2(1.05 / (luminance(c) + 0.05) >= 3.0, qPrintable(c.name()));
            for (const QColor &other : others)
                QVERIFY2(distance(c, other) > 90, qPrintable(c.name() + " " + other.name()));
            for (const QColor &other : others) // nor the pale form a reference trace takes
                QVERIFY(distance(c, ReferenceColor(other)) > 90);
            // Starting at a + 1 compares each pair once and never a colour with itself.
            for (int b = a + 1; b <= MarkerSet::MaxMarkers; ++b)
                QVERIFY2(distance(c, MarkerColor(b)) > 90,
                         qPrintable(c.name() + " " + MarkerColor(b).name()));
        }
    }

    void chartsAreToldWhereToDrawThem() {
        const SweepDataSet data = threePoints();
        MarkerSet set;
        set.add(14.05); // halfway between 40 - j20 and 50 + j0
        set.add(14.5);  // beyond the sweep
        set.select(1);
        const std::vector<UserMarker> drawn = UserMarkersFor(set, data);
        QCOMPARE(drawn.size(), size_t(2));
        QCOMPARE(drawn[0].Id, 1);
        QCOMPARE(drawn[0].Mhz, 14.05);
        QCOMPARE(drawn[0].Color, MarkerColor(1));
        QVERIFY(drawn[0].Selected);
        // Halfway between the two points R is (40 + 50) / 2 = 45 and X is (-20 + 0) / 2 = -10.
        // Divided by 50 ohms they give 0.9 and -0.2, the units of the Smith chart.
        QVERIFY(std::fabs(drawn[0].SmithR - 45.0 / 50) < 1e-9);
        QVERIFY(std::fabs(drawn[0].SmithX - -10.0 / 50) < 1e-9);
        // Outside the measured points: a line on the graph, nothing on the Smith chart.
        QCOMPARE(drawn[1].Id, 2);
        QVERIFY(!drawn[1].Selected);
        QVERIFY(std::isnan(drawn[1].SmithR) && std::isnan(drawn[1].SmithX));
    }
};

QTEST_MAIN(TestMarkerSet)
#include "test_marker_set.moc"
