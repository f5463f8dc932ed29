#include "client/data/stores/work_store.h"

#include "framework/stores/error_store.h"

namespace client {

WorkStore::WorkStore(QObject* parent)
    : QObject(parent), _errorStore(std::make_shared<framework::ErrorStore>()) {}

WorkStore::~WorkStore() = default;

}  // namespace client
