// Where a window restored from stored figures is put, against one or two screens.
#include "tarvoplot/shell/window_placement.h"

#include <QtTest>

using namespace tarvo;

namespace {
const QRect Laptop(0, 0, 1366, 738);              // a panel takes the bottom 30 pixels
const QRect RightMonitor(1366, -200, 1920, 1080); // placed higher than the laptop
constexpr int SetupHeight = 700;                  // the program's tallest mode, frame included
} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data() {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> one{Laptop};
        const QList<QRect> two{Laptop, RightMonitor};
        QTest::newRow("on screen") << one << QRect(100, 50, 580, 600) << QRect(100, 50, 580, 600);
        QTest::newRow("partly off to the right, title bar in reach")
            << one << QRect(1000, 50, 580, 600) << QRect(1000, 50, 580, 600);
        QTest::newRow("setup mode taller than a small screen stays")
            << QList<QRect>{QRect(0, 0, 800, 600)} << QRect(10, 20, 580, SetupHeight)
            << QRect(10, 20, 580, SetupHeight);
        QTest::newRow("far to the right")
            << one << QRect(9000, 50, 580, 600) << QRect(786, 50, 580, 600);
        QTest::newRow("far below")
            << one << QRect(100, 5000, 580, 600) << QRect(100, 138, 580, 600);
        QTest::newRow("title bar just under the panel")
            << one << QRect(100, 730, 580, 600) << QRect(100, 138, 580, 600);
        QTest::newRow("above the screen")
            << one << QRect(100, -400, 580, 600) << QRect(100, 0, 580, 600);
        QTest::newRow("too tall") << one << QRect(100, 50, 580, 60000) << QRect(100, 0, 580, 738);
        QTest::newRow("on the second monitor")
            << two << QRect(2000, -150, 580, 600) << QRect(2000, -150, 580, 600);
        QTest::newRow("above the laptop, on no monitor")
            << two << QRect(100, -150, 580, 600) << QRect(100, 0, 580, 600);
        QTest::newRow("mostly on the second monitor, off its bottom")
            << two << QRect(1500, 870, 580, 600) << QRect(1500, 280, 580, 600);
        QTest::newRow("on no screen goes to the primary")
            << two << QRect(-9000, -9000, 580, 600) << QRect(0, 0, 580, 600);
        QTest::newRow("no screens known")
            << QList<QRect>{} << QRect(9000, 9000, 580, 600) << QRect(9000, 9000, 580, 600);
    }
    void placement() {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceOnScreens(stored, screens, SetupHeight), placed);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
