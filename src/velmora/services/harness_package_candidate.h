#pragma once

#include <QString>

namespace velmora {

// What a manifest entry says about one package; absent version or digest are empty texts.
struct HarnessPackageCandidate {
    QString id;
    QString version;
    QString sha256;
    QString packageUrl;
};

}  // namespace velmora
