#include "agent_benches/creative/spec/creative_bench_validator.h"

#include <QRegularExpression>
#include <QSet>

#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches {

namespace {

constexpr qsizetype kMaxTitleCodePoints = 40;
constexpr qsizetype kMaxCards = 64;
constexpr int kMaxInteractiveCards = 8;
constexpr int kMaxInputCards = 3;
constexpr qsizetype kMaxSelectOptions = 12;

bool specIsBlank(const QString& text) { return text.trimmed().isEmpty(); }
bool specIsBlank(const std::optional<QString>& text) { return !text || specIsBlank(*text); }

// The whole key is [a-z][a-z0-9_.-]{0,63}.
bool isCardKey(const QString& key) {
    if (key.isEmpty() || key.size() > 64) return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        const bool letter = c >= u'a' && c <= u'z';
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c == u'-';
        if (!letter && (i == 0 || !other)) return false;
    }
    return true;
}

const QRegularExpression& assetDigestPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-fA-F0-9]{64}")));
    return pattern;
}

// What the card rules share while one form is checked.
struct SpecCheckRun {
    qsizetype cardCount = 0;
    QSet<QString> cardKeys;
    QSet<QString> dataKeys;
    int interactive = 0;
    int inputs = 0;
    int ends = 0;
};

struct SpecRule {
    const char* code;
    const char* path;
    bool (*broken)(const CreativeSpec&);
};

const SpecRule kSpecRules[] = {
    {"title_invalid", "title",
     [](const CreativeSpec& s) {
         return specIsBlank(s.title) || s.title.toUcs4().size() > kMaxTitleCodePoints;
     }},
    {"cards_invalid", "cards",
     [](const CreativeSpec& s) { return s.cards.isEmpty() || s.cards.size() > kMaxCards; }},
    {"safety_risk_level_invalid", "safety.riskLevel",
     [](const CreativeSpec& s) {
         static const QSet<QString> levels{"LOW", "MEDIUM", "HIGH", "CRISIS"};
         return !levels.contains(s.safety.riskLevel);
     }},
    {"safety_escalation_required", "safety",
     [](const CreativeSpec& s) {
         return s.safety.riskLevel.toUpper() == QLatin1String("CRISIS") ||
                s.safety.requiresHumanEscalation;
     }},
};

// Which cards a rule looks at.
enum class CardScope { all, end, notEnd, image, interactive, select, slider, dateTime };

bool specRuleApplies(CardScope scope, CreativeCardKind kind) {
    switch (scope) {
        case CardScope::all:
            return true;
        case CardScope::end:
            return kind == CreativeCardKind::end;
        case CardScope::notEnd:
            return kind != CreativeCardKind::end;
        case CardScope::image:
            return kind == CreativeCardKind::image;
        case CardScope::interactive:
            return isInteractiveKind(kind);
        case CardScope::select:
            return kind == CreativeCardKind::singleSelect || kind == CreativeCardKind::multiSelect;
        case CardScope::slider:
            return kind == CreativeCardKind::slider;
        case CardScope::dateTime:
            return kind == CreativeCardKind::dateTime;
    }
    return false;
}

bool assetRefIsGood(const CreativeCard& card) {
    const std::optional<CreativeAssetRef>& ref = card.assetRef;
    return ref && !specIsBlank(ref->assetId) && !specIsBlank(ref->revision) &&
           assetDigestPattern().match(ref->digest).hasMatch() &&
           ref->mediaType.startsWith(QLatin1String("image/")) && !specIsBlank(card.altText);
}

struct CardRule {
    CardScope scope;
    const char* code;
    const char* suffix;
    bool (*broken)(SpecCheckRun&, const CreativeCard&, qsizetype index);
};

const CardRule kCardRules[] = {
    {CardScope::all, "card_key_invalid", ".cardKey",
     [](SpecCheckRun& run, const CreativeCard& card, qsizetype) {
         if (!isCardKey(card.cardKey)) return true;
         if (run.cardKeys.contains(card.cardKey)) return true;
         run.cardKeys.insert(card.cardKey);
         return false;
     }},
    {CardScope::all, "content_invalid", ".content",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) { return specIsBlank(card.content); }},
    {CardScope::end, "end_not_terminal", ".kind",
     [](SpecCheckRun& run, const CreativeCard&, qsizetype index) {
         return index != run.cardCount - 1;
     }},
    {CardScope::notEnd, "resource_lock_invalid", ".resourceLocks",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) {
         static const QSet<QString> sources{"asset", "zareve", "local-material"};
         for (const CreativeResourceLock& lock : card.resourceLocks) {
             if (!sources.contains(lock.source) || specIsBlank(lock.resourceId) ||
                 specIsBlank(lock.revision) || specIsBlank(lock.digest)) {
                 return true;
             }
         }
         return false;
     }},
    {CardScope::image, "image_asset_ref_invalid", ".assetRef",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) { return !assetRefIsGood(card); }},
    // The one lock must be the asset's: a further lock would give an image node the flow graph
    // refuses, and such a form could be saved but never reopened.
    {CardScope::image, "image_resource_lock_mismatch", ".resourceLocks",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) {
         if (!assetRefIsGood(card)) return false;
         const CreativeAssetRef& ref = *card.assetRef;
         const bool oneMatchingLock =
             card.resourceLocks.size() == 1 &&
             card.resourceLocks[0] ==
                 CreativeResourceLock{"asset", ref.assetId, ref.revision, ref.digest};
         return !oneMatchingLock;
     }},
    {CardScope::interactive, "data_key_invalid", ".dataKey",
     [](SpecCheckRun& run, const CreativeCard& card, qsizetype) {
         if (specIsBlank(card.dataKey)) return true;
         const QString key = card.dataKey->trimmed();
         if (run.dataKeys.contains(key)) return true;
         run.dataKeys.insert(key);
         return false;
     }},
    {CardScope::select, "select_options_invalid", ".options",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) {
         if (card.options.isEmpty() || card.options.size() > kMaxSelectOptions) return true;
         for (const CreativeOption& option : card.options) {
             if (specIsBlank(option.text) || specIsBlank(option.value) ||
                 option.action != QLatin1String("common")) {
                 return true;
             }
         }
         return false;
     }},
    {CardScope::slider, "slider_invalid", ".slider",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) {
         if (!card.slider) return true;
         const CreativeSlider& s = *card.slider;
         // Written as negations so an unordered (NaN) number fails too.
         return !(s.max > s.min) || !(s.step > CreativeNumber(0)) || !(s.value >= s.min) ||
                !(s.value <= s.max);
     }},
    {CardScope::dateTime, "date_picker_invalid", ".datePicker",
     [](SpecCheckRun&, const CreativeCard& card, qsizetype) {
         if (!card.datePicker) return true;
         const CreativeDatePicker& p = *card.datePicker;
         return p.dateType < 1 || p.dateType > 3 || p.showType < 1 || p.showType > 2;
     }},
};

struct CountRule {
    const char* code;
    bool (*broken)(const SpecCheckRun&);
};

const CountRule kCountRules[] = {
    {"interactive_card_count_invalid",
     [](const SpecCheckRun& run) {
         return run.interactive < 1 || run.interactive > kMaxInteractiveCards;
     }},
    {"input_card_count_invalid",
     [](const SpecCheckRun& run) { return run.inputs > kMaxInputCards; }},
    {"end_count_invalid", [](const SpecCheckRun& run) { return run.ends != 1; }},
};

}  // namespace

QString creativeIssueSeverityText(CreativeBenchIssueSeverity severity) {
    switch (severity) {
        case CreativeBenchIssueSeverity::error:
            return QStringLiteral("CreativeBenchIssueSeverity.error");
    }
    return {};
}

QList<CreativeBenchValidationIssue> CreativeBenchValidator::validate(
    const CreativeSpec& spec) const {
    QList<CreativeBenchValidationIssue> issues;
    const auto raise = [&issues](const QString& code, const QString& path) {
        issues.append({code, path, CreativeBenchIssueSeverity::error});
    };
    for (const SpecRule& rule : kSpecRules) {
        if (rule.broken(spec)) raise(QLatin1String(rule.code), QLatin1String(rule.path));
    }
    SpecCheckRun run;
    run.cardCount = spec.cards.size();
    run.cardKeys.reserve(spec.cards.size());
    for (qsizetype i = 0; i < spec.cards.size(); ++i) {
        const CreativeCard& card = *spec.cards[i];
        for (const CardRule& rule : kCardRules) {
            if (specRuleApplies(rule.scope, card.kind) && rule.broken(run, card, i)) {
                raise(QLatin1String(rule.code),
                      QStringLiteral("cards[%1]").arg(i) + QLatin1String(rule.suffix));
            }
        }
        if (card.kind == CreativeCardKind::end) ++run.ends;
        if (card.kind == CreativeCardKind::input) ++run.inputs;
        if (isInteractiveKind(card.kind)) ++run.interactive;
    }
    for (const CountRule& rule : kCountRules) {
        if (rule.broken(run)) raise(QLatin1String(rule.code), QStringLiteral("cards"));
    }
    return issues;
}

}  // namespace agent_benches
