#pragma once

// While it lives, what is written to standard error (descriptor 2) goes to
// the null device, and what was there before comes back after: for the
// libraries under Qt's readers (libpng, libtiff) that print their own
// complaints about a damaged file there, in words that are not the
// program's, and name no file or a made-up one. Nothing happens unless
// bQuiet; nothing happens either when descriptor 2 cannot be kept. Safe
// from several threads at once: standard error stays quiet until the last
// of them ends.
class CQuietStandardError
{
public:
    explicit CQuietStandardError(bool bQuiet);
    ~CQuietStandardError();
    CQuietStandardError(const CQuietStandardError&) = delete;
    CQuietStandardError& operator=(const CQuietStandardError&) = delete;

private:
    bool m_bQuiet = false;
};
