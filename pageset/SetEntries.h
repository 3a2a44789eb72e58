#pragma once

#include "pageset/SetOptionKeys.h"

// A [[page]] table of a page set into an entry (private to the library): its
// name first, so that every later problem can name the entry, then its page,
// its sources (each there) and its options over the defaults.
bool ReadEntry(const toml::table& table, const COptionKeys& defaults, const CProblemSink& sink,
               CPageSetEntry& entry);
