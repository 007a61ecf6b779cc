#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace tarvo {

// The modes the program asks a radio for through Hamlib.
enum class HamlibMode {
    LSB,
    USB,
    CW,
    AM,
    FM,
    RTTY,  // FSK, lower tone mark
    RTTYR, // FSK, reversed
    PKTLSB,
    PKTUSB,
    PKTFM,
    Other, // a mode the radio reports that none of the above names
};

// How to reach one radio through Hamlib.
struct HamlibRadioSettings {
    int model = 2;        // Hamlib's model number; 2 is the network link to rigctld
    QString port;         // a device path, or host:port for a network model
    QString portLabel;    // how messages name the port (the user's "Com02"); `port` when empty
    int speed = 0;        // serial speed in bit/s; 0 keeps the model's own
    int timeoutMs = 1000; // each read from the radio (or from rigctld)
    int retries = 1;      // further tries of a command that timed out
};

// What reading a radio's state back found.
enum class ReadBackStatus {
    // The radio reported the value (through rigctld: rigctld's radio did).
    Reported,
    // Nobody can say, and the sweep goes on without the check: the backend has no such read
    // (no get_freq, no get_ptt, or rigctld answers "not available"/"not implemented"), the PTT
    // is keyed by a line Hamlib drives rather than by a command the radio confirms, or the rig
    // is Hamlib's dummy (model 1 or 6, directly or behind rigctld), which only repeats what it
    // was told. `detail` says which, as a clause for a "cannot be confirmed" note.
    CannotTell,
    // The read was sent and got no usable answer within the bound: the radio or rigctld stopped
    // answering. `detail` is Hamlib's reason.
    Failed,
};

// One read-back: `value` holds only when `status` is Reported.
template <typename T> struct ReadBack {
    ReadBackStatus status = ReadBackStatus::Failed;
    T value{};
    QString detail;
    bool reported() const { return status == ReadBackStatus::Reported; }
};

// Hamlib prints its trace to standard error; it stays quiet unless TARVO_HAMLIB_DEBUG holds a
// Hamlib debug level (1 errors ... 5 trace) or `level` says otherwise. Call before opening.
void SetHamlibDebugLevel(std::optional<int> level = std::nullopt);
// Applies the default above unless a level was set already.
void EnsureHamlibDebugLevel();

// One radio opened through libhamlib. Every call blocks until the radio answers, bounded by
// the settings' timeout and retries: a read or a command that gets no answer takes at most
// timeoutMs * (retries + 1). Errors are Hamlib's own words, except that rigctld's "Invalid
// parameter" to a PTT command carries RigctldNoPttTypeHint(). Every read goes to the radio:
// Hamlib's cache is off, and for model 2 so is rigctld's own (for all its clients).
class HamlibRadio {
public:
    HamlibRadio();
    ~HamlibRadio(); // closes the rig
    HamlibRadio(const HamlibRadio &) = delete;
    HamlibRadio &operator=(const HamlibRadio &) = delete;

    // Opens the rig. False with `error` holding one sentence naming the model, the port and
    // the reason (an unknown model, a port that is not there, a radio that does not answer).
    bool open(const HamlibRadioSettings &settings, QString *error);
    void close();
    bool isOpen() const;
    // "Kenwood TS-2000 (Hamlib model 2014)", for messages.
    QString description() const;

    bool setFrequency(qint64 hertz, QString *error);
    bool setMode(HamlibMode mode, QString *error);
    bool setPtt(bool transmit, QString *error);

    // What the radio reports, Hamlib's answer as it stands (a dummy's echo included).
    std::optional<qint64> frequency(QString *error);
    std::optional<HamlibMode> mode(QString *error);
    std::optional<bool> ptt(QString *error);

    // The checks after tuning and after keying: the frequency in whole Hz and the PTT (true:
    // transmitting) the radio reports, or why that cannot be told (see ReadBackStatus).
    // Hamlib 4.5's Kenwood backends answer a PTT read from the radio's status line as it was up
    // to 500 ms before, a key or unkey in between or not; so a PTT reading that contradicts the
    // PTT just set, within 550 ms of the previous read, is read once more when that has passed
    // (at most 550 ms more). Read the key back right after keying, so that the dwell lies
    // between it and the read after unkeying, and it never waits.
    ReadBack<qint64> readFrequency();
    ReadBack<bool> readPtt();

    // The Hamlib model behind rigctld (from its dump_state at open) for model 2; the model
    // itself otherwise; empty when rigctld did not say.
    std::optional<int> backendModel() const;

private:
    // Why nothing read back means anything (Hamlib's dummy); empty for a real radio.
    QString echoingDummy() const;

    struct Rig;
    std::unique_ptr<Rig> m_rig;
    HamlibRadioSettings m_settings;
};

// True when `port` names a network endpoint ("host:port", "[v6 address]:port") rather than a
// device.
bool IsNetworkPort(const QString &port);

} // namespace tarvo
