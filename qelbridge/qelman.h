#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "qelbridge/bus/call_context.h"
#include "qelbridge/bus/property_write_listener.h"
#include "qelbridge/capped_text.h"
#include "qelbridge/fixed_text.h"
#include "qelbridge/subscriptions.h"

namespace qelbridge {

class EventRelay;
class QelMan;

// What a rig object needs from the broker that owns it.
class RigOwner {
public:
    virtual ~RigOwner() = default;
    virtual bool releaseRigHold(QelMan &rig, const QString &party) = 0;
    // The rig is to hear (partyGone) when `party`, a subscriber or the reporter of the
    // transceiver's state, leaves the bus.
    virtual void watchParty(const QString &party) = 0;
};

// The shared rig object: one transceiver state that every party reads and writes, and the
// requests and notifications the parties pass to each other as events.
//
// It stores what it is given and interprets nothing. A Set method stores its arguments into
// request properties, then raises its event; the raising call is answered once every
// subscribed receiver has handled the event.
//
// Two reports are the broker's own: PTTReport counts the writes of PTT, so a client can tell a
// PTT written after its SetPTT from an older one, and RigControl says whether the party that
// last reported the transceiver's state is still on the bus. When that party leaves, its report
// ends: the transceiver state goes back to its start values and PTT reads kPttUnknown.
class QelMan : public QObject, protected bus::CallContext, public bus::PropertyWriteListener {
    Q_OBJECT
    Q_PROPERTY(double Freq MEMBER Freq)
    Q_PROPERTY(int Mode MEMBER Mode)
    Q_PROPERTY(int Filter MEMBER Filter)
    Q_PROPERTY(QString CallSign READ callSign WRITE setCallSign)
    Q_PROPERTY(QString Comment READ comment WRITE setComment)
    Q_PROPERTY(int VFO MEMBER VFO)
    Q_PROPERTY(int Split MEMBER Split)
    Q_PROPERTY(int CAT MEMBER CAT)
    Q_PROPERTY(int SMeter MEMBER SMeter)
    Q_PROPERTY(double TXFreq MEMBER TXFreq)
    Q_PROPERTY(int Mirla MEMBER Mirla)
    Q_PROPERTY(int AutoMode MEMBER AutoMode)
    Q_PROPERTY(int Memory MEMBER Memory)
    Q_PROPERTY(int LockedDial MEMBER LockedDial)
    Q_PROPERTY(double ClarOffset MEMBER ClarOffset)
    Q_PROPERTY(int RXClar MEMBER RXClar)
    Q_PROPERTY(int TXClar MEMBER TXClar)
    Q_PROPERTY(int PTT MEMBER PTT)
    Q_PROPERTY(int Tuner MEMBER Tuner)
    Q_PROPERTY(int RPT MEMBER RPT)
    Q_PROPERTY(int RPTOffset MEMBER RPTOffset)
    Q_PROPERTY(int StepOpFreq MEMBER StepOpFreq)
    Q_PROPERTY(int Band MEMBER Band)
    Q_PROPERTY(int MirlaWindow MEMBER MirlaWindow)
    Q_PROPERTY(int lData1 MEMBER lData1)
    Q_PROPERTY(int lData2 MEMBER lData2)
    Q_PROPERTY(QString sData READ sDataText WRITE setSData)
    Q_PROPERTY(double dData MEMBER dData)
    Q_PROPERTY(int Dual MEMBER Dual)
    Q_PROPERTY(int NewRXClar MEMBER NewRXClar)
    Q_PROPERTY(int NewPTT MEMBER NewPTT)
    Q_PROPERTY(int NewTXClar MEMBER NewTXClar)
    Q_PROPERTY(double NewClarOffset MEMBER NewClarOffset)
    Q_PROPERTY(int NewLockedDial MEMBER NewLockedDial)
    Q_PROPERTY(int NewTuner MEMBER NewTuner)
    Q_PROPERTY(int NewWindowState MEMBER NewWindowState)
    Q_PROPERTY(int NewMemory MEMBER NewMemory)
    Q_PROPERTY(int NewRPT MEMBER NewRPT)
    Q_PROPERTY(int NewRPTOffset MEMBER NewRPTOffset)
    Q_PROPERTY(double NewTXFreq MEMBER NewTXFreq)
    Q_PROPERTY(int NewStepOpFreq MEMBER NewStepOpFreq)
    Q_PROPERTY(int NewBand MEMBER NewBand)
    Q_PROPERTY(int NewlData1 MEMBER NewlData1)
    Q_PROPERTY(int NewlData2 MEMBER NewlData2)
    Q_PROPERTY(int NewMirlaWindow MEMBER NewMirlaWindow)
    Q_PROPERTY(QString NewsData READ newsData WRITE setNewsData)
    Q_PROPERTY(double NewFreq MEMBER NewFreq)
    Q_PROPERTY(int NewMode MEMBER NewMode)
    Q_PROPERTY(int NewFilter MEMBER NewFilter)
    Q_PROPERTY(QString NewCallSign READ newCallSign WRITE setNewCallSign)
    Q_PROPERTY(QString NewComment READ newComment WRITE setNewComment)
    Q_PROPERTY(int NewVFO MEMBER NewVFO)
    Q_PROPERTY(int NewSplit MEMBER NewSplit)
    Q_PROPERTY(double NewdData MEMBER NewdData)
    Q_PROPERTY(int NewStep MEMBER NewStep)
    Q_PROPERTY(int NewAutoMode MEMBER NewAutoMode)
    Q_PROPERTY(int NewMonitoring MEMBER NewMonitoring)
    Q_PROPERTY(int NewDual MEMBER NewDual)
    Q_PROPERTY(QString Transceiver READ transceiver WRITE setTransceiver)
    Q_PROPERTY(uint PTTReport READ pttReport)
    Q_PROPERTY(int RigControl READ rigControl)

public:
    QelMan(quint64 id, EventRelay &relay, RigOwner &owner, QObject *parent = nullptr);

    quint64 id() const { return m_id; }
    QString path() const;
    bool hasSubscriber(const QString &party) const { return m_subscriptions->hasService(party); }
    void dropSubscriber(const QString &party) { m_subscriptions->removeService(party); }
    // Whether the rig needs to hear when `party` leaves the bus.
    bool involves(const QString &party) const {
        return hasSubscriber(party) || party == m_reporter;
    }
    // `party` has left the bus.
    void partyGone(const QString &party);

    uint pttReport() const { return m_pttReports; }
    int rigControl() const { return m_reporter.isEmpty() ? 0 : 1; }
    void propertyWritten(const QString &name) override;

    QString callSign() const { return CallSign; }
    void setCallSign(const QString &value) { CallSign = fixedText(value, kCallSignLength); }
    QString newCallSign() const { return NewCallSign; }
    void setNewCallSign(const QString &value) { NewCallSign = fixedText(value, kCallSignLength); }
    QString comment() const { return Comment; }
    void setComment(const QString &value) { Comment = fixedText(value, kCommentLength); }
    QString newComment() const { return NewComment; }
    void setNewComment(const QString &value) { NewComment = fixedText(value, kCommentLength); }
    QString sDataText() const { return sData; }
    void setSData(const QString &value) { sData = cappedText(value); }
    QString newsData() const { return NewsData; }
    void setNewsData(const QString &value) { NewsData = cappedText(value); }
    QString transceiver() const { return Transceiver; }
    void setTransceiver(const QString &value) { Transceiver = cappedText(value); }

    // Methods of the rig object, called through its adaptor.
    void SetData(int l1, int l2, double d, const QString &s);
    void SetMirlaWindow(int State);
    void SetUpdated();
    void SetBand(int Band);
    void ResetSMeter();
    void SetStepOpFreq(int Direction);
    void SetTXFreq(double MhzFreq);
    void SetRPT(int KhzShift, int Direction);
    void SetTuner(int State);
    void SetPTT(int PTT);
    void SetClarifier(double KhzOffset, int RX, int TX);
    void UpDown(int KhzStep);
    void SetDial(int Locked);
    void SetMemory(int Channel);
    void SetOK();
    void SetWindowState(int State);
    void Refresh();
    void SetAutoMode(int State);
    void SetMirla(int State);
    void SetVFOM();
    void SetAeqB();
    void SetSpot(double MhzFreq, const QString &CallSign, const QString &Comment);
    void SetSplit(int Split);
    void SetVFO(int VFO);
    void SetComment(const QString &Comment);
    void SetCallSign(const QString &CallSign);
    void SetFilter(int Filter);
    void SetMode(int Mode);
    void SetFreq(double MhzFreq);
    void SetMonitoring(int Activity);
    void SetDual(int Dual);

    unsigned Advise(const QDBusObjectPath &receiver);
    void Unadvise(unsigned cookie);
    void Release();

private:
    // Stores with `store`, then raises `event`; refused with an error, before anything is stored,
    // when events already nest as deep as the relay allows.
    void raise(const char *event, const std::function<void()> &store = {});
    // The transceiver's state as a rig object starts, but PTT, which is not known.
    void forgetTransceiverState();

    const quint64 m_id;
    EventRelay &m_relay;
    RigOwner &m_owner;
    std::shared_ptr<Subscriptions> m_subscriptions = std::make_shared<Subscriptions>();
    uint m_pttReports = 0;
    QString m_reporter; // unique bus name of the party that last wrote the transceiver's state

    // The state, in the rig-control program's declared order. Numbers start at 0, texts empty;
    // call sign and comment are padded by the constructor.
    double Freq = 0.0;
    int Mode = 0;
    int Filter = 0;
    QString CallSign;
    QString Comment;
    int VFO = 0;
    int Split = 0;
    int CAT = 0;
    int SMeter = 0;
    double TXFreq = 0.0;
    int Mirla = 0;
    int AutoMode = 0;
    int Memory = 0;
    int LockedDial = 0;
    double ClarOffset = 0.0;
    int RXClar = 0;
    int TXClar = 0;
    int PTT = 0;
    int Tuner = 0;
    int RPT = 0;
    int RPTOffset = 0;
    int StepOpFreq = 0;
    int Band = 0;
    int MirlaWindow = 0;
    int lData1 = 0;
    int lData2 = 0;
    QString sData;
    double dData = 0.0;
    int Dual = 0;
    int NewRXClar = 0;
    int NewPTT = 0;
    int NewTXClar = 0;
    double NewClarOffset = 0.0;
    int NewLockedDial = 0;
    int NewTuner = 0;
    int NewWindowState = 0;
    int NewMemory = 0;
    int NewRPT = 0;
    int NewRPTOffset = 0;
    double NewTXFreq = 0.0;
    int NewStepOpFreq = 0;
    int NewBand = 0;
    int NewlData1 = 0;
    int NewlData2 = 0;
    int NewMirlaWindow = 0;
    QString NewsData;
    double NewFreq = 0.0;
    int NewMode = 0;
    int NewFilter = 0;
    QString NewCallSign;
    QString NewComment;
    int NewVFO = 0;
    int NewSplit = 0;
    double NewdData = 0.0;
    int NewStep = 0;
    int NewAutoMode = 0;
    int NewMonitoring = 0;
    int NewDual = 0;
    QString Transceiver;
};

} // namespace qelbridge
