#pragma once

#include "pageset/SetToml.h"

#include <map>
#include <string>
#include <string_view>

// A page set's import options, key by key (private to the library).

// An import option as the set gives it: the value as the command line would
// give it (empty for a switch that is on), its key and its line.
struct CGivenOption
{
    std::string value;
    std::string key;
    std::int32_t line = 0;
    bool bDefault = false; // from the defaults, which an entry's key overrides
};
// By the command line's name without "--"; a switch that is off is absent.
using COptionKeys = std::map<std::string, CGivenOption>;

// Takes the table's key as an import option into options, or false after
// telling what is wrong. bKnown is false for a key that is no import option.
bool TakeOptionKey(const toml::key& key, const toml::node& node, std::string_view entry,
                   const CProblemSink& sink, COptionKeys& options, bool& bKnown);

// The options through the command line's parser, or false after telling the
// first that is wrong, at its line, named by its key.
bool ParseOptions(const COptionKeys& given, std::string_view entry, const CProblemSink& sink,
                  CImportOptions& options);
