#include <benchmark/benchmark.h>

#include <QtEndian>

#include "framework/data/network/socket_frame.h"

namespace {

QByteArray jsonPayloadOf(int size) { return "\"" + QByteArray(size - 2, 'x') + "\""; }

void BM_EncodeClientFrame(benchmark::State& state) {
    const QByteArray payload = jsonPayloadOf(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(framework::encodeClientFrame(11, 7, 11121, payload));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeClientFrame)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_DecodeServerFrame(benchmark::State& state) {
    const QByteArray payload = jsonPayloadOf(int(state.range(0)));
    QByteArray message = QByteArray::fromHex("0000000B 00002B67 00000007 00000000 00000001");
    char length[4];
    qToBigEndian<qint32>(payload.size(), length);
    message.append(length, 4).append(payload);
    for (auto _ : state) benchmark::DoNotOptimize(framework::decodeServerFrame(message));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeServerFrame)->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace
