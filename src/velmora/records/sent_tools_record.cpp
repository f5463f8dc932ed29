#include "velmora/records/sent_tools_record.h"

#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;

Json SentToolsRecord::toJson() const {
    return Json{{"id", id},
                {"toolNames", toolNames},
                {"totalTools", totalTools},
                {"timestamp", toIsoLocal(timestamp)}};
}

}  // namespace velmora
