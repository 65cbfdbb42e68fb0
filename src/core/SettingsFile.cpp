#include "core/SettingsFile.h"

#include "sync/BoundedXml.h"

#include <map>
#include <pthread.h>

namespace
{
const juce::Identifier fileTag ("PROPERTIES");
const juce::Identifier valueTag ("VALUE");
const juce::Identifier nameAttribute ("name");
const juce::Identifier valueAttribute ("val");

/** True when an element follows a text somewhere among the children of one element. */
bool settingsValueMixesTextAndElements (const juce::XmlElement& element)
{
    bool afterText = false;
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            afterText = true;
            continue;
        }
        if (afterText || settingsValueMixesTextAndElements (*child))
            return true;
    }
    return false;
}

/** A nested value as one line of text. The framework's single-line writer reads a null line
    end (and crashes) for an element with children that follows a text, which a damaged or
    hand-edited file can hold: such a value is written with empty line ends instead. */
juce::String settingsValueAsText (const juce::XmlElement& value)
{
    auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    if (settingsValueMixesTextAndElements (value))
        format.newLineChars = "";
    return value.toString (format);
}
} // namespace

SettingsFile::SettingsFile (const juce::File& settingsFile, int delayMs, FileWriter& fileWriter)
    : juce::PropertySet (false)
    , file (settingsFile)
    , saveDelayMs (delayMs)
    , writer (fileWriter)
{
    load();
}

SettingsFile::~SettingsFile()
{
    stopTimer();
    *alive = false;
    saveIfNeeded();
}

void SettingsFile::load()
{
    if (!file.existsAsFile())
        return;

    // The file may have been edited by hand or damaged: it is read as outside text, with
    // its size and nesting bounded, never by the framework's recursive reader.
    auto root = parseBoundedXmlFile (file);
    if (root == nullptr || !root->hasTagName (fileTag.toString()))
    {
        setAside();
        return;
    }

    // Gathered first and added at once: the property set looks each key up by a linear search.
    std::map<juce::String, juce::String> values;
    for (auto* element : root->getChildWithTagNameIterator (valueTag.toString()))
    {
        const auto key = element->getStringAttribute (nameAttribute);
        if (key.isEmpty())
            continue;

        // The framework stores a nested XML value as the element's child instead of "val".
        // Of two values of one key the last counts.
        if (!element->hasAttribute (valueAttribute.toString()) && element->getFirstChildElement() != nullptr)
            values[key] = settingsValueAsText (*element->getFirstChildElement());
        else
            values[key] = element->getStringAttribute (valueAttribute);
    }
    getAllProperties().addMap (values);
}

void SettingsFile::setAside()
{
    // Kept beside under its own name, so the next save does not write over what the user had.
    damaged = true;
    const auto aside = setAsideFileFor (file);
    if (writer.move (file, aside))
        setAsideFile = aside;
}

juce::File SettingsFile::setAsideFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".bak");
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;

    if (saveDelayMs > 0)
        startTimer (saveDelayMs);
    else if (saveDelayMs == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    stopTimer();
    startBackgroundWrite();
}

void SettingsFile::startBackgroundWrite()
{
    if (!needsWriting)
        return;
    if (backgroundWrite.joinable())
    {
        // One write at a time, in order: the one running posts its end, which starts the
        // next if changes came meanwhile.
        return;
    }

    auto text = documentText();
    needsWriting = false;
    backgroundWrite = std::thread ([this, text = std::move (text), token = alive]
                                   {
                                       pthread_setname_np (pthread_self(), "settings save");
                                       backgroundWriteSucceeded = writer.writeTextAtomically (file, text, FileAccess::ownerOnly);
                                       juce::MessageManager::callAsync ([this, token]
                                                                        {
                                                                            if (*token)
                                                                                backgroundWriteEnded();
                                                                        }); });
}

void SettingsFile::backgroundWriteEnded()
{
    if (!backgroundWrite.joinable())
        return; // a synchronous save took it already
    finishBackgroundWrite();
    if (needsWriting && saveDelayMs > 0)
        startTimer (saveDelayMs);
}

void SettingsFile::finishBackgroundWrite()
{
    if (!backgroundWrite.joinable())
        return;
    backgroundWrite.join();
    if (!backgroundWriteSucceeded)
        needsWriting = true;
}

void SettingsFile::runDelayedSave()
{
    stopTimer();
    saveIfNeeded();
}

bool SettingsFile::saveIfNeeded()
{
    finishBackgroundWrite();
    return needsWriting ? save() : true;
}

juce::String SettingsFile::documentText()
{
    // In the order of the keys, as a load keeps them: a rewrite of the same values gives the
    // same bytes. Children are prepended from the last, as appending walks the whole list.
    std::map<juce::String, juce::String> sorted;
    {
        const juce::ScopedLock sl (getLock());
        const auto& values = getAllProperties();
        for (int i = 0; i < values.size(); ++i)
            sorted.emplace (values.getAllKeys()[i], values.getAllValues()[i]);
    }
    juce::XmlElement doc (fileTag);
    for (auto entry = sorted.rbegin(); entry != sorted.rend(); ++entry)
    {
        auto* element = new juce::XmlElement (valueTag);
        element->setAttribute (nameAttribute, entry->first);
        element->setAttribute (valueAttribute, entry->second);
        doc.prependChildElement (element);
    }

    return doc.toString();
}

bool SettingsFile::save()
{
    finishBackgroundWrite();

    // The settings hold secrets (the preview password): the user's alone.
    if (!writer.writeTextAtomically (file, documentText(), FileAccess::ownerOnly))
    {
        needsWriting = true;
        return false;
    }

    needsWriting = false;
    return true;
}
