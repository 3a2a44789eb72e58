#pragma once

#include "protocol/OledPageImage.h"

#include <filesystem>
#include <string>
#include <vector>

// The virtual module's 512 pages in a file between runs: 512 x 1024 bytes,
// page 0 first, nothing else. An empty file is a store of dark pages.
constexpr std::size_t kStoredPageCount = 512;

// The store, held open and locked while the module runs, so that no second
// module can use it meanwhile. An erase or write changes its page in place,
// by one write at the page's place that reaches the disk before it counts:
// a module stopped or killed at any moment leaves every page either old or
// new, and nothing else beside the store.
class CPageStore
{
public:
    CPageStore() = default;
    ~CPageStore(); // closes the file, which releases its lock
    CPageStore(const CPageStore&) = delete;
    CPageStore& operator=(const CPageStore&) = delete;

    // Opens the file at path, creating an empty store when there is none,
    // and reads its pages into pages (512 of them). Temporaries of the store
    // that earlier versions left beside it when killed are removed. False with reason (one
    // sentence naming the file) when it is not a regular file (a folder, a
    // pipe, a device), cannot be opened for reading and writing, is held by
    // another store, or is not 512 pages long; then nothing stays open.
    bool Open(const std::filesystem::path& path, std::vector<OledPageImage>& pages,
              std::string& reason);
    bool IsOpen() const { return m_hFile >= 0; }
    void Close();

    // Puts the page (0-511) into the file and flushes it to the disk. False
    // with the system's reason when that failed; the page in the file is
    // then either the old one or the new one.
    bool StorePage(int page, const OledPageImage& image, std::string& reason);

private:
    int m_hFile = -1;
};
