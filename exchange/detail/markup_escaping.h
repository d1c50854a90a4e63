// libxml2's escaping of text and attribute values when it saves a document that has an encoding,
// which a saved exchange document always has. Internal.
#pragma once

#include <string>
#include <string_view>

namespace exchange::detail {

void appendEscapedAttributeValue(std::string& out, std::string_view utf8);
void appendEscapedContent(std::string& out, std::string_view utf8);

}  // namespace exchange::detail
