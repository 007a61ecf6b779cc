// The simulated meter's mix of bad replies for long runs: every bad kind is one a poller must
// refuse, a late reply arrives with the next one, and the share of bad replies is as asked.

#include "tools/stationsim/meter_mix.h"
#include "tools/stationsim/reply_format.h"

#include <QSet>
#include <QTest>

using namespace tarvo::stationsim;

namespace {

bool acceptable(const QByteArray &bytes) {
    return bytes.size() == kReplyLength && bytes.startsWith(';');
}

QByteArray sampleReply() {
    MeterReading r;
    r.powerWatts = 10;
    r.impedanceOhms = 50;
    r.swr = 1.2;
    return formatReply(r);
}

} // namespace

class TestMeterMix : public QObject {
    Q_OBJECT

private slots:
    void noShareSendsEveryReplyUnchanged();
    void everyBadKindIsRefusedByAPoller();
    void lateReplyComesWithTheNextOne();
    void shareOfBadRepliesIsAsAsked();
};

void TestMeterMix::noShareSendsEveryReplyUnchanged() {
    MeterReplyMix mix(0, 1);
    const QByteArray reply = sampleReply();
    for (int i = 0; i < 1000; ++i) {
        MixedReply kind = MixedReply::Late;
        QCOMPARE(mix.next(reply, &kind), reply);
        QCOMPARE(kind, MixedReply::Good);
    }
}

void TestMeterMix::everyBadKindIsRefusedByAPoller() {
    MeterReplyMix mix(100, 7);
    const QByteArray reply = sampleReply();
    QSet<QString> seen;
    for (int i = 0; i < 5000; ++i) {
        MixedReply kind = MixedReply::Good;
        const QByteArray bytes = mix.next(reply, &kind);
        seen.insert(QString::fromLatin1(mixedReplyName(kind)));
        QVERIFY2(kind != MixedReply::Good, "every reply is bad at 100 %");
        QVERIFY2(!acceptable(bytes), mixedReplyName(kind));
    }
    QCOMPARE(seen, (QSet<QString>{"garbled", "short", "long", "late", "missing", "after-late"}));
}

void TestMeterMix::lateReplyComesWithTheNextOne() {
    MeterReplyMix mix(100, 3);
    const QByteArray first = sampleReply();
    MixedReply kind = MixedReply::Good;
    // The fourth bad reply in turn is the late one.
    for (int i = 0; i < 3; ++i)
        mix.next(first, &kind);
    QCOMPARE(mix.next(first, &kind), QByteArray());
    QCOMPARE(kind, MixedReply::Late);
    const QByteArray second = QByteArray(first).replace(1, 1, "9");
    QCOMPARE(mix.next(second, &kind), first + second);
    QCOMPARE(kind, MixedReply::AfterLate);
}

void TestMeterMix::shareOfBadRepliesIsAsAsked() {
    MeterReplyMix mix(5, 11);
    const QByteArray reply = sampleReply();
    int bad = 0;
    const int total = 20000;
    for (int i = 0; i < total; ++i) {
        MixedReply kind = MixedReply::Good;
        mix.next(reply, &kind);
        if (kind != MixedReply::Good && kind != MixedReply::AfterLate)
            ++bad;
    }
    // 5 % of 20000 is 1000; the binomial spread is about 31.
    QVERIFY2(bad > 850 && bad < 1150, qPrintable(QString::number(bad)));
}

QTEST_GUILESS_MAIN(TestMeterMix)
#include "test_meter_mix.moc"
