#include <gtest/gtest.h>

#include "models/agent/decode_rows.h"
#include "models/agent/page/divider_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/page_component_convert.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/page/profile_layout.h"
#include "models/agent/page/text_component.h"
#include "models/agent/page/title_component.h"

namespace {

using framework::Json;
using models_testing::DecodeRow;
using models_testing::written;
namespace m = models;

// The component's kind, then what it writes.
Json kindAndJson(const Json& j) {
    const auto component = m::convertPageComponent(j);
    return {{"kind", component->schemaName}, {"json", component->toJson()}};
}

std::string kind(const char* name, const std::string& json) {
    return std::string(R"({"kind":")") + name + R"(","json":)" + json + "}";
}

TEST(PageComponents, DecodeByKindAndWriteTheirOwnKeys) {
    const auto c = kindAndJson;
    models_testing::expectRows({
        {"type names the kind, in any case", c, R"({"type":"metric","metricValue":"3"})",
         kind("METRIC",
              R"({"metricLabel":null,"metricValue":"3","metricUnit":null,"metricTrend":null})")},
        {"schemaName wins over type", c, R"({"schemaName":"chart","type":"TABLE"})",
         kind("CHART", R"({"chartType":null,"chartTitle":null,"ecOption":null})")},
        {"a null schemaName gives way to type", c, R"({"schemaName":null,"type":"TABLE"})",
         kind("TABLE", R"({"tableHeaders":[],"tableRows":[]})")},
        {"an empty object is the empty text", c, "{}",
         kind("TEXT", R"({"text":null,"textStyle":null})")},
        {"an unlisted kind drops its text", c, R"({"type":"FANCY","text":"lost"})",
         kind("TEXT", R"({"text":null,"textStyle":null})")},
        {"text", c, R"({"type":"TEXT","text":"t","textStyle":"bold"})",
         kind("TEXT", R"({"text":"t","textStyle":"bold"})")},
        {"title without level", c, R"({"type":"TITLE","text":"t"})",
         kind("TITLE", R"({"text":"t","level":null})")},
        {"title level truncated", c, R"({"type":"TITLE","level":2.9})",
         kind("TITLE", R"({"text":null,"level":2})")},
        {"markdown", c, R"({"type":"MARKDOWN","content":"# x"})",
         kind("MARKDOWN", R"({"content":"# x"})")},
        {"tag", c, R"({"type":"TAG","tags":[{"label":"a"},{"label":"b","color":"red"}]})",
         kind("TAG", R"({"tags":[{"label":"a","color":null},{"label":"b","color":"red"}]})")},
        {"tag without label", c, R"({"type":"TAG","tags":[{"color":"red"}]})", "TypeError:label"},
        {"divider writes its name alone", c, R"({"type":"divider","text":"x"})",
         kind("DIVIDER", R"({"schemaName":"DIVIDER"})")},
        {"table", c, R"({"type":"TABLE","tableHeaders":["a"],"tableRows":[["1","2"],[]]})",
         kind("TABLE", R"({"tableHeaders":["a"],"tableRows":[["1","2"],[]]})")},
        {"table with a number cell", c, R"({"type":"TABLE","tableRows":[["1",2]]})",
         "TypeError:tableRows"},
        {"table with a row that is no list", c, R"({"type":"TABLE","tableRows":["1"]})",
         "TypeError:tableRows"},
        {"chart keeps its option text as data", c,
         R"({"type":"CHART","chartType":"bar","chartTitle":"c","ecOption":"{\"x\":1}"})",
         kind("CHART", R"({"chartType":"bar","chartTitle":"c","ecOption":"{\"x\":1}"})")},
        {"row with null children", c, R"({"type":"ROW","children":null})",
         kind("ROW", R"({"children":[]})")},
        {"row with an object as children", c, R"({"type":"ROW","children":{}})",
         "TypeError:children"},
        {"column with a text child", c, R"({"type":"COLUMN","children":["x"]})",
         "TypeError:PageComponent"},
        {"column nests", c, R"({"type":"COLUMN","children":[{"type":"ROW","children":[{}]}]})",
         kind("COLUMN", R"({"children":[{"children":[{"text":null,"textStyle":null}]}]})")},
        {"timeline", c, R"({"type":"TIMELINE","items":[{"time":"t","status":"done"}]})",
         kind("TIMELINE",
              R"({"items":[{"time":"t","title":null,"description":null,"status":"done"}]})")},
        {"timeline with a text item", c, R"({"type":"TIMELINE","items":["x"]})",
         "TypeError:TimelineItem"},
        {"mermaid", c, R"({"type":"MERMAID","code":"graph TD"})",
         kind("MERMAID", R"({"code":"graph TD","title":null})")},
        {"page without keys", c, R"({"type":"PAGE"})",
         kind("PAGE", R"({"text":"","sort":0,"children":[]})")},
        {"page with a divider child", c,
         R"({"type":"PAGE","text":"p","sort":3.5,"children":[{"type":"DIVIDER"}]})",
         kind("PAGE", R"({"text":"p","sort":3,"children":[{"schemaName":"DIVIDER"}]})")},
        {"layout without layout", c, R"({"type":"LAYOUT"})",
         kind("LAYOUT", R"({"layout":1,"children":[]})")},
        {"button", c, R"({"type":"BUTTON"})", kind("BUTTON", R"({"text":""})")},
        {"input", c, R"({"type":"INPUT","placeholder":"p"})",
         kind("INPUT", R"({"placeholder":"p"})")},
        {"slider without keys", c, R"({"type":"SLIDER"})",
         kind("SLIDER", R"({"left":"","right":"","min":0,"max":100,"step":1.0})")},
        {"slider truncates integers and widens the step", c,
         R"({"type":"SLIDER","min":2.9,"max":7,"step":5})",
         kind("SLIDER", R"({"left":"","right":"","min":2,"max":7,"step":5.0})")},
        {"slider with a text as min", c, R"({"type":"SLIDER","min":"2"})", "TypeError:min"},
        {"date picker without layout", c, R"({"type":"date_picker"})",
         kind("DATE_PICKER", R"({"layout":1})")},
        {"a number as schemaName", c, R"({"schemaName":3})", "TypeError:schemaName"},
        {"a number as type", c, R"({"type":[]})", "TypeError:type"},
        {"a text where a number is expected", c, R"({"type":"LAYOUT","layout":"2"})",
         "TypeError:layout"},
        {"a number where a text is expected", c, R"({"type":"METRIC","metricUnit":3})",
         "TypeError:metricUnit"},
        {"integer out of range", c, R"({"type":"LAYOUT","layout":1e300})", "TypeError:layout"},
        {"negative integer out of range", c, R"({"type":"PAGE","sort":-1e300})", "TypeError:sort"},
        {"integer above 2^63 as a real", c, R"({"type":"PAGE","sort":9.3e18})", "TypeError:sort"},
        {"integer above 2^63", c, R"({"type":"PAGE","sort":18446744073709551615})",
         "TypeError:sort"},
    });
}

TEST(PageComponents, DividersAndUnknownKindsAreSharedInstances) {
    const auto a = m::convertPageComponent(Json::parse(R"({"type":"DIVIDER"})"));
    const auto b = m::convertPageComponent(Json::parse(R"({"schemaName":"divider"})"));
    EXPECT_EQ(a, b);
    EXPECT_NE(dynamic_cast<const m::DividerComponent*>(a.get()), nullptr);
    const auto unknown = m::convertPageComponent(Json::parse(R"({"type":"X","text":"t"})"));
    EXPECT_EQ(unknown, m::convertPageComponent(Json::object()));
    const auto* text = dynamic_cast<const m::TextComponent*>(unknown.get());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text);
}

TEST(PageLayouts, ReadSectionsAndTellEmptinessAndTitles) {
    using L = m::PageLayout;
    using P = m::ProfileLayout;
    models_testing::expectRows({
        {"page layout without sections", written<L>, R"({"title":"t"})",
         R"({"title":"t","subtitle":null,"summary":null,"sections":[]})"},
        {"profile layout", written<P>,
         R"({"summary":"s","sections":[{},{"components":[{"type":"DIVIDER"}]}]})",
         R"({"title":null,"subtitle":null,"summary":"s","sections":[{"components":[]},)"
         R"({"components":[{"schemaName":"DIVIDER"}]}]})"},
        {"a section that is no object", written<L>, R"({"sections":[1]})", "TypeError:PageSection"},
        {"components that are no list", written<P>, R"({"sections":[{"components":"x"}]})",
         "TypeError:components"},
        {"one bad component fails the layout", written<L>,
         R"({"sections":[{"components":[{"type":"TAG","tags":[{}]}]}]})", "TypeError:label"},
    });
    EXPECT_TRUE(L::fromJson(Json::parse("{}")).isEmpty());
    EXPECT_TRUE(L::fromJson(Json::parse(R"({"sections":[{}]})")).isNotEmpty());

    const auto onlyTitle = [](const char* components) {
        return m::PageSection::fromJson(
                   Json::parse(std::string(R"({"components":)") + components + "}"))
            .onlyTitle();
    };
    EXPECT_TRUE(onlyTitle(R"([{"type":"title"}])"));
    EXPECT_FALSE(onlyTitle(R"([{"type":"TEXT"}])"));
    EXPECT_FALSE(onlyTitle(R"([{"type":"TITLE"},{"type":"DIVIDER"}])"));
    EXPECT_FALSE(onlyTitle("[]"));
}

// Children nested `levels` deep inside one ROW.
std::string nestedRows(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"type":"ROW","children":[)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(PageComponents, ChildrenDeeperThanTheCapFailCleanly) {
    EXPECT_NO_THROW(m::convertPageComponent(Json::parse(nestedRows(64))));
    for (int levels : {65, 100000}) {
        SCOPED_TRACE(levels);
        const Json deep = Json::parse(nestedRows(levels));
        try {
            m::convertPageComponent(deep);
            ADD_FAILURE() << "decoded";
        } catch (const framework::JsonFormatError& e) {
            EXPECT_EQ(e.key(), "children");
        }
    }
}

TEST(PageComponents, EqualWhenOfOneKindWithTheSameKeys) {
    const auto read = [](const char* text) { return m::convertPageComponents(Json::parse(text)); };
    EXPECT_TRUE(m::sameComponents(read(R"([{"type":"TEXT","text":"a"}])"),
                                  read(R"([{"type":"text","text":"a"}])")));
    EXPECT_FALSE(m::sameComponents(read(R"([{"type":"TEXT","text":"a"}])"),
                                   read(R"([{"type":"TITLE","text":"a"}])")));
    EXPECT_EQ(m::pageComponentsToJson(read(R"([{"type":"BUTTON","text":"b"}])")).dump(),
              R"([{"text":"b"}])");
    EXPECT_THROW(read(R"({"type":"TEXT"})"), framework::JsonTypeError);
}

}  // namespace
