// The house's layers: every `#include "…"` under src/ names a folder of its own layer or of one
// below it. The program's entry (src/main.cpp) sits above every layer.
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    const char* folder; // first folder under src/
    int level;          // may include layers of a lower level, and its own folder
};

// From the bottom up. The command line and the widgets share a level: neither may include
// the other.
constexpr Layer kLayers[] = {
    {"base", 0}, {"ports", 1}, {"data", 2},     {"model", 3}, {"plot", 4},
    {"io", 5},   {"app", 6},   {"platform", 7}, {"cli", 8},   {"ui", 8},
};
constexpr int kProgramLevel = 9; // src/main.cpp

std::optional<Layer> layerOf(const std::string& folder) {
    for (const Layer& l : kLayers)
        if (folder == l.folder)
            return l;
    return std::nullopt;
}

// Whether a file in `from` (a layer's folder, or "" for the program) may include a header of
// `to`.
bool mayInclude(const std::string& from, const std::string& to) {
    const std::optional<Layer> target = layerOf(to);
    if (!target)
        return false;
    if (from.empty())
        return true;
    const std::optional<Layer> source = layerOf(from);
    return source && (from == to || target->level < source->level);
}

std::string firstFolder(const std::string& path) {
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

struct Include {
    std::string file; // relative to src/
    int line;
    std::string header;
};

std::vector<Include> includesUnder(const fs::path& src) {
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(e.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(e.path(), src).generic_string(), line, m[1].str()});
        }
    }
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

} // namespace

TEST(Layers, TheRuleItself) {
    struct Row {
        const char* from;
        const char* to;
        bool allowed;
    };
    for (const Row& r : {
             Row{"base", "base", true},
             Row{"base", "ports", false},
             Row{"ports", "base", true},
             Row{"data", "ports", true},
             Row{"model", "data", true},
             Row{"data", "model", false},
             Row{"plot", "model", true},
             Row{"io", "plot", true},
             Row{"io", "app", false},
             Row{"app", "io", true},
             Row{"app", "platform", false},
             Row{"platform", "app", true},
             Row{"cli", "platform", true},
             Row{"ui", "platform", true},
             Row{"cli", "ui", false},
             Row{"ui", "cli", false},
             Row{"platform", "ui", false},
             Row{"ui", "ui", true},
             Row{"", "ui", true},
             Row{"", "cli", true},
             Row{"app", "somewhere", false},
             Row{"somewhere", "base", false},
         })
        EXPECT_EQ(mayInclude(r.from, r.to), r.allowed) << r.from << " -> " << r.to;
}

TEST(Layers, NoIncludeRunsUp) {
    const QString dir = qEnvironmentVariable("CORVIX_SOURCE_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "CORVIX_SOURCE_DIR names the source tree";
    const fs::path src = fs::path(dir.toStdString()) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::vector<Include> includes = includesUnder(src);
    ASSERT_GT(includes.size(), 100u) << "the walk found the sources";
    for (const Include& inc : includes) {
        const std::string from = firstFolder(inc.file);
        EXPECT_TRUE(mayInclude(from, firstFolder(inc.header)))
            << "src/" << inc.file << ":" << inc.line << ": #include \"" << inc.header << "\" "
            << (layerOf(firstFolder(inc.header)) ? "is not below this layer" : "names no layer");
    }
}
