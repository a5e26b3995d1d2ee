// Reads the system's font configuration on a thread of its own while the
// application object starts, so that the window's first text finds it read.
// Without fontconfig (other desktops) it does nothing.
#pragma once

#include <thread>

namespace toolkit {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Before the first text is measured: a second reading started meanwhile
    // would repeat the whole work instead of waiting for it.
    void Wait();

private:
    std::thread thread_;
};

}  // namespace toolkit
