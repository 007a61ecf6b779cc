// One accepted wattmeter reply, checked, parsed and derived.
#include "tarvoplot/meter/meter_values.h"

#include <benchmark/benchmark.h>

// Gives one fixed reply to TakeReply on every pass, refilling the same MeterValues, and keeps the
// result and the return loss from being optimised away.
static void BM_ParseReply(benchmark::State &state) {
    const QByteArray reply = ";  100.0  70.7 -45.0              40.0 1.50";
    tarvo::MeterValues values;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvo::TakeReply(values, reply));
        benchmark::DoNotOptimize(values.MeterReturnLoss);
    }
}
BENCHMARK(BM_ParseReply);
