#pragma once

#include <QString>

namespace tarvo {

// The fixed waits of one control path around the keyed carrier.
struct PathTimings {
    int sampleWaitExtra = 2;  // seconds added to the Sample Time index
    int pauseBeforeKeyMs = 0; // after the frequency box turns red
    int dwellMs = 500;        // carrier on before the meter is read
    int pauseAfterUnkeyMs = 200;
};

// What the radio (or the program driving it) reports of its transmitter.
struct TransmitReading {
    enum State { Receive, Transmit, Unknown };
    State state = Unknown;
    QString reason; // why it is not known, or what reported transmit
};

// One control path as the sweep engine drives it: prepare, tune, key, unkey, finish. Every call
// runs on the sweep's thread and is bounded by the link's own timeout.
class RigPath {
public:
    virtual ~RigPath() = default;
    virtual PathTimings timings() const = 0;
    // Opens the link or port. False: the sweep does not start (the path has said why).
    virtual bool Prepare() = 0;
    // Before the first point, brings a radio that may already be transmitting to receive. False
    // when that failed (failureMessage() says why).
    virtual bool StartUnkeyed() { return true; }
    // Each step returns false when it failed; whether that ends the sweep is the path's rule.
    virtual bool SetFreqMode(double tunedMHz) = 0;
    virtual bool Transmit() = 0;
    virtual bool Receive() = 0;
    // The carrier off, once, when a key command may have reached the radio and no Receive
    // surely did: a failed step, a key that failed, Stop or the window closing. It must not
    // be able to key a radio that is not keyed and must not wait longer than one call's bound.
    virtual void Unkey() = 0;
    // The transmitter as the radio reports it now, where the path can ask.
    virtual TransmitReading ReadTransmitState() {
        return {TransmitReading::Unknown, QStringLiteral("this control path cannot read it back")};
    }
    virtual void Finish() = 0;
    // True when the path may have keyed the radio without being asked to (a Hamlib backend for
    // another radio speaks commands this one takes as a key): its failure then leaves the
    // carrier unconfirmed.
    virtual bool mayHaveKeyed() const { return false; }
    // True on paths where a failing step ends the sweep with failureMessage().
    virtual bool failureEndsSweep() const { return false; }
    virtual QString failureMessage() const { return QString(); }
};

} // namespace tarvo
