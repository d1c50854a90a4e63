// The document's time templates and slots as the person is shown them when one must be chosen: decoded
// once, by the run, so the window's dialog and the command line only show and pick.
#pragma once

#include <string>
#include <vector>

namespace inbound {

// One record of the template group, as UTF-8 text of what the run reads with its code page.
struct TimeTemplate {
    // Trimmed of codes 0 to 32, as the run compares and lists them.
    std::string code;
    std::string name;
    std::string firstDay;
    std::string lastDay;
    // As written, blanks kept: the dialog shows these and matches typed text against writtenCode.
    std::string writtenCode;
    std::string writtenName;
    std::string writtenFirstDay;
    std::string writtenLastDay;
};

// One record of the slot group, as written (UTF-8, blanks kept).
struct TimeSlot {
    bool named = false;  // two values or more: the step passes over the others
    std::string name;
    std::string templateCode;
};

struct TimeTemplates {
    std::vector<TimeTemplate> templates;  // document order, repeated codes kept
    std::vector<TimeSlot> timeSlots;      // every record of the slot group, in document order
};

}  // namespace inbound
