#pragma once

#include <QList>
#include <QString>
#include <compare>
#include <memory>
#include <optional>
#include <variant>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

// A slider number that keeps the kind it was read as, so 1.0 writes back as 1.0 and 1 as 1.
// Compares by value across kinds (1 == 1.0).
class CreativeNumber {
public:
    CreativeNumber() = default;
    CreativeNumber(qint64 value) : _value(value) {}
    CreativeNumber(int value) : _value(qint64(value)) {}
    CreativeNumber(double value) : _value(value) {}

    bool isInteger() const { return std::holds_alternative<qint64>(_value); }
    double toDouble() const;
    // A JSON number as it was read: a signed or unsigned integer that fits qint64 stays an
    // integer, anything else is a real. The value must be a number.
    static CreativeNumber fromJson(const Json& value);
    // Throws framework::JsonFormatError for a NaN or an infinity.
    Json toJson() const;

    bool operator==(const CreativeNumber& other) const;
    std::partial_ordering operator<=>(const CreativeNumber& other) const;

private:
    std::variant<qint64, double> _value = qint64(0);
};

enum class CreativeCardKind {
    text,
    singleSelect,
    multiSelect,
    input,
    slider,
    dateTime,
    image,
    end
};

// "SINGLE_SELECT" and the others, as JSON carries the kind.
QString creativeWireName(CreativeCardKind kind);
// The kind whose wire name is exactly `wireName`.
std::optional<CreativeCardKind> creativeCardKindFromWire(const QString& wireName);
// "CreativeCardKind." and the value name.
QString creativeCardKindText(CreativeCardKind kind);
// singleSelect, multiSelect, input, slider and dateTime.
bool isInteractiveKind(CreativeCardKind kind);

struct CreativeOption {
    QString text;
    QString value;
    QString action = QStringLiteral("common");

    bool operator==(const CreativeOption&) const = default;
};

struct CreativeSlider {
    CreativeNumber min;
    CreativeNumber max;
    CreativeNumber step;
    CreativeNumber value;
    QString left;
    QString right;

    bool operator==(const CreativeSlider&) const = default;
};

struct CreativeDatePicker {
    qint64 dateType = 0;
    qint64 showType = 0;

    bool operator==(const CreativeDatePicker&) const = default;
};

struct CreativeAssetRef {
    QString assetId;
    QString revision;
    QString digest;
    QString mediaType;

    // {"assetId", "revision", "digest", "mediaType"}, as the form and the graph hold it.
    Json toJson() const;
    bool operator==(const CreativeAssetRef&) const = default;
};

struct CreativeResourceLock {
    QString source;
    QString resourceId;
    QString revision;
    QString digest;

    // {"source", "resourceId", "revision", "digest"}, as the form and the graph hold it.
    Json toJson() const;
    bool operator==(const CreativeResourceLock&) const = default;
};

struct CreativeSafety {
    QString riskLevel;
    bool requiresReview = false;
    bool requiresHumanEscalation = false;

    bool operator==(const CreativeSafety&) const = default;
};

struct CreativeCard {
    QString cardKey;
    CreativeCardKind kind = CreativeCardKind::text;
    QString content;
    std::optional<QString> dataKey;
    std::optional<QString> clinicalMeaning;
    bool required = true;
    std::optional<QString> placeholder;
    QList<CreativeOption> options;
    std::optional<CreativeSlider> slider;
    std::optional<CreativeDatePicker> datePicker;
    std::optional<CreativeAssetRef> assetRef;
    std::optional<QString> altText;
    QList<QString> dims;
    QList<CreativeResourceLock> resourceLocks;

    bool operator==(const CreativeCard&) const = default;
};

// Shared between revisions: a revision that changes one card keeps the others' pointers.
using CreativeCardPtr = std::shared_ptr<const CreativeCard>;

// The authoring form of a card workflow ("creative-spec/v1").
struct CreativeSpec {
    QString title;
    QString scenario;
    QString intent;
    std::optional<QString> subtitle;
    std::optional<QString> intro;
    qint64 estimatedMinutes = 1;
    QList<CreativeCardPtr> cards;
    CreativeSafety safety;

    // Compact JSON in the fixed key order, UTF-8. Throws framework::JsonFormatError only for a
    // non-finite slider number, which no decoder produces.
    QByteArray canonicalJson() const;

    // Field by field, cards by value.
    bool operator==(const CreativeSpec& other) const;
};

inline constexpr char kCreativeSpecVersion[] = "creative-spec/v1";

}  // namespace agent_benches
