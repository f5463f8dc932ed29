#include "devserver/endpoints/skill_market_endpoints.h"

#include <QDateTime>
#include <QSet>
#include <mutex>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/envelope.h"
#include "framework/core/json/value_text.h"

namespace devserver {

namespace {

constexpr int kSeededMarketSkills = 45;
const char* const kMarketGroups[] = {"expert",   "psychiatry", "consult",  "neurology",
                                     "rheum",    "visitor",    "learning", "research",
                                     "consumer", "family",     "ims",      "lawyer"};

// The SKILL.md text the install answers with; the seeded skills cycle through the shapes a
// client must read. The front matter names the skill; its body is titled as the listing is.
QString marketSkillContent(int index, const QString& name, const QString& title,
                           const QString& description) {
    const QString body = QStringLiteral("# %1\n\n按步骤完成任务。\n").arg(title);
    switch (index % 6) {
        case 0:
            return QStringLiteral(
                       "---\nname: %1\ndescription: %2\ntags:\n  - 研究\n  - 访谈\n"
                       "---\n%3")
                .arg(name, description, body);
        case 1:
            return QStringLiteral("---\nname: %1\ndescription: %2\ntags: [研究, 访谈]\n---\n%3")
                .arg(name, description, body);
        case 2:
            return body;
        case 3:
            return QStringLiteral("---\nname: %1\ndescription: %2\n---\n%3")
                .arg(name.toUpper(), description, body);
        case 4:
            return QStringLiteral("---\nname: %1\ndescription: %2\n---\n%3")
                .arg(name, description, body)
                .replace(u'\n', QStringLiteral("\r\n"));
        default:
            return QStringLiteral("---\nname: %1\ndescription:\n---\n%2").arg(name, body);
    }
}

Json seededMarketSkill(int index) {
    const QString name = QStringLiteral("market-skill-%1").arg(index + 1, 2, 10, QChar(u'0'));
    const QString title = QStringLiteral("市场专长 %1").arg(index + 1);
    const QString description = title + QStringLiteral(" 的说明");
    const qint64 publishedMs =
        QDateTime(QDate(2026, 1, 1), QTime(9, 0)).toMSecsSinceEpoch() + qint64(index) * 86'400'000;
    Json skill{{"id", QString::number(1000 + index)},
               {"name", name},
               {"displayName", title},
               {"description", description},
               {"category", kMarketGroups[index % std::size(kMarketGroups)]},
               {"tags", Json::array({"研究", QStringLiteral("第%1组").arg(index % 12 + 1)})},
               {"authorName", "示例作者"},
               {"visibility", index % 3 == 2 ? "org" : "public"},
               {"installCount", index * 7},
               {"badgeType", index % 5 == 0 ? Json("official") : Json(nullptr)},
               {"exampleUsage", QStringLiteral("用「%1」整理访谈").arg(title)},
               {"suitableFor", "研究助理"},
               {"version", "1.0.0"},
               {"content", marketSkillContent(index, name, title, description)},
               {"changelog", "首个版本"}};
    // Half the dates travel as milliseconds, half as ISO text.
    if (index % 2 == 0) {
        skill["publishedAt"] = publishedMs;
    } else {
        skill["publishedAt"] =
            QDateTime::fromMSecsSinceEpoch(publishedMs).toUTC().toString(Qt::ISODateWithMs);
        skill["updatedAt"] = QDateTime::fromMSecsSinceEpoch(publishedMs)
                                 .toUTC()
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return skill;
}

struct SkillMarket {
    QList<Json> skills;
    // "<account>/<murn>/<skill id>" of every install.
    QSet<QString> installs;
    int published = 0;
    std::mutex mutex;
};

// The seeded skills plus one whose name a test gives a local skill first.
QList<Json> seededMarket() {
    QList<Json> skills;
    for (int i = 0; i < kSeededMarketSkills; ++i) skills.append(seededMarketSkill(i));
    Json shared = seededMarketSkill(kSeededMarketSkills);
    shared["id"] = "2000";
    shared["name"] = "interview-notes";
    shared["displayName"] = "访谈记录";
    shared["content"] = QStringLiteral(
        "---\nname: interview-notes\ndescription: 市场版访谈记录\n---\n# 访谈记录\n");
    skills.append(shared);
    return skills;
}

// The Murn named by the request must be one of the account's profiles.
QString requireOwnMurn(const DevRequest& r, const JsonRecordStore& profiles, const Json& murnId) {
    if (murnId.is_null()) return {};
    const QString wanted = framework::json::valueText(murnId);
    for (const Json& profile : profiles.all()) {
        if (profile.value("ownerId", Json()) == *r.accountId &&
            framework::json::valueText(profile.value("id", Json())) == wanted) {
            return wanted;
        }
    }
    throw EnvelopeError(406, QStringLiteral("Murn 不属于当前账号"));
}

Json queryMurnId(const DevRequest& r) {
    const QString text = r.query.queryItemValue(QStringLiteral("murnId"), QUrl::FullyDecoded);
    return text.isEmpty() ? Json(nullptr) : Json(text);
}

Json bodyMurnId(const DevRequest& r) {
    const Json murnId = r.body.is_object() ? r.body.value("murnId", Json()) : Json();
    if (murnId.is_null()) throw EnvelopeError(400, QStringLiteral("参数错误: murnId"));
    return murnId;
}

Json listedSkill(Json skill) {
    skill.erase("content");
    skill.erase("changelog");
    return skill;
}

bool matchesQuery(const Json& skill, const DevRequest& r) {
    const QString category = r.query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded);
    const QString visibility =
        r.query.queryItemValue(QStringLiteral("visibility"), QUrl::FullyDecoded);
    const QString keyword = r.query.queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded);
    if (!category.isEmpty() && skill["category"].get<QString>() != category) return false;
    if (!visibility.isEmpty() && skill["visibility"].get<QString>() != visibility) return false;
    return keyword.isEmpty() || skill["name"].get<QString>().contains(keyword) ||
           skill["displayName"].get<QString>().contains(keyword);
}

}  // namespace

void registerSkillMarketEndpoints(DevServer& server) {
    auto market = std::make_shared<SkillMarket>();
    market->skills = seededMarket();
    auto profiles =
        std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("murn_profile"));

    server.addEndpoint(QStringLiteral("/workbench/querySkillMarketPage"), [market, profiles](
                                                                              const DevRequest& r) {
        requireOwnMurn(r, *profiles, queryMurnId(r));
        const qint64 page = qMax<qint64>(
            1, r.query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded).toLongLong());
        qint64 size =
            r.query.queryItemValue(QStringLiteral("size"), QUrl::FullyDecoded).toLongLong();
        if (size <= 0) size = 20;
        std::scoped_lock lock(market->mutex);
        QList<Json> found;
        for (const Json& skill : market->skills) {
            if (matchesQuery(skill, r)) found.append(skill);
        }
        Json items = Json::array();
        for (qint64 i = (page - 1) * size; i < qMin<qint64>(found.size(), page * size); ++i) {
            items.push_back(listedSkill(found[i]));
        }
        return ok(Json{{"items", items}, {"total", found.size()}, {"page", page}, {"size", size}});
    });
    server.addEndpoint(QStringLiteral("/workbench/querySkillMarket/{id}"),
                       [market, profiles](const DevRequest& r) {
                           requireOwnMurn(r, *profiles, queryMurnId(r));
                           std::scoped_lock lock(market->mutex);
                           for (const Json& skill : market->skills) {
                               if (skill["id"].get<QString>() != r.pathId) continue;
                               Json detail = skill;
                               detail.erase("exampleUsage");
                               detail.erase("suitableFor");
                               return ok(detail);
                           }
                           throw EnvelopeError(404, QStringLiteral("专长不存在"));
                       });
    // The id sits before the action: "installSkillMarket/<id>/install".
    const auto installAction = [market, profiles](const DevRequest& r, bool install) {
        const QString murnId = requireOwnMurn(r, *profiles, bodyMurnId(r));
        if (r.pathSegments.size() != 2 ||
            r.pathSegments[1] != (install ? u"install" : u"uninstall")) {
            throw EnvelopeError(404, QStringLiteral("接口不存在"));
        }
        const QString id = r.pathSegments[0];
        std::scoped_lock lock(market->mutex);
        for (Json& skill : market->skills) {
            if (skill["id"].get<QString>() != id) continue;
            const QString key = QStringLiteral("%1/%2/%3").arg(*r.accountId).arg(murnId, id);
            if (install) {
                if (!market->installs.contains(key)) {
                    market->installs.insert(key);
                    skill["installCount"] = skill["installCount"].get<qint64>() + 1;
                }
                return ok(Json{{"skillContent", skill["content"]}});
            }
            market->installs.remove(key);
            return ok(Json(true));
        }
        throw EnvelopeError(404, QStringLiteral("专长不存在"));
    };
    server.addEndpoint(QStringLiteral("/workbench/installSkillMarket/{path}"),
                       [installAction](const DevRequest& r) { return installAction(r, true); });
    server.addEndpoint(QStringLiteral("/workbench/uninstallSkillMarket/{path}"),
                       [installAction](const DevRequest& r) { return installAction(r, false); });
    // A published skill gets the next id; tests read the body from the recorded request.
    server.addEndpoint(
        QStringLiteral("/workbench/publishSkillMarket"), [market](const DevRequest&) {
            std::scoped_lock lock(market->mutex);
            return ok(Json{{"marketSkillId", QString::number(3000 + market->published++)}});
        });
}

}  // namespace devserver
