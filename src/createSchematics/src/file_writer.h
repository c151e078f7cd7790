#pragma once
// Writing an output file so that it is either whole or not there at all.
#include <string>

namespace korvelin {

// Writes `text` byte for byte to `target`, replacing any file of that name.
// The text goes to a temporary file in the same folder first, which is then
// renamed over the target: a failure or a crash leaves the previous file as
// it was and never a truncated one. Throws WriteFailure naming `target`.
void writeFileReplacing(const std::string& target, const std::string& text);

}  // namespace korvelin
