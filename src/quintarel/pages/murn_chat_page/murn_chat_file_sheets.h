#pragma once

#include "quintarel/widgets/file/models/murn_file_entry.h"

namespace framework {
class BottomSheetOverlay;
}

namespace quintarel {

class MurnChatPageHost;

// Narrow windows. The browser sheet (75 % of the window, "工作区文件"): opening a file there
// closes it, selects the file and opens the detail sheet; directories are ignored. Null without
// a murn.
framework::BottomSheetOverlay* _showFileBrowserSheet(MurnChatPageHost& host);
// The detail sheet (85 %, the file's base name) opening `entry` after the next frame; closing it
// clears the selected file while the page lives.
framework::BottomSheetOverlay* _showFileDetailSheet(MurnChatPageHost& host,
                                                    const MurnFileEntry& entry);

}  // namespace quintarel
