#include "framework/stores/theme_store.h"

#include "framework/data/app_repository.h"

namespace framework {

ThemeStore::ThemeStore(std::shared_ptr<AppRepository> repository, QObject* parent)
    : QObject(parent), _repository(std::move(repository)) {
    _darkMode = _repository->isDarkMode();
}

}  // namespace framework
