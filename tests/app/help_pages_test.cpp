// The help pages as each platform's person reads them: every placeholder filled, and on Windows nothing
// that concerns Linux only.
#include "app/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Placeholders in double braces are filled from the profile. On Windows, everything from
// <!--linux--> through <!--/linux--> goes, markers included. On Linux, markers and text stay. For
// example, yedra gives Tessane, Yedra, tessane-cli and tessane.
TEST(HelpPages, PlaceholdersAreFilledAndLinuxSpansLeftOutOnWindows)
{
    const std::string page = "<h1>{{TITULO}} y {{REGION}}</h1><p>{{ORDEN}} · {{PAQUETE}}</p>"
                             "<p>C:\\HTEMP<!--linux--> (en Linux, $WINEPREFIX)<!--/linux-->.</p>";
    EXPECT_EQ(app::finishedHelpPage(page, profiles::yedra(), app::HelpPlatform::Windows),
              "<h1>Tessane y Yedra</h1><p>tessane-cli · tessane</p><p>C:\\HTEMP.</p>");
    EXPECT_EQ(app::finishedHelpPage(page, profiles::rayuela(), app::HelpPlatform::Linux),
              "<h1>Tessaro y Rayuela</h1><p>tessaro-cli · tessaro</p>"
              "<p>C:\\HTEMP<!--linux--> (en Linux, $WINEPREFIX)<!--/linux-->.</p>");
    // Values are text, not markup; the blank that ends a label goes.
    EXPECT_EQ(app::finishedHelpPage("[{{ETIQUETA_ENTRADA}}]", profiles::rayuela(), app::HelpPlatform::Linux),
              "[Transformar datos desde Rayuela hacia Horvane]");
    EXPECT_EQ(app::finishedHelpPage("a<!--linux-->b", profiles::rayuela(), app::HelpPlatform::Windows), "a")
        << "an unclosed span ends with the page";
}

TEST(HelpPages, TheRealPagesOnWindowsHoldNoLinuxText)
{
    // TEST_DATA_DIR comes from the build. The real pages are read from shell/help, two folders
    // above it.
    const std::filesystem::path folder = std::filesystem::path(TEST_DATA_DIR) / ".." / ".." / "shell" / "help";
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // linux.html is the only page hidden on Windows, and every page is shown on Linux.
        EXPECT_EQ(app::helpPageShownOn(name, app::HelpPlatform::Windows), name != "linux.html");
        EXPECT_TRUE(app::helpPageShownOn(name, app::HelpPlatform::Linux));
        if (!app::helpPageShownOn(name, app::HelpPlatform::Windows))
            continue;
        // The page is read in binary, so its bytes reach finishedHelpPage unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const profiles::Profile* profile : {&profiles::rayuela(), &profiles::yedra()}) {
            const std::string windows = app::finishedHelpPage(html, *profile, app::HelpPlatform::Windows);
            // After finishing for Windows, each page must have no unfilled placeholder and no
            // Linux-only reference, for both profiles.
            for (const char* linuxOnly : {"{{", "linux.html", "WINEPREFIX", "/usr/lib", "drive_c"})
                EXPECT_EQ(windows.find(linuxOnly), std::string::npos) << linuxOnly;
        }
        ++pages;
    }
    // This keeps an empty or wrong folder from letting the loop pass without checking anything.
    EXPECT_GE(pages, 10);
}

}  // namespace
