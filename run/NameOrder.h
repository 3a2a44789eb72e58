#pragma once

#include <string_view>

// Whether name a comes before name b with each run of digits counted as its
// number, so that frame2 comes before frame10 (whatever the locale's
// collation can do); the rest by its bytes (UTF-8: by code point). The order
// of the pictures of a run chosen together.
bool IsNameBefore(std::string_view a, std::string_view b);
