#include "scenario/zareve/zareve_openalex_china_source_provider.h"

namespace scenario {

OpenAlexChinaZareveSourceProvider::OpenAlexChinaZareveSourceProvider(QString stagingDirectory)
    : ZareveSourceProvider(providerDescriptor(), std::move(stagingDirectory)) {}

ZareveSourceProviderDescriptor OpenAlexChinaZareveSourceProvider::providerDescriptor() {
    return {QStringLiteral("openalex_cn"),
            QStringLiteral("OpenAlex（中国机构/中文公开文献元数据）"),
            {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("multi")},
            {QStringLiteral("CN")},
            zareveProviderResourceTypes(),
            false,
            QStringLiteral("index"),
            QStringLiteral("metadata_only"),
            30};
}

}  // namespace scenario
