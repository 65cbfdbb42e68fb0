#include "transport/hid/LinuxHidrawBackend.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

// The udev rule shipped in packaging/udev: without it the maker's device nodes belong to
// root and the application, run by a user, may not open them.

namespace
{
juce::File ruleFile()
{
    return juce::File (CORVANE_SOURCE_DIR).getChildFile ("packaging/udev").getChildFile (LinuxHidrawBackend::udevRuleFileName);
}

/** One KEY op "value" pair of a rule. */
struct Pair
{
    std::string key; // with its {attribute}, e.g. ATTRS{idVendor}
    std::string op;
    std::string value;
};

using Rule = std::vector<Pair>;

/** Parses udev rule text as far as this file uses it: each line is empty, a comment, or
    comma-separated KEY op "value" pairs with known keys and the operators each allows.
    Returns the rules, or nothing with the reason in `error`. */
std::optional<std::vector<Rule>> parseRules (const juce::String& text, juce::String& error)
{
    static const std::set<std::string> matchKeys{"ACTION", "KERNEL", "SUBSYSTEM", "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTRS", "TAGS"};
    static const std::set<std::string> assignKeys{"MODE", "GROUP", "OWNER", "RUN"};
    static const std::set<std::string> eitherKeys{"ATTR", "ENV", "TAG"}; // matched or assigned
    static const std::regex pair (R"re(^\s*([A-Z]+)(\{[A-Za-z0-9_]+\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*$)re");

    std::vector<Rule> rules;
    int lineNumber = 0;
    for (const auto& rawLine : juce::StringArray::fromLines (text))
    {
        ++lineNumber;
        const auto line = rawLine.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        Rule rule;
        for (const auto& part : juce::StringArray::fromTokens (line, ",", "\""))
        {
            std::smatch m;
            const auto p = part.toStdString();
            if (!std::regex_match (p, m, pair))
            {
                error = "line " + juce::String (lineNumber) + ": not KEY op \"value\": " + part;
                return std::nullopt;
            }
            const auto key = m[1].str();
            const auto op = m[3].str();
            const bool isMatch = op == "==" || op == "!=";
            const bool known = (matchKeys.count (key) != 0 && isMatch) || (assignKeys.count (key) != 0 && !isMatch) || eitherKeys.count (key) != 0;
            const bool needsAttribute = key == "ATTR" || key == "ATTRS" || key == "ENV";
            if (!known || needsAttribute != m[2].matched)
            {
                error = "line " + juce::String (lineNumber) + ": unknown key or operator: " + part;
                return std::nullopt;
            }
            rule.push_back ({key + m[2].str(), op, m[4].str()});
        }
        rules.push_back (rule);
    }
    return rules;
}

bool has (const Rule& rule, const std::string& key, const std::string& op, const std::string& value)
{
    for (const auto& p : rule)
        if (p.key == key && p.op == op && p.value == value)
            return true;
    return false;
}

/** Runs a program and returns its exit code, or nothing when it could not be started;
    prints its output when it fails and `showFailure` is set. */
std::optional<int> run (const juce::StringArray& command, bool showFailure)
{
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return std::nullopt;
    const auto output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish (30000))
        return std::nullopt;
    if (showFailure && process.getExitCode() != 0)
        std::cout << command.joinIntoString (" ") << ":\n"
                  << output << "\n";
    return (int)process.getExitCode();
}
} // namespace

TEST (UdevRule, ParsesOnlyWellFormedRules)
{
    const auto expectParses = [] (const char* text, bool expected)
    {
        juce::String error;
        EXPECT_EQ (parseRules (text, error).has_value(), expected) << text << " " << error;
    };
    expectParses ("# comment\n\nSUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1234\", TAG+=\"uaccess\"\n", true);
    expectParses ("SUBSYSTEM==\"hidraw\" ATTRS{idVendor}==\"1234\"", false); // no comma
    expectParses ("SUBSYSTEM==hidraw", false);                               // no quotes
    expectParses ("SUBSYTEM==\"hidraw\"", false);                            // unknown key
    expectParses ("SUBSYSTEM=\"hidraw\"", false);                            // assigns a match-only key
    expectParses ("MODE==\"0666\"", false);                                  // matches an assign-only key
    expectParses ("ATTRS==\"1234\"", false);                                 // no attribute name
    expectParses ("TAG+=\"uaccess\",", false);                               // empty pair
}

TEST (UdevRule, GivesTheSeatUserTheMakersHidrawAndUsbDevices)
{
    ASSERT_TRUE (ruleFile().existsAsFile()) << ruleFile().getFullPathName();
    juce::String error;
    const auto rules = parseRules (ruleFile().loadFileAsString(), error);
    ASSERT_TRUE (rules.has_value()) << error;

    // Every vendor id the HID layer accepts, written as sysfs writes idVendor.
    std::set<uint16_t> vendors;
    for (const auto& model : ModelTable())
        vendors.insert (model.vendorId);
    for (auto vendor : vendors)
    {
        const auto id = juce::String::toHexString (vendor).paddedLeft ('0', 4).toStdString();
        bool hidraw = false, usb = false;
        for (const auto& rule : *rules)
        {
            if (!has (rule, "TAG", "+=", "uaccess"))
                continue;
            hidraw = hidraw || (has (rule, "SUBSYSTEM", "==", "hidraw") && has (rule, "ATTRS{idVendor}", "==", id));
            usb = usb || (has (rule, "SUBSYSTEM", "==", "usb") && (has (rule, "ATTR{idVendor}", "==", id) || has (rule, "ATTRS{idVendor}", "==", id)));
        }
        EXPECT_TRUE (hidraw) << "hidraw nodes of vendor " << id;
        EXPECT_TRUE (usb) << "USB device of vendor " << id;
    }
}

TEST (UdevRule, PassesUdevadmVerifyWhereItExists)
{
    // Debian 12's udevadm (systemd 252) has no verify command; newer ones check the syntax.
    const auto available = run ({"udevadm", "verify", "--help"}, false);
    if (available != 0)
        GTEST_SKIP() << "udevadm verify is not available here; the parse above checks the syntax";
    EXPECT_EQ (run ({"udevadm", "verify", ruleFile().getFullPathName()}, true), 0);
}
