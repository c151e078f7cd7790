#pragma once
// The program's log: one line per record, "CRITICAL:root:" and the message.
// Records below WARNING are dropped, so only critical records exist here.
#include <functional>
#include <string>
#include <string_view>

namespace korvelin::log {

// Opens (or creates) "<program>.log" for appending, the program's name read
// from its own executable (`invocationPath` only where that cannot be read):
// beside the executable when the program runs from its own writable folder
// with its data files, else in $XDG_STATE_HOME/korvelin
// (~/.local/state/korvelin). A link at the log's place is replaced, never
// followed. When the file cannot be opened the records go to standard error
// instead, and that is said once there.
void configure(const std::string& invocationPath);

// Writes one CRITICAL record: the operation's context phrase and the failure's text.
void critical(std::string_view context, std::string_view failure = {});

// Every record line (without its line end) is also handed to the observer;
// tests use it to count records. Pass an empty function to remove it.
void setObserver(std::function<void(const std::string&)> observer);

}  // namespace korvelin::log
