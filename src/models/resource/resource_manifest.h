#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/resource/resource_urn.h"

namespace models {

// When a resource activates: a keyword trigger by default.
struct ResourceTrigger {
    QString type = QStringLiteral("keyword");
    QList<QString> values;

    // "value" a list (each element's text form), one text, or anything else (no values);
    // a "type" that is present and not a text throws framework::JsonTypeError.
    static ResourceTrigger fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // "ResourceTrigger(type=<type>, values=[a, b])"
    QString toString() const;
    bool operator==(const ResourceTrigger&) const = default;
};

// To whom a resource is rolled out.
struct ResourceRollout {
    std::optional<double> percentage;
    QList<QString> merchantAllowlist;
    QList<QString> merchantDenylist;
    QString hashSalt;

    // A "percentage" that is not a number, or a "hashSalt" that is not a text, throws
    // framework::JsonTypeError.
    static ResourceRollout fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ResourceRollout&) const = default;
};

// What a resource provides, requires and exposes, its triggers and its rollout. The writer
// leaves out what is empty, so a manifest read back from its JSON is unchanged.
struct ResourceManifest {
    QList<QString> provides;
    QList<QString> requires_;
    QList<ResourceUrn> exposes;
    QList<ResourceTrigger> triggers;
    std::optional<ResourceRollout> rollout;

    static const ResourceManifest& empty();

    // None gives the empty manifest; "exposes" texts that are no URN are dropped; a "rollout"
    // present and not an object throws framework::JsonTypeError.
    static ResourceManifest fromJson(const std::optional<framework::Json>& j);
    framework::Json toJson() const;
    bool isEmpty() const;
    bool operator==(const ResourceManifest&) const = default;
};

}  // namespace models
