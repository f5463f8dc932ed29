#include "velmora/widgets/ui_document_view/scenario_sdui_entry_text.h"

#include "framework/core/json/json_text_form.h"

namespace velmora::sdui {

QString trimmedText(const framework::Json& value) {
    return value.is_null() ? QString() : framework::json::textForm(value).trimmed();
}

QString entryText(const framework::Json& map, const char* key) {
    if (!map.is_object()) return {};
    const auto found = map.find(key);
    return found == map.end() ? QString() : trimmedText(*found);
}

}  // namespace velmora::sdui
