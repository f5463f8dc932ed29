#pragma once

#include <QString>
#include <QWidget>

class QLabel;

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

// The place of one item's registry badge in its form, as tall at the slot's width as the longest
// badge it could have shown so far (the "none" text of the longest id and version it was given),
// so that a new match state, an id edited shorter or a cleared one moves nothing below it. UI
// thread.
class HarnessRegistryBadgeSlot : public QWidget {
public:
    explicit HarnessRegistryBadgeSlot(QWidget* parent = nullptr);
    // Shows buildRegistryBadge of the three.
    void setBadge(const QString& id, RegistryMatchState state, const QString& version);

private:
    QLabel* _sizerText;
    QWidget* _badge = nullptr;
};

// The badge's text.
QString registryBadgeText(const QString& id, RegistryMatchState state, const QString& version);

}  // namespace velmora
