// The thirteen layout templates as built with the title " 演示 ", the description " 演示说明 " and
// no options, and their catalogue entries with their archetypes' constraints.
#include "scenario_layout_template_golden.h"

namespace scenario_golden {

const QList<LayoutTemplateGolden>& layoutTemplateGoldens() {
    static const QList<LayoutTemplateGolden> goldens{
        {"scaffold",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "scaffold",
 "layout": {
  "id": "layout.scaffold",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.scaffold.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.scaffold.body",
    "type": "section",
    "title": "主要内容",
    "children": []
   },
   {
    "id": "layout.scaffold.footer",
    "type": "stickyFooter",
    "children": []
   }
  ],
  "layoutPreset": "scaffold",
  "templateId": "scaffold",
  "templateMode": "productTemplate",
  "templateArchetype": "fixed-height-workbench",
  "visualIntent": "general product scaffold",
  "designDefaults": {
   "heroVariant": "compact",
   "bodyVariant": "contentFirst",
   "footerVariant": "primaryActionRail"
  },
  "slotRoles": {
   "hero": "page anchor",
   "body": "main content slot",
   "footer": "primary action rail"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.scaffold"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "scaffold",
  "templateId": "scaffold",
  "templateMode": "productTemplate",
  "templateArchetype": "fixed-height-workbench",
  "visualIntent": "general product scaffold",
  "bestFor": [
   "business page",
   "guided task",
   "single page workflow"
  ],
  "designDefaults": {
   "heroVariant": "compact",
   "bodyVariant": "contentFirst",
   "footerVariant": "primaryActionRail"
  },
  "slotRoles": {
   "hero": "page anchor",
   "body": "main content slot",
   "footer": "primary action rail"
  }
 }
})golden",
         R"golden({
 "id": "scaffold",
 "title": "通用 Scaffold",
 "description": "标准业务页骨架，头部、正文、底栏分离。",
 "archetype": "fixed-height-workbench",
 "templateMode": "productTemplate",
 "visualIntent": "general product scaffold",
 "bestFor": [
  "business page",
  "guided task",
  "single page workflow"
 ],
 "designDefaults": {
  "heroVariant": "compact",
  "bodyVariant": "contentFirst",
  "footerVariant": "primaryActionRail"
 },
 "slotRoles": {
  "hero": "page anchor",
  "body": "main content slot",
  "footer": "primary action rail"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "fixed-height-workbench",
  "mustKeep": [
   "pageShell root",
   "hero title area",
   "scrollable body slot",
   "sticky footer or fixed bottom controls"
  ],
  "mustAvoid": [
   "replace the template root with a second pageShell",
   "move footer controls into the scroll body",
   "stack multiple wrapper shells around the body"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "footer",
    "bottom",
    "toolbar",
    "actions"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"split-left-right",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "split-left-right",
 "layoutOptions": {
  "leftWidth": 320
 },
 "layout": {
  "id": "layout.split.left-right",
  "type": "split",
  "direction": "horizontal",
  "ratios": [
   1,
   2
  ],
  "children": [
   {
    "id": "layout.split.left-right.left",
    "type": "surface",
    "title": "左侧",
    "children": []
   },
   {
    "id": "layout.split.left-right.right",
    "type": "surface",
    "title": "右侧",
    "children": []
   }
  ],
  "title": "演示",
  "layoutPreset": "split-left-right",
  "layoutOptions": {
   "leftWidth": 320
  },
  "templateId": "split-left-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "navigation list with detail preview",
  "designDefaults": {
   "leftPane": "navigation",
   "rightPane": "detail"
  },
  "slotRoles": {
   "left": "master pane",
   "right": "detail pane"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.split.left-right"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "split-left-right",
  "layoutOptions": {
   "leftWidth": 320
  },
  "templateId": "split-left-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "navigation list with detail preview",
  "bestFor": [
   "master-detail",
   "content browsing",
   "inspection"
  ],
  "designDefaults": {
   "leftPane": "navigation",
   "rightPane": "detail"
  },
  "slotRoles": {
   "left": "master pane",
   "right": "detail pane"
  }
 }
})golden",
         R"golden({
 "id": "split-left-right",
 "title": "左右布局",
 "description": "左导航、右详情的标准双栏页面。",
 "archetype": "split-workspace",
 "templateMode": "productTemplate",
 "visualIntent": "navigation list with detail preview",
 "bestFor": [
  "master-detail",
  "content browsing",
  "inspection"
 ],
 "designDefaults": {
  "leftPane": "navigation",
  "rightPane": "detail"
 },
 "slotRoles": {
  "left": "master pane",
  "right": "detail pane"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {
  "leftWidth": 320
 },
 "constraints": {
  "archetype": "split-workspace",
  "mustKeep": [
   "split root",
   "two or three explicit panes",
   "clear primary/secondary workspace boundary"
  ],
  "mustAvoid": [
   "turn the split into a stacked pageShell sequence",
   "bury the workspace in extra card/panel shells",
   "use Stack for horizontal workspace composition"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "split"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "left",
    "center",
    "right",
    "main",
    "body",
    "sidebar",
    "detail",
    "details",
    "master",
    "secondary",
    "inspector",
    "editor",
    "preview",
    "output",
    "toc",
    "notes"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"split-left-center-right",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "split-left-center-right",
 "layoutOptions": {
  "leftWidth": 260,
  "rightWidth": 340
 },
 "layout": {
  "id": "layout.split.left-center-right",
  "type": "split",
  "direction": "horizontal",
  "ratios": [
   1,
   2,
   1
  ],
  "children": [
   {
    "id": "layout.split.lcr.left",
    "type": "surface",
    "title": "左侧",
    "children": []
   },
   {
    "id": "layout.split.lcr.center",
    "type": "pageShell",
    "title": "主工作区",
    "children": []
   },
   {
    "id": "layout.split.lcr.right",
    "type": "surface",
    "title": "右侧",
    "children": []
   }
  ],
  "title": "演示",
  "layoutPreset": "split-left-center-right",
  "layoutOptions": {
   "leftWidth": 260,
   "rightWidth": 340
  },
  "templateId": "split-left-center-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "three-pane workspace",
  "designDefaults": {
   "leftPane": "context",
   "centerPane": "primary workspace",
   "rightPane": "inspector"
  },
  "slotRoles": {
   "left": "context pane",
   "center": "primary work area",
   "right": "inspector pane"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.split.left-center-right"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "split-left-center-right",
  "layoutOptions": {
   "leftWidth": 260,
   "rightWidth": 340
  },
  "templateId": "split-left-center-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "three-pane workspace",
  "bestFor": [
   "editor",
   "inspector",
   "review workspace"
  ],
  "designDefaults": {
   "leftPane": "context",
   "centerPane": "primary workspace",
   "rightPane": "inspector"
  },
  "slotRoles": {
   "left": "context pane",
   "center": "primary work area",
   "right": "inspector pane"
  }
 }
})golden",
         R"golden({
 "id": "split-left-center-right",
 "title": "左中右布局",
 "description": "左侧上下文、中间主工作区、右侧检查器。",
 "archetype": "split-workspace",
 "templateMode": "productTemplate",
 "visualIntent": "three-pane workspace",
 "bestFor": [
  "editor",
  "inspector",
  "review workspace"
 ],
 "designDefaults": {
  "leftPane": "context",
  "centerPane": "primary workspace",
  "rightPane": "inspector"
 },
 "slotRoles": {
  "left": "context pane",
  "center": "primary work area",
  "right": "inspector pane"
 },
 "viewport": "fixed",
 "recommended": false,
 "defaultLayoutOptions": {
  "leftWidth": 260,
  "rightWidth": 340
 },
 "constraints": {
  "archetype": "split-workspace",
  "mustKeep": [
   "split root",
   "two or three explicit panes",
   "clear primary/secondary workspace boundary"
  ],
  "mustAvoid": [
   "turn the split into a stacked pageShell sequence",
   "bury the workspace in extra card/panel shells",
   "use Stack for horizontal workspace composition"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "split"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "left",
    "center",
    "right",
    "main",
    "body",
    "sidebar",
    "detail",
    "details",
    "master",
    "secondary",
    "inspector",
    "editor",
    "preview",
    "output",
    "toc",
    "notes"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"fixed-asr-bottom",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "fixed-asr-bottom",
 "layoutOptions": {
  "charThreshold": 100
 },
 "layout": {
  "id": "layout.fixed.asr.bottom",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.fixed.asr.bottom.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.fixed.asr.bottom.body",
    "type": "scrollArea",
    "expand": true,
    "children": [
     {
      "id": "layout.fixed.asr.bottom.summary",
      "type": "section",
      "title": "转写与结果",
      "children": []
     }
    ]
   },
   {
    "id": "layout.fixed.asr.bottom.footer",
    "type": "stickyFooter",
    "children": [
     {
      "id": "layout.fixed.asr.bottom.footer.bar",
      "type": "toolbar",
      "title": "录音控制",
      "children": [
       {
        "id": "layout.fixed.asr.bottom.footer.recorder",
        "type": "asrRecorder",
        "title": "实时录音",
        "description": "开始、暂停、继续和停止录音。",
        "language": "zh-CN",
        "charThreshold": 100,
        "bindings": {
         "transcript": "state.transcript"
        }
       }
      ]
     }
    ]
   }
  ],
  "layoutPreset": "fixed-asr-bottom",
  "layoutOptions": {
   "charThreshold": 100
  },
  "templateId": "fixed-asr-bottom",
  "templateMode": "productTemplate",
  "templateArchetype": "fixed-height-workbench",
  "visualIntent": "clinical assistant with transcript and fixed recorder rail",
  "designDefaults": {
   "heroVariant": "statusBanner",
   "bodyVariant": "streamFeed",
   "footerVariant": "fixedRecorderRail"
  },
  "slotRoles": {
   "hero": "status and title anchor",
   "body": "transcript and insight feed",
   "footer": "recorder and action rail"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.fixed.asr.bottom",
   "regions": {
    "footer": []
   }
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "fixed-asr-bottom",
  "layoutOptions": {
   "charThreshold": 100
  },
  "templateId": "fixed-asr-bottom",
  "templateMode": "productTemplate",
  "templateArchetype": "fixed-height-workbench",
  "visualIntent": "clinical assistant with transcript and fixed recorder rail",
  "bestFor": [
   "inquiry assistant",
   "transcript review",
   "guided analysis"
  ],
  "designDefaults": {
   "heroVariant": "statusBanner",
   "bodyVariant": "streamFeed",
   "footerVariant": "fixedRecorderRail"
  },
  "slotRoles": {
   "hero": "status and title anchor",
   "body": "transcript and insight feed",
   "footer": "recorder and action rail"
  }
 }
})golden",
         R"golden({
 "id": "fixed-asr-bottom",
 "title": "固定底部 ASR",
 "description": "冻结模板壳：标题区、主体滚动区和底部固定录音条，只允许在模板槽位内填充内容。",
 "archetype": "fixed-height-workbench",
 "templateMode": "productTemplate",
 "visualIntent": "clinical assistant with transcript and fixed recorder rail",
 "bestFor": [
  "inquiry assistant",
  "transcript review",
  "guided analysis"
 ],
 "designDefaults": {
  "heroVariant": "statusBanner",
  "bodyVariant": "streamFeed",
  "footerVariant": "fixedRecorderRail"
 },
 "slotRoles": {
  "hero": "status and title anchor",
  "body": "transcript and insight feed",
  "footer": "recorder and action rail"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {
  "charThreshold": 100
 },
 "constraints": {
  "archetype": "fixed-height-workbench",
  "mustKeep": [
   "pageShell root",
   "hero title area",
   "scrollable body slot",
   "sticky footer or fixed bottom controls"
  ],
  "mustAvoid": [
   "replace the template root with a second pageShell",
   "move footer controls into the scroll body",
   "stack multiple wrapper shells around the body"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "footer",
    "bottom",
    "toolbar",
    "actions"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"chat-left-workspace-right",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "chat-left-workspace-right",
 "layoutOptions": {
  "chatWidth": 380
 },
 "layout": {
  "id": "layout.chat.workspace",
  "type": "split",
  "direction": "horizontal",
  "ratios": [
   1,
   2
  ],
  "children": [
   {
    "id": "layout.chat.workspace.left",
    "type": "pageShell",
    "title": "对话",
    "children": [
     {
      "id": "layout.chat.workspace.left.body",
      "type": "scrollArea",
      "expand": true,
      "children": []
     }
    ]
   },
   {
    "id": "layout.chat.workspace.right",
    "type": "pageShell",
    "title": "工作区",
    "children": [
     {
      "id": "layout.chat.workspace.right.body",
      "type": "section",
      "title": "编辑与预览",
      "children": []
     }
    ]
   }
  ],
  "title": "演示",
  "layoutPreset": "chat-left-workspace-right",
  "layoutOptions": {
   "chatWidth": 380
  },
  "templateId": "chat-left-workspace-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "chat thread plus workspace editor",
  "designDefaults": {
   "leftPane": "conversation",
   "rightPane": "workspace"
  },
  "slotRoles": {
   "left": "conversation pane",
   "right": "workspace pane"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.chat.workspace"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "chat-left-workspace-right",
  "layoutOptions": {
   "chatWidth": 380
  },
  "templateId": "chat-left-workspace-right",
  "templateMode": "productTemplate",
  "templateArchetype": "split-workspace",
  "visualIntent": "chat thread plus workspace editor",
  "bestFor": [
   "copilot",
   "chat driven workflow",
   "co-editing"
  ],
  "designDefaults": {
   "leftPane": "conversation",
   "rightPane": "workspace"
  },
  "slotRoles": {
   "left": "conversation pane",
   "right": "workspace pane"
  }
 }
})golden",
         R"golden({
 "id": "chat-left-workspace-right",
 "title": "左对话右工作区",
 "description": "对话流和编辑工作区并列。",
 "archetype": "split-workspace",
 "templateMode": "productTemplate",
 "visualIntent": "chat thread plus workspace editor",
 "bestFor": [
  "copilot",
  "chat driven workflow",
  "co-editing"
 ],
 "designDefaults": {
  "leftPane": "conversation",
  "rightPane": "workspace"
 },
 "slotRoles": {
  "left": "conversation pane",
  "right": "workspace pane"
 },
 "viewport": "fixed",
 "recommended": false,
 "defaultLayoutOptions": {
  "chatWidth": 380
 },
 "constraints": {
  "archetype": "split-workspace",
  "mustKeep": [
   "split root",
   "two or three explicit panes",
   "clear primary/secondary workspace boundary"
  ],
  "mustAvoid": [
   "turn the split into a stacked pageShell sequence",
   "bury the workspace in extra card/panel shells",
   "use Stack for horizontal workspace composition"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "split"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "left",
    "center",
    "right",
    "main",
    "body",
    "sidebar",
    "detail",
    "details",
    "master",
    "secondary",
    "inspector",
    "editor",
    "preview",
    "output",
    "toc",
    "notes"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"top-tabs",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "top-tabs",
 "layout": {
  "id": "layout.top.tabs",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.top.tabs.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.top.tabs.tabs",
    "type": "tabs",
    "items": [
     {
      "title": "概览",
      "content": {
       "type": "section",
       "title": "概览",
       "children": []
      }
     },
     {
      "title": "详情",
      "content": {
       "type": "section",
       "title": "详情",
       "children": []
      }
     }
    ]
   }
  ],
  "layoutPreset": "top-tabs",
  "templateId": "top-tabs",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-view",
  "visualIntent": "top tabbed product views",
  "designDefaults": {
   "tabsVariant": "topNav",
   "bodyVariant": "singleSlot"
  },
  "slotRoles": {
   "hero": "page anchor",
   "tabs": "view switcher"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.top.tabs"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "top-tabs",
  "templateId": "top-tabs",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-view",
  "visualIntent": "top tabbed product views",
  "bestFor": [
   "overview/detail switch",
   "segmented page groups"
  ],
  "designDefaults": {
   "tabsVariant": "topNav",
   "bodyVariant": "singleSlot"
  },
  "slotRoles": {
   "hero": "page anchor",
   "tabs": "view switcher"
  }
 }
})golden",
         R"golden({
 "id": "top-tabs",
 "title": "头部多 Tab",
 "description": "顶部切换视图，正文分区展示。",
 "archetype": "multi-view",
 "templateMode": "productTemplate",
 "visualIntent": "top tabbed product views",
 "bestFor": [
  "overview/detail switch",
  "segmented page groups"
 ],
 "designDefaults": {
  "tabsVariant": "topNav",
  "bodyVariant": "singleSlot"
 },
 "slotRoles": {
  "hero": "page anchor",
  "tabs": "view switcher"
 },
 "viewport": "fixed",
 "recommended": false,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "multi-view",
  "mustKeep": [
   "pageShell root",
   "tab-based view switching",
   "one content shell per tab",
   "tabs.items[].content as the visible page slot",
   "tabs.items[].content is the page slot, not a second pageShell"
  ],
  "mustAvoid": [
   "replace the page shell with split workspace chrome",
   "duplicate root shells per tab",
   "mix tabs with hidden pages in layout.children",
   "wrap each tab in an extra pageShell, screen, or layout shell"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "content",
    "main",
    "footer",
    "tabs",
    "actions",
    "overview",
    "detail",
    "panel",
    "steps"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"bottom-tabs",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "bottom-tabs",
 "layout": {
  "id": "layout.bottom.tabs",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.bottom.tabs.body",
    "type": "section",
    "title": "主内容",
    "children": []
   },
   {
    "id": "layout.bottom.tabs.footer",
    "type": "stickyFooter",
    "children": [
     {
      "id": "layout.bottom.tabs.tabs",
      "type": "tabs",
      "items": [
       {
        "title": "首页",
        "content": {
         "type": "section",
         "title": "首页",
         "children": []
        }
       },
       {
        "title": "工作",
        "content": {
         "type": "section",
         "title": "工作",
         "children": []
        }
       }
      ]
     }
    ]
   }
  ],
  "layoutPreset": "bottom-tabs",
  "templateId": "bottom-tabs",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-view",
  "visualIntent": "bottom navigation multi-view product",
  "designDefaults": {
   "tabsVariant": "bottomNav",
   "bodyVariant": "singleSlot"
  },
  "slotRoles": {
   "body": "primary content slot",
   "footer": "bottom nav slot"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.bottom.tabs"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "bottom-tabs",
  "templateId": "bottom-tabs",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-view",
  "visualIntent": "bottom navigation multi-view product",
  "bestFor": [
   "mobile navigation",
   "task grouping"
  ],
  "designDefaults": {
   "tabsVariant": "bottomNav",
   "bodyVariant": "singleSlot"
  },
  "slotRoles": {
   "body": "primary content slot",
   "footer": "bottom nav slot"
  }
 }
})golden",
         R"golden({
 "id": "bottom-tabs",
 "title": "底部多 Tab",
 "description": "底部导航控制多视图切换。",
 "archetype": "multi-view",
 "templateMode": "productTemplate",
 "visualIntent": "bottom navigation multi-view product",
 "bestFor": [
  "mobile navigation",
  "task grouping"
 ],
 "designDefaults": {
  "tabsVariant": "bottomNav",
  "bodyVariant": "singleSlot"
 },
 "slotRoles": {
  "body": "primary content slot",
  "footer": "bottom nav slot"
 },
 "viewport": "fixed",
 "recommended": false,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "multi-view",
  "mustKeep": [
   "pageShell root",
   "tab-based view switching",
   "one content shell per tab",
   "tabs.items[].content as the visible page slot",
   "tabs.items[].content is the page slot, not a second pageShell"
  ],
  "mustAvoid": [
   "replace the page shell with split workspace chrome",
   "duplicate root shells per tab",
   "mix tabs with hidden pages in layout.children",
   "wrap each tab in an extra pageShell, screen, or layout shell"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "content",
    "main",
    "footer",
    "tabs",
    "actions",
    "overview",
    "detail",
    "panel",
    "steps"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"dashboard",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "dashboard",
 "layout": {
  "id": "layout.dashboard",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.dashboard.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.dashboard.metrics",
    "type": "grid",
    "minTileWidth": 220,
    "children": [
     {
      "id": "layout.dashboard.metric.a",
      "type": "surface",
      "title": "指标 A",
      "children": []
     },
     {
      "id": "layout.dashboard.metric.b",
      "type": "surface",
      "title": "指标 B",
      "children": []
     },
     {
      "id": "layout.dashboard.metric.c",
      "type": "surface",
      "title": "指标 C",
      "children": []
     },
     {
      "id": "layout.dashboard.metric.d",
      "type": "surface",
      "title": "指标 D",
      "children": []
     }
    ]
   },
   {
    "id": "layout.dashboard.todo",
    "type": "section",
    "title": "待办",
    "children": []
   }
  ],
  "layoutPreset": "dashboard",
  "templateId": "dashboard",
  "templateMode": "productTemplate",
  "templateArchetype": "dashboard",
  "visualIntent": "overview dashboard with metric cards",
  "designDefaults": {
   "heroVariant": "compactSummary",
   "metricVariant": "cardGrid",
   "bodyVariant": "stackedInsights"
  },
  "slotRoles": {
   "hero": "summary anchor",
   "metrics": "metric grid",
   "todo": "action queue"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "scroll",
   "layout": "layout.dashboard"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "dashboard",
  "templateId": "dashboard",
  "templateMode": "productTemplate",
  "templateArchetype": "dashboard",
  "visualIntent": "overview dashboard with metric cards",
  "bestFor": [
   "ops monitoring",
   "summary center",
   "control room"
  ],
  "designDefaults": {
   "heroVariant": "compactSummary",
   "metricVariant": "cardGrid",
   "bodyVariant": "stackedInsights"
  },
  "slotRoles": {
   "hero": "summary anchor",
   "metrics": "metric grid",
   "todo": "action queue"
  }
 }
})golden",
         R"golden({
 "id": "dashboard",
 "title": "Dashboard",
 "description": "KPI、状态、趋势和待办概览。",
 "archetype": "dashboard",
 "templateMode": "productTemplate",
 "visualIntent": "overview dashboard with metric cards",
 "bestFor": [
  "ops monitoring",
  "summary center",
  "control room"
 ],
 "designDefaults": {
  "heroVariant": "compactSummary",
  "metricVariant": "cardGrid",
  "bodyVariant": "stackedInsights"
 },
 "slotRoles": {
  "hero": "summary anchor",
  "metrics": "metric grid",
  "todo": "action queue"
 },
 "viewport": "scroll",
 "recommended": true,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "dashboard",
  "mustKeep": [
   "hero or summary header",
   "metrics or status grid",
   "single overview canvas"
  ],
  "mustAvoid": [
   "turn dashboard into a split editor",
   "hide metrics inside nested shells",
   "use wizard-like multi-step structure"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "hero",
    "metrics",
    "summary",
    "todo",
    "main",
    "body",
    "footer",
    "actions",
    "insights",
    "cards"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"wizard",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "wizard",
 "layout": {
  "id": "layout.wizard",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.wizard.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.wizard.steps",
    "type": "tabs",
    "items": [
     {
      "title": "步骤 1",
      "content": {
       "id": "layout.wizard.step1",
       "type": "vertical",
       "spacing": 12,
       "children": []
      }
     },
     {
      "title": "步骤 2",
      "content": {
       "id": "layout.wizard.step2",
       "type": "vertical",
       "spacing": 12,
       "children": []
      }
     },
     {
      "title": "步骤 3",
      "content": {
       "id": "layout.wizard.step3",
       "type": "vertical",
       "spacing": 12,
       "children": []
      }
     }
    ]
   },
   {
    "id": "layout.wizard.footer",
    "type": "stickyFooter",
    "children": []
   }
  ],
  "layoutPreset": "wizard",
  "templateId": "wizard",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-step-flow",
  "visualIntent": "guided step flow with commit rail",
  "designDefaults": {
   "heroVariant": "intro",
   "tabsVariant": "stepper",
   "footerVariant": "stickyActions"
  },
  "slotRoles": {
   "hero": "step intro",
   "steps": "step navigator",
   "footer": "primary action rail"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.wizard"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "wizard",
  "templateId": "wizard",
  "templateMode": "productTemplate",
  "templateArchetype": "multi-step-flow",
  "visualIntent": "guided step flow with commit rail",
  "bestFor": [
   "onboarding",
   "intake",
   "analysis flow"
  ],
  "designDefaults": {
   "heroVariant": "intro",
   "tabsVariant": "stepper",
   "footerVariant": "stickyActions"
  },
  "slotRoles": {
   "hero": "step intro",
   "steps": "step navigator",
   "footer": "primary action rail"
  }
 }
})golden",
         R"golden({
 "id": "wizard",
 "title": "Wizard",
 "description": "分步录入和审核确认。",
 "archetype": "multi-step-flow",
 "templateMode": "productTemplate",
 "visualIntent": "guided step flow with commit rail",
 "bestFor": [
  "onboarding",
  "intake",
  "analysis flow"
 ],
 "designDefaults": {
  "heroVariant": "intro",
  "tabsVariant": "stepper",
  "footerVariant": "stickyActions"
 },
 "slotRoles": {
  "hero": "step intro",
  "steps": "step navigator",
  "footer": "primary action rail"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "multi-step-flow",
  "mustKeep": [
   "step sequencing",
   "single primary flow shell",
   "tabs.items[].content or equivalent step slot for each page",
   "fixed actions or footer controls",
   "step content should stay inside the tab slot instead of creating a new pageShell"
  ],
  "mustAvoid": [
   "convert the flow into a split workspace",
   "show all steps as parallel panes",
   "create a second pageShell inside a step slot",
   "wrap step content in an extra screen or layout shell",
   "move confirmation actions into the scroll body"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "content",
    "steps",
    "footer",
    "actions",
    "summary",
    "review"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"document-reader",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "document-reader",
 "layoutOptions": {
  "tocWidth": 280
 },
 "layout": {
  "id": "layout.document.reader",
  "type": "split",
  "direction": "horizontal",
  "ratios": [
   1,
   2,
   1
  ],
  "children": [
   {
    "id": "layout.document.reader.toc",
    "type": "surface",
    "title": "目录",
    "children": []
   },
   {
    "id": "layout.document.reader.body",
    "type": "pageShell",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": [
     {
      "id": "layout.document.reader.body.content",
      "type": "scrollArea",
      "expand": true,
      "children": []
     }
    ]
   },
   {
    "id": "layout.document.reader.notes",
    "type": "surface",
    "title": "批注",
    "children": []
   }
  ],
  "title": "演示",
  "layoutPreset": "document-reader",
  "layoutOptions": {
   "tocWidth": 280
  },
  "templateId": "document-reader",
  "templateMode": "productTemplate",
  "templateArchetype": "document-viewer",
  "visualIntent": "reading surface with toc and notes panes",
  "designDefaults": {
   "leftPane": "toc",
   "centerPane": "reader",
   "rightPane": "notes"
  },
  "slotRoles": {
   "toc": "table of contents",
   "body": "reading pane",
   "notes": "annotation pane"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.document.reader"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "document-reader",
  "layoutOptions": {
   "tocWidth": 280
  },
  "templateId": "document-reader",
  "templateMode": "productTemplate",
  "templateArchetype": "document-viewer",
  "visualIntent": "reading surface with toc and notes panes",
  "bestFor": [
   "document review",
   "spec reading",
   "annotation"
  ],
  "designDefaults": {
   "leftPane": "toc",
   "centerPane": "reader",
   "rightPane": "notes"
  },
  "slotRoles": {
   "toc": "table of contents",
   "body": "reading pane",
   "notes": "annotation pane"
  }
 }
})golden",
         R"golden({
 "id": "document-reader",
 "title": "Document Reader",
 "description": "文档阅读、目录与批注联动。",
 "archetype": "document-viewer",
 "templateMode": "productTemplate",
 "visualIntent": "reading surface with toc and notes panes",
 "bestFor": [
  "document review",
  "spec reading",
  "annotation"
 ],
 "designDefaults": {
  "leftPane": "toc",
  "centerPane": "reader",
  "rightPane": "notes"
 },
 "slotRoles": {
  "toc": "table of contents",
  "body": "reading pane",
  "notes": "annotation pane"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {
  "tocWidth": 280
 },
 "constraints": {
  "archetype": "document-viewer",
  "mustKeep": [
   "split root",
   "document/toc/notes separation",
   "scrollable reading pane"
  ],
  "mustAvoid": [
   "replace the reading split with a multi-step flow",
   "bury the document body inside extra wrapper shells",
   "make the toc or notes full-screen pages"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "split"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "content",
    "footer",
    "toc",
    "notes",
    "preview",
    "detail"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"review-console",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "review-console",
 "layout": {
  "id": "layout.review.console",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.review.console.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.review.console.summary",
    "type": "surface",
    "title": "审查结论",
    "children": []
   },
   {
    "id": "layout.review.console.detail",
    "type": "scrollArea",
    "expand": true,
    "children": []
   }
  ],
  "layoutPreset": "review-console",
  "templateId": "review-console",
  "templateMode": "productTemplate",
  "templateArchetype": "review-console",
  "visualIntent": "review workspace with validation and diff focus",
  "designDefaults": {
   "heroVariant": "statusSummary",
   "detailVariant": "auditStream"
  },
  "slotRoles": {
   "hero": "summary anchor",
   "summary": "review summary",
   "detail": "validation and diff detail"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.review.console"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "review-console",
  "templateId": "review-console",
  "templateMode": "productTemplate",
  "templateArchetype": "review-console",
  "visualIntent": "review workspace with validation and diff focus",
  "bestFor": [
   "audit",
   "validation",
   "debug review"
  ],
  "designDefaults": {
   "heroVariant": "statusSummary",
   "detailVariant": "auditStream"
  },
  "slotRoles": {
   "hero": "summary anchor",
   "summary": "review summary",
   "detail": "validation and diff detail"
  }
 }
})golden",
         R"golden({
 "id": "review-console",
 "title": "Review Console",
 "description": "审查、调试和差异比对。",
 "archetype": "review-console",
 "templateMode": "productTemplate",
 "visualIntent": "review workspace with validation and diff focus",
 "bestFor": [
  "audit",
  "validation",
  "debug review"
 ],
 "designDefaults": {
  "heroVariant": "statusSummary",
  "detailVariant": "auditStream"
 },
 "slotRoles": {
  "hero": "summary anchor",
  "summary": "review summary",
  "detail": "validation and diff detail"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {},
 "constraints": {
  "archetype": "review-console",
  "mustKeep": [
   "hero summary shell",
   "review detail or diff area",
   "visible audit and validation entry points"
  ],
  "mustAvoid": [
   "turn the console into a form-heavy editor",
   "split review concerns into unrelated tabs unless necessary",
   "hide validation output behind extra card nesting"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "hero",
    "summary",
    "detail",
    "diff",
    "logs",
    "body",
    "footer",
    "actions"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"search-results",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "search-results",
 "layoutOptions": {
  "resultWidth": 360
 },
 "layout": {
  "id": "layout.search.results",
  "type": "pageShell",
  "title": "演示",
  "description": " 演示说明 ",
  "children": [
   {
    "id": "layout.search.results.hero",
    "type": "hero",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   },
   {
    "id": "layout.search.results.main",
    "type": "split",
    "direction": "horizontal",
    "ratios": [
     1,
     1
    ],
    "children": [
     {
      "id": "layout.search.results.list",
      "type": "scrollArea",
      "expand": true,
      "children": []
     },
     {
      "id": "layout.search.results.detail",
      "type": "surface",
      "title": "详情预览",
      "children": []
     }
    ]
   }
  ],
  "layoutPreset": "search-results",
  "layoutOptions": {
   "resultWidth": 360
  },
  "templateId": "search-results",
  "templateMode": "productTemplate",
  "templateArchetype": "search-results",
  "visualIntent": "search flow with filter list and detail preview",
  "designDefaults": {
   "headerVariant": "queryBar",
   "bodyVariant": "resultsSplit",
   "detailVariant": "previewPanel"
  },
  "slotRoles": {
   "hero": "query and filters anchor",
   "main": "results and detail split"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.search.results"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "search-results",
  "layoutOptions": {
   "resultWidth": 360
  },
  "templateId": "search-results",
  "templateMode": "productTemplate",
  "templateArchetype": "search-results",
  "visualIntent": "search flow with filter list and detail preview",
  "bestFor": [
   "search browsing",
   "catalog review",
   "lookup"
  ],
  "designDefaults": {
   "headerVariant": "queryBar",
   "bodyVariant": "resultsSplit",
   "detailVariant": "previewPanel"
  },
  "slotRoles": {
   "hero": "query and filters anchor",
   "main": "results and detail split"
  }
 }
})golden",
         R"golden({
 "id": "search-results",
 "title": "Search Results",
 "description": "搜索、筛选、列表和详情预览。",
 "archetype": "search-results",
 "templateMode": "productTemplate",
 "visualIntent": "search flow with filter list and detail preview",
 "bestFor": [
  "search browsing",
  "catalog review",
  "lookup"
 ],
 "designDefaults": {
  "headerVariant": "queryBar",
  "bodyVariant": "resultsSplit",
  "detailVariant": "previewPanel"
 },
 "slotRoles": {
  "hero": "query and filters anchor",
  "main": "results and detail split"
 },
 "viewport": "fixed",
 "recommended": false,
 "defaultLayoutOptions": {
  "resultWidth": 360
 },
 "constraints": {
  "archetype": "search-results",
  "mustKeep": [
   "search/filter/list/detail rhythm",
   "result list as the main body",
   "detail preview as a side or secondary pane"
  ],
  "mustAvoid": [
   "turn the page into a wizard",
   "collapse results into a single card stack",
   "hide filters inside the result list body"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "pageShell",
    "page-shell"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "footer",
    "filters",
    "list",
    "results",
    "detail",
    "summary"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
        {"master-detail",
         R"golden({
 "schemaVersion": "1.0",
 "kind": "scenarioApp",
 "title": "演示",
 "description": "演示说明",
 "entry": "main",
 "layoutPreset": "master-detail",
 "layoutOptions": {
  "masterWidth": 320
 },
 "layout": {
  "id": "layout.master.detail",
  "type": "split",
  "direction": "horizontal",
  "ratios": [
   1,
   2
  ],
  "children": [
   {
    "id": "layout.master.detail.master",
    "type": "scrollArea",
    "expand": true,
    "children": []
   },
   {
    "id": "layout.master.detail.detail",
    "type": "pageShell",
    "title": " 演示 ",
    "description": " 演示说明 ",
    "children": []
   }
  ],
  "title": "演示",
  "layoutPreset": "master-detail",
  "layoutOptions": {
   "masterWidth": 320
  },
  "templateId": "master-detail",
  "templateMode": "productTemplate",
  "templateArchetype": "master-detail",
  "visualIntent": "master list with linked detail pane",
  "designDefaults": {
   "masterPane": "list",
   "detailPane": "detail"
  },
  "slotRoles": {
   "master": "list pane",
   "detail": "detail pane"
  }
 },
 "screens": [
  {
   "id": "main",
   "type": "screen",
   "title": "演示",
   "viewport": "fixed",
   "layout": "layout.master.detail"
  }
 ],
 "state": {
  "form": {},
  "ui": {
   "screen": "main"
  },
  "workflow": {},
  "hint_cards": [],
  "transcript": "",
  "char_threshold": 100,
  "char_count": 0
 },
 "events": {},
 "actions": [],
 "components": [],
 "bindings": {
  "form": "state.form",
  "ui": "state.ui",
  "workflow": "state.workflow"
 },
 "capabilities": {},
 "rules": {},
 "fallback": {
  "missingCapability": "readonly",
  "unknownComponent": "showPlaceholder"
 },
 "metadata": {
  "layoutPreset": "master-detail",
  "layoutOptions": {
   "masterWidth": 320
  },
  "templateId": "master-detail",
  "templateMode": "productTemplate",
  "templateArchetype": "master-detail",
  "visualIntent": "master list with linked detail pane",
  "bestFor": [
   "list browsing",
   "record inspection",
   "selection detail"
  ],
  "designDefaults": {
   "masterPane": "list",
   "detailPane": "detail"
  },
  "slotRoles": {
   "master": "list pane",
   "detail": "detail pane"
  }
 }
})golden",
         R"golden({
 "id": "master-detail",
 "title": "Master Detail",
 "description": "列表驱动的主从式页面。",
 "archetype": "master-detail",
 "templateMode": "productTemplate",
 "visualIntent": "master list with linked detail pane",
 "bestFor": [
  "list browsing",
  "record inspection",
  "selection detail"
 ],
 "designDefaults": {
  "masterPane": "list",
  "detailPane": "detail"
 },
 "slotRoles": {
  "master": "list pane",
  "detail": "detail pane"
 },
 "viewport": "fixed",
 "recommended": true,
 "defaultLayoutOptions": {
  "masterWidth": 320
 },
 "constraints": {
  "archetype": "master-detail",
  "mustKeep": [
   "master list pane",
   "detail pane",
   "clear selection-to-detail relationship"
  ],
  "mustAvoid": [
   "turn the master-detail into tabs",
   "hide the master list in nested shells",
   "mix unrelated controls into the detail pane root"
  ],
  "structureWhitelist": {
   "layoutRootTypes": [
    "split"
   ],
   "screenKeys": [
    "id",
    "type",
    "title",
    "description",
    "viewport",
    "layout",
    "regions",
    "components",
    "children",
    "actions",
    "state",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "style",
    "theme"
   ],
   "regionNames": [
    "header",
    "body",
    "footer",
    "master",
    "detail",
    "list",
    "preview",
    "sidebar",
    "inspector",
    "content"
   ],
   "componentRootTypes": [
    "alert",
    "asrRecorder",
    "badge",
    "button",
    "button-group",
    "clinical.asrWorkbench",
    "clinical.hintFeed",
    "clinical.riskAlert",
    "clinical.transcriptPanel",
    "card",
    "checklist",
    "container",
    "custom",
    "detail",
    "divider",
    "document",
    "dashboard.metricGrid",
    "empty.guided",
    "form",
    "grid",
    "group",
    "media.analysisStatus",
    "media.fileCapture",
    "media.imageCapture",
    "hero",
    "horizontal",
    "image",
    "image-preview",
    "image-upload",
    "json",
    "layout",
    "list",
    "listItem",
    "list-item",
    "markdown",
    "markdownList",
    "number",
    "notice.semantic",
    "panel",
    "placeholder",
    "preview",
    "progress",
    "select",
    "report.evidenceList",
    "report.heroSummary",
    "report.section",
    "review.diffPanel",
    "section",
    "segmented",
    "separator",
    "scrollArea",
    "split",
    "search.resultList",
    "stack",
    "stickyFooter",
    "sticky-footer",
    "status.progress",
    "surface",
    "tagList",
    "table",
    "tabs",
    "text",
    "textarea",
    "success.summary",
    "workflow.primaryActionBar",
    "toolbar",
    "upload",
    "vertical",
    "assessment.disclaimer",
    "assessment.intro",
    "assessment.progress",
    "assessment.report"
   ],
   "componentKeys": [
    "id",
    "type",
    "title",
    "description",
    "children",
    "fields",
    "actions",
    "items",
    "options",
    "value",
    "bind",
    "dataSource",
    "showIf",
    "enabledIf",
    "requires",
    "metadata",
    "icon",
    "label",
    "text",
    "variant",
    "style",
    "padding",
    "spacing",
    "expand",
    "mainAxisAlignment",
    "crossAxisAlignment",
    "direction",
    "ratios",
    "axis",
    "width",
    "height",
    "minWidth",
    "minHeight",
    "maxWidth",
    "maxHeight",
    "fit",
    "compact",
    "showWaveform",
    "language",
    "charThreshold",
    "bindings",
    "placeholder",
    "confirmText",
    "confirmBeforeRun",
    "primary",
    "severity",
    "mode",
    "showRawJson",
    "showComponentLibrary"
   ]
  }
 }
})golden"},
    };
    return goldens;
}

}  // namespace scenario_golden
