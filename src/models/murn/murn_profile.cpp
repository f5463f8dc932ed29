#include "models/murn/murn_profile.h"

#include "framework/config/config.h"

namespace models {

QString murnTypeName(MurnType type) {
    return type == MurnType::defaultPrivate ? QStringLiteral("default_private")
                                            : QStringLiteral("custom");
}

framework::Json MurnConfigSummary::toJson() const {
    return framework::Json{
        {"preferred_model", preferredModel ? framework::Json(*preferredModel) : framework::Json()},
        {"auto_memory", autoMemory ? 1 : 0},
        {"privacy_level", privacyLevelName(privacyLevel)}};
}

MurnProfile MurnProfile::copyWith(const Changes& changes) const {
    MurnProfile copy = *this;
    if (changes.name) copy.name = *changes.name;
    if (changes.icon) copy.icon = *changes.icon;
    if (changes.description) copy.description = changes.description;
    if (changes.product) copy.product = *changes.product;
    if (changes.language) copy.language = *changes.language;
    if (changes.lastActiveAt) copy.lastActiveAt = *changes.lastActiveAt;
    if (changes.config) copy.config = *changes.config;
    return copy;
}

qint64 MurnProfile::effectiveLanguage(qint64 language) {
    if (language >= 1) return language;
    if (framework::Config::languageType >= 1) return framework::Config::languageType;
    return 1;
}

MurnProfile MurnProfile::defaultMurn(qint64 language, const QString& merchant, qint64 product,
                                     const QString& userId) {
    MurnProfile p;
    p.id = 0;
    p.userId = userId;
    p.name = framework::Config::assistantName;
    p.type = MurnType::defaultPrivate;
    p.dir = QStringLiteral("default");
    p.icon = framework::ResIcons::person;
    p.description = QStringLiteral("我的个人通用 AI 工作伙伴，持续沉淀工作经验与专业知识");
    p.domains = {QStringLiteral("临床")};
    p.product = product;
    p.merchant = merchant;
    p.language = effectiveLanguage(language);
    p.color = 1;
    p.extWs = 0;
    p.createdAt = QDateTime::currentDateTime();
    p.lastActiveAt = p.createdAt;
    p.isActive = true;
    p.version = 1;
    p.config = MurnConfigSummary{std::nullopt, true, PrivacyLevel::standard};
    return p;
}

QString MurnProfile::toString() const {
    return QStringLiteral("MurnProfile(id: %1, name: %2, type: %3, dir: %4, color: %5, extWs: %6)")
        .arg(id)
        .arg(name, murnTypeName(type), dir)
        .arg(color)
        .arg(extWs);
}

}  // namespace models
