// A policy's content JSON over arbitrary bytes, for each policy type: reading never fails, and
// the draft written and read again holds the same items (an empty display name left out); the draft
// written twice gives the same text, pretty and compact alike; a release compiled from it holds its
// four lists of objects. The first byte picks the type.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/widgets/harness/widgets/harness_policy_content.h"
#include "velmora/widgets/harness/widgets/harness_policy_validation.h"
#include "velmora/widgets/harness/widgets/harness_release_compilation.h"

namespace {

// Writing drops an empty display text, which then reads back as none.
velmora::HarnessPolicyDraft withoutEmptyNames(velmora::HarnessPolicyDraft draft) {
    const auto drop = [](std::optional<QString>& text) {
        if (text && text->isEmpty()) text.reset();
    };
    for (auto& item : draft.scenarioItems) {
        drop(item.scenarioName);
        drop(item.description);
    }
    for (auto& item : draft.agentItems) drop(item.agentName);
    return draft;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString types[] = {QStringLiteral("plugin"), QStringLiteral("skill"),
                                    QStringLiteral("scenario"), QStringLiteral("agent")};
    if (size == 0) return 0;
    const QString& type = types[data[0] % 4];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    velmora::HarnessPolicyDraft draft;
    velmora::applyPolicyContentFromJson(draft, type, text);
    const auto written = velmora::buildPolicyContentJson(draft, type);
    fuzzing::check(written.has_value(), "each of the four types writes content");
    velmora::HarnessPolicyDraft reread;
    velmora::applyPolicyContentFromJson(reread, type, written);
    const velmora::HarnessPolicyDraft expected = withoutEmptyNames(draft);
    fuzzing::check(reread == expected, "written content reads back as the same items");
    fuzzing::check(velmora::buildPolicyContentJson(reread, type) == written,
                   "rewriting gives the same text");
    velmora::HarnessPolicyDraft fromPretty;
    velmora::applyPolicyContentFromJson(fromPretty, type,
                                        velmora::buildPolicyContentJson(draft, type, true));
    fuzzing::check(fromPretty == expected, "the pretty form reads back as the same items");
    velmora::collectPolicyValidationIssues(draft, type, QStringLiteral("mobile"));
    models::HarnessPolicy stored;
    stored.contentJson = text;
    const velmora::HarnessContextPolicies policies{{stored}, {stored}, {stored}, {stored}};
    const framework::Json manifest = velmora::compileCurrentPoliciesManifest(policies);
    fuzzing::check(manifest.size() == 4, "a manifest has its four lists");
    for (const framework::Json& list : manifest) {
        for (const framework::Json& item : list)
            fuzzing::check(item.is_object(), "items are objects");
    }
    return 0;
}
