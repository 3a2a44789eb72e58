#include "readers/PngGreyDecode.h"
#include "readers/PngRows.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace
{
// The file's bytes as libpng asks for them; a file that ends early is
// refused.
void ReadFromSource(png_structp png, png_bytep pOut, png_size_t count)
{
    const auto* pRead = static_cast<const PngRead*>(png_get_io_ptr(png));
    if ((*pRead)(pOut, count) != count)
    {
        png_error(png, "cut off");
    }
}

void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// Where each row goes once libpng has given it: plain data, as it lives
// across setjmp.
struct CRowTarget
{
    std::uint8_t* pRow = nullptr; // width * 4 bytes
    std::uint8_t* pGrey = nullptr;
    std::uint8_t* pAlpha = nullptr; // width * height, for a picture with alpha
    std::int32_t width = 0;
    std::int32_t height = 0;
    int channels = 0; // after the transforms: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
};

void TakeRow(const CRowTarget& target, std::int32_t y)
{
    const auto count = std::size_t(target.width);
    std::uint8_t* pGrey = target.pGrey + std::size_t(y) * count;
    std::uint8_t* pAlpha = target.pAlpha + std::size_t(y) * count;
    const std::uint8_t* pRow = target.pRow;
    switch (target.channels)
    {
    case 1:
        std::memcpy(pGrey, pRow, count);
        break;
    case 2:
        for (std::size_t x = 0; x < count; ++x)
        {
            pGrey[x] = pRow[2 * x];
            pAlpha[x] = pRow[2 * x + 1];
        }
        break;
    case 3:
        GreyFromRgb(pRow, count, pGrey);
        break;
    default:
        GreyFromRgba(pRow, count, pGrey, pAlpha);
        break;
    }
}

// The header, the transforms, then every row: 1 when done, 0 when libpng
// refused the file, -1 for a file of another size or an interlaced one.
// *pChannels is set before the first row; pTarget's buffers are made then
// by onLayout. Nothing here has a destructor, since libpng's errors jump.
int ReadRows(png_structp png, png_infop info, std::int32_t width, std::int32_t height,
             CRowTarget* pTarget, void (*onLayout)(void*, CRowTarget*), void* pContext)
{
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        return 0;
    }
    png_read_info(png, info);
    if (png_get_image_width(png, info) != png_uint_32(width) ||
        png_get_image_height(png, info) != png_uint_32(height) ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    {
        return -1;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_read_update_info(png, info);
    pTarget->channels = png_get_channels(png, info);
    if (pTarget->channels < 1 || pTarget->channels > 4 || png_get_bit_depth(png, info) != 8)
    {
        return -1;
    }
    pTarget->width = width;
    pTarget->height = height;
    onLayout(pContext, pTarget);
    for (std::int32_t y = 0; y < height; ++y)
    {
        png_read_row(png, pTarget->pRow, nullptr);
        TakeRow(*pTarget, y);
    }
    png_read_end(png, nullptr);
    return 1;
}

struct CBuffers
{
    std::vector<std::uint8_t> row;
    CGreyPicture picture;
};

void MakeBuffers(void* pContext, CRowTarget* pTarget)
{
    auto* pBuffers = static_cast<CBuffers*>(pContext);
    const bool bAlpha = pTarget->channels == 2 || pTarget->channels == 4;
    pBuffers->row.resize(std::size_t(pTarget->width) * 4);
    pBuffers->picture = MakeGreyPicture(pTarget->width, pTarget->height, bAlpha);
    pTarget->pRow = pBuffers->row.data();
    pTarget->pGrey = pBuffers->picture.grey.data();
    pTarget->pAlpha = bAlpha ? pBuffers->picture.alpha.data() : nullptr;
}
} // namespace

EPngGreyDecode DecodePngGrey(const PngRead& read, std::int32_t width, std::int32_t height,
                             CGreyPicture* pPicture)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &Ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return EPngGreyDecode::NotHandled;
    }
    png_set_read_fn(png, const_cast<PngRead*>(&read), &ReadFromSource);
    CBuffers buffers;
    CRowTarget target;
    const int result = ReadRows(png, info, width, height, &target, &MakeBuffers, &buffers);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result <= 0)
    {
        return result == 0 ? EPngGreyDecode::Damaged : EPngGreyDecode::NotHandled;
    }
    DropOpaqueAlpha(&buffers.picture);
    *pPicture = std::move(buffers.picture);
    return EPngGreyDecode::Done;
}
