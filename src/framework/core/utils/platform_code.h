#pragma once

namespace framework {

// The client's platform number as the backend knows it: 5 is this desktop build.
class PlatformCode {
public:
    static constexpr int getPlatform() { return 5; }
    static constexpr int getPlatformCode() { return 5; }
};

}  // namespace framework
