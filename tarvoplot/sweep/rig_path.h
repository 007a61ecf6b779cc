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

// One control path as the sweep engine drives it: prepare, tune, key, unkey, finish.
class RigPath {
public:
    virtual ~RigPath() = default;
    virtual PathTimings timings() const = 0;
    // Opens the link or port. False: the sweep does not start (the path has told the user).
    virtual bool Prepare() = 0;
    // Each step returns false when it failed; whether that ends the sweep is the path's rule.
    virtual bool SetFreqMode(double tunedMHz) = 0;
    virtual bool Transmit() = 0;
    virtual bool Receive() = 0;
    // The carrier off, once, when a key command may have reached the radio and no Receive
    // surely did: a failed step, a key that failed, Stop or the window closing. It must not
    // be able to key a radio that is not keyed, must not wait longer than one call's bound,
    // and its own failure is nobody's business but the radio's.
    virtual void Unkey() = 0;
    virtual void Finish() = 0;
    // True on paths where a failing step ends the sweep with failureMessage().
    virtual bool failureEndsSweep() const { return false; }
    virtual QString failureMessage() const { return QString(); }
};

} // namespace tarvo
