#include "widgets/markdown/custom/custom_logging.h"

namespace widgets {

Q_LOGGING_CATEGORY(lcMarkdownCustom, "widgets.markdown.custom")

}  // namespace widgets
