// The whole reading path on the bundled sample mails, against reviewed output:
// the list as the viewer fills it and every body as the viewer shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "qibtool.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string RunTool(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(qibtool::Run(args, in, out, err), 0) << err.str();
    return out.str();
}

const std::filesystem::path kGolden = std::filesystem::path(QIB_TESTS_DIR) / "qibtool" / "golden";

}  // namespace

TEST(SampleMails, ListMatchesTheReviewedOutput) {
    EXPECT_EQ(RunTool({"list", QIB_SAMPLES_DIR, "--long"}), ReadFile(kGolden / "list_long.txt"));
}

TEST(SampleMails, BodiesMatchTheReviewedOutput) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QIB_SAMPLES_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".qib" && ext != ".QIB") continue;
        EXPECT_EQ(RunTool({"show", entry.path().string()}), ReadFile(kGolden / (name + ".txt"))) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 27);  // every sample has its reviewed output; a lost sample shows here
}
