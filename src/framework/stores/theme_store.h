#pragma once

#include <QObject>
#include <memory>

namespace framework {

class AppRepository;

// The stored dark-mode preference. Which theme shows follows the desktop, not this value.
class ThemeStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool darkMode READ darkMode CONSTANT)
public:
    explicit ThemeStore(std::shared_ptr<AppRepository> repository, QObject* parent = nullptr);

    bool darkMode() const { return _darkMode; }

private:
    std::shared_ptr<AppRepository> _repository;
    bool _darkMode = false;
};

}  // namespace framework
