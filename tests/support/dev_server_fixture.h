#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "devserver/dev_server.h"

namespace testing_support {

// Starts the stand-in backend in-process on free loopback ports for each test.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<devserver::DevServer>(serverOptions());
        server->start();
    }
    // A fixture that needs other accounts or pages of the stand-in says so here.
    virtual devserver::DevServerOptions serverOptions() const { return {}; }
    void TearDown() override { server.reset(); }

    std::unique_ptr<devserver::DevServer> server;
};

}  // namespace testing_support
