#include "scenario/zareve/zareve_bocha_source_provider.h"

#include <algorithm>

#include "scenario/zareve/zareve_bench_errors.h"

namespace scenario {

namespace {

constexpr qsizetype kMaxApiKeyLength = 512;

QString requireApiKey(const QString& apiKey) {
    const QString trimmed = apiKey.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxApiKeyLength ||
        std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); })) {
        throw ZareveArgumentError(QStringLiteral("apiKey"));
    }
    return trimmed;
}

}  // namespace

BochaZareveSourceProvider::BochaZareveSourceProvider(const QString& apiKey,
                                                     ZareveBochaSearchMode mode,
                                                     QString stagingDirectory)
    : ZareveSourceProvider(providerDescriptor(mode), std::move(stagingDirectory)),
      _apiKey(requireApiKey(apiKey)),
      _mode(mode) {}

ZareveSourceProviderDescriptor BochaZareveSourceProvider::providerDescriptor(
    ZareveBochaSearchMode mode) {
    const bool web = mode == ZareveBochaSearchMode::web;
    return {
        web ? QStringLiteral("bocha_web") : QStringLiteral("bocha_ai"),
        web ? QStringLiteral("博查（全网网页检索）") : QStringLiteral("博查（AI 搜索参考网页）"),
        {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("multi")},
        {QStringLiteral("CN"), QStringLiteral("international")},
        zareveProviderResourceTypes(),
        false,
        QStringLiteral("index"),
        QStringLiteral("metadata_only"),
        web ? 40 : 50};
}

}  // namespace scenario
