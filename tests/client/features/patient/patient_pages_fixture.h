#pragma once

#include <memory>

#include "client/app/shell/shell_fixture.h"

namespace models {
class HospitalStore;
}

namespace testing_support {

// The shell with the hospital patient routes over the stand-in, signed in as the demo
// researcher: the hospital, profile and subject clients, the hospital store, the project store
// and the research repository.
class PatientPagesTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<models::HospitalStore> hospital;
};

}  // namespace testing_support
