// The builder table in its order: each name once as written and once by its normalised key.
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

namespace velmora {

using Registry = ScenarioSduiComponentRegistry;

void Registry::_registerBuilders() {
    const auto add = [](std::initializer_list<const char*> names, Builder builder) {
        for (const char* name : names) registerBuilder(QString::fromUtf8(name), builder);
    };
    add({"layout", "panel", "card", "detail", "container", "group", "table", "custom",
         "builtin.assessment_panel", "builtin.report_interpretation_panel",
         "builtin.inquiry_workbench_panel", "builtin.document_workbench_panel",
         "builtin.record_pipeline_panel", "builtin.mdt_orchestrator_panel",
         "builtin.business_artifact_panel", "builtin.asset_import_panel"},
        &_buildPanel);
    add({"header"}, &_buildHeaderSection);
    add({"pageShell", "page-shell"}, &_buildPageShell);
    add({"section", "assessment.report", "clinical.transcriptPanel", "report.section"},
        &_buildSection);
    add({"surface", "empty.guided", "success.summary", "media.imageCapture", "media.fileCapture",
         "media.analysisStatus", "clinical.asrWorkbench"},
        &_buildSurface);
    add({"screen"}, &_buildScreen);
    add({"region"}, &_buildRegion);
    add({"stickyFooter", "sticky-footer"}, &_buildStickyFooter);
    add({"toolbar", "workflow.primaryActionBar"}, &_buildToolbar);
    add({"hero", "assessment.intro", "report.heroSummary"}, &_buildHero);
    add({"listItem", "list-item"}, &_buildListItemSemantic);
    add({"spacer", "space", "gap", "horizontal-spacer", "vertical-spacer"}, &_buildSpacer);
    add({"divider", "separator", "hr"}, &_buildDivider);
    add({"vertical-divider", "v-divider", "divider-vertical"}, &_buildVerticalDivider);
    add({"placeholder", "unknown"}, &_buildPlaceholder);
    add({"componentRef", "component-ref"}, &_buildComponentRef);
    add({"text"}, &_buildText);
    add({"textarea"}, &_buildTextarea);
    add({"markdown"}, &_buildMarkdown);
    add({"json"}, &_buildJson);
    add({"button"}, &_buildButton);
    add({"button-group"}, &_buildButtonGroup);
    add({"form"}, &_buildForm);
    add({"number"}, &_buildNumber);
    // The further builders, in the table's order, so that each normalised key goes to the
    // first builder that claims it.
    _registerChoiceBuilders();
    _registerLayoutBuilders();
    _registerImageBuilders();
    _registerInputBuilders();
    _registerContentBuilders();
}

}  // namespace velmora
