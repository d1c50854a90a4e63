// The time-template choice of the command-line converter: the code given with --plantilla.
#pragma once

#include "exchange/ansi_text.h"
#include "inbound/inbound_run.h"

#include <optional>
#include <string>

namespace cli {

class CliTemplateChooser : public inbound::TemplateChooser {
public:
    // `plantilla` is the code as typed (UTF-8), when one was given.
    CliTemplateChooser(std::optional<std::string> plantilla, const text::AnsiCodePage& codePage);

    // The given code as ANSI text. Without one, refuses with the document's templates listed
    // (code, name and dates), so the person can run again with --plantilla.
    std::string chooseTemplate(const std::filesystem::path& document) override;

private:
    std::optional<std::string> plantilla_;
    const text::AnsiCodePage* codePage_;
};

}  // namespace cli
