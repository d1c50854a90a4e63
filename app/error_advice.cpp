// The errors a person can fix are recognised by the first words the core gives them; one table here
// so that a new message of the core is added once. Errors it does not know keep the general advice.
#include "app/error_advice.h"

#include "app/person_paths.h"

#include <array>
#include <string_view>

namespace app {
namespace {

// contains is matched as a plain substring of the core's message, anywhere in it.
struct Advice {
    std::string_view contains;  // words of the core's message
    std::string_view nextStep;
    std::string_view helpPage;
};

// The first entry whose words appear wins, so a message holding two of these phrases gets the
// advice of the earlier entry; the folder and table-creation entries give the same advice.
constexpr std::array advices = {
    Advice{" está en uso por otro programa",
           "Cierre las tablas en Horvane (o en el programa que las tenga abiertas) y vuelva a intentarlo.",
           "mensajes.html#en-uso"},
    Advice{"No se puede escribir en la carpeta",
           "Pida a quien administra este equipo que le dé permiso para escribir en esa carpeta, o trabaje con "
           "el usuario que instaló Horvane.",
           "mensajes.html#escritura"},
    Advice{"No se puede crear la tabla",
           "Pida a quien administra este equipo que le dé permiso para escribir en esa carpeta, o trabaje con "
           "el usuario que instaló Horvane.",
           "mensajes.html#escritura"},
    Advice{"No se puede escribir en la tabla",
           "Compruebe que queda espacio en el disco y que la tabla no es de solo lectura, y vuelva a intentarlo.",
           "mensajes.html#escritura"},
    Advice{"No existe la carpeta de las tablas de trabajo",
           "Compruebe que Horvane está instalado en este equipo; en Linux, elija con «Cambiar…» la carpeta de "
           "Wine donde está instalado.",
           "mensajes.html#carpeta"},
    Advice{"No existe la tabla SOLUC",
           "Resuelva primero el horario en Horvane, que lo guarda en SOLUC, y vuelva a intentarlo.",
           "mensajes.html#soluc"},
    Advice{"no contiene datos del centro para Horvane",
           "Para importar, elija el documento que exportó del sistema de gestión, no el resultado que escribe "
           "este programa.",
           "mensajes.html#resultado"},
    Advice{"otra conversión",
           "Espere a que termine la otra conversión (o cierre el otro programa) y vuelva a intentarlo.",
           "mensajes.html#otra"},
};

}  // namespace

ExplainedError explainError(const std::string& message, bool tablesUnchanged, const Places& places)
{
    // Starts from the message made readable for the person plus a full stop and the general help
    // page; these stay when no entry matches.
    ExplainedError explained{personText(message, places) + ".", messagesHelpPage};
    std::string after;
    for (const Advice& advice : advices) {
        // Matching is done on the raw message rather than on the personText version, so rewriting
        // paths for display cannot hide the words.
        if (message.find(advice.contains) == std::string::npos)
            continue;
        after = advice.nextStep;
        explained.helpPage = advice.helpPage;
        break;
    }
    if (tablesUnchanged)
        after += std::string(after.empty() ? "" : " ") + "No se ha cambiado ninguna tabla.";
    // Two newlines set what follows apart from the sentence; with no advice and tables changed,
    // the text is just the sentence with its full stop.
    if (!after.empty())
        explained.text += "\n\n" + after;
    return explained;
}

}  // namespace app
