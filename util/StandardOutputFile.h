#pragma once

#include <filesystem>

// Whether standard output is the file at path (the same device and inode, or
// on Windows the same volume and file index), as after `>> path`. False
// when either cannot be looked at.
bool IsStandardOutputFile(const std::filesystem::path& path);

// Whether standard output is a terminal (a console on Windows).
bool IsStandardOutputTerminal();
