#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** One entry of a switcher's show folder listing. */
struct ZantorSftpItem
{
    /** The file name without its extension; a folder's whole name. */
    juce::String name;
    /** The extension with its dot; empty for a folder. */
    juce::String extension;
    /** The decoded preview picture; empty until one arrived. */
    std::shared_ptr<juce::Image> thumbnail;

    bool operator== (const ZantorSftpItem& other) const
    {
        return name == other.name && extension == other.extension && thumbnail == other.thumbnail;
    }
    bool operator!= (const ZantorSftpItem& other) const { return !(*this == other); }
};
