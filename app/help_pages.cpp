// Placeholders and platform spans of the help pages.
#include "app/help_pages.h"

#include <utility>

namespace app {
namespace {

// Blanks and tabs are trimmed at both ends first, so a value of only blanks becomes empty; then &,
// <, > and the double quote are replaced by entities.
std::string escapedHtml(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void replaceAll(std::string& text, std::string_view from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains from is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Only A-Z change; the bytes of UTF-8 accented letters are left as they are.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

std::string finishedHelpPage(std::string_view html, const profiles::Profile& profile, HelpPlatform platform)
{
    std::string page(html);
    // On Windows each span from an opening marker through its closing marker is cut, markers
    // included; on Linux the markers stay in the page as HTML comments.
    if (platform == HelpPlatform::Windows) {
        constexpr std::string_view open = "<!--linux-->", close = "<!--/linux-->";
        // The search restarts at the same position because the text that was there has just been
        // erased.
        for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
            const std::size_t end = page.find(close, at);
            // An opening marker with no closing one cuts everything to the end of the page.
            page.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
        }
    }
    const std::pair<std::string_view, std::string_view> values[] = {
        {"{{TITULO}}", profile.applicationTitle},
        {"{{REGION}}", profile.regionName},
        {"{{VERSION}}", profile.versionLabel},
        {"{{CAPTION}}", profile.windowCaption},
        {"{{ETIQUETA_ENTRADA}}", profile.inboundLabel},
        {"{{ETIQUETA_SALIDA}}", profile.outboundLabel},
        {"{{NIVEL}}", profile.levelTableFile},
        {"{{MENSAJE_NIVEL}}", profile.levelTableMessage},
        {"{{MENSAJE_PERIODOS}}", profile.reimportMessage},
        {"{{ORDEN}}", profile.cliName},
    };
    // Each value is escaped before it is put in, so a profile text containing "<" appears as
    // written rather than as markup.
    for (const auto& [placeholder, value] : values)
        replaceAll(page, placeholder, escapedHtml(value));
    // The package and the window's command are the title in lower case.
    replaceAll(page, "{{PAQUETE}}", escapedHtml(lowerAscii(profile.applicationTitle)));
    return page;
}

bool helpPageShownOn(std::string_view fileName, HelpPlatform platform)
{
    // Only linux.html is hidden, and only on Windows; every other page is shown on both platforms.
    return platform == HelpPlatform::Linux || fileName != "linux.html";
}

}  // namespace app
