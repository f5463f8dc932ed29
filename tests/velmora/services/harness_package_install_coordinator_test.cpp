#include "velmora/services/harness_package_install_coordinator.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "framework/platform/completer.h"
#include "support/run_task.h"
#include "velmora/services/harness_install_state.h"

namespace velmora {
namespace {

using Kind = HarnessPackageDecisionKind;
using Coordinator = HarnessPackageInstallCoordinator;

const QString kDigest = QString(64, u'a');
const QString kUrl = QStringLiteral("https://cdn.example.com/p.zip");

TEST(HarnessPackageVersions, CompareByNumbersThenPrerelease) {
    const struct {
        const char* a;
        const char* b;
        std::optional<int> order;
    } rows[] = {
        {"v1.2", "1.2.0", 0},
        {" 1.2.0 ", "1.2.0", 0},
        {"1.2.0+build.5", "1.2.0+build.9", 0},
        {"1.0.0-beta", "1.0.0", -1},
        {"1.0.0", "1.0.0-rc.1", 1},
        {"1.0.0-beta.10", "1.0.0-beta.9", -1},
        {"1.10", "1.9", 1},
        {"2", "2.0.0", 0},
        {"01.2", "1.2", 0},
        {"V1.0", "1.0", std::nullopt},
        {"1..2", "1", std::nullopt},
        {"1.2.", "1", std::nullopt},
        {"", "1", std::nullopt},
        {"latest", "1", std::nullopt},
        {"99999999999999999999", "1", std::nullopt},
        {"١.٢", "1.2", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Coordinator::compareVersions(row.a, row.b), row.order)
            << row.a << " vs " << row.b;
    }
}

TEST(HarnessPackageDecisions, FollowTheCandidateAndTheRecord) {
    auto record = [](std::optional<QString> version, std::optional<QString> sha) {
        HarnessInstalledPackageRecord r;
        r.version = std::move(version);
        r.sha256 = std::move(sha);
        return r;
    };
    const HarnessInstalledPackageRecord same = record("1.0.0", kDigest.toUpper() + "");
    const HarnessInstalledPackageRecord blank = record(QString(" "), kDigest);
    const HarnessInstalledPackageRecord latest = record(QString("latest"), kDigest);
    const HarnessInstalledPackageRecord noDigest = record(QString("1.0.0"), std::nullopt);
    const struct {
        const char* label;
        HarnessPackageCandidate candidate;
        const HarnessInstalledPackageRecord* record;
        HarnessPackageDecision decision;
    } rows[] = {
        {"blank id",
         {" ", "1.0.0", kDigest, kUrl},
         nullptr,
         {Kind::invalidCandidate, "missing_package_id"}},
        {"no version",
         {"p", "", kDigest, kUrl},
         nullptr,
         {Kind::invalidCandidate, "unparseable_version"}},
        {"no digest",
         {"p", "1.0.0", "", kUrl},
         nullptr,
         {Kind::invalidCandidate, "invalid_sha256"}},
        {"digest with a blank",
         {"p", "1.0.0", kDigest + " ", kUrl},
         nullptr,
         {Kind::invalidCandidate, "invalid_sha256"}},
        {"ftp",
         {"p", "1.0.0", kDigest, "ftp://cdn.example.com/p.zip"},
         nullptr,
         {Kind::invalidCandidate, "invalid_package_url"}},
        {"https without host",
         {"p", "1.0.0", kDigest, "https:///p.zip"},
         nullptr,
         {Kind::invalidCandidate, "invalid_package_url"}},
        {"no scheme",
         {"p", "1.0.0", kDigest, "cdn.example.com/p.zip"},
         nullptr,
         {Kind::invalidCandidate, "invalid_package_url"}},
        {"new", {"p", "1.0.0", kDigest, kUrl}, nullptr, {Kind::install, "not_installed"}},
        {"blank record", {"p", "1.0.0", kDigest, kUrl}, &blank, {Kind::install, "not_installed"}},
        {"unparseable record",
         {"p", "1.0.0", kDigest, kUrl},
         &latest,
         {Kind::invalidCandidate, "unparseable_version"}},
        {"lower",
         {"p", "0.9", kDigest, kUrl},
         &same,
         {Kind::downgradeBlocked, "downgrade_blocked"}},
        {"higher", {"p", "1.0.1", kDigest, kUrl}, &same, {Kind::install, "upgrade"}},
        {"same, digest case differs",
         {"p", "v1.0", kDigest, kUrl},
         &same,
         {Kind::skipInstalled, "installed"}},
        {"same, other digest",
         {"p", "1.0.0", QString(64, u'b'), kUrl},
         &same,
         {Kind::digestConflict, "digest_conflict"}},
        {"same, record without digest",
         {"p", "1.0.0", kDigest, kUrl},
         &noDigest,
         {Kind::digestConflict, "digest_conflict"}},
    };
    const Coordinator coordinator;
    for (const auto& row : rows) {
        EXPECT_EQ(coordinator.decide(row.candidate, row.record), row.decision) << row.label;
    }
}

TEST(HarnessPackageScopeKeys, NameOneFolderAndIgnoreTheLanguageOfKnowledgeBases) {
    EXPECT_EQ(Coordinator::scopeKey(models::HarnessPackageKind::plugin, "en", "m1", "notes"),
              "m1|en|plugin|notes");
    EXPECT_EQ(Coordinator::scopeKey(models::HarnessPackageKind::kb, "en", "m1", "kb1"),
              "m1|-|kb|kb1");
}

// Awaits `task` and keeps its error or its value.
QCoro::Task<> outcomeOf(QCoro::Task<int> task, std::optional<QString>* error,
                        std::optional<int>* value) {
    try {
        const int result = co_await task;
        if (value) *value = result;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
}

TEST(HarnessPackageLocks, SerialiseOneKeyFirstComeFirstServedAndForgetIt) {
    QStringList events;
    framework::Completer<bool> releaseFirst;
    std::function<QCoro::Task<int>()> first = [&]() -> QCoro::Task<int> {
        events.append("first starts");
        auto gate = releaseFirst.future();
        co_await gate;
        events.append("first fails");
        throw std::runtime_error("first failed");
    };
    std::function<QCoro::Task<int>()> second = [&]() -> QCoro::Task<int> {
        events.append("second runs");
        co_return 2;
    };
    std::function<QCoro::Task<int>()> other = [&]() -> QCoro::Task<int> {
        events.append("other key runs");
        co_return 3;
    };
    auto a = Coordinator::runLocked<int>("m1|en|plugin|p", first);
    auto b = Coordinator::runLocked<int>("m1|en|plugin|p", second);
    auto c = Coordinator::runLocked<int>("m1|en|plugin|q", other);
    // Start all three in this turn, in call order.
    std::optional<int> bResult;
    std::optional<QString> aError;
    auto runA = outcomeOf(std::move(a), &aError, nullptr);
    auto runB = outcomeOf(std::move(b), nullptr, &bResult);
    EXPECT_EQ(testing_support::runTask(std::move(c)), 3);
    EXPECT_EQ(events, (QStringList{"first starts", "other key runs"}));
    releaseFirst.complete(true);
    ASSERT_TRUE(testing_support::waitUntil([&] { return bResult.has_value(); }));
    EXPECT_EQ(events,
              (QStringList{"first starts", "other key runs", "first fails", "second runs"}));
    EXPECT_EQ(aError, "first failed");
    EXPECT_EQ(*bResult, 2);
    EXPECT_EQ(Coordinator::lockedKeyCount(), 0);
}

}  // namespace
}  // namespace velmora
