// The window's command is the application title in lower case, as the packages install it.
#include "app/window_usage.h"

namespace app {
namespace {

// Only ASCII A–Z are lowered; non-ASCII bytes such as accented capitals pass through unchanged.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// Answers only when there is exactly one argument. "--help --version", or the window's own
// "exportar VENTANA", gets nothing, and the window starts as usual. "--version" gives "<program>
// (<versionLabel>)\n".
std::optional<std::string> terminalAnswer(const profiles::Profile& profile, const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return std::nullopt;
    const std::string program = lower(profile.applicationTitle);
    const std::string& word = arguments.front();
    if (word == "--version" || word == "-V")
        return program + " (" + std::string(profile.versionLabel) + ")\n";
    // Any other single word, such as "exportar", is left to the window.
    if (word != "--help" && word != "-h")
        return std::nullopt;
    const std::string title(profile.applicationTitle), region(profile.regionName), cli(profile.cliName);
    return "Uso: " + program + "\n"
           "     " + program + " {exportar|importar} VENTANA\n"
           "\n"
           "Abre la ventana de " + title + ", que pasa los datos de un centro entre Horvane y " + region + ".\n"
           "Con una orden y el identificador hexadecimal de una ventana de Horvane, se dibuja\n"
           "dentro de ella y empieza la conversión pedida: así lo llama Horvane.\n"
           "\n"
           "  --help      muestra esta ayuda\n"
           "  --version   muestra la versión\n"
           "\n"
           "Sin ventana, las mismas conversiones: " + cli + " --help\n";
}

}  // namespace app
