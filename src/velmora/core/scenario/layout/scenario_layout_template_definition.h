#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "framework/core/json/json.h"

namespace velmora {

// One layout template of scenario app documents: its catalogue entry and the builder of its
// document skeleton. The thirteen definitions are constants of ScenarioLayoutTemplateRegistry.
struct ScenarioLayoutTemplateDefinition {
    // Takes the title, the description and the merged layout options.
    using DocumentBuilder = std::function<framework::Json(
        const QString& title, const QString& description, const framework::Json& layoutOptions)>;

    QString id;
    QString title;
    QString description;
    QString archetype;
    QString templateMode = QStringLiteral("productTemplate");
    QString visualIntent;
    QStringList bestFor;
    framework::Json designDefaults = framework::Json::object();  // texts by slot variant or pane
    framework::Json slotRoles = framework::Json::object();       // texts by slot name
    QString viewport;
    bool recommended = false;
    framework::Json defaultLayoutOptions = framework::Json::object();
    DocumentBuilder documentBuilder;

    // A new app document: the defaults overridden key by key by `layoutOptions` (a non-map
    // counts as empty), built and stamped with the template's metadata.
    framework::Json createDocument(const QString& description, const framework::Json& layoutOptions,
                                   const QString& title) const;
    // The catalogue view, ending with the serialised constraints of the archetype.
    framework::Json toJson() const;
};

}  // namespace velmora
