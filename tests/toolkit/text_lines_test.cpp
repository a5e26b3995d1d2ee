#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_lines.h"

TEST(ForEachLine, BreaksAndFinalBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"\n\rx", {"", "", "x"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        toolkit::ForEachLine(c.text, [&](std::string_view line) { got.emplace_back(line); });
        EXPECT_EQ(got, c.lines) << c.text;
    }
}
