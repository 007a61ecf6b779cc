#pragma once

#include "tarvoplot/meter/swr_fixed.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvo {

// The last accepted wattmeter reading and what is derived from it. Before the first accepted
// reply every value reads as 0.
struct MeterValues {
    QString LastReply;
    double MeterPower = 0;
    double MeterZ = 0;
    double MeterPhase = 0;
    double MeterPowerLevel = 0;
    SwrFixed MeterSWR;
    double MeterR = 0;
    double MeterX = 0;
    double MeterRho = 0;
    double MeterReturnLoss = 0;
};

// The five fields a reply carries, read at their fixed columns.
struct MeterFields {
    double power = 0;      // columns 2-8
    double z = 0;          // columns 10-14
    double phase = 0;      // columns 16-20
    double powerLevel = 0; // columns 35-38
    SwrFixed swr;          // columns 40-43
};

constexpr int MeterReplyLength = 43;

// The reply's frame: exactly 43 characters, beginning with ";".
bool IsAcceptedReply(const QByteArray &reply);

// True when each of the five fields read is a number as the meter writes one: blanks, an
// optional "-", then digits with at most one ".", right-aligned. Line noise that hits a digit
// leaves the frame intact, so only this tells a garbled reading from a real one.
bool HasMeterNumberShapes(const QByteArray &reply);

// Reads the five fields of an accepted reply by column.
MeterFields ParseReplyFields(const QByteArray &reply);

// Stores an accepted reply and its fields into `values` and derives R, X, rho and return loss.
// The degree divisor is 57.3, as the meter's own arithmetic uses. An SWR of exactly -1 would
// divide by zero; rho and return loss then keep their previous values.
void ApplyReply(MeterValues &values, const QByteArray &reply, const MeterFields &fields);

// The whole step for one received buffer: returns false (and changes nothing but LastReply,
// which becomes empty) when the reply's frame or one of its fields is not the meter's.
bool TakeReply(MeterValues &values, const QByteArray &reply);

} // namespace tarvo
