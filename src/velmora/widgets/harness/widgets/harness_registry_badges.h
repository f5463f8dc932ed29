#pragma once

#include <QString>
#include <QWidget>

#include "velmora/widgets/harness/widgets/harness_registry_match.h"

namespace velmora {

// The tooltip of a registry state's dot: "完全匹配", "仅名称匹配" or "未登记".
QString registryStateTooltip(RegistryMatchState state);

// An 8 by 8 circle in the state's colour with `tooltip`.
QWidget* buildRegistryStateDot(RegistryMatchState state, const QString& tooltip,
                               QWidget* parent = nullptr);

// A row of the state's icon and its text naming `id` ("@" and the version when it is given); an
// empty id gives an empty, zero-sized widget.
QWidget* buildRegistryBadge(const QString& id, RegistryMatchState state, const QString& version,
                            QWidget* parent = nullptr);

// The badge's text.
QString registryBadgeText(const QString& id, RegistryMatchState state, const QString& version);

}  // namespace velmora
