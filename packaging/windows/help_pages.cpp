// Writes one program's help pages as the Windows window shows them, for the packages to install beside
// the program. Usage: help_pages rayuela|yedra OUTPUT_FOLDER PAGE.html...
#include "app/help_pages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string_view id = argv[1];
    const profiles::Profile& profile = id == "yedra" ? profiles::yedra() : profiles::rayuela();
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    for (int i = 3; i < argc; ++i) {
        const std::filesystem::path page = argv[i];
        if (!app::helpPageShownOn(page.filename().string(), app::HelpPlatform::Windows))
            continue;
        std::ifstream in(page, std::ios::binary);
        const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::ofstream out(output / page.filename(), std::ios::binary | std::ios::trunc);
        out << app::finishedHelpPage(html, profile, app::HelpPlatform::Windows);
        if (!in || !out) {
            std::fprintf(stderr, "help_pages: %s\n", page.string().c_str());
            return 1;
        }
    }
    return 0;
}
