#pragma once

#include "devserver/dev_database.h"
#include "devserver/dev_settings.h"
#include "devserver/envelope.h"

namespace devserver {

// The two desktop apps the stand-in serves; every account call carries one of them.
inline const QString kResearchAppCode = QStringLiteral("morvanet_research_desktop");
inline const QString kClinicalAppCode = QStringLiteral("morvanet_clinical_desktop");

inline bool isAccountAppCode(const QString& appCode) {
    return appCode == kResearchAppCode || appCode == kClinicalAppCode;
}

// Account status that admits (the others hold the account for review) and the types.
inline constexpr int kStatusAdmitted = 1;
inline constexpr int kStatusInReview = 0;
inline constexpr int kTypeAdministrator = 0;
inline constexpr int kTypeResearcher = 200;
inline constexpr int kTypeSuperAdministrator = 1000;
inline constexpr int kTypeExpert = 100;

inline bool isAdministrator(int type) {
    return type == kTypeAdministrator || type == kTypeSuperAdministrator;
}

// The research page keys ("project:create", "project:edit", "group:create", "group:edit"):
// every account holds them except the seeded expert; administrators pass regardless.
inline bool holdsResearchKeys(const DevAccount& account, const DevSettings& settings) {
    return isAdministrator(account.type) || account.phone != settings.expertPhone;
}

// The export key "data:export": every account holds it except the seeded expert.
inline bool holdsExportKey(const DevAccount& account, const DevSettings& settings) {
    return isAdministrator(account.type) || account.phone != settings.expertPhone;
}

// Every account's avatar, a picture of the stand-in's web site.
inline const QString kAvatarPath = QStringLiteral("/icons/emoji/emoji-84.svg");

// The account as the backend's UserInfo shape.
Json accountJson(const DevAccount& account, const DevSettings& settings);

// The reply of every login: a new token for the account, its ids, status and UserInfo.
Json loginReply(DevDatabase& database, const DevAccount& account, const DevSettings& settings);

}  // namespace devserver
