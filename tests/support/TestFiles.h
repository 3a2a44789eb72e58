/*
 * Gives tests a temporary folder that lasts as long as its object, and helpers that read and write
 * whole files as bytes. MakeSparsePicture combines the helpers: it loads a sample from the test
 * data folder, patches its header in memory, writes the result and then sets the file's size.
 * ReadBytes and WriteBytes report no failure, so a test has to check the content itself.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
        {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("glyphora-" + std::to_string(random()));
            std::error_code error;
            // This is false for a folder that already exists, so another one's folder is never
            // taken over and later removed. After 100 failed attempts the path stays empty.
            if (std::filesystem::create_directory(candidate, error))
            {
                m_path = candidate;
            }
        }
    }
    ~CTempFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    // The names of the entries in the folder.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
        {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no white space. A file that cannot be opened gives an empty
    // vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::filesystem::path TestDataPath(const std::string& name)
{
    return std::filesystem::path(GLYPHORA_TEST_DATA_DIR) / name;
}

// The 128 x 64 sample picture with its bfSize, width and height fields
// changed, made sparse up to size bytes: the rest costs no disk space.
inline std::filesystem::path MakeSparsePicture(const std::filesystem::path& path,
                                               std::uint32_t fileSizeField, std::int32_t width,
                                               std::int32_t height, std::uint64_t size)
{
    std::vector<std::uint8_t> bytes = ReadBytes(TestDataPath("sample-128x64.bmp"));
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {2, fileSizeField}, {18, std::uint32_t(width)}, {22, std::uint32_t(height)}};
    for (const auto& [at, value] : fields)
    {
        for (std::size_t i = 0; i < 4; ++i)
        {
            // Little-endian, with negative numbers in two's complement: a height of -64 becomes C0
            // FF FF FF. The sample must have at least 26 bytes, as the index is not checked.
            bytes[at + i] = std::uint8_t(value >> (8 * i));
        }
    }
    WriteBytes(path, bytes);
    // Must follow the write, which truncates the file. A size below the sample's cuts it short.
    std::filesystem::resize_file(path, size);
    return path;
}
