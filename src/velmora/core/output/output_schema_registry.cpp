#include "velmora/core/output/output_schema_registry.h"

#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/utils/opt_text_form.h"

namespace velmora {

OutputSchemaRegistry& OutputSchemaRegistry::shared() {
    static OutputSchemaRegistry registry;
    return registry;
}

void OutputSchemaRegistry::registerSchema(const QString& schemaId, const framework::Json& schema) {
    const QString id = schemaId.trimmed();
    if (id.isEmpty())
        throw InvalidArgumentError(QStringLiteral("schemaId"), QStringLiteral("must not be empty"));
    _schemas.insert(id, schema);
    const QString ownId = optTextForm(schema, "$id").value_or(QString()).trimmed();
    if (!ownId.isEmpty()) _schemas.insert(ownId, schema);
}

std::optional<framework::Json> OutputSchemaRegistry::lookup(const QString& schemaId) const {
    const auto it = _schemas.constFind(schemaId.trimmed());
    if (it == _schemas.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace velmora
