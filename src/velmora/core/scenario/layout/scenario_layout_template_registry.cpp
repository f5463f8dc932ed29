#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

// Shared by every archetype.
const QStringList kSharedScreenKeys = {
    QStringLiteral("id"),          QStringLiteral("type"),       QStringLiteral("title"),
    QStringLiteral("description"), QStringLiteral("viewport"),   QStringLiteral("layout"),
    QStringLiteral("regions"),     QStringLiteral("components"), QStringLiteral("children"),
    QStringLiteral("actions"),     QStringLiteral("state"),      QStringLiteral("showIf"),
    QStringLiteral("enabledIf"),   QStringLiteral("requires"),   QStringLiteral("metadata"),
    QStringLiteral("style"),       QStringLiteral("theme")};
const QStringList kSharedComponentRootTypes = {QStringLiteral("alert"),
                                               QStringLiteral("asrRecorder"),
                                               QStringLiteral("badge"),
                                               QStringLiteral("button"),
                                               QStringLiteral("button-group"),
                                               QStringLiteral("clinical.asrWorkbench"),
                                               QStringLiteral("clinical.hintFeed"),
                                               QStringLiteral("clinical.riskAlert"),
                                               QStringLiteral("clinical.transcriptPanel"),
                                               QStringLiteral("card"),
                                               QStringLiteral("checklist"),
                                               QStringLiteral("container"),
                                               QStringLiteral("custom"),
                                               QStringLiteral("detail"),
                                               QStringLiteral("divider"),
                                               QStringLiteral("document"),
                                               QStringLiteral("dashboard.metricGrid"),
                                               QStringLiteral("empty.guided"),
                                               QStringLiteral("form"),
                                               QStringLiteral("grid"),
                                               QStringLiteral("group"),
                                               QStringLiteral("media.analysisStatus"),
                                               QStringLiteral("media.fileCapture"),
                                               QStringLiteral("media.imageCapture"),
                                               QStringLiteral("hero"),
                                               QStringLiteral("horizontal"),
                                               QStringLiteral("image"),
                                               QStringLiteral("image-preview"),
                                               QStringLiteral("image-upload"),
                                               QStringLiteral("json"),
                                               QStringLiteral("layout"),
                                               QStringLiteral("list"),
                                               QStringLiteral("listItem"),
                                               QStringLiteral("list-item"),
                                               QStringLiteral("markdown"),
                                               QStringLiteral("markdownList"),
                                               QStringLiteral("number"),
                                               QStringLiteral("notice.semantic"),
                                               QStringLiteral("panel"),
                                               QStringLiteral("placeholder"),
                                               QStringLiteral("preview"),
                                               QStringLiteral("progress"),
                                               QStringLiteral("select"),
                                               QStringLiteral("report.evidenceList"),
                                               QStringLiteral("report.heroSummary"),
                                               QStringLiteral("report.section"),
                                               QStringLiteral("review.diffPanel"),
                                               QStringLiteral("section"),
                                               QStringLiteral("segmented"),
                                               QStringLiteral("separator"),
                                               QStringLiteral("scrollArea"),
                                               QStringLiteral("split"),
                                               QStringLiteral("search.resultList"),
                                               QStringLiteral("stack"),
                                               QStringLiteral("stickyFooter"),
                                               QStringLiteral("sticky-footer"),
                                               QStringLiteral("status.progress"),
                                               QStringLiteral("surface"),
                                               QStringLiteral("tagList"),
                                               QStringLiteral("table"),
                                               QStringLiteral("tabs"),
                                               QStringLiteral("text"),
                                               QStringLiteral("textarea"),
                                               QStringLiteral("success.summary"),
                                               QStringLiteral("workflow.primaryActionBar"),
                                               QStringLiteral("toolbar"),
                                               QStringLiteral("upload"),
                                               QStringLiteral("vertical"),
                                               QStringLiteral("assessment.disclaimer"),
                                               QStringLiteral("assessment.intro"),
                                               QStringLiteral("assessment.progress"),
                                               QStringLiteral("assessment.report")};
const QStringList kSharedComponentKeys = {QStringLiteral("id"),
                                          QStringLiteral("type"),
                                          QStringLiteral("title"),
                                          QStringLiteral("description"),
                                          QStringLiteral("children"),
                                          QStringLiteral("fields"),
                                          QStringLiteral("actions"),
                                          QStringLiteral("items"),
                                          QStringLiteral("options"),
                                          QStringLiteral("value"),
                                          QStringLiteral("bind"),
                                          QStringLiteral("dataSource"),
                                          QStringLiteral("showIf"),
                                          QStringLiteral("enabledIf"),
                                          QStringLiteral("requires"),
                                          QStringLiteral("metadata"),
                                          QStringLiteral("icon"),
                                          QStringLiteral("label"),
                                          QStringLiteral("text"),
                                          QStringLiteral("variant"),
                                          QStringLiteral("style"),
                                          QStringLiteral("padding"),
                                          QStringLiteral("spacing"),
                                          QStringLiteral("expand"),
                                          QStringLiteral("mainAxisAlignment"),
                                          QStringLiteral("crossAxisAlignment"),
                                          QStringLiteral("direction"),
                                          QStringLiteral("ratios"),
                                          QStringLiteral("axis"),
                                          QStringLiteral("width"),
                                          QStringLiteral("height"),
                                          QStringLiteral("minWidth"),
                                          QStringLiteral("minHeight"),
                                          QStringLiteral("maxWidth"),
                                          QStringLiteral("maxHeight"),
                                          QStringLiteral("fit"),
                                          QStringLiteral("compact"),
                                          QStringLiteral("showWaveform"),
                                          QStringLiteral("language"),
                                          QStringLiteral("charThreshold"),
                                          QStringLiteral("bindings"),
                                          QStringLiteral("placeholder"),
                                          QStringLiteral("confirmText"),
                                          QStringLiteral("confirmBeforeRun"),
                                          QStringLiteral("primary"),
                                          QStringLiteral("severity"),
                                          QStringLiteral("mode"),
                                          QStringLiteral("showRawJson"),
                                          QStringLiteral("showComponentLibrary")};

struct ArchetypeRow {
    QString archetype;
    QStringList mustKeep;
    QStringList mustAvoid;
    QStringList layoutRootTypes;
    QStringList regionNames;
};

// Nine archetypes in table order, then the generic fallback.
const QList<ArchetypeRow>& archetypeRows() {
    static const QList<ArchetypeRow> rows{
        {QStringLiteral("fixed-height-workbench"),
         {QStringLiteral("pageShell root"), QStringLiteral("hero title area"),
          QStringLiteral("scrollable body slot"),
          QStringLiteral("sticky footer or fixed bottom controls")},
         {QStringLiteral("replace the template root with a second pageShell"),
          QStringLiteral("move footer controls into the scroll body"),
          QStringLiteral("stack multiple wrapper shells around the body")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("footer"),
          QStringLiteral("bottom"), QStringLiteral("toolbar"), QStringLiteral("actions")}},
        {QStringLiteral("split-workspace"),
         {QStringLiteral("split root"), QStringLiteral("two or three explicit panes"),
          QStringLiteral("clear primary/secondary workspace boundary")},
         {QStringLiteral("turn the split into a stacked pageShell sequence"),
          QStringLiteral("bury the workspace in extra card/panel shells"),
          QStringLiteral("use Stack for horizontal workspace composition")},
         {QStringLiteral("split")},
         {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
          QStringLiteral("main"), QStringLiteral("body"), QStringLiteral("sidebar"),
          QStringLiteral("detail"), QStringLiteral("details"), QStringLiteral("master"),
          QStringLiteral("secondary"), QStringLiteral("inspector"), QStringLiteral("editor"),
          QStringLiteral("preview"), QStringLiteral("output"), QStringLiteral("toc"),
          QStringLiteral("notes")}},
        {QStringLiteral("multi-view"),
         {QStringLiteral("pageShell root"), QStringLiteral("tab-based view switching"),
          QStringLiteral("one content shell per tab"),
          QStringLiteral("tabs.items[].content as the visible page slot"),
          QStringLiteral("tabs.items[].content is the page slot, not a second pageShell")},
         {QStringLiteral("replace the page shell with split workspace chrome"),
          QStringLiteral("duplicate root shells per tab"),
          QStringLiteral("mix tabs with hidden pages in layout.children"),
          QStringLiteral("wrap each tab in an extra pageShell, screen, or layout shell")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("content"),
          QStringLiteral("main"), QStringLiteral("footer"), QStringLiteral("tabs"),
          QStringLiteral("actions"), QStringLiteral("overview"), QStringLiteral("detail"),
          QStringLiteral("panel"), QStringLiteral("steps")}},
        {QStringLiteral("dashboard"),
         {QStringLiteral("hero or summary header"), QStringLiteral("metrics or status grid"),
          QStringLiteral("single overview canvas")},
         {QStringLiteral("turn dashboard into a split editor"),
          QStringLiteral("hide metrics inside nested shells"),
          QStringLiteral("use wizard-like multi-step structure")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("hero"), QStringLiteral("metrics"), QStringLiteral("summary"),
          QStringLiteral("todo"), QStringLiteral("main"), QStringLiteral("body"),
          QStringLiteral("footer"), QStringLiteral("actions"), QStringLiteral("insights"),
          QStringLiteral("cards")}},
        {QStringLiteral("multi-step-flow"),
         {QStringLiteral("step sequencing"), QStringLiteral("single primary flow shell"),
          QStringLiteral("tabs.items[].content or equivalent step slot for each page"),
          QStringLiteral("fixed actions or footer controls"),
          QStringLiteral(
              "step content should stay inside the tab slot instead of creating a new pageShell")},
         {QStringLiteral("convert the flow into a split workspace"),
          QStringLiteral("show all steps as parallel panes"),
          QStringLiteral("create a second pageShell inside a step slot"),
          QStringLiteral("wrap step content in an extra screen or layout shell"),
          QStringLiteral("move confirmation actions into the scroll body")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("content"),
          QStringLiteral("steps"), QStringLiteral("footer"), QStringLiteral("actions"),
          QStringLiteral("summary"), QStringLiteral("review")}},
        {QStringLiteral("document-viewer"),
         {QStringLiteral("split root"), QStringLiteral("document/toc/notes separation"),
          QStringLiteral("scrollable reading pane")},
         {QStringLiteral("replace the reading split with a multi-step flow"),
          QStringLiteral("bury the document body inside extra wrapper shells"),
          QStringLiteral("make the toc or notes full-screen pages")},
         {QStringLiteral("split")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("content"),
          QStringLiteral("footer"), QStringLiteral("toc"), QStringLiteral("notes"),
          QStringLiteral("preview"), QStringLiteral("detail")}},
        {QStringLiteral("review-console"),
         {QStringLiteral("hero summary shell"), QStringLiteral("review detail or diff area"),
          QStringLiteral("visible audit and validation entry points")},
         {QStringLiteral("turn the console into a form-heavy editor"),
          QStringLiteral("split review concerns into unrelated tabs unless necessary"),
          QStringLiteral("hide validation output behind extra card nesting")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("hero"), QStringLiteral("summary"), QStringLiteral("detail"),
          QStringLiteral("diff"), QStringLiteral("logs"), QStringLiteral("body"),
          QStringLiteral("footer"), QStringLiteral("actions")}},
        {QStringLiteral("search-results"),
         {QStringLiteral("search/filter/list/detail rhythm"),
          QStringLiteral("result list as the main body"),
          QStringLiteral("detail preview as a side or secondary pane")},
         {QStringLiteral("turn the page into a wizard"),
          QStringLiteral("collapse results into a single card stack"),
          QStringLiteral("hide filters inside the result list body")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("footer"),
          QStringLiteral("filters"), QStringLiteral("list"), QStringLiteral("results"),
          QStringLiteral("detail"), QStringLiteral("summary")}},
        {QStringLiteral("master-detail"),
         {QStringLiteral("master list pane"), QStringLiteral("detail pane"),
          QStringLiteral("clear selection-to-detail relationship")},
         {QStringLiteral("turn the master-detail into tabs"),
          QStringLiteral("hide the master list in nested shells"),
          QStringLiteral("mix unrelated controls into the detail pane root")},
         {QStringLiteral("split")},
         {QStringLiteral("header"), QStringLiteral("body"), QStringLiteral("footer"),
          QStringLiteral("master"), QStringLiteral("detail"), QStringLiteral("list"),
          QStringLiteral("preview"), QStringLiteral("sidebar"), QStringLiteral("inspector"),
          QStringLiteral("content")}},
        {QStringLiteral("generic"),
         {QStringLiteral("use the selected layoutPreset as the template backbone"),
          QStringLiteral("keep the existing layout root type"),
          QStringLiteral("fill existing slots before adding new structure")},
         {QStringLiteral("replace the template backbone with a new pageShell"),
          QStringLiteral("introduce extra wrapper shells without a slot need"),
          QStringLiteral("move fixed controls into the scroll body")},
         {QStringLiteral("pageShell"), QStringLiteral("page-shell"), QStringLiteral("split")},
         {QStringLiteral("header"),  QStringLiteral("body"),    QStringLiteral("footer"),
          QStringLiteral("bottom"),  QStringLiteral("toolbar"), QStringLiteral("actions"),
          QStringLiteral("main"),    QStringLiteral("content"), QStringLiteral("left"),
          QStringLiteral("center"),  QStringLiteral("right"),   QStringLiteral("master"),
          QStringLiteral("detail"),  QStringLiteral("preview"), QStringLiteral("sidebar"),
          QStringLiteral("filter"),  QStringLiteral("filters"), QStringLiteral("results"),
          QStringLiteral("summary"), QStringLiteral("notes"),   QStringLiteral("toc")}},
    };
    return rows;
}

ScenarioLayoutTemplateConstraints constraintsOf(const ArchetypeRow& row) {
    return {row.archetype,
            row.mustKeep,
            row.mustAvoid,
            row.layoutRootTypes,
            kSharedScreenKeys,
            row.regionNames,
            kSharedComponentRootTypes,
            kSharedComponentKeys};
}

}  // namespace

Json ScenarioLayoutTemplateConstraints::toJson() const {
    return Json{{"archetype", archetype},
                {"mustKeep", textListJson(mustKeep)},
                {"mustAvoid", textListJson(mustAvoid)},
                {"structureWhitelist",
                 {{"layoutRootTypes", textListJson(layoutRootTypes)},
                  {"screenKeys", textListJson(screenKeys)},
                  {"regionNames", textListJson(regionNames)},
                  {"componentRootTypes", textListJson(componentRootTypes)},
                  {"componentKeys", textListJson(componentKeys)}}}};
}

const ScenarioLayoutTemplateConstraints& ScenarioLayoutTemplateRegistry::constraintsForArchetype(
    const QString& archetype) {
    static const ScenarioLayoutTemplateConstraints generic = constraintsOf(archetypeRows().last());
    const QString key = _normalizeArchetype(archetype);
    for (const ScenarioLayoutTemplateConstraints& constraints : _constraintsByArchetype()) {
        if (constraints.archetype == key) return constraints;
    }
    return generic;
}

const QList<ScenarioLayoutTemplateConstraints>&
ScenarioLayoutTemplateRegistry::_constraintsByArchetype() {
    static const QList<ScenarioLayoutTemplateConstraints> table = [] {
        QList<ScenarioLayoutTemplateConstraints> byArchetype;
        const QList<ArchetypeRow>& rows = archetypeRows();
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) byArchetype.append(constraintsOf(rows[i]));
        return byArchetype;
    }();
    return table;
}

QString ScenarioLayoutTemplateRegistry::_normalizeArchetype(const QString& archetype) {
    return archetype.trimmed().toLower();
}

}  // namespace velmora
