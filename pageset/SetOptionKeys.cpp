/*
 * Gathers import options from TOML keys and has the command line's parser check them, so that both
 * ways of giving options share one set of rules. TakeOptionKey turns a value into the text the
 * command line would hold and stores it under the command line's name, with the key and line it
 * came from. ParseOptions later feeds the stored options to one parser, and uses that key and line
 * to tell a problem in the set's own terms.
 */
#include "pageset/SetOptionKeys.h"

#include <sstream>
#include <vector>

namespace
{
// frames stands for the command line's --frame.
std::string OptionNameOfKey(std::string_view key)
{
    return key == "frames" ? std::string("frame") : std::string(key);
}

// Written by a default stream, so 2.0 becomes "2" and 0.50 becomes "0.5". A node that is no number
// gives an empty text.
std::string NumberText(const toml::node& node)
{
    std::ostringstream text;
    if (const auto* pFloat = node.as_floating_point())
    {
        text << pFloat->get();
    }
    else if (const auto* pInteger = node.as_integer())
    {
        text << pInteger->get();
    }
    return text.str();
}

// The option's value as the command line would give it, or false after
// telling what is wrong with its type.
bool OptionValueText(const toml::node& node, std::string_view key, std::string_view entry,
                     const CProblemSink& sink, std::string& value)
{
    const std::int32_t line = LineOf(node.source());
    if (const auto* pText = node.as_string())
    {
        // Passed on as it stands; whether the text suits the option is for ParseOptions to find
        // out.
        value = pText->get();
        return true;
    }
    if (node.is_number())
    {
        value = NumberText(node);
        return true;
    }
    if (const auto* pBool = node.as_boolean())
    {
        value = pBool->get() ? "true" : "false";
        return true;
    }
    const auto* pArray = node.as_array();
    // Both elements must be integers: [10, -4] becomes "10,-4", while [1.5, 2] falls through to
    // the problem below.
    if (key == "offset" && pArray != nullptr && pArray->size() == 2 &&
        pArray->is_homogeneous(toml::node_type::integer))
    {
        value = NumberText(*pArray->get(0)) + "," + NumberText(*pArray->get(1));
        return true;
    }
    return sink.Fail(line, entry,
                     std::string(key) + " takes a string, a number or true or false" +
                         (key == "offset" ? " (or [X, Y])" : ""));
}

// Takes the table's key as an import option into options, or false after
} // namespace

bool TakeOptionKey(const toml::key& key, const toml::node& node, std::string_view entry,
                   const CProblemSink& sink, COptionKeys& options, bool& bKnown)
{
    const std::string name = OptionNameOfKey(key.str());
    const std::optional<bool> bSwitch = IsImportSwitch(name);
    bKnown = bSwitch.has_value();
    // True with bKnown false: not a failure here, so the caller has to look at both results.
    if (!bKnown)
    {
        return true;
    }
    const std::int32_t line = LineOf(key.source());
    // One name can come from two keys, frame and frames, and the second would silently replace the
    // first. A value from the defaults may be replaced, whichever key gave it.
    if (const auto it = options.find(name);
        it != options.end() && !it->second.bDefault && it->second.key != key.str())
    {
        return sink.Fail(line, entry,
                         std::string(key.str()) + " is given twice (as " + it->second.key +
                             " on line " + std::to_string(it->second.line) + ")");
    }
    if (*bSwitch)
    {
        const auto* pBool = node.as_boolean();
        if (pBool == nullptr)
        {
            return sink.Fail(line, entry, std::string(key.str()) + " takes true or false");
        }
        if (pBool->get())
        {
            options[name] = {"", std::string(key.str()), line};
        }
        else
        {
            // Off is told by absence, so serpentine = false in an entry removes a serpentine =
            // true that came from the defaults.
            options.erase(name);
        }
        return true;
    }
    std::string value;
    if (!OptionValueText(node, key.str(), entry, sink, value))
    {
        return false;
    }
    // Replaces the whole record, which also sets bDefault back to false: from here on the option
    // counts as the entry's own.
    options[name] = {value, std::string(key.str()), line};
    return true;
}

bool ParseOptions(const COptionKeys& given, std::string_view entry, const CProblemSink& sink,
                  CImportOptions& options)
{
    // One parser for the whole loop, since it collects the options over the calls to Take.
    CImportOptionParser parser("");
    for (const auto& [name, option] : given)
    {
        std::vector<std::string_view> args = {name};
        // A switch goes in as its name alone. An option that takes a value gets its value even
        // when that is empty, so the parser judges the empty text instead of finding no argument.
        if (option.value.size() > 0 || !*IsImportSwitch(name))
        {
            args.push_back(option.value);
        }
        std::size_t i = 0;
        std::string error;
        // The error has to begin with the option's name, which is cut off to put the key in its
        // place: "frame ..." loses 5 characters and becomes "frames ...".
        if (parser.Take(args, i, &error) != CImportOptionParser::ETake::Taken)
        {
            // The parser names the option as the command line does; the set's key may differ.
            return sink.Fail(option.line, entry, option.key + error.substr(name.size()));
        }
    }
    options = parser.Options();
    return true;
}
