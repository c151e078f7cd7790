#include "legacy_sheet.h"

#include <sstream>
#include <stdexcept>

namespace korvelin::kicad_sch {
namespace {

bool startsWith(const std::string& line, std::string_view head) {
  return line.compare(0, head.size(), head) == 0;
}

// Undoes the legacy format's quoting of a field text.
std::string unquoted(std::istringstream& in) {
  in >> std::ws;
  if (in.get() != '"') throw std::invalid_argument("a field without its quoted text");
  std::string text;
  for (int c = in.get(); c != '"'; c = in.get()) {
    if (c == EOF) throw std::invalid_argument("a field text without its closing quote");
    if (c == '\\') c = in.get();
    text += static_cast<char>(c);
  }
  return text;
}

class Reader {
 public:
  explicit Reader(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  LegacySheet read() {
    while (at_ < lines_.size()) {
      try {
        record(lines_[at_++]);
      } catch (const std::exception& e) {
        throw std::invalid_argument("legacy schematic line " + std::to_string(at_) + ": " +
                                    e.what());
      }
    }
    return sheet_;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  LegacySheet sheet_;

  const std::string& next() {
    if (at_ >= lines_.size()) throw std::invalid_argument("the text ends inside a record");
    return lines_[at_++];
  }

  template <std::size_t N>
  std::array<int, N> numbers(const std::string& line) {
    std::istringstream in(line);
    std::array<int, N> n{};
    for (auto& v : n)
      if (!(in >> v)) throw std::invalid_argument("expected " + std::to_string(N) + " numbers");
    return n;
  }

  LegacyText text(const std::string& rest) {
    std::istringstream in(rest);
    LegacyText t;
    if (!(in >> t.x >> t.y >> t.orientation >> t.size)) throw std::invalid_argument("a bad text");
    t.text = next();
    return t;
  }

  void record(const std::string& line) {
    if (line == "$Comp") return component();
    if (line == "Wire Wire Line") return sheet_.wires.push_back(numbers<4>(next()));
    if (line == "Wire Notes Line") return sheet_.noteLines.push_back(numbers<4>(next()));
    if (startsWith(line, "Connection ~ "))
      return sheet_.junctions.push_back(numbers<2>(line.substr(13)));
    if (startsWith(line, "NoConn ~ ")) return sheet_.noConnects.push_back(numbers<2>(line.substr(9)));
    if (startsWith(line, "Text Label ")) return sheet_.labels.push_back(text(line.substr(11)));
    if (startsWith(line, "Text GLabel ")) return sheet_.globalLabels.push_back(text(line.substr(12)));
    if (startsWith(line, "Text Notes ")) return sheet_.notes.push_back(text(line.substr(11)));
    if (startsWith(line, "$Descr ")) return descr(line);
    for (const char* key : {"Title ", "Date ", "Rev ", "Comp ", "Comment1 ", "Comment2 ",
                            "Comment3 ", "Comment4 "})
      if (startsWith(line, key)) {
        std::istringstream in(line.substr(std::string_view(key).size() - 1));
        sheet_.titleBlock.emplace_back(std::string(key, std::string_view(key).size() - 1),
                                       unquoted(in));
        return;
      }
    // Header lines (version, libraries, layers, encoding, sheet numbers) and
    // the end markers carry nothing that is drawn.
  }

  void descr(const std::string& line) {
    std::istringstream in(line.substr(7));
    if (!(in >> sheet_.paper >> sheet_.width >> sheet_.height))
      throw std::invalid_argument("a sheet description without its size");
  }

  void component() {
    LegacyComponent c;
    std::vector<std::string> tail;
    for (std::string line = next(); line != "$EndComp"; line = next()) {
      if (startsWith(line, "L ")) {
        std::istringstream in(line.substr(2));
        std::string id;
        in >> id >> c.reference;
        const auto colon = id.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("a symbol without its library");
        c.library = id.substr(0, colon);
        c.symbol = id.substr(colon + 1);
      } else if (startsWith(line, "U ")) {
        std::istringstream(line.substr(2)) >> c.unit;
      } else if (startsWith(line, "P ")) {
        std::istringstream(line.substr(2)) >> c.x >> c.y;
      } else if (startsWith(line, "F ")) {
        c.fields.push_back(field(line.substr(2)));
      } else {
        tail.push_back(line);
      }
    }
    if (tail.size() != 2) throw std::invalid_argument("a component without its matrix");
    c.matrix = numbers<4>(tail[1]);
    sheet_.components.push_back(std::move(c));
  }

  static LegacyField field(const std::string& rest) {
    std::istringstream in(rest);
    LegacyField f;
    in >> f.number;
    f.text = unquoted(in);
    std::string flags, justify;
    if (!(in >> f.orientation >> f.x >> f.y >> f.size >> flags >> f.hJustify >> justify))
      throw std::invalid_argument("a field without its place");
    f.hidden = !flags.empty() && flags.back() == '1';
    f.vJustify = justify.empty() ? 'C' : justify[0];
    in >> std::ws;
    if (in.peek() == '"') f.name = unquoted(in);
    return f;
  }
};

}  // namespace

LegacySheet readLegacySheet(const std::string& text) { return Reader(text).read(); }

}  // namespace korvelin::kicad_sch
