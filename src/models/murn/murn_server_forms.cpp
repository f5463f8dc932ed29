#include "models/murn/murn_server_forms.h"

#include <QRegularExpression>

#include "models/models_logging.h"
#include "models/murn/murn_values.h"

namespace models {

namespace {

using framework::Json;
namespace m = murn_read;

QDateTime localTimeOfMs(qint64 ms) {
    return ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime::currentDateTime();
}

QList<QString> serverDomains(const Json& value) {
    QList<QString> out;
    Json list = value;
    if (value.is_string()) {
        if (value.get_ref<const std::string&>().empty()) return out;
        list = framework::json::tryParse(QByteArray::fromStdString(value.get<std::string>()))
                   .value_or(Json());
    }
    if (!list.is_array()) return out;
    for (const Json& e : list) out.append(m::textForm(e));
    return out;
}

bool serverAutoMemory(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return m::tolerantInt(value) != 0;
}

QString metadataText(const Json& metadata, const char* key) {
    return m::textForm(m::valueOr(metadata, key));
}

}  // namespace

Json murnProfileToServer(const MurnProfile& p) {
    bool ok = false;
    const qint64 userId = p.userId.toLongLong(&ok);
    Json domains = Json::array();
    for (const QString& d : p.domains) domains.push_back(d);
    return Json{{"id", p.id > 0 ? Json(p.id) : Json(nullptr)},
                {"userId", ok ? userId : -1},
                {"name", p.name},
                {"icon", framework::ResIcons::value(p.icon)},
                {"description", p.description ? Json(*p.description) : Json(nullptr)},
                {"domains", domains.dump()},
                {"product", p.product},
                {"merchant", p.merchant},
                {"language", MurnProfile::effectiveLanguage(p.language)},
                {"color", p.color},
                {"type", murnTypeName(p.type)},
                {"status", p.isActive ? 0 : 1},
                {"version", p.version},
                {"extWs", p.extWs},
                {"preferredModel",
                 p.config.preferredModel ? Json(*p.config.preferredModel) : Json(nullptr)},
                {"autoMemory", p.config.autoMemory ? 1 : 0},
                {"privacyLevel", privacyLevelName(p.config.privacyLevel)}};
}

MurnProfile murnProfileFromServer(const Json& j) {
    static const QRegularExpression safeDir(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    MurnProfile p;
    p.id = m::tolerantInt(m::valueOr(j, "id"));
    p.domains = serverDomains(m::valueOr(j, "domains"));
    p.userId = m::textForm(m::valueOr(j, "userId"));
    p.name = m::textForm(m::valueOr(j, "name"));
    p.merchant = m::textForm(m::valueOr(j, "merchant"));
    p.type = m::textForm(m::valueOr(j, "type")) == u"default_private" ? MurnType::defaultPrivate
                                                                      : MurnType::custom;
    const QString dirName = m::textForm(m::valueOr(j, "dirName"));
    if (safeDir.match(dirName).hasMatch()) {
        p.dir = dirName;
    } else {
        if (!dirName.isEmpty()) {
            qCWarning(lcMurn) << "Murn" << p.id
                              << "has a directory name that is no safe folder name;"
                              << "using murn_" + QString::number(p.id);
        }
        p.dir = QStringLiteral("murn_") + QString::number(p.id);
    }
    const QString icon = m::textForm(m::valueOr(j, "icon"));
    p.icon = framework::ResIcons::fromValue(icon.isEmpty() ? QStringLiteral("person") : icon);
    const QString description = m::textForm(m::valueOr(j, "description"));
    if (!description.isEmpty()) p.description = description;
    p.product = m::tolerantInt(m::valueOr(j, "product"));
    p.color = m::tolerantInt(m::valueOr(j, "color"));
    p.language = MurnProfile::effectiveLanguage(m::tolerantInt(m::valueOr(j, "language")));
    p.extWs = m::tolerantInt(m::valueOr(j, "extWs", "ext_ws"));
    const qint64 createdAt = m::tolerantInt(m::valueOr(j, "createdAt"));
    const qint64 updatedAt = m::tolerantInt(m::valueOr(j, "updatedAt"));
    p.createdAt = localTimeOfMs(createdAt);
    p.lastActiveAt = localTimeOfMs(updatedAt > 0 ? updatedAt : createdAt);
    const Json& status = m::valueOr(j, "status");
    p.isActive = !(m::optionalTolerantInt(status) == 1);
    p.version = std::max<qint64>(1, m::tolerantInt(m::valueOr(j, "version")));
    const QString model = m::textForm(m::valueOr(j, "preferredModel"));
    if (!model.isEmpty()) p.config.preferredModel = model;
    p.config.autoMemory = serverAutoMemory(m::valueOr(j, "autoMemory"));
    p.config.privacyLevel = privacyLevelFromName(m::textForm(m::valueOr(j, "privacyLevel")));
    return p;
}

Json murnActivityToServer(const MurnActivity& a) {
    bool ok = false;
    const qint64 murnId = a.targetMurnId.value_or(QString()).toLongLong(&ok);
    const QString eventType = metadataText(a.metadata, "eventType");
    const QString payload = metadataText(a.metadata, "payload");
    const QString opId = metadataText(a.metadata, "opId");
    return Json{{"murnId", ok ? murnId : 0},
                {"deviceId", metadataText(a.metadata, "deviceId")},
                {"eventType", eventType.isEmpty() ? murnActivityTypeName(a.type) : eventType},
                {"payload", payload.isEmpty() ? a.content : payload},
                {"opId", opId.isEmpty() ? QString::number(a.id) : opId}};
}

MurnActivity murnActivityFromServer(const Json& j) {
    const QString eventType = m::textForm(m::valueOr(j, "eventType"));
    const QString payload = m::textForm(m::valueOr(j, "payload"));
    const Json metadata{{"deviceId", m::textForm(m::valueOr(j, "deviceId"))},
                        {"eventType", eventType},
                        {"payload", payload},
                        {"opId", m::textForm(m::valueOr(j, "opId"))},
                        {"serverId", m::textForm(m::valueOr(j, "id"))}};
    return MurnActivity(MurnActivityTypeExtension::fromDbValue(eventType),
                        payload.isEmpty() ? eventType : payload, false,
                        {.id = m::tolerantInt(m::valueOr(j, "id")),
                         .targetMurnId = m::textForm(m::valueOr(j, "murnId")),
                         .timestamp = localTimeOfMs(m::tolerantInt(m::valueOr(j, "createdAt"))),
                         .relatedEntityId = std::nullopt,
                         .metadata = metadata});
}

}  // namespace models
