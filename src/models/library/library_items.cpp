#include "models/library/library_items.h"

#include "models/library/library_config_vo.h"
#include "models/library/resource_info.h"

namespace models {

LibraryMediaItem LibraryMediaItem::fromResource(const ResourceInfo& resource) {
    return {.id = resource.id.value_or(0),
            .name = resource.name.value_or(QString()),
            .url = resource.url.value_or(QString()),
            .img = resource.img,
            .updateTime = resource.updateTime};
}

LibraryConfigItem LibraryConfigItem::fromConfig(const LibraryConfigVo& config) {
    return {.id = config.id().value_or(0),
            .name = config.name().value_or(QString()),
            .subName = config.subName(),
            .img = config.img(),
            .intro = config.intro(),
            .minutes = config.minutes()};
}

}  // namespace models
