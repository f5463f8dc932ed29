#pragma once

#include <QLoggingCategory>
#include <QString>

namespace velmora {

// What the agent framework's stores share: their log category and the error report.
class BaseStoreMixin {
public:
    virtual ~BaseStoreMixin() = default;

    // Logs "Error: <message>" at error level in the store's category; keeps no state.
    void setError(const QString& message) const;
    // Nothing to release here; stores that hold work override it.
    virtual void dispose() {}

protected:
    using Category = const QLoggingCategory& (*)();
    explicit BaseStoreMixin(Category category) : _category(category) {}
    // For the logging macros: qCInfo(logger()).
    Category logger() const { return _category; }

private:
    Category _category;
};

}  // namespace velmora
