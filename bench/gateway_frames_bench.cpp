#include <benchmark/benchmark.h>

#include <QtEndian>

#include "devserver/gateway_frames.h"

namespace {

QByteArray payloadOf(int size) { return QByteArray(size, 'x'); }

void BM_EncodeServerFrame(benchmark::State& state) {
    const devserver::ServerFrame frame{11, 11110, 3, 0, 1, payloadOf(int(state.range(0)))};
    for (auto _ : state) benchmark::DoNotOptimize(devserver::encodeServerFrame(frame));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeServerFrame)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_DecodeClientFrame(benchmark::State& state) {
    const QByteArray payload = payloadOf(int(state.range(0)));
    QByteArray bytes = QByteArray::fromHex("0B000000010000 2B66 01");
    const qint32 length = qToBigEndian<qint32>(payload.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4).append(payload);
    for (auto _ : state) benchmark::DoNotOptimize(devserver::decodeClientFrame(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeClientFrame)->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace
