/*
 * Pins down how text is cut into lines: LF, CR and CR LF each end a line, and a break at the very
 * end adds no empty line after it. The first test states the expected lines by hand. The second
 * takes ForEachLine's result as its reference, so a wrong rule shared with ForEachLineIn shows
 * only in the first.
 */
#include <gtest/gtest.h>

#include <sstream>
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

TEST(ForEachLineIn, ChunkBoundariesGiveTheSameLines) {
    const std::string texts[] = {"a\r\nb\rc\nd", "\r\n\r\n", "long line without a break", "x\r", "\r\r\n\n",
                                 std::string(100, 'y') + "\r\n" + std::string(37, 'z')};
    for (const std::string& text : texts) {
        std::vector<std::string> whole;
        toolkit::ForEachLine(text, [&](std::string_view line) { whole.emplace_back(line); });
        // With chunk 2, "a\r\nb" is cut between CR and LF, and the pair must still count as one
        // break.
        for (std::size_t chunk = 1; chunk <= 7; ++chunk) {
            std::istringstream in(text);
            std::vector<std::string> got;
            toolkit::ForEachLineIn(in, chunk, [&](std::string_view line) { got.emplace_back(line); });
            EXPECT_EQ(got, whole) << "chunk " << chunk;
        }
    }
}
