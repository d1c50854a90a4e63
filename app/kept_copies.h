// The kept copies as both front ends offer them: the list, and putting one back ("restaurar").
#pragma once

#include "app/conversions.h"
#include "app/places.h"
#include "profiles/profile.h"
#include "tables/kept_copies.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

// The kept copies, newest first, as the window shows them: each with its tables and rows and whether a
// restore would refuse it (`incomplete`). Throws text::ConversionError when the folder cannot be read.
std::vector<tables::KeptCopy> keptCopies(const Places& places);

// The kept copies, newest first: each folder's name (what `restaurar` takes), its date and time, and
// the rows of each table; in `report`. Reads only.
ConversionResult listKeptCopies(const Places& places);

// Puts back the kept copy `folder` names (the newest when empty) under the run lock, as an inbound run
// replaces the tables. `message` says which copy; `summary` the rows per table; `closingLines` where
// the replaced tables went and the command that brings them back.
// `beforeCommit` gets that result once every check has passed and before anything moves; what it throws
// ends the restore Failed with nothing changed (see ConversionRequest::beforeCommit).
ConversionResult restoreKeptCopy(const profiles::Profile& profile, const Places& places, const std::string& folder,
                                 const std::function<void(const ConversionResult&)>& beforeCommit = {});

}  // namespace app
