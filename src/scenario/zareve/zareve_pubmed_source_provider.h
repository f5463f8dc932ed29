#pragma once

#include <QString>

#include "scenario/zareve/zareve_source_evidence.h"

namespace scenario {

// Searches PubMed through NCBI; metadata only.
class PubMedZareveSourceProvider : public ZareveSourceProvider {
public:
    explicit PubMedZareveSourceProvider(QString stagingDirectory);
    static ZareveSourceProviderDescriptor providerDescriptor();
};

}  // namespace scenario
