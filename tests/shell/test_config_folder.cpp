// Where an installed copy and a build-tree copy keep config.ini and ports/.
#include "tarvoplot/shell/config_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Checks which folder holds the settings. DefaultConfigDir takes the program's folder, the
// build-tree flag, XDG_CONFIG_HOME and the home folder as arguments, so its table needs neither
// the real environment nor a disk. IsBuildTreeBinDir does look at the disk and is tried in a
// temporary tree.
class TestConfigFolder : public QObject {
    Q_OBJECT
private slots:
    void defaultFolder_data() {
        QTest::addColumn<bool>("inBuildTree");
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("folder");
        // The build-tree flag goes first: the XDG_CONFIG_HOME given here is set, yet not used.
        QTest::newRow("build tree keeps the program's folder") << true << "/home/ham/.cfg"
                                                               << "/src/tarvoplot/build/bin";
        QTest::newRow("installed, XDG_CONFIG_HOME set") << false << "/home/ham/.cfg"
                                                        << "/home/ham/.cfg/tarvoplot";
        QTest::newRow("installed, XDG_CONFIG_HOME with a trailing slash")
            << false << "/home/ham/.cfg/"
            << "/home/ham/.cfg/tarvoplot";
        // A null string stands for the unset variable and gives .config under the home folder.
        QTest::newRow("installed, XDG_CONFIG_HOME unset")
            << false << QString() << "/home/ham/.config/tarvoplot";
        // A relative base is ignored, as the XDG base directory rule says.
        QTest::newRow("installed, XDG_CONFIG_HOME relative") << false << "cfg"
                                                             << "/home/ham/.config/tarvoplot";
    }
    void defaultFolder() {
        QFETCH(bool, inBuildTree);
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, folder);
        QCOMPARE(
            DefaultConfigDir("/src/tarvoplot/build/bin", inBuildTree, xdgConfigHome, "/home/ham"),
            folder);
    }

    void buildTreeIsKnownByItsCache() {
        QTemporaryDir tree;
        QVERIFY(QDir(tree.path()).mkpath("bin"));
        QVERIFY(!IsBuildTreeBinDir(tree.filePath("bin")));
        // The cache lies beside bin, in its parent folder. It stays empty, so its presence alone
        // decides.
        QFile cache(tree.filePath("CMakeCache.txt"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        QVERIFY(IsBuildTreeBinDir(tree.filePath("bin")));
    }
};

QTEST_GUILESS_MAIN(TestConfigFolder)
#include "test_config_folder.moc"
