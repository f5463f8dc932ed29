#pragma once

#include <QString>
#include <memory>

#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/murn_page_services.h"

namespace quintarel_testing {

// The Murn screens' services over the hub fixture's real account database, folders and stand-in:
// the Murn store (two Murns, "default" active and "c2"), the memory files' store with the default
// Murn loaded, the activity repository, the cloud client and the signed-in demo account.
class MurnPagesTest : public HubScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes MEMORY.md of the active Murn and loads it into the asset store.
    void writeMemory(const QString& text);

    quintarel::MurnPageServices pages;
};

}  // namespace quintarel_testing
