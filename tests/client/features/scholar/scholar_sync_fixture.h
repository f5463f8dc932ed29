#pragma once

#include <QList>
#include <QTemporaryDir>
#include <memory>

#include "client/features/scholar/scholar_sync_store.h"
#include "framework/platform/completer.h"
#include "models/api/api_test_fixture.h"

namespace client {
class ProjectStore;
}

namespace scholar_test {

inline constexpr qint64 kProject = 1;
inline constexpr qint64 kFollowUpGroup = 10;  // 随访组, 77 of the project's 80 subjects

// The subject data download: one heart rate row per subject, held while `gated`.
struct Downloads {
    bool gated = false;
    QList<framework::Completer<bool>> gates;

    agent_benches::ScholarSubjectSyncService::DownloadFunction function();
    void releaseAll();
};

// The stand-in's project 1 for a signed-in demo account, a real sync service over scripted
// downloads and a temporary workspace.
class ScholarSyncTest : public models_test::ApiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    client::ScholarSyncStore::Services services() const;
    // Project 1 in the temporary workspace.
    client::ScholarSyncStore::BindingResolver resolver() const;
    // Fails as a page without a selected project does.
    static client::ScholarSyncStore::BindingResolver unselected();

    QTemporaryDir workspace;
    Downloads downloads;
    std::shared_ptr<client::ProjectStore> projects;
    std::shared_ptr<agent_benches::ScholarSubjectSyncService> sync;
    std::shared_ptr<models::SubjectApi> subjectApi;
};

}  // namespace scholar_test
