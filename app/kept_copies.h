// The kept copies as both front ends offer them: the list, and putting one back ("restaurar").
#pragma once

#include "app/conversions.h"
#include "app/places.h"
#include "profiles/profile.h"

#include <string>

namespace app {

// The kept copies, newest first: each folder's name (what `restaurar` takes), its date and time, and
// the rows of each table; in `report`. Reads only.
ConversionResult listKeptCopies(const Places& places);

// Puts back the kept copy `folder` names (the newest when empty) under the run lock, as an inbound run
// replaces the tables. `message` says which copy; `summary` the rows per table; `closingLines` where
// the replaced tables went and the command that brings them back.
ConversionResult restoreKeptCopy(const profiles::Profile& profile, const Places& places, const std::string& folder);

}  // namespace app
