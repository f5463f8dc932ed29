#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace models {
class HarnessApi;
}

namespace velmora {

enum class ClonePhase {
    preflight,
    policyPlugin,
    policySkill,
    policyAgent,
    release,
    packagePlugin,
    packageSkill,
    done
};

// Where a real clone run stands; the default value is the idle one.
struct CloneLanguageProgress {
    bool active = false;
    int pairsDone = 0;
    int pairsTotal = 0;
    QString productLabel;
    QString layer;
    ClonePhase phase = ClonePhase::done;

    // "<phase>  <product> / <layer>", the phase alone before the first pair, empty when idle.
    QString displayMsg() const;
    bool operator==(const CloneLanguageProgress&) const = default;
};

struct CloneFailureEntry {
    int product = 0;
    QString layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QString kind;  // "<type>_policy" or "release"
    std::optional<QString> policyKey;
    QString message;
    bool operator==(const CloneFailureEntry&) const = default;
};

struct CloneLanguageResult {
    int policiesToClone = 0;
    int policiesToSkip = 0;
    int releasesToCreate = 0;
    int releasesToSkip = 0;
    bool agentPoliciesFound = false;
    int policiesCloned = 0;
    int policiesSkipped = 0;
    int releaseDraftsCreated = 0;
    int releasesSkipped = 0;
    QList<CloneFailureEntry> failures;
};

struct CloneLanguageOptions {
    // While set, the run stops before the next product-layer pair once it is gone.
    QObject* context = nullptr;
    bool dryRun = false;
    std::function<QCoro::Task<>()> onComplete;
    std::function<void(const CloneLanguageProgress&)> onProgressChanged;
};

// An error text cut to 120 characters followed by "..." when longer.
QString shortenCloneError(const QString& text);

// Copies the policies and published release lines of one language type to another over the
// grid of 4 products × 3 layers, one step after another; a dry run only counts. No failure
// stops a run. A release line counts as a created draft only when the server answers with a
// release that reads as a draft; any other answer is listed as that line's failure.
QCoro::Task<CloneLanguageResult> executeCloneLanguage(std::shared_ptr<models::HarnessApi> api,
                                                      int sourceLanguageType,
                                                      int targetLanguageType,
                                                      CloneLanguageOptions options = {});

// The whole flow: the clone dialog with its dry run, the real run and the result dialog, each
// step only while `opener` is shown.
QCoro::Task<> showCloneLanguageDialog(
    QWidget* opener, int currentLanguageType, QList<int> languageTypes,
    std::shared_ptr<models::HarnessApi> api, std::function<QCoro::Task<>()> onComplete,
    std::function<void(const CloneLanguageProgress&)> onProgressChanged);

}  // namespace velmora
