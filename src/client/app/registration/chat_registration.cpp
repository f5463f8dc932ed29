#include "client/app/registration/chat_registration.h"

#include <QCoreApplication>
#include <memory>

#include "chat/manager/chat_mgr.h"
#include "chat/stores/embedding_store.h"
#include "chat/stores/progress_note_store.h"
#include "chat/widgets/card/breath_card.h"
#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/card/sub_widgets/device_setting_card.h"
#include "chat/widgets/card/sub_widgets/scanned_form_store.h"
#include "client/app/registration/ring_breath_link.h"
#include "client/app/registration/ring_device_setting_link.h"
#include "framework/config/application.h"
#include "framework/data/embedding_repository.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/data/sqlite/embedding_provider.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"
#include "models/api/user_api.h"
#include "models/messages/exercise_messages.h"
#include "plat/hardware_service.h"

namespace client {

namespace {

QCoro::Task<> registerChatMgr(framework::ServiceLocator& locator) {
    std::weak_ptr<framework::AuthStore> auth = locator.get<framework::AuthStore>();
    locator.registerSingleton(std::make_shared<chat::ChatMgr>(
        locator.get<framework::ChatNet>(), locator.get<framework::ChatPreferenceHelper>(),
        locator.get<models::UserApi>(), [auth]() -> qint64 {
            const std::shared_ptr<framework::AuthStore> store = auth.lock();
            return store ? store->userId() : -1;
        }));
    // Speech replies of an earlier run, and of this one at its end.
    chat::SpeechFileStore::purge();
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &chat::SpeechFileStore::purge);
    co_return;
}

// The account's typed answers must not pre-fill the next account's questionnaires.
QCoro::Task<> forgetChatAnswers(const QString& accountId) {
    bool numeric = false;
    const qint64 id = accountId.toLongLong(&numeric);
    if (!numeric) co_return;
    const std::shared_ptr<chat::ChatMgr> mgr = framework::Application::getIt().get<chat::ChatMgr>();
    co_await mgr->forgetAccount(id);
}

// Scanned forms not yet removed by their cards go with the account.
QCoro::Task<> forgetScannedForms(const QString&) {
    chat::ScannedFormStore::purge();
    co_return;
}

// The cards that use the ring, which the chat package cannot reach by itself.
QCoro::Task<> registerRingCards(framework::ServiceLocator&) {
    // The ring is looked up per card: the wearables are registered after this step.
    chat::CardRegistry::instance().registerBuilder(129, [](const chat::CardBuildContext& c) {
        const auto* message = dynamic_cast<const models::BreathMessage*>(c.message.get());
        if (!message) throw std::invalid_argument("the message is not of the card's class");
        auto& locator = framework::Application::getIt();
        std::shared_ptr<chat::BreathRing> link;
        if (locator.isRegistered<plat::HardwareService>())
            link = std::make_shared<RingBreathLink>(locator.get<plat::HardwareService>());
        return chat::CardRenderResult{
            new chat::BreathCard(*message, c.services.chatMgr, std::move(link)),
            chat::CardPresentationSpec::expanded()};
    });
    chat::CardRegistry::instance().registerBuilder(560, [](const chat::CardBuildContext& c) {
        const auto* message = dynamic_cast<const models::DeviceSettingMessage*>(c.message.get());
        if (!message) throw std::invalid_argument("the message is not of the card's class");
        auto& locator = framework::Application::getIt();
        std::shared_ptr<chat::DeviceSettingRing> link;
        if (locator.isRegistered<hardware::BleRcRingService>() &&
            locator.isRegistered<hardware::BleRcRingSdk>()) {
            link = std::make_shared<RingDeviceSettingLink>(
                locator.get<hardware::BleRcRingService>(), locator.get<hardware::BleRcRingSdk>());
        }
        return chat::CardRenderResult{
            new chat::DeviceSettingCard(*message, c.callbacks.next, std::move(link)),
            chat::CardPresentationSpec::expanded()};
    });
    co_return;
}

QCoro::Task<> registerProgressNoteStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<chat::ProgressNoteStore>());
    co_return;
}

QCoro::Task<> registerEmbeddingStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<chat::EmbeddingStore>(locator.get<framework::EmbeddingRepository>(),
                                               locator.get<framework::EmbeddingProvider>()));
    co_return;
}

}  // namespace

RegistrationModule chatRegistration() {
    return {
        .subsystem = QStringLiteral("chat conversation views"),
        .startup =
            {
                {StartupPhase::appStores, registerChatMgr, QStringLiteral("ChatMgr")},
                {StartupPhase::appStores, registerProgressNoteStore,
                 QStringLiteral("ProgressNoteStore")},
                {StartupPhase::appStores, registerEmbeddingStore, QStringLiteral("EmbeddingStore")},
                {StartupPhase::appStores, registerRingCards, QStringLiteral("RingCards")},
            },
        .teardown = {{TeardownPhase::chatAnswers, forgetChatAnswers, true,
                      QStringLiteral("chat answer cache removal failed (non-fatal): ")},
                     {TeardownPhase::chatAnswers, forgetScannedForms}}};
}

}  // namespace client
