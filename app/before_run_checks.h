// What the window checks as soon as the document is chosen, before the template dialog asks anything:
// a working table held by another program, or a working-table folder that cannot be written, would
// refuse the run only after the person had chosen the template. No Qt here.
#pragma once

#include "app/places.h"

#include <string>

namespace app {

// The first sentence of the error the run itself would give (without the final full stop), or empty
// when the tables are free and the folder can be written. A missing folder is left to the run, which
// explains it.
std::string workingTablesProblem(const Places& places);

}  // namespace app
