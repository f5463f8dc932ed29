#include "models/agent/agent_schema_convert.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "models/agent/bench/bench_updates.h"
#include "models/agent/clinical/chief_complaint.h"
#include "models/agent/common/summarize_content.h"
#include "models/agent/data/process_empty.h"
#include "models/agent/mdt/mdt_expert_speak.h"
#include "models/agent/mdt/mdt_expert_speaks.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/record/record_generate_result.h"
#include "models/agent/record/record_generate_results.h"
#include "models/agent/schema_classes.h"
#include "models/agent/treatment/drug_prescriptions.h"

namespace {

using framework::Json;
using models::AgentSchema;
namespace m = models;

// Every name of the table, in its order, with the class it must give; a sub-schema decode of
// each from the smallest object its class accepts.
TEST(AgentSchemaConvert, EveryNameGivesItsClass) {
    const auto& table = models_testing::schemaClasses();
    ASSERT_EQ(table.size(), 74u);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const AgentSchema schema = m::convertToAgentSchema(
            QString::fromUtf8(row.name), Json::parse(row.minimal), {.isSubSchema = true});
        EXPECT_TRUE(row.holds(schema));
        EXPECT_FALSE(schema.is<m::ProcessEmpty>());
        EXPECT_FALSE(schema.isJson());
    }
}

TEST(AgentSchemaConvert, OtherNamesGiveProcessEmptyWithoutReadingTheObject) {
    for (const char* name : {"symptoms", " SYMPTOMS", "SYMPTOMS ", "", "TITLE", "TEXT", "DIVIDER",
                             "METRIC", "Record", "RECORDSS"}) {
        SCOPED_TRACE(name);
        const AgentSchema schema =
            m::convertToAgentSchema(QString::fromUtf8(name), Json::parse(R"({"data":3})"));
        EXPECT_TRUE(schema.is<m::ProcessEmpty>());
        EXPECT_NE(schema.as<m::ProcessEmpty>(), nullptr);
        EXPECT_EQ(schema.toJson().dump(), "{}");
    }
    EXPECT_TRUE(m::convertToAgentSchema("RECORD", Json::parse(R"({"title":"t","content":"c"})"),
                                        {.isSubSchema = true})
                    .is<m::RecordGenerateResult>());
    EXPECT_TRUE(m::convertToAgentSchema("RECORDS", Json::object(), {.isSubSchema = true})
                    .is<m::RecordGenerateResults>());
    EXPECT_TRUE(m::convertToAgentSchema("SPEAK", Json::parse(R"({"expertName":"e"})"),
                                        {.isSubSchema = true})
                    .is<m::MdtExpertSpeak>());
    EXPECT_TRUE(m::convertToAgentSchema("SPEAKS", Json::object(), {.isSubSchema = true})
                    .is<m::MdtExpertSpeaks>());
    const AgentSchema page = m::convertToAgentSchema("PAGE", Json::object(), {.isSubSchema = true});
    ASSERT_NE(page.as<m::PageComponent>(), nullptr);
    EXPECT_EQ(page.as<m::PageComponent>()->schemaName, QStringLiteral("PAGE"));
}

TEST(AgentSchemaConvert, TopLevelDecodeUnwrapsTheEnvelope) {
    const auto summary = [](const char* envelope) {
        return m::convertToAgentSchema("SUMMARY", Json::parse(envelope)).toJson().dump();
    };
    EXPECT_EQ(summary(R"({"data":{"response":{"content":"inner"},"content":"outer"}})"),
              R"({"content":"inner"})");
    EXPECT_EQ(summary(R"({"data":{"response":"text","content":"outer"}})"),
              R"({"content":"outer"})");
    for (const char* envelope : {R"({"data":{"content":"x"}})", R"({"data":{"response":3}})",
                                 R"({"data":{"response":[]}})", R"({"data":{"response":null}})"}) {
        EXPECT_EQ(summary(envelope), R"({"content":null})") << envelope;
    }
    // The "response" text sits beside the fields it names and is read as one of them.
    EXPECT_EQ(m::convertToAgentSchema("DRUGS", Json::parse(R"({"data":{"response":"r"}})"))
                  .toJson()
                  .dump(),
              R"({"prescriptions":[]})");
    EXPECT_EQ(m::convertToAgentSchema("SUMMARY",
                                      Json::parse(R"({"data":{"response":"r"},"content":"c"})"),
                                      {.isSubSchema = true})
                  .toJson()
                  .dump(),
              R"({"content":"c"})");
    EXPECT_THROW(m::convertToAgentSchema("SUMMARY", Json::parse(R"({"data":"x"})")),
                 framework::JsonTypeError);
    EXPECT_THROW(m::convertToAgentSchema("CHIEF_COMPLAINT", Json::parse(R"({"data":{}})")),
                 framework::JsonTypeError);
}

TEST(AgentSchemaConvert, SchemaListsDecodeNamedObjectsAndCarryTheRest) {
    const QList<AgentSchema> list = m::convertToAgentSchemas(
        Json::parse(R"([{"schema":"SUMMARY","content":"s"},"text",{"x":1},{"schemaName":"NOPE"},)"
                    R"({"schema":"SUMMARY","schemaName":"REPORT","content":"c"},)"
                    R"({"schema":null,"schemaName":"SUMMARY"},5])"));
    ASSERT_EQ(list.size(), 7);
    ASSERT_TRUE(list[0].is<m::SummarizeContent>());
    EXPECT_EQ(list[0].as<m::SummarizeContent>()->content, QStringLiteral("s"));
    EXPECT_TRUE(list[1].isJson());
    EXPECT_EQ(list[1].json(), Json("text"));
    EXPECT_EQ(list[2].json(), Json::parse(R"({"x":1})"));
    EXPECT_TRUE(list[3].is<m::ProcessEmpty>());
    EXPECT_TRUE(list[4].is<m::SummarizeContent>());
    EXPECT_TRUE(list[5].is<m::SummarizeContent>());
    EXPECT_EQ(list[6].toJson(), Json(5));

    EXPECT_TRUE(m::convertToAgentSchemas(Json()).isEmpty());
    EXPECT_TRUE(m::convertToAgentSchemas(Json::parse(R"({"schema":"SUMMARY"})")).isEmpty());
    EXPECT_THROW(m::convertToAgentSchemas(Json::parse(R"([{"schema":3}])")),
                 framework::JsonTypeError);
    EXPECT_THROW(m::convertToAgentSchemas(Json::parse(R"([{"schema":null,"schemaName":[]}])")),
                 framework::JsonTypeError);
    EXPECT_THROW(m::convertToAgentSchemas(Json::parse(R"([{"x":1},{"schema":"REPORT"}])")),
                 framework::JsonTypeError)
        << "one failing item fails the list";
}

TEST(AgentSchemaConvert, SchemaMapKeysAreIntegerTexts) {
    struct Case {
        const char* key;
        std::optional<qint64> parsed;
    };
    const std::vector<Case> cases = {
        {"2", 2},
        {" -7 ", -7},
        {"+3", 3},
        {"\t0x1F\n", 31},
        {"0xff", 255},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"0x8000000000000000", std::nullopt},
        {"word", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"-0x1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1 2", std::nullopt},
        {"٣", std::nullopt},
        {"0X1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json value = Json::object();
        value[c.key] = Json::array();
        if (!c.parsed) {
            try {
                m::convertToAgentSchemaMap(value);
                ADD_FAILURE() << "read";
            } catch (const framework::JsonFormatError& e) {
                EXPECT_EQ(e.key(), c.key);
            }
            continue;
        }
        const m::AgentSchemaMap map = m::convertToAgentSchemaMap(value);
        ASSERT_EQ(map.size(), 1);
        EXPECT_EQ(map.entries.front().first, *c.parsed);
    }
}

TEST(AgentSchemaConvert, SchemaMapsKeepFirstInsertionOrder) {
    const m::AgentSchemaMap map = m::convertToAgentSchemaMap(
        Json::parse(R"({"2":[{"schema":"SUMMARY"}],"1":null," 2":["a","b"],"0x1":{}})"));
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.entries[0].first, 2);
    EXPECT_EQ(map.entries[0].second.size(), 2) << "the later equal key's list, in place";
    EXPECT_EQ(map.entries[1].first, 1);
    EXPECT_TRUE(map.entries[1].second.isEmpty());
    ASSERT_NE(map.value(1), nullptr);
    EXPECT_EQ(map.value(3), nullptr);
    for (const char* empty : {"null", "{}", "[1]", "3"}) {
        EXPECT_TRUE(m::convertToAgentSchemaMap(Json::parse(empty)).isEmpty()) << empty;
    }
    EXPECT_THROW(m::convertToAgentSchemaMap(Json::parse(R"({"1":[],"one":[]})")),
                 framework::JsonFormatError);
    EXPECT_THROW(m::convertToAgentSchemaMap(Json::parse(R"({"1":[{"schema":"REPORT"}]})")),
                 framework::JsonTypeError);
}

TEST(AgentSchemaConvert, BenchUpdatesDecodeByTheirSchemaName) {
    const auto bench = [](const char* text) {
        return m::convertToAgentSchema("BENCH_UPDATES", Json::parse(text), {.isSubSchema = true});
    };
    for (const char* none :
         {"{}", R"({"schemas":"x"})", R"({"schemas":null})", R"({"schemas":{}})"}) {
        ASSERT_TRUE(bench(none).is<m::BenchUpdates>()) << none;
        EXPECT_TRUE(bench(none).as<m::BenchUpdates>()->schemas.isEmpty()) << none;
    }
    const AgentSchema updates = bench(
        R"({"schemas":[{"schemaName":"DRUGS","prescriptions":[{"name":"n"}]},{"schema":"SUMMARY"},)"
        R"(3,{"schemaName":"NOPE"},{"schemaName":null}]})");
    const auto& schemas = updates.as<m::BenchUpdates>()->schemas;
    ASSERT_EQ(schemas.size(), 5);
    ASSERT_TRUE(schemas[0].is<m::DrugPrescriptions>());
    EXPECT_EQ(schemas[0].as<m::DrugPrescriptions>()->prescriptions.front().name,
              QStringLiteral("n"));
    EXPECT_EQ(schemas[1].json(), Json::parse(R"({"schema":"SUMMARY"})"));
    EXPECT_EQ(schemas[2].json(), Json(3));
    EXPECT_TRUE(schemas[3].is<m::ProcessEmpty>());
    EXPECT_TRUE(schemas[4].isJson());
    EXPECT_EQ(updates.toJson().dump(),
              R"({"schemas":[{"prescriptions":[{"name":"n","dosage":null,"frequency":null,)"
              R"("duration":null,"route":null,"instructions":null,"sideEffects":[],"notes":null,)"
              R"("references":[]}]},{"schema":"SUMMARY"},3,{},{"schemaName":null}]})");
    EXPECT_THROW(bench(R"({"schemas":[{"schemaName":5}]})"), framework::JsonTypeError);
}

// `levels` BENCH_UPDATES, each the one entry of the one outside it; the innermost holds a number.
std::string nestedUpdates(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"schemaName":"BENCH_UPDATES","schemas":[)";
    text += "1";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(AgentSchemaConvert, NestingDeeperThanTheCapFailsCleanly) {
    const auto decode = [](const Json& j) {
        return m::convertToAgentSchema("BENCH_UPDATES", j, {.isSubSchema = true});
    };
    EXPECT_NO_THROW(decode(Json::parse(nestedUpdates(64))));
    const std::string deepValue = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<std::pair<std::string, std::string>> deep = {
        {nestedUpdates(65), "schemas"},
        {nestedUpdates(100000), "schemas"},
        {R"({"schemas":[)" + deepValue + "]}", "schemas"},
    };
    for (const auto& [text, key] : deep) {
        SCOPED_TRACE(text.size());
        const Json input = Json::parse(text);
        try {
            decode(input);
            ADD_FAILURE() << "decoded";
        } catch (const framework::JsonFormatError& e) {
            EXPECT_EQ(e.key(), key);
        }
    }
    // A deep carried list item and a deep page layout fail the same way.
    EXPECT_THROW(m::convertToAgentSchemas(Json::parse("[" + deepValue + "]")),
                 framework::JsonFormatError);
    std::string page = R"({"sections":[{"components":[)";
    for (int i = 0; i < 100000; ++i) page += R"({"type":"COLUMN","children":[)";
    for (int i = 0; i < 100000; ++i) page += "]}";
    page += "]}]}";
    EXPECT_THROW(m::convertToAgentSchema("PAGE_LAYOUT", Json::parse(page), {.isSubSchema = true}),
                 framework::JsonFormatError);
}

TEST(AgentSchema, IsAValueHandle) {
    const AgentSchema empty;
    EXPECT_TRUE(empty.is<m::ProcessEmpty>());
    EXPECT_FALSE(empty.isJson());
    EXPECT_TRUE(empty.json().is_null());
    EXPECT_EQ(empty.as<m::SummarizeContent>(), nullptr);

    m::SummarizeContent summary;
    summary.content = QStringLiteral("s");
    const AgentSchema a = AgentSchema::of(summary);
    const AgentSchema copy = a;
    EXPECT_EQ(copy.as<m::SummarizeContent>(), a.as<m::SummarizeContent>()) << "copies share";
    EXPECT_EQ(a, AgentSchema::of(summary));
    EXPECT_NE(a, AgentSchema::of(m::SummarizeContent{}));
    EXPECT_NE(a, AgentSchema::carry(a.toJson()));
    EXPECT_NE(a, empty);
    EXPECT_EQ(empty, AgentSchema::of(m::ProcessEmpty{}));
    EXPECT_EQ(AgentSchema::carry(Json(1)), AgentSchema::carry(Json(1)));
    EXPECT_EQ(a.as<m::ProcessEmpty>(), nullptr);
    EXPECT_EQ(a.as<m::ChiefComplaint>(), nullptr);
}

}  // namespace
