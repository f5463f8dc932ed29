#pragma once

#include <QString>

#include "scenario/zareve/zareve_source_evidence.h"

namespace scenario {

enum class ZareveBochaSearchMode { web, ai };

// The web-search service, in its whole-web or AI-search mode; both need the account's key.
class BochaZareveSourceProvider : public ZareveSourceProvider {
public:
    // Throws ZareveArgumentError "apiKey" unless the trimmed key has 1 to 512 characters and no
    // whitespace; the key itself never enters the error.
    BochaZareveSourceProvider(const QString& apiKey, ZareveBochaSearchMode mode,
                              QString stagingDirectory);
    static ZareveSourceProviderDescriptor providerDescriptor(ZareveBochaSearchMode mode);
    ZareveBochaSearchMode mode() const { return _mode; }

private:
    QString _apiKey;
    ZareveBochaSearchMode _mode;
};

}  // namespace scenario
