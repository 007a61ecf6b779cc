#pragma once

#include <QString>

namespace tarvo {

// A radio that reports a frequency this close to the one it was sent took it: some radios
// tune in 10 Hz steps and report the step they settled on.
constexpr qint64 FrequencyToleranceHz = 10;

// True when `reportedHertz` is `askedHertz` within FrequencyToleranceHz.
bool RadioTookFrequency(qint64 askedHertz, qint64 reportedHertz);

// "The radio did not take 14.100000 MHz (it reports 14.200000): check the Hamlib model and
// speed." A wrong model, a wrong speed or a wrong port all show this way: the radio ignores
// the command, or answers something Hamlib reads as another frequency.
QString RadioDidNotTakeFrequencyMessage(qint64 askedHertz, qint64 reportedHertz);

// What rigctld's "Invalid parameter" to a PTT command means: it was started without a PTT
// type for a model that has none of its own.
QString RigctldNoPttTypeHint();

// Empty when the stored HamlibRig value is a model the installed Hamlib knows; otherwise one
// sentence naming the setting (HamlibRig= in config.ini), its value and what to do. `text` is
// the value as stored, so that "0", "-5", "abc" and an empty value are named as they stand.
QString HamlibRigSettingProblem(const QString &text);
QString HamlibRigSettingProblem(int model);

} // namespace tarvo
