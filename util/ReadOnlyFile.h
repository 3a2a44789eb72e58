#pragma once

#include <filesystem>

// Opens the file at path for reading bytes as they are (never translated)
// and returns its descriptor for read, fstat and close, or -1 with errno
// set. A pipe without a writer does not hold the open: it is opened without
// waiting, and a reader that wants regular files only refuses it by fstat.
int OpenReadOnly(const std::filesystem::path& path);
