#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/constants/res_icons.h"
#include "models/murn/murn_config.h"

namespace models {

enum class MurnType { defaultPrivate, custom };

// "default_private" or "custom", as the server and the log lines write it.
QString murnTypeName(MurnType type);

// The part of a Murn's configuration its profile keeps.
struct MurnConfigSummary {
    std::optional<QString> preferredModel;
    bool autoMemory = true;
    PrivacyLevel privacyLevel = PrivacyLevel::standard;

    // {"preferred_model", "auto_memory" (1 or 0), "privacy_level"}
    framework::Json toJson() const;
    bool operator==(const MurnConfigSummary&) const = default;
};

// One personal agent instance of an account.
struct MurnProfile {
    qint64 id = 0;  // 0 until the server assigns one
    QString userId;
    QString name;
    MurnType type = MurnType::custom;
    QString dir;  // one folder name below the account's "murns" folder
    framework::ResIcons::Entry icon = framework::ResIcons::person;
    std::optional<QString> description;
    QList<QString> domains;
    qint64 product = 0;
    QString merchant;
    qint64 language = 1;
    qint64 color = 1;
    qint64 extWs = 0;
    QDateTime createdAt;
    QDateTime lastActiveAt;
    bool isActive = true;
    qint64 version = 1;
    MurnConfigSummary config;

    struct Changes {
        std::optional<QString> name;
        std::optional<framework::ResIcons::Entry> icon;
        std::optional<QString> description;
        std::optional<qint64> product;
        std::optional<qint64> language;
        std::optional<QDateTime> lastActiveAt;
        std::optional<MurnConfigSummary> config;
    };
    // A copy with the given values replaced; everything else, version and active flag included,
    // kept.
    MurnProfile copyWith(const Changes& changes) const;

    // The account's default Murn before the server has seen it.
    static MurnProfile defaultMurn(qint64 language, const QString& merchant, qint64 product,
                                   const QString& userId);
    // The language when at least 1, else the app's current language type when at least 1,
    // else 1.
    static qint64 effectiveLanguage(qint64 language);

    // "MurnProfile(id: …, name: …, type: …, dir: …, color: …, extWs: …)"
    QString toString() const;
    bool operator==(const MurnProfile&) const = default;
};

}  // namespace models
