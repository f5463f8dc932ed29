#pragma once

#include <QList>

#include "framework/models/config/side_bar_tiles.h"
#include "l10n/app_localizations.h"

namespace client {

// The candidate sidebar tiles of the edition `editionCode`: the research tiles for "RES", the
// quiz tiles for every other edition code. The auth store keeps those the account may see.
QList<framework::SideBarTiles> getSidebarTileList(const QString& editionCode,
                                                  const l10n::AppLocalizations& l10n);
// Nine tiles in the in-hospital environment, twelve otherwise.
QList<framework::SideBarTiles> getZhSidebarTileList(const l10n::AppLocalizations& l10n);
QList<framework::SideBarTiles> getQizSidebarTileList(const l10n::AppLocalizations& l10n);

}  // namespace client
