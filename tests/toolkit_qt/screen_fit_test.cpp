#include "screen_fit.h"

#include <gtest/gtest.h>

namespace {

// The frame's margins go left, top, right, bottom, and the expected rectangle is the window
// without its frame.
struct FitCase {
    const char* what;
    QSize design, minimum;
    QRect area;
    QMargins frame;
    QRect expected;
};

TEST(ScreenFit, WindowsStayInsideTheFreeAreaFrameIncluded) {
    // In the second case the framed height is 24 + 550 + 4 = 578, so the frame starts at (1024 -
    // 578) / 2 = 223 and the window at 223 + 24 = 247. In the third, 520 - 28 leaves a height of
    // 492.
    const FitCase cases[] = {
        {"fits: centred at design size", {750, 550}, {100, 100}, {0, 0, 1280, 1024}, {}, {265, 237, 750, 550}},
        {"frame counted when centring", {750, 550}, {100, 100}, {0, 0, 1280, 1024}, {4, 24, 4, 4}, {265, 247, 750, 550}},
        // A 1920 x 1080 screen at scale 2 with a panel: 960 x 520 free from y 20.
        {"too tall: shrunk, title bar on the screen", {750, 550}, {100, 100}, {0, 20, 960, 520}, {4, 24, 4, 4},
         {105, 44, 750, 492}},
        {"too wide and tall", {750, 550}, {100, 100}, {0, 0, 400, 300}, {}, {0, 0, 400, 300}},
        {"area not at the origin", {200, 100}, {10, 10}, {1280, 0, 1024, 768}, {}, {1692, 334, 200, 100}},
        {"the minimum wins: top left kept on the screen", {750, 550}, {500, 400}, {0, 0, 400, 300}, {2, 20, 2, 2},
         {2, 20, 500, 400}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(toolkit::FitIntoArea(c.design, c.minimum, c.area, c.frame), c.expected) << c.what;
}

}  // namespace
