#include "tests/tone/ExactDitherModel.h"

#include <cstdint>
#include <stdexcept>

namespace
{
// Every value is held as a whole number of 1 / S of a level, S being the
// kernel's divisor to the power of the page's pixel count: the value of the
// n-th pixel decided has a denominator dividing divisor^n, so each share is
// a whole number of those units. The numbers are two's complement integers
// of a fixed count of 32-bit limbs, wide enough for 1024 levels of S.
class CFixedInteger
{
public:
    // The number value (>= 0) in the given count of limbs.
    CFixedInteger(std::size_t limbs, std::uint32_t value) : m_limbs(limbs, 0)
    {
        m_limbs[0] = value;
    }

    bool IsNegative() const { return (m_limbs.back() >> 31) != 0; }

    // this += factor * other (factor >= 0), modulo the width.
    void AddMultiple(const CFixedInteger& other, std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i)
        {
            const std::uint64_t sum =
                std::uint64_t(m_limbs[i]) + std::uint64_t(other.m_limbs[i]) * factor + carry;
            m_limbs[i] = std::uint32_t(sum);
            carry = sum >> 32;
        }
    }
    void MultiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : m_limbs)
        {
            const std::uint64_t product = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(product);
            carry = product >> 32;
        }
    }
    void Negate()
    {
        std::uint64_t carry = 1;
        for (std::uint32_t& limb : m_limbs)
        {
            const std::uint64_t sum = std::uint64_t(~limb) + carry;
            limb = std::uint32_t(sum);
            carry = sum >> 32;
        }
    }
    // this - other, as a new number.
    CFixedInteger Minus(const CFixedInteger& other) const
    {
        CFixedInteger negated = other;
        negated.Negate();
        negated.AddMultiple(*this, 1);
        return negated;
    }
    // this / divisor, which must divide it.
    CFixedInteger DividedExactly(std::uint32_t divisor) const
    {
        const bool bNegative = IsNegative();
        CFixedInteger quotient = *this;
        if (bNegative)
        {
            quotient.Negate();
        }
        std::uint64_t remainder = 0;
        for (std::size_t i = quotient.m_limbs.size(); i-- > 0;)
        {
            const std::uint64_t part = (remainder << 32) | quotient.m_limbs[i];
            quotient.m_limbs[i] = std::uint32_t(part / divisor);
            remainder = part % divisor;
        }
        if (remainder != 0)
        {
            throw std::logic_error("a share that is no whole number of units");
        }
        if (bNegative)
        {
            quotient.Negate();
        }
        return quotient;
    }
    // Compared as two's complement numbers: the signs first, then the limbs
    // from the top, where two values of the page nearly always differ.
    bool IsAbove(const CFixedInteger& other) const
    {
        if (IsNegative() != other.IsNegative())
        {
            return other.IsNegative();
        }
        for (std::size_t i = m_limbs.size(); i-- > 0;)
        {
            if (m_limbs[i] != other.m_limbs[i])
            {
                return m_limbs[i] > other.m_limbs[i];
            }
        }
        return false;
    }

private:
    std::vector<std::uint32_t> m_limbs;
};
} // namespace

RowBits ExactDiffusion(const PageGrey& page, const CModelKernel& kernel, int threshold,
                       bool bSerpentine)
{
    std::size_t bits = 12;
    for (std::uint32_t power = 1; power < std::uint32_t(kernel.divisor); power *= 2)
    {
        bits += kPagePixelCount;
    }
    const std::size_t limbs = bits / 32 + 2;
    CFixedInteger unit(limbs, 1); // one level: S
    for (std::size_t i = 0; i < kPagePixelCount; ++i)
    {
        unit.MultiplyBy(std::uint32_t(kernel.divisor));
    }
    const auto times = [&](int levels)
    {
        CFixedInteger value(limbs, 0);
        value.AddMultiple(unit, std::uint32_t(levels));
        return value;
    };
    const CFixedInteger full = times(255);
    const CFixedInteger limit = times(threshold);
    const CFixedInteger zero(limbs, 0);

    // The shares that reached the pixels of this row and the two below, in
    // turn by row.
    std::vector<std::vector<CFixedInteger>> shares(3,
                                                   std::vector<CFixedInteger>(kPageColumns, zero));
    RowBits out{};
    for (int y = 0; y < kPageRows; ++y)
    {
        const bool bBackwards = bSerpentine && y % 2 == 1;
        std::vector<CFixedInteger>& here = shares[std::size_t(y % 3)];
        for (int step = 0; step < kPageColumns; ++step)
        {
            const int x = bBackwards ? kPageColumns - 1 - step : step;
            const auto i = std::size_t(y * kPageColumns + x);
            CFixedInteger v = here[std::size_t(x)];
            v.AddMultiple(unit, page[i]);
            if (v.IsNegative())
            {
                v = zero;
            }
            else if (v.IsAbove(full))
            {
                v = full;
            }
            const bool bLit = v.IsAbove(limit);
            out[i] = bLit ? 1 : 0;
            const CFixedInteger share =
                (bLit ? v.Minus(full) : v).DividedExactly(std::uint32_t(kernel.divisor));
            for (const CModelTap& tap : kernel.taps)
            {
                const int tx = x + (bBackwards ? -tap.dx : tap.dx);
                const int ty = y + tap.dy;
                if (tx >= 0 && tx < kPageColumns && ty < kPageRows)
                {
                    shares[std::size_t(ty % 3)][std::size_t(tx)].AddMultiple(
                        share, std::uint32_t(tap.weight));
                }
            }
        }
        std::fill(here.begin(), here.end(), zero);
    }
    return out;
}
