#pragma once

#include <QObject>
#include <memory>

namespace framework {
class ErrorStore;
}

namespace client {

// The work screens' store: so far it holds only an error store of its own, which nothing reads.
class WorkStore : public QObject {
    Q_OBJECT
public:
    explicit WorkStore(QObject* parent = nullptr);
    ~WorkStore() override;

    framework::ErrorStore& errorStore() const { return *_errorStore; }

private:
    std::shared_ptr<framework::ErrorStore> _errorStore;
};

}  // namespace client
