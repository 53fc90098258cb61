#pragma once
// Base of test suites that talk to one HTTPS test service: the service starts once
// per suite and its routes are cleared before every test.
#include <gtest/gtest.h>

#include "tests/support/TestHttpsService.h"

namespace testsvc {

class ServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new TestHttpsService(); }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(service->Running());
        service->Clear();
    }

    static inline TestHttpsService *service = nullptr;
};

} // namespace testsvc
