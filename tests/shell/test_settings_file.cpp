// config.ini: reading by position and key, the conversions, writing, and broken files.
#include "support/unwritable_path.h"
#include "tarvoplot/shell/settings_file.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace tarvo;

namespace {

// The sixteen lines every copy of the program reads.
QByteArray sixteenLines() {
    // Line order matters here. "ListIndex" appears twice and only its order tells the two apart:
    // the first (5) is the Parameters list, the second (2) is XMIT Mode. The blank after "Com09"
    // is part of the value and must survive reading and writing.
    return "Position-Left=1500\r\nPosition-Top=750\r\nComPort=3\r\nHeight=10125\r\n"
           "mnuNormal=False\r\nmnuDiag=True\r\nListIndex=5\r\nListIndex=2\r\nSign=1\r\n"
           "Spline=1\r\nSample=3\r\nCTRL=Kenwood\r\nRigBaudRate=9600\r\nRigComPort=Com09 \r\n"
           "BandEdgeCorrection=1\r\nVersion=1\r\n";
}

QByteArray standardFile() {
    // Serves both as decoder input and as the exact bytes expected from the encoder, so its order,
    // line ends and number forms all count. It has 18 lines and no Width line.
    return sixteenLines() + "HamlibRig=2014\r\nHamlibPort=Com02\r\n";
}

// The decoded twin of standardFile(). A value changed in one must be changed in the other, or most
// tests below fail. Width stays unset, which is why the encoder is expected to write no line for
// it.
StoredSettings standardSettings() {
    StoredSettings s;
    s.Left = 1500;
    s.Top = 750;
    s.ComPort = 3;
    s.Height = 10125;
    s.MnuNormal = false;
    s.MnuDiag = true;
    s.ParameterIndex = 5;
    s.XmitModeIndex = 2;
    s.Sign = 1;
    s.Spline = 1;
    s.SampleIndex = 3;
    s.ControlProgram = QStringLiteral("Kenwood");
    s.RigBaudRate = QStringLiteral("9600");
    s.RigComPort = QStringLiteral("Com09 ");
    s.BandEdge = 1;
    s.Version = 1;
    s.HamlibRig = 2014;
    s.HamlibPort = QStringLiteral("Com02");
    return s;
}

// Parses and decodes in memory, so the tests of conversions and line order need no disk file.
StoredSettings decode(const QByteArray &text) {
    return DecodeSettings(ParseSettingsText(text));
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void readsEverySlot() { QCOMPARE(decode(standardFile()), standardSettings()); }

    // Compared byte for byte, so a change of key order, line end or number format shows up here
    // even if the result would still read back correctly.
    void writesTheStandardLayout() { QCOMPARE(EncodeSettings(standardSettings()), standardFile()); }

    void fileOfSixteenLinesReadsAsBefore() {
        StoredSettings expected = standardSettings();
        // Every setting is optional. Lines that are not in the file must leave their fields unset
        // and not filled with a default, which lets a caller tell "not stored" from a stored
        // value.
        expected.HamlibRig.reset();
        expected.HamlibPort.reset();
        QCOMPARE(decode(sixteenLines()), expected);
    }

    void hamlibLinesFollowTheSixteen() {
        // Older copies read the first sixteen lines by position: they must stay as they were.
        StoredSettings s = standardSettings();
        // Unset Hamlib values are still written, as model 2 and localhost:4532. This differs from
        // a negative position or an unset width, whose line is left out.
        s.HamlibRig.reset();
        s.HamlibPort.reset();
        QCOMPARE(EncodeSettings(s),
                 sixteenLines() + "HamlibRig=2\r\nHamlibPort=localhost:4532\r\n");
    }

    void hamlibModelNumbers_data() {
        QTest::addColumn<QByteArray>("value");
        // The test folds an unset model into 0 with value_or(0), so a row expecting 0 accepts both
        // an unset field and a stored 0.
        QTest::addColumn<int>("model"); // 0: not restored
        QTest::newRow("network") << QByteArray("2") << 2;
        QTest::newRow("TS-2000") << QByteArray("2014") << 2014;
        // 40001 is above 32767, the largest signed 16-bit value, so the model number needs a wider
        // type than the list indexes do.
        QTest::newRow("past 16 bits") << QByteArray("40001") << 40001;
        QTest::newRow("blank in front") << QByteArray(" 2014") << 2014;
        QTest::newRow("half to even") << QByteArray("2.5") << 2;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("letters") << QByteArray("TS2000") << 0;
        QTest::newRow("huge") << QByteArray("1e300") << 0;
    }
    void hamlibModelNumbers() {
        QFETCH(QByteArray, value);
        QFETCH(int, model);
        // The model line is appended as the seventeenth line, in its normal place, with no
        // HamlibPort line after it.
        const StoredSettings s = decode(sixteenLines() + "HamlibRig=" + value + "\r\n");
        QCOMPARE(s.HamlibRig.value_or(0), model);
    }

    void roundTripThroughDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        QVERIFY(WriteSettingsFile(path, standardSettings(), nullptr));
        QCOMPARE(DecodeSettings(ReadSettingsFile(path)), standardSettings());
    }

    void valueMayHoldEquals() {
        QByteArray text = standardFile();
        // Only the first equals sign parts the key from the value. Splitting at every one would
        // cut this value down to "a".
        text.replace("CTRL=Kenwood", "CTRL=a=b=c");
        QCOMPARE(*decode(text).ControlProgram, QStringLiteral("a=b=c"));
    }

    void numericConversions_data() {
        QTest::addColumn<QByteArray>("value");
        // -99 is used for "unset" because -1 is itself a valid stored value, meaning that nothing
        // is selected in the list.
        QTest::addColumn<int>("expected"); // -99 = not restored
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Ordinary rounding up would
        // give 3 for the first.
        QTest::newRow("2.5 rounds to 2") << QByteArray("2.5") << 2;
        QTest::newRow("3.5 rounds to 4") << QByteArray("3.5") << 4;
        QTest::newRow("blanks before") << QByteArray("   4") << 4;
        // Text that is no number counts as 0, which is a valid index, so the setting is restored
        // as 0 and not left unset.
        QTest::newRow("letters read as 0") << QByteArray("abc") << 0;
        QTest::newRow("out of the list") << QByteArray("9") << -99;
        QTest::newRow("nothing selected") << QByteArray("-1") << -1;
        // Too large for a 16-bit index: the value must be dropped, not wrapped into some number
        // that happens to fit the list.
        QTest::newRow("beyond 16 bits") << QByteArray("1e9") << -99;
    }
    void numericConversions() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QByteArray text = standardFile();
        text.replace("Sample=3", "Sample=" + value);
        const StoredSettings s = decode(text);
        QCOMPARE(s.SampleIndex ? int(*s.SampleIndex) : -99, expected);
    }

    void checkStates_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("0.5 rounds to 0") << QByteArray("0.5") << 0;
        // The range is checked after rounding. 1.5 lies halfway and goes to the even 2, which is
        // then refused, while 0.5 goes to 0 and is kept.
        QTest::newRow("1.5 rounds to 2: no such state") << QByteArray("1.5") << -99;
        QTest::newRow("junk reads 0") << QByteArray("x") << 0;
    }
    void checkStates() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QByteArray text = standardFile();
        text.replace("Sign=1", "Sign=" + value);
        const StoredSettings s = decode(text);
        QCOMPARE(s.Sign ? int(*s.Sign) : -99, expected);
    }

    void booleanText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -1 unreadable
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("tRUE") << "tRUE" << 1;
        QTest::newRow("FALSE") << "FALSE" << 0;
        // Numbers count as booleans too: -1 and 7 are true, 0 is false. Other words and empty text
        // give no value at all, which the test shows as -1.
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("7") << "7" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void booleanText() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto b = ParseBooleanText(text);
        QCOMPARE(b ? int(*b) : -1, expected);
    }

    void textsAreKeptAsTyped() {
        QByteArray text = standardFile();
        // Neither "MyRig 2" nor "Baud" is a usual choice, yet both must come back unchanged: the
        // decoder does not check these texts against a list or trim the blank of the port name.
        text.replace("CTRL=Kenwood", "CTRL=MyRig 2");
        text.replace("RigBaudRate=9600", "RigBaudRate=Baud");
        const StoredSettings s = decode(text);
        QCOMPARE(*s.ControlProgram, QStringLiteral("MyRig 2"));
        QCOMPARE(*s.RigBaudRate, QStringLiteral("Baud"));
        QCOMPARE(*s.RigComPort, QStringLiteral("Com09 "));
    }

    void twipsAreWrittenInShortestForm_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("whole twips") << QByteArray("1500") << QByteArray("1500");
        // 100.3 has no exact binary form. Printing all the digits of the single precision value
        // would give about 100.300003, so the writer must pick the shortest text that still reads
        // back as the same value.
        QTest::newRow("hand-edited fraction") << QByteArray("100.3") << QByteArray("100.3");
        QTest::newRow("fraction below one") << QByteArray("0.1") << QByteArray("0.1");
        QTest::newRow("exponent form") << QByteArray("1.5E3") << QByteArray("1500");
        QTest::newRow("large") << QByteArray("999999") << QByteArray("999999");
        // Single precision values near 1234 lie about 0.00012 apart, so the last digit of
        // 1234.56789 cannot be held. 1234.5679 is enough to name the same stored value.
        QTest::newRow("more digits than single precision holds")
            << QByteArray("1234.56789") << QByteArray("1234.5679");
    }
    void twipsAreWrittenInShortestForm() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        QByteArray text = standardFile();
        text.replace("Position-Left=1500", "Position-Left=" + stored);
        text.replace("Position-Top=750", "Position-Top=" + stored);
        text.replace("Height=10125", "Height=" + stored);
        const StoredSettings s = decode(text);
        const QByteArray out = EncodeSettings(s);
        // The line end is part of the search text. Without it "100.3" would also match a longer
        // number such as 100.300003.
        QVERIFY2(out.contains("Position-Left=" + written + "\r\n"), out.constData());
        QVERIFY2(out.contains("Position-Top=" + written + "\r\n"), out.constData());
        QVERIFY2(out.contains("Height=" + written + "\r\n"), out.constData());
        // What is written reads back as the very value that was held.
        QCOMPARE(decode(out), s);
    }

    void failedWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        QVERIFY(WriteSettingsFile(path, standardSettings(), nullptr));
        StoredSettings changed = standardSettings();
        changed.ComPort = 7;
        QString error;
        {
            // Cut short halfway, as on a full disk.
            FileSizeLimit limit;
            // If the size limit could not be set, the write below would succeed for the wrong
            // reason, so the test stops here first. The inner block ends the limit's lifetime
            // before the file is checked.
            QVERIFY(limit.ok());
            QVERIFY(!WriteSettingsFile(path, changed, &error));
        }
        QVERIFY(!error.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old content must be there to the byte, with ComPort still 3 and not 7. A writer that
        // emptied the file before writing would fail here.
        QCOMPARE(file.readAll(), standardFile());
        // The half-written data must not stay behind under another name either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
    }

    void negativePositionsAreLeftOut() {
        StoredSettings s = standardSettings();
        // A negative position has no line in the file, so a window left partly off screen comes
        // back with that position unset.
        s.Left = -60;
        s.Top = -15;
        const QByteArray text = EncodeSettings(s);
        QVERIFY(!text.contains("Position-Left"));
        QVERIFY(!text.contains("Position-Top"));
        QCOMPARE(text.count("\r\n"), 16); // 18 less the two, and no Width line
    }

    void missingLinesDoNotShiftLaterValues() {
        // A file written while the window was partly off screen.
        StoredSettings s = standardSettings();
        // Without the first line every later line moves up one place: ComPort is now second, where
        // Position-Top normally stands. Reading purely by position would mix up the values, so a
        // known key has to win over the place of its line.
        s.Left = -60;
        const StoredSettings back = decode(EncodeSettings(s));
        StoredSettings expected = standardSettings();
        expected.Left.reset();
        QCOMPARE(back, expected);
    }

    void unknownKeysFallBackToPosition() {
        QByteArray text = standardFile();
        // The other half of the rule: a key that is not known is taken by its place. The renamed
        // line is still the eleventh, so its 3 goes to the sample setting.
        text.replace("Sample=", "Whatever=");
        QCOMPARE(decode(text), standardSettings());
    }

    void missingFileRestoresNothing() {
        QTemporaryDir dir;
        // A missing file is no error for the reader. It decodes to a StoredSettings with nothing
        // set, the same as on a first start.
        QCOMPARE(DecodeSettings(ReadSettingsFile(dir.filePath("config.ini"))), StoredSettings());
    }

    void brokenFiles_data() {
        QTest::addColumn<QByteArray>("content");
        // The length is given because the data starts with a zero byte; built from a plain C
        // string, the array would end there and be empty.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe=\x01\x02\r\n\x7f\x80==\n\n", 13);
        // Three megabytes without an equals sign or a line end.
        QTest::newRow("one huge line") << QByteArray(3 << 20, '7');
        // 500000 digits are far beyond what a floating point number can hold, and a plain
        // conversion could give infinity. The isfinite check in the test is there for this row.
        QTest::newRow("huge value") << "Position-Left=" + QByteArray(500000, '9') + "\r\n";
        QByteArray many;
        // The same known key comes again and again, far past the number of lines a settings file
        // has.
        for (int i = 0; i < 5000; ++i)
            many += "ComPort=" + QByteArray::number(i) + "\r\n";
        QTest::newRow("thousands of lines") << many;
        QTest::newRow("no equals signs") << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("empty") << QByteArray();
        // The copy is needed because replace() changes the array it is called on.
        QTest::newRow("only LF line ends") << QByteArray(standardFile()).replace("\r\n", "\n");
    }
    void brokenFiles() {
        QFETCH(QByteArray, content);
        // Reaching these checks is itself part of the test, since the decoder must get through
        // each content without failing. Fields that are set must still obey their limits: -1 to 6
        // for the parameter index, at most 1024 characters for the control program.
        const StoredSettings s = decode(content);
        // Nothing to assert beyond sane values: each slot is absent or within its range.
        if (s.ParameterIndex)
            QVERIFY(*s.ParameterIndex >= -1 && *s.ParameterIndex <= 6);
        if (s.Left)
            QVERIFY(std::isfinite(*s.Left));
        if (s.ControlProgram)
            QVERIFY(s.ControlProgram->size() <= 1024);
    }

    void everyLineEndReads_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR alone") << QByteArray("\r");
        // Empty lines must not be counted as settings, and "\n\r" must not upset the order of the
        // lines around it.
        QTest::newRow("blank lines between") << QByteArray("\r\n\r\n");
        QTest::newRow("LF CR") << QByteArray("\n\r");
    }
    void everyLineEndReads() {
        QFETCH(QByteArray, lineEnd);
        QCOMPARE(decode(QByteArray(standardFile()).replace("\r\n", lineEnd)), standardSettings());
        // And without an end on the last line.
        QByteArray text = QByteArray(standardFile()).replace("\r\n", lineEnd);
        // Removes the whole line end, which is four bytes in the row with blank lines.
        text.chop(lineEnd.size());
        QCOMPARE(decode(text), standardSettings());
    }

    // Whichever line is left out, every other value keeps its own setting, whatever the
    // file's line ends.
    void aMissingLineLeavesTheOthers_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QByteArray>("lineEnd");
        for (const QByteArray &end : {QByteArray("\r\n"), QByteArray("\r")})
            for (int slot = 0; slot < SettingLineCount - 1; ++slot)
                QTest::addRow(
                    "%s without %s", end == "\r" ? "CR" : "CR LF",
                    qPrintable(SettingKeys()[size_t(slot)] + (slot == SlotXmitMode ? "(2)" : "")))
                    << slot << end;
    }
    void aMissingLineLeavesTheOthers() {
        QFETCH(int, slot);
        QFETCH(QByteArray, lineEnd);
        // Splitting at LF leaves the CR at the end of each piece, and the text after the final LF
        // becomes one empty piece. That piece is dropped so that join() plus one LF rebuilds the
        // CR LF file exactly, less the removed line. Only then are the line ends swapped.
        QList<QByteArray> lines = standardFile().split('\n');
        lines.removeLast(); // after the last CR LF
        lines.removeAt(slot);
        QByteArray text = lines.join('\n');
        text += '\n';
        text.replace("\r\n", lineEnd);

        StoredSettings expected = standardSettings();
        // One entry for each line of the standard file, in the same order, because the slot number
        // indexes this array. The seventh and eighth both clear XmitModeIndex: whichever
        // "ListIndex" line is removed, the remaining one is read as the first list. A new setting
        // needs its entry here at the matching place.
        const std::array<std::function<void()>, SettingLineCount - 1> clear = {
            [&] { expected.Left.reset(); },          [&] { expected.Top.reset(); },
            [&] { expected.ComPort.reset(); },       [&] { expected.Height.reset(); },
            [&] { expected.MnuNormal.reset(); },     [&] { expected.MnuDiag.reset(); },
            [&] { expected.XmitModeIndex.reset(); }, [&] { expected.XmitModeIndex.reset(); },
            [&] { expected.Sign.reset(); },          [&] { expected.Spline.reset(); },
            [&] { expected.SampleIndex.reset(); },   [&] { expected.ControlProgram.reset(); },
            [&] { expected.RigBaudRate.reset(); },   [&] { expected.RigComPort.reset(); },
            [&] { expected.BandEdge.reset(); },      [&] { expected.Version.reset(); },
            [&] { expected.HamlibRig.reset(); },     [&] { expected.HamlibPort.reset(); }};
        clear[size_t(slot)]();
        // With one "ListIndex" line left, nothing tells which list it was written for: it goes
        // to the first, the Parameters list, and XMIT Mode keeps its first-start state.
        if (slot == SlotParameter)
            expected.ParameterIndex = standardSettings().XmitModeIndex;
        QCOMPARE(decode(text), expected);
        // Written back, the settings the file held keep their values.
        const StoredSettings again = decode(EncodeSettings(expected));
        if (expected.ComPort)
            QCOMPARE(again.ComPort, expected.ComPort);
        if (expected.ControlProgram)
            QCOMPARE(again.ControlProgram, expected.ControlProgram);
        if (expected.XmitModeIndex)
            QCOMPARE(again.XmitModeIndex, expected.XmitModeIndex);
        if (expected.HamlibPort)
            QCOMPARE(again.HamlibPort, expected.HamlibPort);
    }

    void widthFollowsTheOthers() {
        StoredSettings s = standardSettings();
        // Width comes last, as the nineteenth line, so the place of every earlier line is
        // unchanged.
        s.Width = 22500;
        const QByteArray text = EncodeSettings(s);
        QVERIFY(text.startsWith(standardFile()));
        QVERIFY(text.endsWith("Width=22500\r\n"));
        QCOMPARE(decode(text), s);
        // The sixteen read by position, as older copies read them, are the same.
        QCOMPARE(text.split('\n').mid(0, 16), standardFile().split('\n').mid(0, 16));
        // A negative width is dropped on reading, not just avoided on writing. The replacement
        // works on a copy, so text keeps its valid line.
        QVERIFY(!decode(QByteArray(text).replace("Width=22500", "Width=-3")).Width);
    }

    void failedWriteReportsAndCreatesNothing() {
        QTemporaryDir dir;
        // The parent folder does not exist, so the file cannot be created. The writer must return
        // false and fill in the error text.
        const QString path = dir.filePath("missing-folder/config.ini");
        QString error;
        QVERIFY(!WriteSettingsFile(path, standardSettings(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void rewriteLeavesNoTemporaryFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        // The first round creates the file and the next two replace it, so both ways of writing
        // are checked for leftovers.
        for (int i = 0; i < 3; ++i)
            QVERIFY(WriteSettingsFile(path, standardSettings(), nullptr));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
    }
};

// Nothing here needs a window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
