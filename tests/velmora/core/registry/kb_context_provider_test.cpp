#include "velmora/core/registry/kb_context_provider.h"

#include <gtest/gtest.h>

#include "framework/core/errors.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/registry/resource_registry.h"

namespace {

using testing_support::runTask;
using testing_support::writeFile;

class KbContextProviderTest : public testing_support::TempDirTest {
protected:
    std::shared_ptr<velmora::KbResource> kb(const QString& id, const QString& localPath,
                                            const QString& capability) {
        models::ResourceManifest manifest;
        manifest.provides = {capability};
        auto resource = std::make_shared<velmora::KbResource>(
            models::ResourceUrn::parse("urn:drisk:kb:h:" + id + "@1.0.0"),
            models::ResourceOrigin{models::ResourceOriginKind::harness, id}, manifest,
            models::ResourceMetadata{}, id, localPath, velmora::KbContentType::guide);
        registry->registerResource(resource);
        return resource;
    }
    std::shared_ptr<velmora::ResourceRegistry> registry =
        std::make_shared<velmora::ResourceRegistry>(velmora::UnifiedPathService::instance(),
                                                    std::make_shared<velmora::PluginLoader>());
    velmora::KbContextProvider narrow{std::make_shared<velmora::CapabilityNegotiator>(registry),
                                      10};
};

TEST_F(KbContextProviderTest, BothCapabilityFormsAskForTheSameKnowledgeBase) {
    writeFile(path("dir/b.md"), "second");
    writeFile(path("dir/a.md"), "first");
    writeFile(path("dir/notes.txt"), "ignored");
    kb("k1", path("dir"), "kb.x");
    velmora::KbContextProvider provider(std::make_shared<velmora::CapabilityNegotiator>(registry));
    EXPECT_EQ(runTask(provider.buildKbContext({"shell", "other.kb.x"})), QString());
    EXPECT_EQ(runTask(provider.buildKbContext({"capability.kb.x", "kb.x"})),
              "<knowledge_base>\n<kb id=\"k1\" type=\"guide\">\nfirst\n\nsecond\n</kb>\n"
              "</knowledge_base>");
    kb("empty", path("missing"), "kb.empty");
    EXPECT_EQ(runTask(provider.buildKbContext({"kb.empty"})),
              "<knowledge_base>\n</knowledge_base>");
}

TEST_F(KbContextProviderTest, AKnowledgeBaseFileThatIsNotUtf8FailsTheBlock) {
    writeFile(path("dir/a.md"), "fine");
    writeFile(path("dir/b.md"), "\xc3\x28 broken");
    writeFile(path("one.md"), "\xff");
    kb("folder", path("dir"), "kb.folder");
    kb("file", path("one.md"), "kb.file");
    velmora::KbContextProvider provider(std::make_shared<velmora::CapabilityNegotiator>(registry));
    for (const auto& [capability, file] :
         {std::pair{"kb.folder", path("dir/b.md")}, std::pair{"kb.file", path("one.md")}}) {
        try {
            runTask(provider.buildKbContext({capability}));
            ADD_FAILURE() << capability;
        } catch (const framework::IoError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Invalid UTF-8: " + file);
        }
    }
}

TEST_F(KbContextProviderTest, LongTextsAreCutAtTheirLastLineFeedWithinTheLimit) {
    struct Case {
        QByteArray text;
        QString expected;
    };
    for (const Case& c :
         {Case{"0123456789", "0123456789"},
          Case{"0123456789A", "0123456789\n\n[kb truncated: 1 bytes omitted]"},
          Case{"0123\n56789ABC", "0123\n\n[kb truncated: 9 bytes omitted]"},
          Case{"\n123456789ABC", "\n123456789\n\n[kb truncated: 3 bytes omitted]"}}) {
        writeFile(path("kb.md"), c.text);
        auto resource = kb("k", path("kb.md"), "kb.k");
        EXPECT_EQ(runTask(narrow.extractKbText(resource)), c.expected) << c.text.toStdString();
    }
}

}  // namespace
