#include "velmora/core/output/scenario_schema_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/temp_dir_fixture.h"
#include "velmora/core/output/output_schema_registry.h"
#include "velmora/core/provider/providers/provider_errors.h"

namespace {

using framework::Json;
using velmora::OutputSchemaSource;

class ScenarioSchemaLoaderTest : public testing_support::TempDirTest {
protected:
    ScenarioSchemaLoaderTest() {
        QDir().mkpath(scenario());
        QDir().mkpath(scenario() + QStringLiteral("/schemas"));
    }
    QString scenario() const { return path(QStringLiteral("scenario")); }
    void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    velmora::OutputSchemaResolution resolve(const QString& id,
                                            std::optional<QString> dir = std::nullopt,
                                            std::optional<Json> inlineSchema = std::nullopt) {
        return loader.resolve(inlineSchema, dir ? dir : std::optional<QString>(scenario()), id);
    }

    velmora::OutputSchemaRegistry registry;
    velmora::ScenarioSchemaLoader loader{registry};
};

TEST_F(ScenarioSchemaLoaderTest, InlineThenRegistryThenFileThenSchemasFolder) {
    const Json inlineSchema = {{"type", "object"}};
    EXPECT_EQ(resolve(QStringLiteral("x"), std::nullopt, inlineSchema).source,
              OutputSchemaSource::inline_);
    EXPECT_EQ(loader.resolve(std::nullopt, scenario(), QStringLiteral("  ")).source,
              OutputSchemaSource::none);

    write(scenario() + QStringLiteral("/plan.json"), R"({"$id": "plan-v1", "type": "object"})");
    auto r = resolve(QStringLiteral("plan.json"));
    EXPECT_EQ(r.source, OutputSchemaSource::file);
    EXPECT_EQ(r.schema, Json({{"$id", "plan-v1"}, {"type", "object"}}));
    // Registered under the id and its "$id": served from the registry from now on.
    EXPECT_EQ(resolve(QStringLiteral("plan-v1")).source, OutputSchemaSource::registry);
    QFile::remove(scenario() + QStringLiteral("/plan.json"));
    EXPECT_EQ(resolve(QStringLiteral("plan.json")).source, OutputSchemaSource::registry);

    write(scenario() + QStringLiteral("/schemas/b.json"), R"({"$id": "report", "type": "array"})");
    write(scenario() + QStringLiteral("/schemas/a.json"), "not json");
    write(scenario() + QStringLiteral("/schemas/c.JSON"), R"({"$id": "upper"})");
    r = resolve(QStringLiteral("report"));
    EXPECT_EQ(r.source, OutputSchemaSource::file);
    EXPECT_EQ(r.schema, Json({{"$id", "report"}, {"type", "array"}}));
    EXPECT_EQ(resolve(QStringLiteral("upper")).source, OutputSchemaSource::unavailable);
}

TEST_F(ScenarioSchemaLoaderTest, BadFilesAreUnavailableWithTheirPath) {
    const QString list = scenario() + QStringLiteral("/list.json");
    write(list, "[1]");
    EXPECT_EQ(resolve(QStringLiteral("list.json")).error,
              QStringLiteral("Schema file must contain a JSON object: ") + list);
    write(scenario() + QStringLiteral("/broken.json"), "{");
    EXPECT_TRUE(resolve(QStringLiteral("broken.json"))
                    .error->startsWith(QStringLiteral("Schema file is not valid JSON: ") +
                                       scenario() + QStringLiteral("/broken.json (")));
    const auto missing = resolve(QStringLiteral("nothing.json"));
    EXPECT_EQ(missing.source, OutputSchemaSource::unavailable);
    EXPECT_EQ(missing.error,
              QStringLiteral("Schema not found for \"nothing.json\" (checked registry, ") +
                  scenario() + QStringLiteral("/nothing.json, and schemas/ directory)"));
}

TEST_F(ScenarioSchemaLoaderTest, FilesOutsideTheScenarioDirectoryAreNeverRead) {
    const QString secret = path(QStringLiteral("credentials.json"));
    write(secret, R"({"token": "s3cret"})");
    QFile::link(secret, scenario() + QStringLiteral("/linked.json"));
    for (const auto& [id, dir] : std::initializer_list<std::pair<QString, std::optional<QString>>>{
             {QStringLiteral("../credentials.json"), scenario()},
             {secret, scenario()},
             {QStringLiteral("linked.json"), scenario()},
             {secret, QString()}}) {
        const auto r = resolve(id, dir);
        EXPECT_EQ(r.source, OutputSchemaSource::unavailable) << id.toStdString();
        EXPECT_FALSE(r.schema) << id.toStdString();
        EXPECT_TRUE(r.error->startsWith(QStringLiteral("Schema not found for")))
            << id.toStdString();
    }
}

TEST(OutputSchemaRegistryTest, BlankIdsAreRefused) {
    velmora::OutputSchemaRegistry registry;
    try {
        registry.registerSchema(QStringLiteral("  "), Json::object());
        FAIL() << "no error";
    } catch (const velmora::InvalidArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument (schemaId): must not be empty");
    }
    registry.registerSchema(QStringLiteral(" a "), Json{{"$id", " "}});
    EXPECT_TRUE(registry.lookup(QStringLiteral("a")));
    EXPECT_FALSE(registry.lookup(QStringLiteral(" ")));
}

}  // namespace
