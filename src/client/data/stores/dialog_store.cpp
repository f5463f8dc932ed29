#include "client/data/stores/dialog_store.h"

#include "client/data/dialog_repository.h"

namespace client {

DialogStore::DialogStore(std::shared_ptr<DialogRepository> repository, QObject* parent)
    : ClinicalReviewStore(parent), _repository(std::move(repository)) {}

DialogStore::~DialogStore() = default;

}  // namespace client
