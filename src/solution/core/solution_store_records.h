#pragma once

namespace solution {

// Records the client's solution stores hold in lists that stay empty: no screen or reply fills
// them in this system, so they carry no fields yet.
struct NormProfile {};
struct MemberQualitySummary {};
struct QualityRuleDefinition {};
struct ToolCatalogWarning {};

}  // namespace solution
