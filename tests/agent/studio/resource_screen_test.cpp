#include "agent/studio/resource_screen.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

framework::NavContentNodeData entry(qint64 jsonId, qint64 tableType) {
    framework::NavContentNodeData e;
    e.jsonId = jsonId;
    e.tableType = tableType;
    return e;
}

models::StudioResource resource(qint64 jsonId, qint64 flowType) {
    models::StudioResource r;
    r.jsonId = jsonId;
    r.flowType = flowType;
    return r;
}

TEST(ResourceScreenTest, AttachedEntriesAreMarkedByJsonIdAndFlowType) {
    framework::NavCategory category;
    category.list = {entry(12, 25), entry(12, 26), entry(12, 41),
                     entry(12, 29), entry(12, 0),  entry(13, 25)};
    const QList<framework::NavCategory> categories{category};
    struct Case {
        QList<models::StudioResource> resources;
        QList<bool> marks;
    };
    const QList<Case> cases = {
        // Table types 25, 26 and 41 all give flow type 39.
        {{resource(12, 39)}, {true, true, true, false, false, false}},
        {{resource(12, 1)}, {false, false, false, true, false, false}},   // 29 gives 1
        {{resource(12, 5)}, {false, false, false, false, false, false}},  // no table type gives 5
        {{}, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const QList<QList<bool>> marks =
            agent::ResourceScreen::markAttached(categories, c.resources);
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.front(), c.marks);
    }
}

}  // namespace
