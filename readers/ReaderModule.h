#pragma once

#include "readers/PictureBatch.h"

#include <cstdint>

// The picture readers on Qt's image readers as a module of their own (the
// shared library glyphora-picture-readers), for a program that must start
// without Qt and loads them only for a picture that its own BMP road does not
// read (the command-line tool). The module gives one entry, by name
// kReaderModuleEntryName: a function without arguments that returns its
// CReaderModuleEntry.

inline constexpr const char* kReaderModuleEntryName = "GlyphoraPictureReaders";
// Changes with the entry or with a type it passes, so that a module of
// another build is refused instead of called.
inline constexpr std::int32_t kReaderModuleVersion = 2;

struct CReaderModuleEntry
{
    std::int32_t version = 0; // kReaderModuleVersion
    // A CPictureReaderEnvironment, begun and ended; nullptr when there is no
    // memory for it.
    void* (*beginEnvironment)() = nullptr;
    void (*endEnvironment)(void* pEnvironment) = nullptr;
    // RenderPictureBatch of readers/PictureBatch.h on Qt's readers.
    decltype(&RenderPictureBatch) renderPictureBatch = nullptr;
    // The frames of the picture in the file by its header (CPictureReader's
    // FrameCount), or -1 when it cannot be opened.
    std::int32_t (*frameCount)(const std::filesystem::path& path) = nullptr;
};

using ReaderModuleEntryFunction = const CReaderModuleEntry* (*)();

// The module's entry, defined in the module only (ReaderModule.cpp).
extern "C" const CReaderModuleEntry* GlyphoraPictureReaders();
