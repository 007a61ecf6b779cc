// The stationsim program as the demo and tarvoplot's tests run it: a separate process with
// pseudo-terminals linked into a config folder, answering meter commands until it is signalled.
// These cases are about the meter and the process; the radio has its own suite.

#include "sim_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QTest>
#include <csignal>

namespace {

QByteArray columns(const QByteArray &reply, int first, int last) {
    return reply.mid(first - 1, last - first + 1);
}

double field(const QByteArray &reply, int first, int last) {
    return columns(reply, first, last).trimmed().toDouble();
}

} // namespace

// Each case starts its own simulator, so no state carries over from one row to the next. Most go
// through SimProcess and talk to the meter over its link; the bad command lines and the help texts
// use a bare QProcess, because those runs are expected to end by themselves without announcing a
// port.
class TestStationSimProcess : public QObject {
    Q_OBJECT

private slots:
    void announcesAndLinksItsPort_data();
    void announcesAndLinksItsPort();
    void answersEachCommand_data();
    void answersEachCommand();
    void answersQSerialPort();
    void readingFollowsOptions_data();
    void readingFollowsOptions();
    void faultModes_data();
    void faultModes();
    void survivesBadClients_data();
    void survivesBadClients();
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
    void keepsALinkANewerSimulatorTookOver();
    void rejectsBadCommandLines_data();
    void rejectsBadCommandLines();
    void helpAndVersion_data();
    void helpAndVersion();
};

void TestStationSimProcess::announcesAndLinksItsPort_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("linkName");
    QTest::addColumn<QString>("radioLinkName");

    QTest::newRow("default ports") << QStringList{} << "com1"
                                   << "com2";
    QTest::newRow("meter 3") << QStringList{"--meter-port", "3"} << "com3"
                             << "com2";
    QTest::newRow("meter 16, radio 1")
        << QStringList{"--meter-port", "16", "--rig-port", "1"} << "com16"
        << "com1";
    // The radio has to move as well: with the meter on 2 and the radio left on its default 2, the
    // program refuses to start.
    QTest::newRow("meter 2, radio 1")
        << QStringList{"--meter-port", "2", "--rig-port", "1"} << "com2"
        << "com1";
}

void TestStationSimProcess::announcesAndLinksItsPort() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, linkName);
    QFETCH(QString, radioLinkName);

    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.error()));
    const QString expectedLink =
        QDir(sim.configDir()).filePath(QStringLiteral("ports/") + linkName);
    // canonicalFilePath follows the links, so this compares the devices behind both paths, however
    // the fixture spells its own. The symLinkTarget check after it ties the link with the expected
    // name directly to the announced pty.
    QCOMPARE(QFileInfo(sim.linkPath()).canonicalFilePath(),
             QFileInfo(expectedLink).canonicalFilePath());
    QCOMPARE(QFile::symLinkTarget(expectedLink), sim.slavePath());
    QVERIFY(sim.slavePath().startsWith(QStringLiteral("/dev/pts/")));

    const QString expectedRadioLink =
        QDir(sim.configDir()).filePath(QStringLiteral("ports/") + radioLinkName);
    QCOMPARE(QFileInfo(sim.radioLinkPath()).canonicalFilePath(),
             QFileInfo(expectedRadioLink).canonicalFilePath());
    QCOMPARE(QFile::symLinkTarget(expectedRadioLink), sim.radioSlavePath());
    QVERIFY(sim.radioSlavePath().startsWith(QStringLiteral("/dev/pts/")));
    // Meter and radio need a pty each; with a shared one, commands for one would reach the other.
    QVERIFY(sim.radioSlavePath() != sim.slavePath());
}

void TestStationSimProcess::answersEachCommand_data() {
    QTest::addColumn<QByteArrayList>("pieces"); // written one after the other
    QTest::addColumn<int>("replies");

    QTest::newRow(";P? (38400 baud meter)") << QByteArrayList{";P?"} << 1;
    // A bare P is a whole command, and the same letter inside ;P? must not be counted a second
    // time: that row expects one reply too.
    QTest::newRow("P (115200 baud meter)") << QByteArrayList{"P"} << 1;
    QTest::newRow(";P? in single bytes") << QByteArrayList{";", "P", "?"} << 1;
    QTest::newRow("two commands at once") << QByteArrayList{";P?;P?"} << 2;
    QTest::newRow("three short commands") << QByteArrayList{"PPP"} << 3;
    QTest::newRow("line end ignored") << QByteArrayList{";P?\r\n"} << 1;
}

void TestStationSimProcess::answersEachCommand() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, replies);

    SimProcess sim;
    // Every reply below is expected to show 10.0 W, so the carrier has to be on without anyone
    // keying the radio.
    QVERIFY2(sim.start({QStringLiteral("--carrier-always-on")}), qPrintable(sim.error()));
    PortClient port;
    QVERIFY(port.open(sim.linkPath()));
    for (const QByteArray &piece : pieces) {
        QVERIFY(port.write(piece));
        QTest::qWait(20); // let each piece arrive on its own
    }
    // Replies follow each other without a separator, so they can only be told apart by length: two
    // commands give 86 bytes, cut at 0 and 43.
    const QByteArray received = port.read(43 * replies);
    QCOMPARE(received.size(), 43 * replies);
    for (int i = 0; i < replies; ++i) {
        const QByteArray reply = received.mid(43 * i, 43);
        QCOMPARE(reply.at(0), ';');
        QCOMPARE(columns(reply, 2, 8), QByteArray("   10.0"));
    }
}

void TestStationSimProcess::answersQSerialPort() {
    // tarvoplot talks to the meter through QSerialPort, which sets the line and locks the port.
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QSerialPort port;
    // QSerialPort gets the real device path, not the link in the config folder.
    port.setPortName(QFileInfo(sim.linkPath()).canonicalFilePath());
    port.setBaudRate(QSerialPort::Baud38400);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    for (const char *command : {";P?", "P"}) {
        // Drops whatever is left from the command before, so the 43 bytes counted below belong to
        // this command alone.
        port.clear();
        port.write(command);
        QByteArray reply;
        // The reply can arrive in pieces, so they are gathered until 43 bytes are there. Fifty
        // waits of 100 ms give up after about five seconds. waitForReadyRead also sends the
        // pending command, as no event loop runs here.
        for (int i = 0; i < 50 && reply.size() < 43; ++i) {
            port.waitForReadyRead(100);
            reply += port.readAll();
        }
        QCOMPARE(reply.size(), 43);
        QCOMPARE(reply.at(0), ';');
    }
}

void TestStationSimProcess::readingFollowsOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("dbm");
    QTest::addColumn<int>("phaseSign");
    QTest::addColumn<double>("minSwr");
    QTest::addColumn<double>("maxSwr");

    // dbm is the same power on a logarithmic scale relative to 1 mW: 10 W is 10000 mW, which gives
    // 40 dBm, and 100 W gives 50.
    QTest::newRow("defaults: 14.2 MHz, 10 W") << QStringList{} << 10.0 << 40.0 << 1 << 1.0 << 1.5;
    QTest::newRow("100 W") << QStringList{"--power", "100"} << 100.0 << 50.0 << 1 << 1.0 << 1.5;
    // This row and the next lie on either side of resonance. Both must show a clearly raised SWR,
    // so only the sign of the phase tells them apart: negative below, positive above.
    QTest::newRow("below resonance")
        << QStringList{"--freq", "13.5"} << 10.0 << 40.0 << -1 << 2.0 << 99.0;
    QTest::newRow("above resonance")
        << QStringList{"--freq", "15.0"} << 10.0 << 40.0 << 1 << 2.0 << 99.0;
    // Without power all the checked fields read zero. That includes the SWR, which is at least 1
    // for a real load, and dbm, whose logarithm would otherwise go to minus infinity.
    QTest::newRow("no power") << QStringList{"--power", "0"} << 0.0 << 0.0 << 0 << 0.0 << 0.0;
}

void TestStationSimProcess::readingFollowsOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(double, power);
    QFETCH(double, dbm);
    QFETCH(int, phaseSign);
    QFETCH(double, minSwr);
    QFETCH(double, maxSwr);

    SimProcess sim;
    QVERIFY2(sim.start(arguments << QStringLiteral("--carrier-always-on")),
             qPrintable(sim.error()));
    PortClient port;
    QVERIFY(port.open(sim.linkPath()));
    QVERIFY(port.write(";P?"));
    const QByteArray reply = port.read(43);
    QCOMPARE(reply.size(), 43);
    // QCOMPARE allows doubles only a tiny relative difference, which is none at all when 0 is
    // expected. The numbers in the table therefore have to be exactly what the field can print.
    QCOMPARE(field(reply, 2, 8), power);
    QCOMPARE(field(reply, 35, 38), dbm);
    const double phase = field(reply, 16, 20);
    // Reduces the phase to its sign, so the table does not depend on the exact angle: -45.0 gives
    // -1, and a field that prints 0.0 gives 0.
    QCOMPARE(phase > 0 ? 1 : phase < 0 ? -1 : 0, phaseSign);
    const double swr = field(reply, 40, 43);
    // On failure the whole reply is printed, which shows the other fields as well.
    QVERIFY2(swr >= minSwr && swr <= maxSwr, reply.constData());
}

void TestStationSimProcess::faultModes_data() {
    QTest::addColumn<QString>("fault");
    // Per command, in order: the length of what comes back and whether it starts with ';'.
    QTest::addColumn<QList<int>>("lengths");
    // Needs as many entries as lengths: the loop in faultModes counts over lengths and uses the
    // same index here.
    QTest::addColumn<QList<bool>>("semicolons");

    QTest::newRow("none") << "none" << QList<int>{43, 43} << QList<bool>{true, true};
    // An empty answer does not start with ';', hence false for a meter that says nothing.
    QTest::newRow("silent") << "silent" << QList<int>{0} << QList<bool>{false};
    QTest::newRow("short") << "short" << QList<int>{42} << QList<bool>{true};
    QTest::newRow("newline") << "newline" << QList<int>{44} << QList<bool>{true};
    QTest::newRow("garbage") << "garbage" << QList<int>{43, 43} << QList<bool>{false, false};
    // Three commands are needed to see the pattern: good, bad, good again. The bad reply keeps the
    // full length, so a reader cannot spot it by counting bytes.
    QTest::newRow("alternate") << "alternate" << QList<int>{43, 43, 43}
                               << QList<bool>{true, false, true};
    // The reply is complete and only delayed; it has to arrive within the 3000 ms that faultModes
    // waits.
    QTest::newRow("late") << "late" << QList<int>{43} << QList<bool>{true};
}

void TestStationSimProcess::faultModes() {
    QFETCH(QString, fault);
    QFETCH(QList<int>, lengths);
    QFETCH(QList<bool>, semicolons);

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--fault"), fault}), qPrintable(sim.error()));
    PortClient port;
    QVERIFY(port.open(sim.linkPath()));
    for (int i = 0; i < lengths.size(); ++i) {
        // The next command goes out only after the answer to this one has been read, so entry i of
        // the lists belongs to command i.
        QVERIFY(port.write(";P?"));
        // Wait for one more byte than a good reply, so too long a reply shows in full and
        // a silent meter is given a whole second.
        const QByteArray got = port.read(44, lengths[i] == 0 ? 1000 : 3000);
        // Shown as hex, since a garbage reply need not be printable.
        QVERIFY2(got.size() == lengths[i], got.toHex().constData());
        QCOMPARE(got.startsWith(';'), semicolons[i]);
        if (fault == QLatin1String("newline"))
            QVERIFY(got.endsWith('\r'));
    }
    QCOMPARE(sim.process().state(), QProcess::Running);
}

void TestStationSimProcess::survivesBadClients_data() {
    // Picks the branch in survivesBadClients. Only noise and flood are compared by name; reopen is
    // what the final else handles, so a new kind of abuse needs a branch of its own.
    QTest::addColumn<QString>("abuse");
    QTest::addColumn<QString>("fault");
    QTest::newRow("noise without commands") << "noise"
                                            << "none";
    QTest::newRow("flood of commands never read") << "flood"
                                                  << "none";
    QTest::newRow("flood of commands, late replies") << "flood"
                                                     << "late";
    QTest::newRow("closes and reopens") << "reopen"
                                        << "none";
}

void TestStationSimProcess::survivesBadClients() {
    QFETCH(QString, abuse);
    QFETCH(QString, fault);

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--fault"), fault}), qPrintable(sim.error()));
    PortClient port;
    QVERIFY(port.open(sim.linkPath()));
    if (abuse == QLatin1String("noise")) {
        // Sixteen rounds through all 256 byte values, with 'P' replaced by 'Q'. Control
        // characters, ';' and '?' are all in there, so neither terminal processing nor half a
        // command may trigger a reply.
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise += char(i % 256 == 'P' ? 'Q' : i % 256);
        QVERIFY(port.write(noise));
        QCOMPARE(port.read(1, 500), QByteArray()); // no 'P', no reply
    } else if (abuse == QLatin1String("flood")) {
        // Far more commands than the terminal buffers in both directions, none of the replies
        // read: the simulator must keep reading and drop replies, or this write stalls.
        QVERIFY(port.write(QByteArray(512 * 1024, 'P')));
        // Reads until a call comes back empty. Otherwise replies still on their way from the flood
        // would be taken for the answer to the single P at the end. Answering all 524288 commands
        // would take about 22.5 million bytes, so most of them cannot sit in the terminal's
        // buffers.
        while (!port.read(1 << 20, 1000, 0).isEmpty()) {
        }
        port.discardInput();
    } else {
        QVERIFY(port.write(";P?"));
        QCOMPARE(port.read(43).size(), 43);
        // When the last client closes a pty, Linux can report an error to the program on the other
        // side. The simulator must not take that for the end of its work.
        port.close();
        QVERIFY(port.open(sim.linkPath()));
    }
    // The same check follows every kind of abuse: one more command gets one good reply, and the
    // process is still the one that was started.
    QVERIFY(port.write("P"));
    const QByteArray reply = port.read(43);
    QCOMPARE(reply.size(), 43);
    QCOMPARE(reply.at(0), ';');
    QCOMPARE(sim.process().state(), QProcess::Running);
}

void TestStationSimProcess::endsCleanlyOnSignal_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStationSimProcess::endsCleanlyOnSignal() {
    QFETCH(int, signalNumber);

    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    {
        // A client still holding the port does not keep the simulator alive.
        PortClient port;
        QVERIFY(port.open(sim.linkPath()));
        // Has to stay inside this block: the client closes its port at the closing brace, and the
        // simulator must already have ended by then.
        QVERIFY(sim.stopWith(signalNumber));
    }
    // A process killed by the signal's default action would count as a crash here. A normal exit
    // with code 0 shows that the signal was caught and the program left in its own way.
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process().exitCode(), 0);
    // A stale link could name a reused pty.
    QVERIFY(!QFileInfo(sim.linkPath()).isSymLink());
    // isSymLink looks at the link itself, so it also finds one whose target is gone; exists()
    // follows the link and would miss that.
    QVERIFY(!QFileInfo(sim.radioLinkPath()).isSymLink());
}

// Two simulators share one config folder, and the second replaces both links of the first. When
// the first ends it may remove only links that still lead to its own ptys, or the running one
// would become unreachable.
void TestStationSimProcess::keepsALinkANewerSimulatorTookOver() {
    SimProcess older;
    QVERIFY2(older.start(), qPrintable(older.error()));
    SimProcess newer;
    QVERIFY2(newer.start({QStringLiteral("--config-dir"), older.configDir()}),
             qPrintable(newer.error()));
    // The paths come from the older simulator and the devices from the newer one, which proves
    // that the links were replaced and not put somewhere else.
    QCOMPARE(QFile::symLinkTarget(older.linkPath()), newer.slavePath());
    QCOMPARE(QFile::symLinkTarget(older.radioLinkPath()), newer.radioSlavePath());

    QVERIFY(older.stopWith(SIGTERM));
    QCOMPARE(older.process().exitCode(), 0);
    QCOMPARE(QFile::symLinkTarget(newer.linkPath()), newer.slavePath());
    QCOMPARE(QFile::symLinkTarget(newer.radioLinkPath()), newer.radioSlavePath());

    // The newer one still owns the links, so now they do have to disappear.
    QVERIFY(newer.stopWith(SIGTERM));
    QVERIFY(!QFileInfo(newer.linkPath()).isSymLink());
    QVERIFY(!QFileInfo(newer.radioLinkPath()).isSymLink());
}

// Exit code 2 means the command line was refused; 1 means the arguments were fine but the folder
// could not be used. Each complaint names the option or word at fault, so a refusal for a
// different reason does not pass.
void TestStationSimProcess::rejectsBadCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint"); // part of the message on stderr

    // "@DIR@" stands for a fresh config folder, "@FILE@" for a plain file in it.
    QTest::newRow("no config dir") << QStringList{} << 2 << "--config-dir";
    QTest::newRow("empty config dir") << QStringList{"--config-dir", ""} << 2 << "--config-dir";
    QTest::newRow("port 0") << QStringList{"--config-dir", "@DIR@", "--meter-port", "0"} << 2
                            << "--meter-port";
    // Just past the upper end of the range: 16 is accepted in the link test above.
    QTest::newRow("port 17") << QStringList{"--config-dir", "@DIR@", "--meter-port", "17"} << 2
                             << "--meter-port";
    QTest::newRow("port not a number")
        << QStringList{"--config-dir", "@DIR@", "--meter-port", "com1"} << 2 << "--meter-port";
    QTest::newRow("radio port 0") << QStringList{"--config-dir", "@DIR@", "--rig-port", "0"} << 2
                                  << "--rig-port";
    QTest::newRow("radio port 17")
        << QStringList{"--config-dir", "@DIR@", "--rig-port", "17"} << 2 << "--rig-port";
    QTest::newRow("radio port not a number")
        << QStringList{"--config-dir", "@DIR@", "--rig-port", "Com02"} << 2 << "--rig-port";
    QTest::newRow("radio on the meter's port")
        << QStringList{"--config-dir", "@DIR@", "--meter-port", "3", "--rig-port", "3"} << 2
        << "must differ";
    // Only the meter's port is given here, so the comparison has to include the radio's default
    // and not just the options that were typed.
    QTest::newRow("meter on the radio's default port")
        << QStringList{"--config-dir", "@DIR@", "--meter-port", "2"} << 2 << "must differ";
    QTest::newRow("frequency 0") << QStringList{"--config-dir", "@DIR@", "--freq", "0"} << 2
                                 << "--freq";
    QTest::newRow("frequency negative")
        << QStringList{"--config-dir", "@DIR@", "--freq", "-14.2"} << 2 << "--freq";
    // Number parsers commonly accept nan, and it compares false with every limit, so a test for
    // values that are too small or too large can let it through.
    QTest::newRow("frequency NaN")
        << QStringList{"--config-dir", "@DIR@", "--freq", "nan"} << 2 << "--freq";
    QTest::newRow("frequency with comma")
        << QStringList{"--config-dir", "@DIR@", "--freq", "14,2"} << 2 << "--freq";
    QTest::newRow("power negative")
        << QStringList{"--config-dir", "@DIR@", "--power", "-1"} << 2 << "--power";
    QTest::newRow("power absurd") << QStringList{"--config-dir", "@DIR@", "--power", "1e9"} << 2
                                  << "--power";
    QTest::newRow("unknown fault")
        << QStringList{"--config-dir", "@DIR@", "--fault", "smoke"} << 2 << "--fault";
    QTest::newRow("unknown option")
        << QStringList{"--config-dir", "@DIR@", "--baud", "9600"} << 2 << "baud";
    QTest::newRow("stray argument")
        << QStringList{"--config-dir", "@DIR@", "extra"} << 2 << "extra";
    QTest::newRow("config dir is a file") << QStringList{"--config-dir", "@FILE@"} << 1 << "cannot";
}

void TestStationSimProcess::rejectsBadCommandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not-a-folder"));
    {
        // The inner block closes the empty file before the simulator runs.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // arguments is this row's own copy, so filling in the folder leaves the table unchanged.
    arguments.replaceInStrings(QStringLiteral("@DIR@"), dir.path());
    arguments.replaceInStrings(QStringLiteral("@FILE@"), file);

    QProcess sim;
    sim.start(SimProcess::executable(), arguments);
    QVERIFY(sim.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("stationsim: ")) && err.contains(complaint),
             qPrintable(err));
    const QByteArray out = sim.readAllStandardOutput();
    QVERIFY(!out.contains("meter:") && !out.contains("radio:"));
    // com1 and com2 are the default links, and com3 is the one the row with both ports on 3 would
    // have made. A refused start must leave none of them behind.
    for (const char *link : {"ports/com1", "ports/com2", "ports/com3"})
        QVERIFY2(!QFileInfo(dir.filePath(QLatin1String(link))).isSymLink(), link);
}

void TestStationSimProcess::helpAndVersion_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("--help") << "--help"
                            << "--fault";
    QTest::newRow("-h") << "-h"
                        << "--config-dir";
    QTest::newRow("--help, radio") << "--help"
                                   << "--rig-port";
    QTest::newRow("--version") << "--version"
                               << "stationsim";
}

void TestStationSimProcess::helpAndVersion() {
    QFETCH(QString, option);
    QFETCH(QString, mentions);

    QProcess sim;
    // No --config-dir is passed, though a normal start insists on one: these options have to be
    // handled before that check. The text belongs on stdout, with exit code 0.
    sim.start(SimProcess::executable(), {option});
    QVERIFY(sim.waitForFinished(20000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(QString::fromLocal8Bit(sim.readAllStandardOutput()).contains(mentions));
}

QTEST_GUILESS_MAIN(TestStationSimProcess)
#include "test_stationsim_process.moc"
