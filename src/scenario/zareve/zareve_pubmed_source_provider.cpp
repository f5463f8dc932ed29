#include "scenario/zareve/zareve_pubmed_source_provider.h"

namespace scenario {

PubMedZareveSourceProvider::PubMedZareveSourceProvider(QString stagingDirectory)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)) {}

ZareveSourceProviderDescriptor PubMedZareveSourceProvider::providerDescriptor() {
    return {QStringLiteral("pubmed"),
            QStringLiteral("PubMed / NCBI（国际生物医学文献）"),
            {QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("multi")},
            {QStringLiteral("international")},
            zareveProviderResourceTypes(),
            false,
            QStringLiteral("index"),
            QStringLiteral("metadata_only"),
            20};
}

}  // namespace scenario
