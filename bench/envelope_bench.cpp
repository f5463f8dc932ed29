#include <benchmark/benchmark.h>

#include <QCoroTask>

#include "framework/data/network/http_client.h"
#include "framework/data/network/network_interceptor.h"
#include "framework/models/auth/verify_sms_resp.h"

namespace {

using framework::Json;

// A login reply whose user record carries `extra` additional text fields. (Objects with very many
// keys are slow to build: the ordered JSON object looks keys up linearly.)
QByteArray loginReplyText(int extra) {
    Json user{{"userId", 7}, {"type", 200}, {"status", 1}, {"nickName", "演示用户"}};
    for (int i = 0; i < extra; ++i) user["field" + std::to_string(i)] = "value";
    const Json data{{"token", "t"}, {"unionId", ""}, {"openId", ""},    {"phone", "13800000000"},
                    {"userId", 7},  {"status", 1},   {"userInfo", user}};
    return framework::json::dumpUtf8(Json{{"code", 200}, {"errorMsg", nullptr}, {"data", data}});
}

// The successful path of the interceptor does not suspend, so the task is done on return.
QCoro::Task<> unwrap(framework::NetworkInterceptor& interceptor, framework::HttpResponse response,
                     framework::VerifySmsResp& out) {
    const framework::HttpResponse passed = co_await interceptor.onResponse(std::move(response));
    out = framework::VerifySmsResp::fromJson(passed.data["data"]);
}

// Parse the body, apply the envelope rules, decode the record.
void BM_LoginEnvelope(benchmark::State& state) {
    framework::HttpClient client(framework::BaseOptions{});
    framework::NetworkInterceptor interceptor(nullptr, nullptr, client);
    const QByteArray body = loginReplyText(int(state.range(0)));
    framework::VerifySmsResp decoded;
    for (auto _ : state) {
        framework::HttpResponse response;
        response.statusCode = 200;
        response.data = framework::json::parse(body);
        unwrap(interceptor, std::move(response), decoded);
        benchmark::DoNotOptimize(decoded.userId);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_LoginEnvelope)->Arg(0)->Arg(100);

// A list reply of `n` small rows: parse and envelope rules only.
void BM_ListEnvelope(benchmark::State& state) {
    framework::HttpClient client(framework::BaseOptions{});
    framework::NetworkInterceptor interceptor(nullptr, nullptr, client);
    Json rows = Json::array();
    for (int i = 0; i < state.range(0); ++i) rows.push_back(Json{{"id", i}, {"name", "行"}});
    const QByteArray body = framework::json::dumpUtf8(
        Json{{"code", 200}, {"errorMsg", nullptr}, {"data", {{"list", rows}}}});
    for (auto _ : state) {
        framework::HttpResponse response;
        response.data = framework::json::parse(body);
        [](framework::NetworkInterceptor& i, framework::HttpResponse r) -> QCoro::Task<> {
            benchmark::DoNotOptimize(co_await i.onResponse(std::move(r)));
        }(interceptor, std::move(response));
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ListEnvelope)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
