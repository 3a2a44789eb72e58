#include "run/NameOrder.h"

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at i, its leading zeros left out (one kept); i moves past it.
std::string_view DigitRun(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
    {
        ++i;
    }
    std::string_view run = text.substr(start, i - start);
    while (run.size() > 1 && run.front() == '0')
    {
        run.remove_prefix(1);
    }
    return run;
}
} // namespace

bool IsNameBefore(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            const std::string_view x = DigitRun(a, i);
            const std::string_view y = DigitRun(b, j);
            // The longer run is the larger number.
            if (x.size() != y.size())
            {
                return x.size() < y.size();
            }
            if (const int order = x.compare(y); order != 0)
            {
                return order < 0;
            }
            continue;
        }
        if (a[i] != b[j])
        {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}
