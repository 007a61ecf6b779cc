#include "qelbridge/qelman.h"

#include "qelbridge/event_relay.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/object_path.h"
#include "qelman_adaptor.h"

namespace qelbridge {

QelMan::QelMan(quint64 id, EventRelay &relay, RigOwner &owner, QObject *parent)
    : QObject(parent), m_id(id), m_relay(relay), m_owner(owner) {
    new QelManAdaptor(this); // owned by this object
    setCallSign(QString());
    setNewCallSign(QString());
    setComment(QString());
    setNewComment(QString());
}

QString QelMan::path() const {
    return objectPath(kRigPathPrefix, m_id);
}

void QelMan::raise(const char *event) {
    if (m_subscriptions->empty())
        return; // nobody to wait for: the call is answered right away
    QDBusMessage reply;
    if (calledFromDBus()) {
        setDelayedReply(true);
        reply = message().createReply();
    }
    m_relay.deliver(QString::fromLatin1(event), m_subscriptions, reply);
}

void QelMan::SetData(int l1, int l2, double d, const QString &s) {
    NewlData1 = l1;
    NewdData = d;
    NewlData2 = l2;
    NewsData = s;
    raise("RaiseData");
}

void QelMan::SetMirlaWindow(int State) {
    NewMirlaWindow = State;
    raise("RaiseMirlaWindow");
}

void QelMan::SetUpdated() {
    raise("RaiseUpdated");
}

void QelMan::SetBand(int Band) {
    NewBand = Band;
    raise("RaiseBand");
}

// Leaves SMeter alone: only the rig-control program writes it.
void QelMan::ResetSMeter() {
    raise("RaiseResetSMeter");
}

void QelMan::SetStepOpFreq(int Direction) {
    NewStepOpFreq = Direction;
    raise("RaiseStepOpFreq");
}

void QelMan::SetTXFreq(double MhzFreq) {
    NewTXFreq = MhzFreq;
    raise("RaiseTXFreq");
}

void QelMan::SetRPT(int KhzShift, int Direction) {
    NewRPTOffset = KhzShift;
    NewRPT = Direction;
    raise("RaiseRPT");
}

void QelMan::SetTuner(int State) {
    NewTuner = State;
    raise("RaiseTuner");
}

void QelMan::SetPTT(int PTT) {
    NewPTT = PTT;
    raise("RaisePTT");
}

void QelMan::SetClarifier(double KhzOffset, int RX, int TX) {
    NewClarOffset = KhzOffset;
    NewRXClar = RX;
    NewTXClar = TX;
    raise("RaiseClarifier");
}

void QelMan::UpDown(int KhzStep) {
    NewStep = KhzStep;
    raise("RaiseUpDown");
}

void QelMan::SetDial(int Locked) {
    NewLockedDial = Locked;
    raise("RaiseDial");
}

void QelMan::SetMemory(int Channel) {
    NewMemory = Channel;
    raise("RaiseMemory");
}

void QelMan::SetOK() {
    raise("OK");
}

void QelMan::SetWindowState(int State) {
    NewWindowState = State;
    raise("RaiseWindowState");
}

void QelMan::Refresh() {
    raise("RaiseRefresh");
}

void QelMan::SetAutoMode(int State) {
    NewAutoMode = State;
    raise("RaiseAutoMode");
}

// The logger's own status: the one method that stores into a state property.
void QelMan::SetMirla(int State) {
    Mirla = State;
    raise("RaiseMirla");
}

void QelMan::SetVFOM() {
    raise("RaiseVFOM");
}

void QelMan::SetAeqB() {
    raise("RaiseAeqB");
}

void QelMan::SetSpot(double MhzFreq, const QString &CallSign, const QString &Comment) {
    NewFreq = MhzFreq;
    setNewCallSign(CallSign);
    setNewComment(Comment);
    raise("RaiseSpot");
}

void QelMan::SetSplit(int Split) {
    NewSplit = Split;
    raise("RaiseSplit");
}

void QelMan::SetVFO(int VFO) {
    NewVFO = VFO;
    raise("RaiseVFO");
}

void QelMan::SetComment(const QString &Comment) {
    setNewComment(Comment);
    raise("RaiseComment");
}

void QelMan::SetCallSign(const QString &CallSign) {
    setNewCallSign(CallSign);
    raise("RaiseCallSign");
}

void QelMan::SetFilter(int Filter) {
    NewFilter = Filter;
    raise("RaiseFilter");
}

void QelMan::SetMode(int Mode) {
    NewMode = Mode;
    raise("RaiseMode");
}

void QelMan::SetFreq(double MhzFreq) {
    NewFreq = MhzFreq;
    raise("RaiseFreq");
}

void QelMan::SetMonitoring(int Activity) {
    NewMonitoring = Activity;
    raise("RaiseMonitoring");
}

void QelMan::SetDual(int Dual) {
    NewDual = Dual;
    raise("RaiseDual");
}

unsigned QelMan::Advise(const QDBusObjectPath &receiver) {
    // The receiver is always taken on the caller's own connection: no party can subscribe
    // another party's objects.
    const QString party = message().service();
    m_owner.noteSubscriber(party);
    return m_subscriptions->add(party, receiver.path());
}

void QelMan::Unadvise(unsigned cookie) {
    if (!m_subscriptions->remove(message().service(), cookie))
        sendErrorReply(
            QString::fromLatin1(kErrorNotSubscribed),
            QStringLiteral("No receiver of yours is subscribed under cookie %1").arg(cookie));
}

void QelMan::Release() {
    if (!m_owner.releaseRigHold(*this, message().service()))
        sendErrorReply(QString::fromLatin1(kErrorNotHeld),
                       QStringLiteral("You hold no reference to %1").arg(path()));
}

} // namespace qelbridge
