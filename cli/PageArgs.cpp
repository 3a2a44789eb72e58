/*
 * Reads numbers from command line text and splits argument lists, giving an empty result for a bad
 * number and leaving any message to the caller.
 */
#include "cli/PageArgs.h"

#include "protocol/ModuleProtocol.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace
{
template <typename TNumber> std::optional<TNumber> ParseDecimal(std::string_view text)
{
    TNumber value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by end falling
    // short. It would accept "-0" for a signed type, which the digit test rules out.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) ||
        error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<std::int32_t> ParsePage(std::string_view text)
{
    const std::optional<std::int32_t> page = ParseDecimal<std::int32_t>(text);
    if (!page || !ModuleProtocol::IsValidPage(*page))
    {
        return std::nullopt;
    }
    return page;
}

std::optional<std::uint32_t> ParseCount(std::string_view text)
{
    return ParseDecimal<std::uint32_t>(text);
}

CArgsSplit SplitAtEndOfOptions(std::span<const std::string_view> args)
{
    const auto end = std::ranges::find(args, std::string_view("--"));
    const auto at = std::size_t(end - args.begin());
    // {a, --, b} gives {a} and {b}. Without "--", at is the full size and at + 1 would lie past
    // the end, hence the empty last(0).
    return {args.first(at), end == args.end() ? args.last(0) : args.subspan(at + 1)};
}
