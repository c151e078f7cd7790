#pragma once
// Whether a text is well-formed XML, by the expat parser: the exported and
// written SVG drawings must open in any viewer.
#include <expat.h>

#include <memory>
#include <string>

namespace korvelin::testing {

// Empty when `text` parses, else the parser's complaint and its line.
inline std::string xmlError(const std::string& text) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate("UTF-8"), &XML_ParserFree);
  if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) ==
      XML_STATUS_OK)
    return {};
  return std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser.get()));
}

}  // namespace korvelin::testing
