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

// Hamlib prints its trace to standard error; it stays quiet unless TARVO_HAMLIB_DEBUG holds a
// Hamlib debug level (1 errors ... 5 trace) or `level` says otherwise. Call before opening.
void SetHamlibDebugLevel(std::optional<int> level = std::nullopt);
// Applies the default above unless a level was set already.
void EnsureHamlibDebugLevel();

// One radio opened through libhamlib. Every call blocks until the radio answers, bounded by
// the settings' timeout and retries. Errors are Hamlib's own words.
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

    std::optional<qint64> frequency(QString *error);
    std::optional<HamlibMode> mode(QString *error);
    std::optional<bool> ptt(QString *error);

private:
    struct Rig;
    std::unique_ptr<Rig> m_rig;
    HamlibRadioSettings m_settings;
};

// True when `port` names a network endpoint ("host:port", "[v6 address]:port") rather than a
// device.
bool IsNetworkPort(const QString &port);

} // namespace tarvo
