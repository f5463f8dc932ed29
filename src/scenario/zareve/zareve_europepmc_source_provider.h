#pragma once

#include <QString>

#include "scenario/zareve/zareve_source_evidence.h"

namespace scenario {

// Searches Europe PMC; the one provider that can stage an open-access full text.
class EuropePmcZareveSourceProvider : public ZareveSourceProvider {
public:
    explicit EuropePmcZareveSourceProvider(QString stagingDirectory);
    static ZareveSourceProviderDescriptor providerDescriptor();
};

}  // namespace scenario
