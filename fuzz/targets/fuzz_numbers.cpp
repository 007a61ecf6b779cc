// LeadingNumber and DoubleFromString against a reference reading of the same grammar: blanks,
// tabs and line feeds skipped anywhere; then the longest prefix of
//   [sign] digits [. digits] [(E|D) [sign] digits]   (at least one mantissa digit)
// taken as a decimal number with "." as the point; no number gives 0; beyond a double's range
// the largest finite double of its sign. The reference is a state machine over the text with
// blanks removed, checked against the scanner in numbers.cpp, which works differently.

#include "fuzz/fuzz_input.h"
#include "tarvoplot/meter/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

using namespace tarvo;
using tarvo::fuzz::Fail;

namespace {

enum State { Start, Sign, Whole, Point, LonePoint, Fraction, Exp, ExpSign, ExpDigits, Dead };

bool accepting(State s) {
    return s == Whole || s == Point || s == Fraction || s == ExpDigits;
}

State step(State s, char16_t c) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = c == u'+' || c == u'-';
    const bool exp = c == u'E' || c == u'e' || c == u'D' || c == u'd';
    switch (s) {
    case Start:
        return sign ? Sign : digit ? Whole : c == u'.' ? LonePoint : Dead;
    case Sign:
        return digit ? Whole : c == u'.' ? LonePoint : Dead;
    case Whole:
        return digit ? Whole : c == u'.' ? Point : exp ? Exp : Dead;
    case Point:
    case Fraction:
        return digit ? Fraction : exp ? Exp : Dead;
    case LonePoint:
        return digit ? Fraction : Dead;
    case Exp:
        return sign ? ExpSign : digit ? ExpDigits : Dead;
    case ExpSign:
    case ExpDigits:
        return digit ? ExpDigits : Dead;
    case Dead:
        break;
    }
    return Dead;
}

// The reference: (value, whether a number was there).
std::pair<double, bool> referenceNumber(const QString &text) {
    std::string compact;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        compact.push_back(u < 0x80 ? static_cast<char>(u) : '\x7f');
    }
    State s = Start;
    size_t longest = 0;
    for (size_t i = 0; i < compact.size() && s != Dead; ++i) {
        s = step(s, static_cast<unsigned char>(compact[i]));
        if (accepting(s))
            longest = i + 1;
    }
    if (longest == 0)
        return {0.0, false};
    std::string number = compact.substr(0, longest);
    for (char &c : number)
        if (c == 'D' || c == 'd')
            c = 'e';
    double v = std::strtod(number.c_str(), nullptr);
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    return {v, true};
}

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkRounding(double v, const QByteArray &input) {
    if (!std::isfinite(v))
        return;
    const double r = RoundHalfEven(v);
    if (r != std::floor(r) || !(std::fabs(r - v) <= 0.5))
        Fail("RoundHalfEven is not the nearest integer", input);
    if (std::fabs(r - v) == 0.5 && std::fmod(r, 2.0) != 0.0)
        Fail("RoundHalfEven did not take the even neighbour of a half", input);
    int16_t i = 0;
    const bool fits = RoundToInt16(v, &i);
    if (fits != (r >= -32768.0 && r <= 32767.0) || (fits && i != r))
        Fail("RoundToInt16 disagrees with RoundHalfEven", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = tarvo::fuzz::Bytes(data, size);
    for (const QString &text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const auto [expected, found] = referenceNumber(text);
        const double got = LeadingNumber(text);
        if (!sameDouble(got, expected))
            Fail("LeadingNumber differs from the reference",
                 bytes + " -> " + QByteArray::number(got, 'g', 17) + " expected " +
                     QByteArray::number(expected, 'g', 17));
        if (StartsWithNumber(text) != found)
            Fail("StartsWithNumber differs from the reference", bytes);
        checkRounding(got, bytes);

        QString pointed = text;
        pointed.replace(u',', u'.');
        const double fromBox = DoubleFromString(text);
        if (!sameDouble(fromBox, referenceNumber(pointed).first))
            Fail("DoubleFromString differs from the reference",
                 bytes + " -> " + QByteArray::number(fromBox, 'g', 17));
    }
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkRounding(raw, bytes);
    }
    return 0;
}
