#include "models/clinical/default_depts.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultInDepts, HoldsTheHospitalsWardsInDisplayOrder) {
    const QList<framework::Json>& depts = models::defaultInDeptJson();
    ASSERT_EQ(depts.size(), 22);
    EXPECT_EQ(&depts, &models::defaultInDeptJson()) << "built once";
    const struct {
        int index;
        const char* dept;
        int code;
    } pinned[] = {{0, "全部病区", -1},    {1, "临时账号", 0},     {2, "精神一科", 2},
                  {3, "精神二科", 1},     {12, "儿少心理科", 18}, {15, "VIP病区", 19},
                  {18, "重症医学科", 23}, {21, "开放病区三", 37}};
    for (const auto& p : pinned) {
        const framework::Json& entry = depts[p.index];
        EXPECT_EQ(entry.size(), 2u);
        EXPECT_EQ(entry["dept"], p.dept) << p.index;
        EXPECT_EQ(entry["deptCode"], p.code) << p.index;
    }
    // The ward choice's value is the code as decimal text.
    EXPECT_EQ(QString::number(depts[0]["deptCode"].get<qint64>()), "-1");
}

}  // namespace
