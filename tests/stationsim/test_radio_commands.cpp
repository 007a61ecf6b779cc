// How the simulated radio reads Kenwood and K2 commands: one command at a time, and the byte
// stream from the port as it arrives, in pieces, in bulk and with junk in it.

#include "tools/stationsim/radio_commands.h"

#include <QTest>

using namespace tarvo::stationsim;

// Tests the radio's command handling in three parts: parseRadioCommand on one text without its
// ';', RadioCommandReader on bytes arriving in pieces, and kenwoodInformation, which builds the
// status line. The reader holds unfinished text between calls to feed and returns the commands
// that each piece completes, so a test keeps one reader for its whole stream. The stream table
// compares short texts made by summary, which lets a row state kinds, values and order together.
Q_DECLARE_METATYPE(RadioCommandKind)

namespace {

// One command as a short text, so a table can list what a stream should give.
QByteArray summary(const RadioCommand &command) {
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (command.kind) {
    case RadioCommandKind::SetFrequency:
        return "FA=" + QByteArray::number(command.frequencyHz);
    case RadioCommandKind::SetMode:
        return "MD=" + QByteArray::number(command.mode);
    case RadioCommandKind::Transmit:
        return "TX";
    case RadioCommandKind::Receive:
        return "RX";
    case RadioCommandKind::ToggleTransmit:
        return "SW20";
    case RadioCommandKind::QueryFrequency:
        return "FA?";
    case RadioCommandKind::QueryMode:
        return "MD?";
    case RadioCommandKind::QueryIdentity:
        return "ID?";
    case RadioCommandKind::QueryPower:
        return "PS?";
    case RadioCommandKind::QueryInformation:
        return "IF?";
    case RadioCommandKind::QueryAutoInformation:
        return "AI?";
    case RadioCommandKind::SetAutoInformation:
        return "AI=" + QByteArray::number(command.value);
    case RadioCommandKind::QueryFrequencyB:
        return "FB?";
    case RadioCommandKind::SetFrequencyB:
        return "FB=" + QByteArray::number(command.frequencyHz);
    case RadioCommandKind::QuerySatellite:
        return "SA?";
    case RadioCommandKind::QueryReceiveVfo:
        return "FR?";
    case RadioCommandKind::SetReceiveVfo:
        return "FR=" + QByteArray::number(command.value);
    case RadioCommandKind::QueryTransmitVfo:
        return "FT?";
    case RadioCommandKind::SetTransmitVfo:
        return "FT=" + QByteArray::number(command.value);
    case RadioCommandKind::Unrecognised:
        // The raw text is kept in the summary, so a row also checks exactly which bytes were
        // reported, blanks and control characters included.
        return "ignored:" + command.text;
    }
    // Reached only if kind holds a value outside the cases above; no table expects this text, so
    // the comparison would fail.
    return "impossible";
}

QByteArrayList singleBytes(const QByteArray &bytes) {
    QByteArrayList pieces;
    // The constructor taking a count and a character keeps a zero byte too, which a C string would
    // lose.
    for (const char c : bytes)
        pieces << QByteArray(1, c);
    return pieces;
}

} // namespace

class TestRadioCommands : public QObject {
    Q_OBJECT

private slots:
    void parsesOneCommand_data();
    void parsesOneCommand();
    void readsTheStream_data();
    void readsTheStream();
    void recoversAfterEndlessJunk();
    void informationLine();
};

void TestRadioCommands::informationLine() {
    // Hamlib reads the frequency from columns 2 to 12, PTT from 28, mode from 29, the receive
    // VFO from 30 and split from 32, and wants 37 characters before the ';'.
    const QByteArray line = kenwoodInformation(14035000, true, 6, 1, true);
    // 37 characters and the closing ';' make 38.
    QCOMPARE(line.size(), 38);
    QCOMPARE(line, QByteArray("IF00014035000     +000000000161010000;"));
    // These checks tie the literal above to the columns Hamlib reads, counted from 0: the
    // frequency fills indexes 2 to 12, and the single digits follow from 28 on.
    QCOMPARE(line.mid(2, 11), QByteArray("00014035000"));
    QCOMPARE(line[28], '1');
    QCOMPARE(line[29], '6');
    QCOMPARE(line[30], '1');
    QCOMPARE(line[32], '1');
    QCOMPARE(line.back(), ';');
    // The second line uses other values for each argument, so a digit that was fixed instead of
    // taken from its argument would show. 7100000 has 7 digits and gets 4 leading zeros to fill
    // 11.
    const QByteArray idle = kenwoodInformation(7100000, false, 3, 0, false);
    QCOMPARE(idle, QByteArray("IF00007100000     +000000000030000000;"));
}

void TestRadioCommands::parsesOneCommand_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<RadioCommandKind>("kind");
    // Rows for commands that carry no frequency or mode expect 0 in those columns, and so do
    // refused ones: a bad command must not leave a half-read value behind.
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<int>("mode");

    using K = RadioCommandKind;
    QTest::newRow("14.035 MHz") << QByteArray("FA00014035000") << K::SetFrequency
                                << qint64(14035000) << 0;
    QTest::newRow("3.5 MHz") << QByteArray("FA00003500000") << K::SetFrequency << qint64(3500000)
                             << 0;
    QTest::newRow("28.5 MHz") << QByteArray("FA00028500000") << K::SetFrequency << qint64(28500000)
                              << 0;
    // This value is far above the 32-bit limit of about 4.29 thousand million, so the frequency
    // has to stay 64 bits wide all the way.
    QTest::newRow("highest 11 digits")
        << QByteArray("FA99999999999") << K::SetFrequency << qint64(99999999999) << 0;
    QTest::newRow("frequency, lower case")
        << QByteArray("fa00007100000") << K::SetFrequency << qint64(7100000) << 0;
    QTest::newRow("frequency, mixed case")
        << QByteArray("fA00007100000") << K::SetFrequency << qint64(7100000) << 0;
    // Blanks and line ends around a command are tolerated, but the row with a blank between "FA"
    // and the digits must be refused.
    QTest::newRow("frequency, line end around")
        << QByteArray("\r\n FA00007100000\r\n") << K::SetFrequency << qint64(7100000) << 0;
    // The digit count must be exactly 11. One digit fewer or more could otherwise be read as a
    // frequency ten times too low or too high.
    QTest::newRow("frequency, 10 digits")
        << QByteArray("FA0001403500") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("frequency, 12 digits")
        << QByteArray("FA000140350000") << K::Unrecognised << qint64(0) << 0;
    // The last character is the letter O, not a zero.
    QTest::newRow("frequency, not a digit")
        << QByteArray("FA0001403500O") << K::Unrecognised << qint64(0) << 0;
    // The sign and ten digits also make 11 characters, so a length check alone would not refuse
    // this; each character has to be a digit.
    QTest::newRow("frequency, signed")
        << QByteArray("FA-0014035000") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("frequency, blank inside")
        << QByteArray("FA 00014035000") << K::Unrecognised << qint64(0) << 0;
    // The form is right but the value is not: zero is refused here and for VFO B.
    QTest::newRow("frequency 0 Hz")
        << QByteArray("FA00000000000") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("frequency query") << QByteArray("FA") << K::QueryFrequency << qint64(0) << 0;

    QTest::newRow("CW") << QByteArray("MD3") << K::SetMode << qint64(0) << 3;
    QTest::newRow("AM") << QByteArray("MD5") << K::SetMode << qint64(0) << 5;
    QTest::newRow("FSK") << QByteArray("MD6") << K::SetMode << qint64(0) << 6;
    QTest::newRow("mode, lower case") << QByteArray("md6") << K::SetMode << qint64(0) << 6;
    QTest::newRow("mode 0") << QByteArray("MD0") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("mode, two digits") << QByteArray("MD33") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("mode, a letter") << QByteArray("MDC") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("mode query") << QByteArray("MD") << K::QueryMode << qint64(0) << 0;

    QTest::newRow("TX") << QByteArray("TX") << K::Transmit << qint64(0) << 0;
    QTest::newRow("TX1") << QByteArray("TX1") << K::Transmit << qint64(0) << 0;
    QTest::newRow("tx") << QByteArray("tx") << K::Transmit << qint64(0) << 0;
    // TX may stand alone or carry a 1, while RX takes no digit at all in this table.
    QTest::newRow("TX3") << QByteArray("TX3") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("RX") << QByteArray("RX") << K::Receive << qint64(0) << 0;
    QTest::newRow("rx") << QByteArray("rx") << K::Receive << qint64(0) << 0;
    QTest::newRow("RX1") << QByteArray("RX1") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("SW20") << QByteArray("SW20") << K::ToggleTransmit << qint64(0) << 0;
    QTest::newRow("sw20") << QByteArray("sw20") << K::ToggleTransmit << qint64(0) << 0;
    QTest::newRow("SW21, another switch")
        << QByteArray("SW21") << K::Unrecognised << qint64(0) << 0;
    // One digit short and one digit too many: SW20 has to match as a whole, not as a prefix.
    QTest::newRow("SW2") << QByteArray("SW2") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("SW200") << QByteArray("SW200") << K::Unrecognised << qint64(0) << 0;

    QTest::newRow("unknown Kenwood command")
        << QByteArray("PC050") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("VFO B") << QByteArray("FB00007100000") << K::SetFrequencyB << qint64(7100000)
                           << 0;
    QTest::newRow("VFO B query") << QByteArray("FB") << K::QueryFrequencyB << qint64(0) << 0;
    QTest::newRow("VFO B 0 Hz") << QByteArray("FB00000000000") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("identity") << QByteArray("ID") << K::QueryIdentity << qint64(0) << 0;
    QTest::newRow("identity with text") << QByteArray("ID019") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("power") << QByteArray("PS") << K::QueryPower << qint64(0) << 0;
    QTest::newRow("information") << QByteArray("IF") << K::QueryInformation << qint64(0) << 0;
    QTest::newRow("satellite") << QByteArray("SA") << K::QuerySatellite << qint64(0) << 0;
    // The table has no column for the command's value, so only the kind is checked here; the
    // stream test sees the 0 as "AI=0".
    QTest::newRow("auto information off")
        << QByteArray("AI0") << K::SetAutoInformation << qint64(0) << 0;
    QTest::newRow("auto information 5") << QByteArray("AI5") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("receive VFO 3") << QByteArray("FR3") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("meter command") << QByteArray("P?") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("one letter") << QByteArray("F") << K::Unrecognised << qint64(0) << 0;
    QTest::newRow("empty") << QByteArray() << K::Unrecognised << qint64(0) << 0;
    // The explicit length is needed because the first byte is zero, where a C string would end and
    // leave the array empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\x80", 3) << K::Unrecognised << qint64(0) << 0;
}

void TestRadioCommands::parsesOneCommand() {
    QFETCH(QByteArray, text);
    QFETCH(RadioCommandKind, kind);
    QFETCH(qint64, hz);
    QFETCH(int, mode);

    const RadioCommand command = parseRadioCommand(text);
    QCOMPARE(command.kind, kind);
    QCOMPARE(command.frequencyHz, hz);
    QCOMPARE(command.mode, mode);
    // The text comes back as it was given, with its case and surrounding line ends, even when the
    // command was understood.
    QCOMPARE(command.text, text);
}

void TestRadioCommands::readsTheStream_data() {
    QTest::addColumn<QByteArrayList>("pieces"); // fed one after the other
    QTest::addColumn<QByteArrayList>("expected");

    // One byte over the limit, which is also how much of an overlong command the reader reports.
    const QByteArray junk33(RadioCommandReader::kLongestCommand + 1, 'x');

    QTest::newRow("one point, Kenwood, a write each")
        << QByteArrayList{"FA00014035000;", "MD3;", "TX;", "RX;"}
        << QByteArrayList{"FA=14035000", "MD=3", "TX", "RX"};
    QTest::newRow("one point, K2, all at once")
        << QByteArrayList{"FA00014035000;MD5;SW20;SW20;"}
        << QByteArrayList{"FA=14035000", "MD=5", "SW20", "SW20"};
    // The cuts fall inside the digits, between the letters of "MD" and "TX", and before a ';'.
    // Only the ';' may complete a command, wherever a piece ends.
    QTest::newRow("split inside commands")
        << QByteArrayList{"FA000140", "35000;M", "D", "6", ";T", "X;"}
        << QByteArrayList{"FA=14035000", "MD=6", "TX"};
    QTest::newRow("a byte at a time")
        << singleBytes("FA00007100000;SW20;RX;") << QByteArrayList{"FA=7100000", "SW20", "RX"};
    // The unfinished frequency gives neither a command nor a report; it waits for more bytes.
    QTest::newRow("not finished yet") << QByteArrayList{"TX;FA0001403"} << QByteArrayList{"TX"};
    QTest::newRow("lower case") << QByteArrayList{"fa00014035000;md3;tx;rx;sw20;"}
                                << QByteArrayList{"FA=14035000", "MD=3", "TX", "RX", "SW20"};
    QTest::newRow("queries") << QByteArrayList{"FA;MD;"} << QByteArrayList{"FA?", "MD?"};
    // The reader drops blank commands silently, although parseRadioCommand calls an empty text
    // Unrecognised. Line ends typed after a ';' would otherwise be reported as junk.
    QTest::newRow("empty commands pass")
        << QByteArrayList{";;TX; ;\r\n;RX;"} << QByteArrayList{"TX", "RX"};
    QTest::newRow("line ends after commands")
        << QByteArrayList{"TX;\r\n", "RX;\r\n"} << QByteArrayList{"TX", "RX"};
    QTest::newRow("unknown between known")
        << QByteArrayList{"TX;ZZ9;PC050;RX;"}
        << QByteArrayList{"TX", "ignored:ZZ9", "ignored:PC050", "RX"};
    QTest::newRow("Hamlib's TS-2000 opening the radio")
        << QByteArrayList{"ID;PS;IF;AI;AI0;FA;FB;SA;FR;FR0;FT;FT1;MD;"}
        << QByteArrayList{"ID?", "PS?", "IF?",  "AI?", "AI=0", "FA?", "FB?",
                          "SA?", "FR?", "FR=0", "FT?", "FT=1", "MD?"};
    // Both lengths are given because of the zero byte: 3 junk bytes and ";TX;" make 7, and
    // "ignored:" with the 3 bytes makes 11.
    QTest::newRow("binary junk") << QByteArrayList{QByteArray("\x00\xfe\x7f;TX;", 7)}
                                 << QByteArrayList{QByteArray("ignored:\x00\xfe\x7f", 11), "TX"};
    // The leading ';' ends an empty command, and the second "P?" is completed by the ';' that
    // opens the next piece.
    QTest::newRow("meter commands on the radio port")
        << QByteArrayList{";P?;P?", ";TX;"} << QByteArrayList{"ignored:P?", "ignored:P?", "TX"};
    // Blanks fill the command to exactly the limit, which shows that the ';' does not count
    // towards it.
    QTest::newRow("longest command is still read")
        << QByteArrayList{QByteArray("FA00014035000")
                              .leftJustified(RadioCommandReader::kLongestCommand, ' ') +
                          ";TX;"}
        << QByteArrayList{"FA=14035000", "TX"};
    // The frequency command after the junk is valid by itself, but no ';' separates the two, so it
    // is skipped as part of the same overlong command.
    QTest::newRow("too long: reported once, skipped to the ';'")
        << QByteArrayList{junk33 + "FA00014035000;TX;"}
        << QByteArrayList{"ignored:" + junk33, "TX"};
    QTest::newRow("too long over several reads")
        << QByteArrayList{QByteArray(20, 'x'), QByteArray(20, 'x'), QByteArray(20, 'x'), ";RX;"}
        << QByteArrayList{"ignored:" + junk33, "RX"};
    // Length is judged before blanks are trimmed. The command has 13 characters, so the report
    // holds limit + 1 - 13 blanks after it.
    QTest::newRow("a valid command padded too long is junk")
        << QByteArrayList{"FA00014035000" + QByteArray(40, ' ') + ";MD3;"}
        << QByteArrayList{"ignored:FA00014035000" +
                              QByteArray(RadioCommandReader::kLongestCommand + 1 - 13, ' '),
                          "MD=3"};
}

void TestRadioCommands::readsTheStream() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArrayList, expected);

    // One reader serves the whole row, since an unfinished command has to survive from one piece
    // to the next. Which piece delivered a command is not compared, only the overall order.
    RadioCommandReader reader;
    QByteArrayList got;
    for (const QByteArray &piece : pieces)
        for (const RadioCommand &command : reader.feed(piece))
            got << summary(command);
    QCOMPARE(got, expected);
}

void TestRadioCommands::recoversAfterEndlessJunk() {
    // A client spewing bytes without a ';' must neither fill memory nor get a report per byte,
    // and the first ';' brings the reader back.
    RadioCommandReader reader;
    qsizetype reports = 0;
    // 256 blocks of 4096 bytes make 1 MiB, one block for each byte value. The ';' is swapped for
    // 0, because it would end the overlong command and spoil the count of one report.
    for (int i = 0; i < 256; ++i)
        reports += reader.feed(QByteArray(4096, char(i == ';' ? 0 : i))).size();
    QCOMPARE(reports, 1);
    // "garbage" still belongs to the overlong command, so it vanishes without a second report and
    // TX is the only result.
    const QList<RadioCommand> after = reader.feed("garbage;TX;");
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].kind, RadioCommandKind::Transmit);
}

QTEST_GUILESS_MAIN(TestRadioCommands)
#include "test_radio_commands.moc"
