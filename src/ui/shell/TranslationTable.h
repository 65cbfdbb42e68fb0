#pragma once

// The program's one translation table. Every language setting gets it: texts written as
// keys in capitals with underscores get their English wording, English sentences map to
// themselves, and a text without an entry is shown as written.

#include <juce_core/juce_core.h>

#include <memory>

/** Returns the table in the framework's localised-strings text format. */
juce::String getTranslationTableText();

/** Returns the table loaded into the framework's localised strings (letter case counts). */
std::unique_ptr<juce::LocalisedStrings> makeTranslationTable();

/** Installs the table as the framework's current translation mappings, deleting the
    previous ones. Message thread only. */
void installTranslationTable();
