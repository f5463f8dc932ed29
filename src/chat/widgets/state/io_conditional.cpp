#include "chat/widgets/state/io_conditional.h"

#include "framework/data/network/network_image_cache.h"

namespace chat {

QCoro::Task<std::optional<QByteArray>> IOConditional::getProvider(QString uri) const {
    if (!uri.startsWith(QStringLiteral("http"))) co_return std::nullopt;
    co_return co_await framework::NetworkImageCache::instance().fetch(std::move(uri));
}

}  // namespace chat
