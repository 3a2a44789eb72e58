#pragma once

#include "canvas/CCanvasHost.h"
#include "canvas/CCanvasRaster.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

inline constexpr std::size_t kRasterBytes =
    std::size_t(kCanvasWidth) * kCanvasHeight * 3; // 614,400

// A window that shows the raster by copying all of it once, as a screen
// update would.
class CCopyingHost final : public CCanvasHost
{
public:
    void PresentRaster(const CCanvasRaster& raster, const RECT&) override
    {
        std::memcpy(m_screen.data(), raster.Bits(), m_screen.size());
        benchmark::ClobberMemory();
    }
    void CapturePointer() override {}
    void ConfineCursorToCanvas() override {}
    void ReleasePointer() override {}

private:
    std::vector<std::uint8_t> m_screen = std::vector<std::uint8_t>(kRasterBytes);
};

// A window whose screen costs nothing, for what the picture's code costs
// alone.
class CQuietHost final : public CCanvasHost
{
public:
    void PresentRaster(const CCanvasRaster&, const RECT&) override {}
    void CapturePointer() override {}
    void ConfineCursorToCanvas() override {}
    void ReleasePointer() override {}
};
