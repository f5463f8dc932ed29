#pragma once

namespace chat {

// The common base of the managers screens talk through; it holds nothing.
class ScreenMgr {
public:
    virtual ~ScreenMgr() = default;

protected:
    ScreenMgr() = default;
};

}  // namespace chat
