#include "quintarel/app/murn_hub_module.h"

#include "quintarel/quintarel_logging.h"

namespace quintarel {

void NoMurnHubModule::registerSkillRepository(framework::ServiceLocator&,
                                              std::shared_ptr<velmora::AccountDatabase>) {
    qCInfo(lcQuintarel).noquote()
        << "MurnInitializer: skill and plug-in hub not available, skipping";
}

}  // namespace quintarel
