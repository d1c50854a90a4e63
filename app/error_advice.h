// An error as the window shows it: the run's own sentence first, then what the person can do about it,
// whether the tables are as they were, and the help page that explains it. No Qt here.
#pragma once

#include "app/places.h"

#include <string>

namespace app {

struct ExplainedError {
    std::string text;      // UTF-8, ends with a full stop
    std::string helpPage;  // "mensajes.html#en-uso": the help page, with its section
};

// `message` is the error as a run gave it, without its final full stop. `tablesUnchanged`: the run
// stopped before changing a working table, which every failed conversion and restore guarantees.
ExplainedError explainError(const std::string& message, bool tablesUnchanged, const Places& places);

// The help page of the window's messages, for an error the table above does not know.
inline constexpr const char* messagesHelpPage = "mensajes.html";

}  // namespace app
