/*
 * Handles the bus calls on a shared rig object, with raise() as the common path of the calls that
 * send an event: it stores the arguments, then hands the subscription list to the relay. Property
 * writes come in another way: propertyWritten() notes which party last wrote a transceiver
 * property, and partyGone() resets that state when this same party leaves. Advise() and Unadvise()
 * edit the list that raise() tests and delivers to. Who is acting is taken from caller(), not from
 * an argument.
 */
#include "qelbridge/qelman.h"

#include <QMetaProperty>
#include <QSet>

#include "qelbridge/event_relay.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/object_path.h"
#include "qelman_adaptor.h"

namespace qelbridge {

QelMan::QelMan(quint64 id, EventRelay &relay, RigOwner &owner, QObject *parent)
    : QObject(parent), m_id(id), m_relay(relay), m_owner(owner) {
    new QelManAdaptor(this); // owned by this object
    // Going through the setters pads these four, so a client that reads them before any write
    // already gets the fixed length. The merely capped texts stay empty.
    setCallSign(QString());
    setNewCallSign(QString());
    setComment(QString());
    setNewComment(QString());
}

QString QelMan::path() const {
    return objectPath(kRigPathPrefix, m_id);
}

namespace {

// The state properties through which a rig-control program reports its transceiver: all but the
// logger's own (Mirla, MirlaWindow) and the data channel, which carries no fixed meaning.
const QSet<QString> &transceiverStateNames() {
    // Each name must match a Q_PROPERTY exactly: forgetTransceiverState() looks it up by name, and
    // an unknown one would be skipped silently.
    static const QSet<QString> names = {
        QStringLiteral("Freq"),       QStringLiteral("Mode"),       QStringLiteral("Filter"),
        QStringLiteral("CallSign"),   QStringLiteral("Comment"),    QStringLiteral("VFO"),
        QStringLiteral("Split"),      QStringLiteral("CAT"),        QStringLiteral("SMeter"),
        QStringLiteral("TXFreq"),     QStringLiteral("AutoMode"),   QStringLiteral("Memory"),
        QStringLiteral("LockedDial"), QStringLiteral("ClarOffset"), QStringLiteral("RXClar"),
        QStringLiteral("TXClar"),     QStringLiteral("PTT"),        QStringLiteral("Tuner"),
        QStringLiteral("RPT"),        QStringLiteral("RPTOffset"),  QStringLiteral("StepOpFreq"),
        QStringLiteral("Band"),       QStringLiteral("Dual"),       QStringLiteral("Transceiver")};
    return names;
}

} // namespace

// PTT is counted on each write, even one that repeats the old value. The counter is unsigned and
// wraps to 0, so a reader should test it for change, not for growth.
void QelMan::propertyWritten(const QString &name) {
    if (name == u"PTT")
        ++m_pttReports;
    if (!transceiverStateNames().contains(name))
        return;
    const QString party = caller();
    // The last writer wins. If A writes Freq twice and then B writes Mode, the owner is asked to
    // watch A once and B once; A leaving afterwards resets nothing.
    if (party != m_reporter && !party.isEmpty()) {
        m_reporter = party;
        m_owner.watchParty(party);
    }
}

void QelMan::partyGone(const QString &party) {
    // Comes before the early return because a party may subscribe without ever having reported
    // state.
    dropSubscriber(party);
    if (party != m_reporter)
        return;
    // An empty reporter makes rigControl() read 0. The reset that follows does not pass through
    // propertyWritten(), so it neither moves PTTReport nor names a new reporter.
    m_reporter.clear();
    forgetTransceiverState();
}

void QelMan::forgetTransceiverState() {
    // Numbers to 0, texts empty (call sign and comment padded), as on a new rig object.
    const QMetaObject *mo = metaObject();
    for (const QString &name : transceiverStateNames()) {
        // A QVariant made from a type alone holds that type's default: 0, 0.0 or an empty string.
        // CallSign and Comment are written through their setters, which pad them again. PTT is in
        // the set too and gets 0 here, so its own assignment must stay after the loop.
        const QMetaProperty property = mo->property(mo->indexOfProperty(name.toLatin1()));
        property.write(this, QVariant(property.metaType()));
    }
    // Nobody can say whether the radio was left keyed: neither RX nor TX.
    PTT = kPttUnknown;
}

// `store` runs before this returns or not at all, which is why the Set methods can capture their
// arguments by reference.
void QelMan::raise(const char *event, const std::function<void()> &store) {
    if (m_subscriptions->empty()) {
        if (store)
            store();
        return; // nobody to wait for: the call is answered right away
    }
    if (m_relay.full()) {
        // Refused before anything is stored: the caller sees that nothing happened.
        sendErrorReply(kErrorNestedTooDeep,
                       QStringLiteral("%1 events are being delivered inside each other already")
                           .arg(EventRelay::kMaxNesting));
        return;
    }
    if (store)
        store();
    // The values are stored by now, so a receiver that reads the New properties while handling the
    // event finds them. The reply is delayed only on this path; the returns above leave no answer
    // pending.
    m_relay.deliver(QString::fromLatin1(event), m_subscriptions, delayReply());
}

void QelMan::SetData(int l1, int l2, double d, const QString &s) {
    raise("RaiseData", [&] {
        NewlData1 = l1;
        NewdData = d;
        NewlData2 = l2;
        // The text goes through its setter to be capped; the numbers are stored as they come.
        setNewsData(s);
    });
}

void QelMan::SetMirlaWindow(int State) {
    raise("RaiseMirlaWindow", [&] { NewMirlaWindow = State; });
}

void QelMan::SetUpdated() {
    raise("RaiseUpdated");
}

void QelMan::SetBand(int Band) {
    raise("RaiseBand", [&] { NewBand = Band; });
}

// Leaves SMeter alone: only the rig-control program writes it.
void QelMan::ResetSMeter() {
    raise("RaiseResetSMeter");
}

void QelMan::SetStepOpFreq(int Direction) {
    raise("RaiseStepOpFreq", [&] { NewStepOpFreq = Direction; });
}

void QelMan::SetTXFreq(double MhzFreq) {
    raise("RaiseTXFreq", [&] { NewTXFreq = MhzFreq; });
}

void QelMan::SetRPT(int KhzShift, int Direction) {
    // Both values are stored before the single event, so no receiver sees a new offset with an old
    // direction.
    raise("RaiseRPT", [&] {
        NewRPTOffset = KhzShift;
        NewRPT = Direction;
    });
}

void QelMan::SetTuner(int State) {
    raise("RaiseTuner", [&] { NewTuner = State; });
}

void QelMan::SetPTT(int PTT) {
    // The parameter hides the member PTT. Only the request changes here: PTT and PTTReport stay as
    // they are until a party writes the property.
    raise("RaisePTT", [&] { NewPTT = PTT; });
}

void QelMan::SetClarifier(double KhzOffset, int RX, int TX) {
    raise("RaiseClarifier", [&] {
        NewClarOffset = KhzOffset;
        NewRXClar = RX;
        NewTXClar = TX;
    });
}

void QelMan::UpDown(int KhzStep) {
    // Holds the latest step, not a sum: two calls with 5 leave 5 and raise two events.
    raise("RaiseUpDown", [&] { NewStep = KhzStep; });
}

void QelMan::SetDial(int Locked) {
    raise("RaiseDial", [&] { NewLockedDial = Locked; });
}

void QelMan::SetMemory(int Channel) {
    raise("RaiseMemory", [&] { NewMemory = Channel; });
}

void QelMan::SetOK() {
    // This event name has no Raise prefix, unlike the others.
    raise("OK");
}

void QelMan::SetWindowState(int State) {
    raise("RaiseWindowState", [&] { NewWindowState = State; });
}

void QelMan::Refresh() {
    raise("RaiseRefresh");
}

void QelMan::SetAutoMode(int State) {
    raise("RaiseAutoMode", [&] { NewAutoMode = State; });
}

// The logger's own status: the one method that stores into a state property.
void QelMan::SetMirla(int State) {
    // Mirla is not among transceiverStateNames(), so it survives the reporter's leaving.
    raise("RaiseMirla", [&] { Mirla = State; });
}

void QelMan::SetVFOM() {
    raise("RaiseVFOM");
}

void QelMan::SetAeqB() {
    raise("RaiseAeqB");
}

void QelMan::SetSpot(double MhzFreq, const QString &CallSign, const QString &Comment) {
    // These properties are shared with SetFreq, SetCallSign and SetComment; the event name tells a
    // receiver which request it got.
    raise("RaiseSpot", [&] {
        NewFreq = MhzFreq;
        setNewCallSign(CallSign);
        setNewComment(Comment);
    });
}

void QelMan::SetSplit(int Split) {
    raise("RaiseSplit", [&] { NewSplit = Split; });
}

void QelMan::SetVFO(int VFO) {
    raise("RaiseVFO", [&] { NewVFO = VFO; });
}

void QelMan::SetComment(const QString &Comment) {
    raise("RaiseComment", [&] { setNewComment(Comment); });
}

void QelMan::SetCallSign(const QString &CallSign) {
    raise("RaiseCallSign", [&] { setNewCallSign(CallSign); });
}

void QelMan::SetFilter(int Filter) {
    raise("RaiseFilter", [&] { NewFilter = Filter; });
}

void QelMan::SetMode(int Mode) {
    raise("RaiseMode", [&] { NewMode = Mode; });
}

void QelMan::SetFreq(double MhzFreq) {
    raise("RaiseFreq", [&] { NewFreq = MhzFreq; });
}

void QelMan::SetMonitoring(int Activity) {
    raise("RaiseMonitoring", [&] { NewMonitoring = Activity; });
}

void QelMan::SetDual(int Dual) {
    raise("RaiseDual", [&] { NewDual = Dual; });
}

unsigned QelMan::Advise(const QDBusObjectPath &receiver) {
    // The receiver is always taken on the caller's own connection: no party can subscribe
    // another party's objects.
    const QString party = caller();
    if (receiver.path().size() > kTextCapLength) {
        // Kept for as long as the subscription lasts: no party stores megabytes this way.
        sendErrorReply(
            bus::kErrorInvalidArgs,
            QStringLiteral("A receiver's path is at most %1 characters long").arg(kTextCapLength));
        return 0;
    }
    // Subscribing the same path twice gives two entries with a cookie each, and each needs its own
    // Unadvise.
    const unsigned cookie = m_subscriptions->add(party, receiver.path());
    if (cookie == 0) {
        sendErrorReply(kErrorTooManySubscriptions,
                       QStringLiteral("A party may subscribe at most %1 receivers")
                           .arg(Subscriptions::kMaxPerParty));
        return 0;
    }
    m_owner.watchParty(party);
    return cookie;
}

void QelMan::Unadvise(unsigned cookie) {
    // An unknown cookie and another party's cookie get the same answer.
    if (!m_subscriptions->remove(caller(), cookie))
        sendErrorReply(
            kErrorNotSubscribed,
            QStringLiteral("No receiver of yours is subscribed under cookie %1").arg(cookie));
}

void QelMan::Release() {
    if (!m_owner.releaseRigHold(*this, caller()))
        sendErrorReply(kErrorNotHeld, QStringLiteral("You hold no reference to %1").arg(path()));
}

} // namespace qelbridge
