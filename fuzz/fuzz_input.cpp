/*
 * Prints a failed check to stderr, its detail percent-encoded so arbitrary bytes stay on one line,
 * then aborts.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace tarvo::fuzz {

void Fail(const char *what, const QByteArray &detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toPercentEncoding(" .,:;=<>+-_()").constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace tarvo::fuzz
