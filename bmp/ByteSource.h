#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

struct CFileStamp;

// The bytes of a file being read, taken a piece at a time from the file
// itself or from a copy held in memory, so that a reader never needs more of
// a file in memory than the piece it is looking at.
class CByteSource
{
public:
    // Bytes in memory; they must outlive the source.
    explicit CByteSource(std::span<const std::uint8_t> bytes);

    // The regular file at path, opened for reading. No result when it cannot
    // be opened, is a folder, a device or a pipe; *pReason (when given) then
    // says why, in the system's words where it has them ("No such file or
    // directory", "Permission denied", "Is a directory"). A pipe that no
    // program writes to is refused at once.
    static std::optional<CByteSource> OpenFile(const std::filesystem::path& path,
                                               std::string* pReason = nullptr);

    CByteSource(CByteSource&& other) noexcept;
    CByteSource& operator=(CByteSource&&) = delete;
    CByteSource(const CByteSource&) = delete;
    CByteSource& operator=(const CByteSource&) = delete;
    ~CByteSource(); // closes the file

    // The number of bytes; for a file, its size when it was opened.
    std::uint64_t Size() const { return m_size; }

    // Copies the bytes from offset on into to, fewer where the source ends
    // first (a file that shrank), and returns how many it copied. No result
    // when a read fails; *pReason (when given) then says why.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> to,
                                      std::string* pReason = nullptr) const;

    // The file's stamp now (util/ReadOnlyFile.h); false for bytes in memory
    // or when the system cannot tell it.
    bool Stamp(CFileStamp* pStamp) const;

private:
    CByteSource(int hFile, std::uint64_t size);

    int m_hFile = -1; // -1 for bytes in memory
    std::span<const std::uint8_t> m_bytes;
    std::uint64_t m_size = 0;
};
