#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_constraints.h"
#include "velmora/core/scenario/layout/scenario_layout_template_definition.h"

namespace velmora {

// The layout templates of scenario app documents and their archetypes' constraints. Tables are
// built on first use and never changed; every document handed out is a new tree.
class ScenarioLayoutTemplateRegistry {
public:
    // The thirteen templates in catalogue order.
    static const QList<ScenarioLayoutTemplateDefinition>& definitions();
    // The template of the trimmed id, compared exactly; null for a blank or unknown id.
    static const ScenarioLayoutTemplateDefinition* find(const QString& id);
    // The template's document, or none for an unknown id.
    static std::optional<framework::Json> buildDocument(const QString& id,
                                                        const QString& description,
                                                        const framework::Json& layoutOptions,
                                                        const QString& title);
    // The constraints of the template's archetype; null for an unknown id.
    static const ScenarioLayoutTemplateConstraints* constraintsFor(const QString& id);
    // The constraints of the trimmed, lower-cased archetype; the generic constraints for any
    // archetype outside the table, a blank one included.
    static const ScenarioLayoutTemplateConstraints& constraintsForArchetype(
        const QString& archetype);

    // The runtime form of a stored app document: expanded from its preset's template when it
    // lacks a layout or screens, and, for "fixed-asr-bottom", with the layout root's sticky
    // footers moved into the first screen's footer region. The input is not changed.
    static framework::Json compileRuntimeDocument(const framework::Json& document);

    // Shared readers. The trimmed text form of a value, none when null, absent or blank.
    static std::optional<QString> _stringOf(const framework::Json* value);
    // A copy of a map, else an empty map.
    static framework::Json _mapOf(const framework::Json* value);
    // A copy of a list, else an empty list.
    static framework::Json _asList(const framework::Json* value);
    // The trimmed top-level "layoutPreset", else the layout root's.
    static std::optional<QString> _documentLayoutPreset(const framework::Json& document);
    // Whether compileRuntimeDocument would give anything but an equal copy.
    static bool _needsCompilation(const framework::Json& document);

private:
    static const QList<ScenarioLayoutTemplateConstraints>& _constraintsByArchetype();
    static QString _normalizeArchetype(const QString& archetype);

    static QString _documentTitle(const framework::Json& document);
    static QString _documentDescription(const framework::Json& document);
    static void _overlayRuntimeFields(framework::Json& templateDocument,
                                      const framework::Json& authored);
    static bool _hasHoistableFooters(const framework::Json& document);
    static void _hoistFixedFooterRegions(framework::Json& document);
};

}  // namespace velmora
