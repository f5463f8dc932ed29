#include "devserver/endpoints/project_directory.h"

#include "devserver/dev_database.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

constexpr qint64 kDirectoryDayMs = 24 * 60 * 60 * 1000;
constexpr qint64 kResearchLanguageType = 9;

Json* findById(QList<Json>& records, qint64 id) {
    for (Json& r : records) {
        if (r["id"] == id) return &r;
    }
    return nullptr;
}

Json seedProject(qint64 id, const char* name, qint64 owner, qint64 dutyMode, qint64 now) {
    Json p = Json::object();
    p["id"] = id;
    p["userId"] = owner;
    p["name"] = name;
    p["description"] = "演示项目";
    p["status"] = 1;
    p["startTime"] = now - 30 * kDirectoryDayMs;
    p["endTime"] = now + 335 * kDirectoryDayMs;
    p["createTime"] = now - 30 * kDirectoryDayMs;
    p["finishCount"] = 6;
    p["totalCount"] = 12;
    p["showHealthy"] = 1;
    p["groupId"] = id == 1 ? Json(7) : Json(nullptr);
    p["dutyMode"] = dutyMode;
    return p;
}

Json seedGroup(qint64 id, const char* name, qint64 owner, qint64 status, qint64 navId,
               std::optional<qint64> endTime, const char* phases, qint64 now) {
    Json g = Json::object();
    g["id"] = id;
    g["userId"] = owner;
    g["name"] = name;
    g["description"] = Json(nullptr);
    g["scope"] = 0;
    g["type"] = 1;
    g["status"] = status;
    g["projectId"] = 1;
    g["subjectNavId"] = navId;
    g["researchNavId"] = id == 7 ? 102 : 0;
    g["showHealthy"] = 1;
    g["pushWithMsg"] = 0;
    g["startTime"] = now - 30 * kDirectoryDayMs;
    if (endTime) g["endTime"] = *endTime;
    g["createTime"] = now - 30 * kDirectoryDayMs;
    g["updateTime"] = now - kDirectoryDayMs;
    g["selected"] = id == 7;
    g["subjectTags"] = "";
    g["researchTags"] = "";
    g["numPrefix"] = "S";
    g["autoNum"] = true;
    g["phases"] = phases;
    return g;
}

// Forty active expert accounts of the demo tenant, for the member adding view to list and search.
void seedProjectAccounts(DevDatabase& database) {
    static const char* const kSurnames[] = {"赵", "钱", "孙", "李", "周", "吴", "郑", "王"};
    static const char* const kGiven[] = {"明", "芳", "磊", "静", "洋"};
    for (int i = 0; i < 40; ++i) {
        const QString phone = QStringLiteral("1371000%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        if (database.accountByPhone(phone)) continue;
        const QString name = QString::fromUtf8(kSurnames[i % 8]) +
                             QString::fromUtf8(kGiven[i / 8]) + QStringLiteral("研究员");
        database.addAccount(phone, QStringLiteral("pw") + phone, kStatusAdmitted, kTypeExpert,
                            name);
    }
}

}  // namespace

Json* ProjectDirectory::project(qint64 id) { return findById(projects, id); }
Json* ProjectDirectory::group(qint64 id) { return findById(groups, id); }

bool ProjectDirectory::mayWork(DevDatabase& database, qint64 accountId, qint64 projectId) {
    const Json* p = project(projectId);
    if (!p) return false;
    if ((*p)["userId"] == accountId) return true;
    for (const Json& m : members) {
        if (m["projectId"] == projectId && m["userId"] == accountId) return true;
    }
    const auto account = database.accountById(accountId);
    return account && (account->type == 0 || account->type == 1000);
}

Json& ProjectDirectory::workableProject(DevDatabase& database, qint64 accountId, qint64 projectId) {
    Json* p = project(projectId);
    if (!p || !mayWork(database, accountId, projectId)) {
        throw EnvelopeError(406, QStringLiteral("项目不存在"));
    }
    return *p;
}

QList<Json> ProjectDirectory::listedProjects(DevDatabase& database, qint64 accountId,
                                             qint64 languageType) {
    QList<Json> out;
    bool seededListed = false;
    for (const Json& p : projects) {
        if (!mayWork(database, accountId, p["id"].get<qint64>())) continue;
        const auto language = p.find("language");
        if (language != p.end() && language->is_number_integer()) {
            if (*language == languageType) out.append(p);
            continue;
        }
        if (languageType != kResearchLanguageType && seededListed) continue;
        seededListed = true;
        out.append(p);
    }
    return out;
}

bool ProjectDirectory::mayWorkOnGroup(DevDatabase& database, qint64 accountId, const Json& g) {
    const qint64 projectId = g["projectId"].get<qint64>();
    if (projectId > 0) return mayWork(database, accountId, projectId);
    if (g["userId"] == accountId) return true;
    const auto account = database.accountById(accountId);
    return account && (account->type == 0 || account->type == 1000);
}

Json& ProjectDirectory::workableGroup(DevDatabase& database, qint64 accountId, qint64 groupId) {
    Json* g = group(groupId);
    if (!g || !mayWorkOnGroup(database, accountId, *g)) {
        throw EnvelopeError(406, QStringLiteral("分组不存在"));
    }
    return *g;
}

ProjectDirectory seededProjectDirectory(DevDatabase& database, qint64 clinicAccountId) {
    const qint64 demo = database.demoAccountId();
    const qint64 now = nowMs();
    seedProjectAccounts(database);
    ProjectDirectory d;
    Json ended = seedProject(3, "既往睡眠预实验", demo, 0, now);
    ended["startTime"] = now - 400 * kDirectoryDayMs;
    ended["endTime"] = now - 35 * kDirectoryDayMs;
    ended["createTime"] = now - 400 * kDirectoryDayMs;
    ended["finishCount"] = 12;
    d.projects = {seedProject(1, "睡眠与情绪队列研究", demo, 0, now),
                  seedProject(2, "门诊随访登记", demo, 1, now), std::move(ended)};
    // Phase lists out of order, empty and malformed, as clients meet them.
    d.groups = {
        seedGroup(7, "干预组", demo, 1, 101, now + 90 * kDirectoryDayMs, "4W,0W,12W,4W", now),
        seedGroup(10, "随访组", demo, 1, 101, std::nullopt, "", now),
        seedGroup(8, "对照组", demo, 1, 0, now + 60 * kDirectoryDayMs, "bad", now),
        seedGroup(11, "停用组", demo, 0, 101, now + 60 * kDirectoryDayMs, "0W,4W,8W", now)};
    Json owner{{"id", 1},
               {"userId", demo},
               {"projectId", 1},
               {"userName", "演示研究员"},
               {"phone", "13800000000"},
               {"createTime", now - kDirectoryDayMs}};
    Json assistant{{"id", 2},
                   {"userId", demo + 100},
                   {"projectId", 1},
                   {"userName", "研究助理"},
                   {"phone", ""}};
    d.members = {owner, assistant};
    if (clinicAccountId > 0) {
        Json review = seedGroup(kReviewTaskGroupId, "病历评审组", clinicAccountId, 1, 0,
                                std::nullopt, "", now);
        review["projectId"] = -1;
        review["selected"] = true;
        d.groups.append(std::move(review));
    }
    return d;
}

}  // namespace devserver
