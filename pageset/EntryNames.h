#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names of a page set's entries and what a C header makes of them.

inline constexpr std::size_t kMaxEntryNameLength = 64;

// Empty when name can name an entry: 1 to 64 letters (a-z, A-Z), digits and
// _. Otherwise what is wrong, for the user.
std::string CheckEntryName(std::string_view name);

// The name in capitals.
std::string CapitalName(std::string_view name);

// The header's names for an entry: PAGE_NAME (its first page),
// PAGE_NAME_COUNT (its pages) and PAGE_NAME_DELAYS_MS (its frames' delays),
// NAME in capitals.
std::string FirstPageName(std::string_view name);
std::string PageCountName(std::string_view name);
std::string DelaysName(std::string_view name);
std::vector<std::string> HeaderNamesOf(std::string_view name);
