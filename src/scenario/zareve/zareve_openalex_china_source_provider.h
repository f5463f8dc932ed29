#pragma once

#include <QString>

#include "scenario/zareve/zareve_source_evidence.h"

namespace scenario {

// Searches OpenAlex for works of Chinese institutions and in Chinese; metadata only.
class OpenAlexChinaZareveSourceProvider : public ZareveSourceProvider {
public:
    explicit OpenAlexChinaZareveSourceProvider(QString stagingDirectory);
    static ZareveSourceProviderDescriptor providerDescriptor();
};

}  // namespace scenario
