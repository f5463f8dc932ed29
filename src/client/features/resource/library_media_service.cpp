#include "client/features/resource/library_media_service.h"

#include "models/api/library_api.h"

namespace client {

namespace {

using models::ResSubTypes;
using models::ResType;

// Entries whose name holds the trimmed keyword, case-sensitively; all for a blank keyword.
template <class Item>
QList<Item> withKeyword(QList<Item> items, const QString& keyword) {
    const QString wanted = keyword.trimmed();
    if (wanted.isEmpty()) return items;
    QList<Item> kept;
    for (Item& item : items) {
        if (item.name.contains(wanted, Qt::CaseSensitive)) kept.append(std::move(item));
    }
    return kept;
}

template <class Config>
QList<models::LibraryConfigItem> configItems(const QList<Config>& configs) {
    QList<models::LibraryConfigItem> items;
    items.reserve(configs.size());
    for (const Config& config : configs)
        items.append(models::LibraryConfigItem::fromConfig(config));
    return items;
}

}  // namespace

LibraryMediaKindSpec libraryMediaKindSpec(LibraryMediaKind kind) {
    switch (kind) {
        case LibraryMediaKind::image:
            return {ResType::pic,
                    ResSubTypes::picCover,
                    {ResSubTypes::picCover, ResSubTypes::picFigure, ResSubTypes::picMarketing,
                     ResSubTypes::picHead, ResSubTypes::picVideo}};
        case LibraryMediaKind::video:
            return {ResType::video,
                    ResSubTypes::movEdu,
                    {ResSubTypes::movEdu, ResSubTypes::movMarketing, ResSubTypes::movCourse}};
        case LibraryMediaKind::audio:
            break;
    }
    return {ResType::audio,
            ResSubTypes::mp3Meditation,
            {ResSubTypes::mp3Meditation, ResSubTypes::mp3WhiteNoise, ResSubTypes::mp3Marketing}};
}

LibraryMediaService::LibraryMediaService(std::shared_ptr<models::LibraryApi> api)
    : _api(std::move(api)) {}

QCoro::Task<QList<models::LibraryMediaItem>> LibraryMediaService::query(
    LibraryMediaKind kind, QString keyword, models::ResSubTypes subType) const {
    const QList<models::ResourceInfo> resources =
        co_await _api->queryResources(subType, libraryMediaKindSpec(kind).type);
    QList<models::LibraryMediaItem> items;
    items.reserve(resources.size());
    for (const models::ResourceInfo& resource : resources) {
        items.append(models::LibraryMediaItem::fromResource(resource));
    }
    co_return withKeyword(std::move(items), keyword);
}

QCoro::Task<QList<models::LibraryConfigItem>> LibraryMediaService::queryConfigs(
    LibraryConfigKind kind, qint64 languageType, QString keyword) const {
    QList<models::LibraryConfigItem> items;
    if (kind == LibraryConfigKind::quiz) {
        items = configItems(co_await _api->queryQuizConfigResource(languageType));
    } else {
        items = configItems(co_await _api->queryToolsResource(languageType));
    }
    co_return withKeyword(std::move(items), keyword);
}

}  // namespace client
