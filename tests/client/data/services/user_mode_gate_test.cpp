#include "client/data/services/user_mode_gate.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(UserModeGateTest, AllowsTheUserModePagesAndDataEntryOnly) {
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"/subject/home", true},
        {"/subject/detail", true},
        {"/subject/detail/", true},
        {"/subject/resources", true},
        {"/subject/detail/entry/4/12/9/3/7/5/-1/-1/-1/5", true},
        {"/subject/detail/entry", false},
        {"/subject/detail/2", false},
        {"/subject", false},
        {"/subject/detailentry/1", false},
        {"/dashboard", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client::UserModeGate::allows(QString::fromUtf8(c.path)), c.allowed) << c.path;
    }
}

}  // namespace
