#include "velmora/core/skills/skills_logging.h"

Q_LOGGING_CATEGORY(lcVelmoraSkills, "velmora.skills")
