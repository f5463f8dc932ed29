#pragma once

namespace velmora {

// Which skills the debug dialog lists: all of them, or the murn's.
enum class DebugSkillScope { all, murn };

}  // namespace velmora
