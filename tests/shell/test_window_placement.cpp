// Where a window restored from stored figures is put, against one or two screens.
#include "tarvoplot/shell/window_placement.h"

#include <QtTest>

using namespace tarvo;

namespace {
const QRect Laptop(0, 0, 1366, 738);              // a panel takes the bottom 30 pixels
// Covers x from 1366 up to 3286 and y from -200 up to 880, so it touches the laptop's right edge
// but reaches both above and below it.
const QRect RightMonitor(1366, -200, 1920, 1080); // placed higher than the laptop
constexpr int SetupHeight = 700;                  // the program's tallest mode, frame included
constexpr int DesignWidth = 580;                  // the window as designed, frame included
} // namespace

// Two table-driven tests of pure functions: PlaceOnScreens takes the screen rectangles as an
// argument and StoredModeIsSetup takes plain values, so no real window or monitor is involved.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data() {
        // The order of this list matters: its first screen is the one a window found on no screen
        // goes to.
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> one{Laptop};
        const QList<QRect> two{Laptop, RightMonitor};
        QTest::newRow("on screen") << one << QRect(100, 50, 580, 600) << QRect(100, 50, 580, 600);
        QTest::newRow("partly off to the right, title bar in reach")
            << one << QRect(1000, 50, 580, 600) << QRect(1000, 50, 580, 600);
        // The window ends at y 720 on a screen 600 high, yet stays: a height up to SetupHeight is
        // not cut down, and its title bar is in reach.
        QTest::newRow("setup mode taller than a small screen stays")
            << QList<QRect>{QRect(0, 0, 800, 600)} << QRect(10, 20, 580, SetupHeight)
            << QRect(10, 20, 580, SetupHeight);
        // Pulled back just until its right edge meets the screen's: 1366 - 580 = 786. The height
        // and y are kept.
        QTest::newRow("far to the right")
            << one << QRect(9000, 50, 580, 600) << QRect(786, 50, 580, 600);
        QTest::newRow("far below")
            << one << QRect(100, 5000, 580, 600) << QRect(100, 138, 580, 600);
        // At y 730 the top 8 pixels are still on the 738-high screen, too little to grab, so the
        // window moves up to 738 - 600 = 138.
        QTest::newRow("title bar just under the panel")
            << one << QRect(100, 730, 580, 600) << QRect(100, 138, 580, 600);
        // The lower 200 pixels would show, but the title bar would not, so y becomes 0.
        QTest::newRow("above the screen")
            << one << QRect(100, -400, 580, 600) << QRect(100, 0, 580, 600);
        // 60000 exceeds both SetupHeight and the screen, so the height is cut to the screen's 738,
        // which leaves y 0 as the one fit.
        QTest::newRow("too tall") << one << QRect(100, 50, 580, 60000) << QRect(100, 0, 580, 738);
        QTest::newRow("on the second monitor")
            << two << QRect(2000, -150, 580, 600) << QRect(2000, -150, 580, 600);
        // A y of -150 is valid on the right monitor, but this window's x range, 100 to 680, lies
        // over the laptop alone, whose top is 0.
        QTest::newRow("above the laptop, on no monitor")
            << two << QRect(100, -150, 580, 600) << QRect(100, 0, 580, 600);
        // The second monitor ends at y 880, so the window goes to 880 - 600 = 280 there, not to
        // the laptop's 138.
        QTest::newRow("mostly on the second monitor, off its bottom")
            << two << QRect(1500, 870, 580, 600) << QRect(1500, 280, 580, 600);
        QTest::newRow("on no screen goes to the primary")
            << two << QRect(-9000, -9000, 580, 600) << QRect(0, 0, 580, 600);
        // With nothing to measure against, the stored figures come back unchanged.
        QTest::newRow("no screens known")
            << QList<QRect>{} << QRect(9000, 9000, 580, 600) << QRect(9000, 9000, 580, 600);
        // A window the user made large on a large monitor, restored on a small one.
        QTest::newRow("wider and taller than the screen")
            << one << QRect(200, 100, 1500, 1100) << QRect(0, 0, 1366, 738);
        QTest::newRow("wide, on the second monitor")
            << two << QRect(1400, -150, 1500, 900) << QRect(1400, -150, 1500, 900);
        // The width is cut from 900 towards the screen's 500 but stops at DesignWidth, so 80
        // pixels hang off the right.
        QTest::newRow("never narrower than designed")
            << QList<QRect>{QRect(0, 0, 500, 600)} << QRect(0, 0, 900, 600)
            << QRect(0, 0, DesignWidth, 600);
    }
    void placement() {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceOnScreens(stored, screens, SetupHeight, DesignWidth), placed);
    }

    // Which mode a window restored from config.ini opens in.
    void storedMode_data() {
        QTest::addColumn<double>("height"); // 0: no Height line
        QTest::addColumn<bool>("normalChecked");
        QTest::addColumn<bool>("diagChecked");
        QTest::addColumn<bool>("setup");
        // A height equal to one mode's own decides by itself, whatever the marks say; the marks
        // count for other heights, and the nearer height when neither is set.
        QTest::newRow("Setup's height") << SetupHeightTwips << false << true << true;
        QTest::newRow("Setup's height, marks swapped by choosing it twice")
            << SetupHeightTwips << true << false << true;
        QTest::newRow("Normal's height") << NormalHeightTwips << false << true << false;
        QTest::newRow("made taller in Normal mode") << 15000.0 << true << false << false;
        QTest::newRow("made taller in Setup mode") << 15000.0 << false << true << true;
        QTest::newRow("no marks: the nearer height") << 9200.0 << false << false << false;
        QTest::newRow("no marks, tall") << 15000.0 << false << false << true;
        QTest::newRow("nothing stored keeps the mode") << 0.0 << false << false << true;
    }
    void storedMode() {
        QFETCH(double, height);
        QFETCH(bool, normalChecked);
        QFETCH(bool, diagChecked);
        QFETCH(bool, setup);
        const std::optional<double> stored =
            height > 0 ? std::optional<double>(height) : std::nullopt;
        // The last argument is the mode to keep when no height is stored. It is true in every row,
        // so a row expecting false shows that the stored values overrode it.
        QCOMPARE(StoredModeIsSetup(stored, normalChecked, diagChecked, true), setup);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
