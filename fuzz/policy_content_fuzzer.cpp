// A policy's content JSON over arbitrary bytes, for each policy type: reading never fails, and
// the draft written and read again holds the same items; the draft written twice gives the same
// text, pretty and compact alike. The first byte picks the type.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/widgets/harness/widgets/harness_policy_content.h"
#include "velmora/widgets/harness/widgets/harness_policy_validation.h"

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
    fuzzing::check(reread == draft, "written content reads back as the same items");
    fuzzing::check(velmora::buildPolicyContentJson(reread, type) == written,
                   "rewriting gives the same text");
    velmora::HarnessPolicyDraft fromPretty;
    velmora::applyPolicyContentFromJson(fromPretty, type,
                                        velmora::buildPolicyContentJson(draft, type, true));
    fuzzing::check(fromPretty == draft, "the pretty form reads back as the same items");
    velmora::collectPolicyValidationIssues(draft, type, QStringLiteral("mobile"));
    return 0;
}
