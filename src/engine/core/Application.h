#pragma once

namespace Engine {

// Frame pacing asked for by the game; the window front-end applies it.
class Application {
public:
    static int TargetFrameRate() { return targetFrameRate(); }
    static void SetTargetFrameRate(int fps) { targetFrameRate() = fps; }
    // 0: vertical sync off.
    static int VSyncCount() { return vSyncCount(); }
    static void SetVSyncCount(int count) { vSyncCount() = count; }

private:
    static int& targetFrameRate() {
        static int v = -1;
        return v;
    }
    static int& vSyncCount() {
        static int v = 1;
        return v;
    }
};

}  // namespace Engine
