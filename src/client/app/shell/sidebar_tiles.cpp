#include "client/app/shell/sidebar_tiles.h"

#include "framework/config/config.h"

namespace client {

namespace {

using Tile = framework::SideBarTiles;

}  // namespace

QList<Tile> getSidebarTileList(const QString& editionCode, const l10n::AppLocalizations& l10n) {
    if (editionCode == QLatin1String("RES")) return getZhSidebarTileList(l10n);
    return getQizSidebarTileList(l10n);
}

QList<Tile> getZhSidebarTileList(const l10n::AppLocalizations& l10n) {
    const Tile dashboard{QStringLiteral("insert_chart_outlined"), l10n.home(),
                         QStringLiteral("dashboard")};
    const Tile project{QStringLiteral("category_outlined"), l10n.project(),
                       QStringLiteral("project")};
    const Tile subject{QStringLiteral("people_outline"), l10n.subject(), QStringLiteral("subject")};
    const Tile data{QStringLiteral("data_exploration_outlined"), l10n.data(),
                    QStringLiteral("data")};
    const Tile scholar{QStringLiteral("science_outlined"), l10n.analysis(),
                       QStringLiteral("scholar")};
    const Tile device{QStringLiteral("watch_outlined"), l10n.device(), QStringLiteral("device")};
    const Tile permission{QStringLiteral("lock_open_outlined"), l10n.permission(),
                          QStringLiteral("permission")};
    const Tile nearby{QStringLiteral("near_me_outlined"), l10n.nearby(), QStringLiteral("nearby")};
    const Tile harness{QStringLiteral("attach_file_sharp"), QStringLiteral("配套"),
                       QStringLiteral("harness")};
    if (framework::Config::isInternal) {
        return {dashboard, project, subject, data, scholar, device, permission, nearby, harness};
    }
    const Tile resource{QStringLiteral("dynamic_form_outlined"), QStringLiteral("资源"),
                        QStringLiteral("resource")};
    const Tile solution{QStringLiteral("assignment_turned_in_outlined"), QStringLiteral("方案"),
                        QStringLiteral("solution")};
    const Tile schedule{QStringLiteral("calendar_month_outlined"), l10n.schedule(),
                        QStringLiteral("schedule")};
    return {dashboard, resource, project, subject,    solution, schedule,
            data,      scholar,  device,  permission, nearby,   harness};
}

QList<Tile> getQizSidebarTileList(const l10n::AppLocalizations& l10n) {
    return {
        {QStringLiteral("insert_chart_outlined"), l10n.home(), QStringLiteral("dashboard")},
        {QStringLiteral("category_outlined"), l10n.project(), QStringLiteral("project")},
        {QStringLiteral("people_outline"), l10n.subject(), QStringLiteral("subject")},
        {QStringLiteral("home_repair_service_outlined"), l10n.evaluator(),
         QStringLiteral("evaluator")},
        {QStringLiteral("data_exploration_outlined"), l10n.data(), QStringLiteral("data")},
        {QStringLiteral("lock_open_outlined"), l10n.permission(), QStringLiteral("permission")}};
}

}  // namespace client
