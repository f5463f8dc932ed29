#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quintarel {

// The user's order of a Murn's installed plug-ins, kept as JSON array text of plug-in ids under
// "murn_agent_order_" + the Murn id (or "default"). Reading never throws: an unreadable value,
// or one that is no array, is no order; elements that are no text are skipped.
QStringList readMurnAgentOrder(const std::optional<QString>& text);
QString writeMurnAgentOrder(const QStringList& order);
QString murnAgentOrderKey(const std::optional<QString>& murnId);

}  // namespace quintarel
