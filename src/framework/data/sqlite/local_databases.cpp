#include "framework/data/sqlite/local_databases.h"

#include "framework/data/sqlite/embedding_provider.h"
#include "framework/data/sqlite/local_audio_provider.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/data/sqlite/local_check_history_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "framework/data/sqlite/sqlite_logging.h"
#include "framework/platform/fire_and_forget.h"

namespace framework {

namespace {

template <class Provider>
void openWithoutWaiting(ServiceLocator& locator) {
    fireAndForget(locator.get<Provider>()->open(),
                  QStringLiteral("Opening %1").arg(QString::fromLatin1(Provider::kFileName)));
}

QCoro::Task<> openCheckHistory(std::shared_ptr<LocalCheckHistoryProvider> provider) {
    const QString path = co_await provider->open();
    qCDebug(lcSqlite).noquote() << "--------check_history_v1.db path: " + path + "--------";
}

}  // namespace

void openLocalDatabases(ServiceLocator& locator) {
    openWithoutWaiting<EmbeddingProvider>(locator);
    openWithoutWaiting<LocalAudioProvider>(locator);
    openWithoutWaiting<LocalResProvider>(locator);
    openWithoutWaiting<LocalChatHistoryProvider>(locator);
    fireAndForget(openCheckHistory(locator.get<LocalCheckHistoryProvider>()),
                  QStringLiteral("Opening check_history_v1.db"));
    openWithoutWaiting<LocalBiosignalProvider>(locator);
}

}  // namespace framework
