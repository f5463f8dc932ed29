// The personal agents' hub replies as the server sends them: the first byte picks a record, the
// rest is the JSON text. A reader refuses only with a JSON decode error; a page never reports
// more than it can hold and reads its non-object items away; a hub plug-in always has a size
// label and a display name. The stored plug-in order reads any text without throwing and writes
// back what it read (first byte 0x7F).
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "framework/core/json/value_text.h"
#include "fuzz_check.h"
#include "quintarel/models/hub_plugin.h"
#include "quintarel/models/market_skill.h"
#include "quintarel/models/murn_agent_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // 0x7F picks the order; the other first bytes keep their records.
    if (data[0] == 0x7F) {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
        const QStringList order = quintarel::readMurnAgentOrder(text);
        fuzzing::check(
            quintarel::readMurnAgentOrder(quintarel::writeMurnAgentOrder(order)) == order,
            "a written order reads back");
        return 0;
    }
    const auto parsed = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    if (!parsed) return 0;
    try {
        switch (data[0] % 7) {
            case 0: {
                const auto page = quintarel::MarketSkillPage::fromJson(*parsed);
                qsizetype objects = 0;
                const framework::Json& items = framework::json::memberOrNull(*parsed, "items");
                if (items.is_array()) {
                    for (const auto& element : items) objects += element.is_object() ? 1 : 0;
                }
                fuzzing::check(page.items.size() == objects, "only object items are read");
                fuzzing::check(!page.hasMore() || page.items.size() >= page.size,
                               "a page with more is full");
                break;
            }
            case 1: {
                const auto item = quintarel::MarketSkillItem::fromJson(*parsed);
                fuzzing::check(item.publishedAt.isValid(), "a date is always read");
                break;
            }
            case 2: {
                const auto detail = quintarel::MarketSkillDetail::fromJson(*parsed);
                fuzzing::check(!detail.exampleUsage && !detail.suitableFor,
                               "a detail carries no usage fields");
                break;
            }
            case 3:
                quintarel::InstallResult::fromJson(*parsed);
                break;
            case 4: {
                const auto page = quintarel::HubPluginPage::fromJson(*parsed);
                const framework::Json& records = framework::json::memberOrNull(*parsed, "records");
                const framework::Json& items =
                    records.is_null() ? framework::json::memberOrNull(*parsed, "items") : records;
                qsizetype objects = 0;
                if (items.is_array()) {
                    for (const auto& element : items) objects += element.is_object() ? 1 : 0;
                }
                fuzzing::check(page.items.size() == objects, "only object plug-ins are read");
                fuzzing::check(!page.hasMore() || page.items.size() >= page.pageSize,
                               "a hub page with more is full");
                break;
            }
            case 5: {
                const auto item = quintarel::HubPluginItem::fromJson(*parsed);
                item.requiredCapabilities();
                item.allowedPlatforms();
                fuzzing::check(!item.sizeLabel().isEmpty(), "a size always shows");
                fuzzing::check(!item.displayName().contains(u'-') || item.pluginName,
                               "a name from the id has no separators");
                break;
            }
            default:
                quintarel::PluginAgent::fromJson(*parsed);
                break;
        }
    } catch (const framework::JsonDecodeError&) {
    }
    return 0;
}
