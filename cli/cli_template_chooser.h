// The time-template choice of the command-line converter: the code given with --plantilla.
#pragma once

#include "inbound/inbound_conversion.h"

#include <optional>
#include <string>

namespace cli {

class CliTemplateChooser : public inbound::TemplateChooser {
public:
    // `plantilla` is the code as typed (UTF-8), when one was given.
    explicit CliTemplateChooser(std::optional<std::string> plantilla);

    // The given code. Without one, refuses with the offered templates listed (code, name and dates),
    // so the person can run again with --plantilla.
    std::string chooseTemplate(const inbound::TimeTemplates& offered) override;

private:
    std::optional<std::string> plantilla_;
};

}  // namespace cli
