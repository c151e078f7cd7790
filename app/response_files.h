#pragma once
// korvelin-cli response: a design's ideal and circuit response written as a
// CSV table and an SVG magnitude plot.
#include <CLI/CLI.hpp>

#include <string>

#include "korvelin/model.h"
#include "tolerance/tolerance.h"

struct ResponseOptions {
  std::string csv, svg;  // files to write; neither: the table on standard output
  int perDecade = 100;
  std::string from, to;  // Hz as typed; empty: two decades beyond the design frequencies
  // The part tolerances as typed; none of them given: no Monte-Carlo run.
  korvelin::tolerance::SettingsText tolerance{"", "", "", ""};
};

// Adds --tolerance, --distribution, --runs and --seed to a command.
void addToleranceOptions(CLI::App& app, korvelin::tolerance::SettingsText& text);

// The settings when any tolerance option was given (filled with the
// defaults), or none; a refusal naming the option's field goes to `refusal`.
std::optional<korvelin::tolerance::Settings> askedTolerance(korvelin::tolerance::SettingsText text,
                                                            std::string& refusal);

void addResponseOptions(CLI::App& app, ResponseOptions& options);

// (0, the files written and any design warnings) or (-1, why nothing was written).
korvelin::StatusPair writeResponse(korvelin::DesignRequest request, const ResponseOptions& options);
