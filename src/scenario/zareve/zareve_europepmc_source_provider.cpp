#include "scenario/zareve/zareve_europepmc_source_provider.h"

namespace scenario {

EuropePmcZareveSourceProvider::EuropePmcZareveSourceProvider(QString stagingDirectory)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)) {}

ZareveSourceProviderDescriptor EuropePmcZareveSourceProvider::providerDescriptor() {
    return {QStringLiteral("europepmc"),
            QStringLiteral("Europe PMC（国际生物医学文献）"),
            {QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("multi")},
            {QStringLiteral("international")},
            zareveProviderResourceTypes(),
            true,
            QStringLiteral("index"),
            QStringLiteral("full_text_candidate"),
            10};
}

}  // namespace scenario
