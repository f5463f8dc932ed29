#include "quintarel/support/dream_fixture.h"

#include <chrono>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_input_collector.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_synthesizer.h"
#include "quintarel/stores/murn_store.h"
#include "support/test_files.h"

namespace quintarel_testing {

void DreamTest::SetUp() {
    MurnDbTest::SetUp();
    quintarel::MurnDbMigration::run(*db);
    directory = std::make_shared<quintarel::MurnDirectoryService>(path("account"));
    murnRepository = std::make_shared<quintarel::MurnRepository>(db);
    dreamRepository = std::make_shared<quintarel::AutoDreamRepository>(db);
    murnStore = std::make_shared<quintarel::MurnStore>(directory, murnRepository, nullptr);
    collector =
        std::make_shared<quintarel::AutoDreamInputCollector>(murnStore, directory, dreamRepository);
    synthesizer = std::make_shared<quintarel::AutoDreamSynthesizer>();
    stream = std::make_shared<quintarel::AutoDreamEventStream>();
    metaQueue = std::make_shared<quintarel::AutoDreamMetaQueue>(directory);
    engine = std::make_shared<quintarel::AutoDreamEngine>(dreamRepository, directory, collector,
                                                          synthesizer, stream, metaQueue,
                                                          std::chrono::milliseconds(200));
    QObject::connect(stream.get(), &quintarel::AutoDreamEventStream::dreamEvent,
                     [this](const quintarel::AutoDreamEvent& event) { events.append(event); });
}

void DreamTest::TearDown() {
    framework::Clock::setFixed(std::nullopt);
    MurnDbTest::TearDown();
}

QByteArray DreamTest::fileAt(const QString& relative) const {
    return testing_support::contentOf(path("account/" + relative));
}

QList<quintarel::AutoDreamStatus> DreamTest::eventStatuses() const {
    QList<quintarel::AutoDreamStatus> statuses;
    for (const quintarel::AutoDreamEvent& event : events) statuses.append(event.status);
    return statuses;
}

}  // namespace quintarel_testing
