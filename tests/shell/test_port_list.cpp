// The serial port lists shared by the meter port and the rig port.
#include "tarvoplot/shell/port_list.h"

#include <QtTest>

using namespace tarvo;

class TestPortList : public QObject {
    Q_OBJECT
private slots:
    // Item text and port number must stay in step: the loop reads every entry back, so index 0
    // gives port 1 and index 15 gives port 16.
    void items() {
        const QStringList items = ComPortItems();
        QCOMPARE(items.size(), 16);
        QCOMPARE(items.first(), QStringLiteral("Com01"));
        // The trailing blank belongs to the ninth entry's text; the settings tests store the same
        // "Com09 ".
        QCOMPARE(items[8], QStringLiteral("Com09 "));
        QCOMPARE(items.last(), QStringLiteral("Com16"));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(ComPortNumber(items[i]), i + 1);
    }

    void portNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("Com01") << "Com01" << 1;
        QTest::newRow("Com10") << "Com10" << 10;
        QTest::newRow("Com09 with its blank") << "Com09 " << 9;
        // Text without a port number gives 0, so 0 stands for no port.
        QTest::newRow("typed text") << "Baud" << 0;
        // The number is not held to the 16 listed entries.
        QTest::newRow("typed port beyond the list") << "Com32" << 32;
        QTest::newRow("empty") << "" << 0;
    }
    void portNumbers() {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(ComPortNumber(text), port);
    }
};

QTEST_GUILESS_MAIN(TestPortList)
#include "test_port_list.moc"
