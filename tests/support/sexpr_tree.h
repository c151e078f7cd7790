#pragma once
// A KiCad S-expression file read into a tree of atoms and lists, for the
// readers that take a .kicad_sch apart.
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvelin::testing::kicad {

// An S-expression: an atom (a symbol or a string) or a list.
struct Node {
  std::string atom;
  bool quoted = false;
  std::vector<Node> items;
  bool isList = false;

  const std::string& head() const {
    static const std::string none;
    return isList && !items.empty() && !items[0].isList ? items[0].atom : none;
  }
  // The child lists whose head is `name`.
  std::vector<const Node*> all(const std::string& name) const {
    std::vector<const Node*> found;
    for (const auto& item : items)
      if (item.head() == name) found.push_back(&item);
    return found;
  }
  const Node* first(const std::string& name) const {
    for (const auto& item : items)
      if (item.head() == name) return &item;
    return nullptr;
  }
  const std::string& text(std::size_t i) const {
    if (i >= items.size() || items[i].isList) throw std::runtime_error("no atom " + std::to_string(i) + " in (" + head() + ")");
    return items[i].atom;
  }
  double number(std::size_t i) const { return std::stod(text(i)); }
};

// Reads `text` whole; throws std::runtime_error where it is no S-expression.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}
  Node parse() {
    Node root = node();
    skip();
    if (at_ != text_.size()) throw std::runtime_error("text after the schematic");
    return root;
  }

 private:
  const std::string& text_;
  std::size_t at_ = 0;

  void skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  Node node() {
    skip();
    if (at_ >= text_.size()) throw std::runtime_error("the text ends inside an expression");
    Node n;
    if (text_[at_] == '(') {
      n.isList = true;
      ++at_;
      for (skip(); at_ < text_.size() && text_[at_] != ')'; skip()) n.items.push_back(node());
      if (at_ >= text_.size()) throw std::runtime_error("an unclosed list");
      ++at_;
    } else if (text_[at_] == '"') {
      n.quoted = true;
      for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
          ++at_;
          n.atom += text_[at_] == 'n' ? '\n' : text_[at_];
        } else {
          n.atom += text_[at_];
        }
      }
      if (at_++ >= text_.size()) throw std::runtime_error("an unclosed string");
    } else {
      while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) &&
             text_[at_] != '(' && text_[at_] != ')')
        n.atom += text_[at_++];
    }
    return n;
  }
};

}  // namespace korvelin::testing::kicad
