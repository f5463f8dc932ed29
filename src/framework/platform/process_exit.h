#pragma once

#include <functional>

namespace framework {

// Ends the process with an exit code: the application's event loops return and main() cleans
// up. Tests replace the handler so that nothing really ends.
class ProcessExit {
public:
    using Handler = std::function<void(int code)>;

    static void exit(int code);
    // Installs `handler` (none: the default) and returns the one it replaces.
    static Handler setHandler(Handler handler);
};

}  // namespace framework
