#pragma once

#include <QIODevice>
#include <cstdint>
#include <span>

// A TIFF file's bytes read as a file whose header points at one of its
// pages' directories: Qt's reader then reads that page as the first, from
// its own directory, without walking the directories before it (a page
// reached by its number walks them from the first, and the pages of a long
// file took a time that grew with the square of their count). The bytes
// are the file's own, kept by the caller; only the header's link to the
// first directory (bytes 4 to 7) reads otherwise.
class CTiffPageDevice : public QIODevice
{
public:
    explicit CTiffPageDevice(std::span<const std::uint8_t> file);

    // Opens the device for the page whose directory lies at offset, from
    // its start.
    bool OpenAt(std::uint32_t offset);

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(m_file.size()); }

protected:
    qint64 readData(char* pData, qint64 maxSize) override;
    qint64 writeData(const char* pData, qint64 maxSize) override;

private:
    std::span<const std::uint8_t> m_file;
    std::uint8_t m_link[4] = {}; // the header's link, in the file's byte order
};
