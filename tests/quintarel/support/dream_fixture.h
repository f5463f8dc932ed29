#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/support/murn_db_fixture.h"

namespace quintarel {
class AutoDreamEngine;
class AutoDreamInputCollector;
class AutoDreamMetaQueue;
class AutoDreamRepository;
class AutoDreamSynthesizer;
class MurnDirectoryService;
class MurnRepository;
class MurnStore;
}  // namespace quintarel

namespace quintarel_testing {

// The dream services of one account over a real account file and a real account folder
// ("account" in the test's folder), with every broadcast event kept in `events`.
class DreamTest : public MurnDbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The account folder's file at `relative`, or "<missing>".
    QByteArray fileAt(const QString& relative) const;
    QList<quintarel::AutoDreamStatus> eventStatuses() const;

    std::shared_ptr<quintarel::MurnDirectoryService> directory;
    std::shared_ptr<quintarel::MurnRepository> murnRepository;
    std::shared_ptr<quintarel::AutoDreamRepository> dreamRepository;
    std::shared_ptr<quintarel::MurnStore> murnStore;
    std::shared_ptr<quintarel::AutoDreamInputCollector> collector;
    std::shared_ptr<quintarel::AutoDreamSynthesizer> synthesizer;
    std::shared_ptr<quintarel::AutoDreamEventStream> stream;
    std::shared_ptr<quintarel::AutoDreamMetaQueue> metaQueue;
    std::shared_ptr<quintarel::AutoDreamEngine> engine;
    QList<quintarel::AutoDreamEvent> events;
};

}  // namespace quintarel_testing
