#include "velmora/stores/provider_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/platform/service_locator.h"
#include "support/print_to.h"

namespace {

using velmora::Model;
using velmora::Provider;
using velmora::ProviderStore;

const QString kTwoProviders = R"({"providers":[
    {"id":"aliyun","name":"A","models":[{"id":"qwen-plus","name":"Q"},{"id":"qwen-max","name":"M"}]},
    {"id":"deepseek","name":"D","models":[{"id":"deepseek-chat","name":"C"}]}]})";

class ProviderStoreTest : public testing::Test {
protected:
    framework::ServiceLocator locator;
    ProviderStore store{locator};
};

TEST_F(ProviderStoreTest, ARefreshKeepsKeysAndEnabledChoicesOfProvidersThatRemain) {
    store.refreshFromProviderConfigJson(kTwoProviders);
    Provider aliyun = *store.providers().find("aliyun");
    aliyun.key = "k";
    aliyun.enabled = true;
    store.addProvider("aliyun", aliyun);
    store.setCurrentModel(*store.models().find("deepseek/deepseek-chat"));

    QSignalSpy currentChanged(&store, &ProviderStore::currentModelChanged);
    store.refreshFromProviderConfigJson(
        R"({"providers":[{"id":"aliyun","name":"A2","models":[{"id":"qwen-max","name":"M"}]},
                         {"id":"ombrix","name":"O"}]})");
    EXPECT_EQ(store.providers().keys(), (QList<QString>{"aliyun", "ombrix"}));
    EXPECT_EQ(store.providers().find("aliyun")->key, "k");
    EXPECT_TRUE(store.providers().find("aliyun")->enabled);
    EXPECT_EQ(store.providers().find("aliyun")->name, "A2");
    EXPECT_FALSE(store.providers().find("ombrix")->enabled) << "a new provider arrives disabled";
    EXPECT_FALSE(store.providers().find("ombrix")->key);
    EXPECT_EQ(store.models().keys(), (QList<QString>{"aliyun/qwen-max"}));
    EXPECT_EQ(store.currentModel(), std::nullopt) << "its provider was dropped";
    EXPECT_EQ(currentChanged.count(), 1);
    EXPECT_EQ(store.enabledProviders().size(), 1);
    EXPECT_EQ(store.getModelsForProvider("aliyun").size(), 1);
}

TEST_F(ProviderStoreTest, TextThatIsNotJsonOrListsNoProviderChangesNothing) {
    store.refreshFromProviderConfigJson(kTwoProviders);
    for (const QString& text : {QString("{}"), QString("not json"), QString("[]")}) {
        store.refreshFromProviderConfigJson(text);
        EXPECT_EQ(store.providers().size(), 2) << text.toStdString();
        EXPECT_EQ(store.models().size(), 3);
    }
}

TEST_F(ProviderStoreTest, ClearEmptiesEverythingAndNotifies) {
    store.refreshFromProviderConfigJson(kTwoProviders);
    store.setCurrentModel(store.models().values().first());
    QSignalSpy providers(&store, &ProviderStore::providersChanged);
    store.clear();
    EXPECT_TRUE(store.providers().isEmpty());
    EXPECT_TRUE(store.models().isEmpty());
    EXPECT_EQ(store.currentModel(), std::nullopt);
    EXPECT_EQ(providers.count(), 1);
    EXPECT_FALSE(store.hasAPIKey("aliyun"));
}

}  // namespace
