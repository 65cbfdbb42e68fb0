#include "ui/switcher/settings/ZantorLogo.h"

#include "core/Session.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/settings/ZantorShowIcons.h"

#include <sys/stat.h>

namespace
{
/** Makes the folder (and its parents) and leaves it to its owner alone. */
bool makeOwnerOnlyFolder (const juce::File& folder)
{
    return folder.createDirectory() && ::chmod (folder.getFullPathName().toRawUTF8(), 0700) == 0;
}
} // namespace

ZantorLogo::ZantorLogo (Session& s, Property_Base<UID>& uid)
    : session (s)
    , deviceUID (uid)
    , imageComponent (juce::String())
    , placeholder (ZantorShowIcons::makeLogoPlaceholder())
{
    imageComponent.setImagePlacement (juce::RectanglePlacement (juce::RectanglePlacement::centred));
    addChildComponent (imageComponent);
    deviceConnection = deviceUID.changed.connect ([this] (UID key)
                                                  { deviceChanged (key); });
}

ZantorLogo::~ZantorLogo()
{
    deviceConnection.disconnect();
    connections.clear();
}

bool ZantorLogo::isPlainLogoName (const juce::String& name)
{
    return isSafeRemoteName (name) && name.getNumBytesAsUTF8() <= 255;
}

juce::File ZantorLogo::copiesFolder()
{
    const auto base = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto root = juce::File::isAbsolutePath (base) ? juce::File (base)
                                                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return root.getChildFile ("Velk").getChildFile ("Corvane").getChildFile ("ZantorLogos");
}

juce::File ZantorLogo::copyFolderFor (UID key) const
{
    // One folder per switcher, so two switchers' logos of one name never meet.
    return copiesFolder().getChildFile (juce::String::toHexString ((juce::int64)key.toUint64()));
}

void ZantorLogo::deviceChanged (UID key)
{
    logoName = {};
    localCopy = juce::File();
    downloadPending = false;
    connections.clear();
    boundKey = key;
    if (key == emptySessionKey)
    {
        refreshImage();
        return;
    }

    auto& model = session.getZantorInfo (key);
    connections.emplace_back (model.logoFile.changed.connect ([this] (const juce::String& name)
                                                              { logoFileChanged (name); }));
    auto& client = session.findZantorSFTPClient (key);
    connections.emplace_back (client.taskSucceeded.connect ([this] (Task task)
                                                            { onTaskSucceeded (task); }));
    connections.emplace_back (client.taskFailed.connect ([this] (Task task)
                                                         { onTaskFailed (task); }));
    logoFileChanged (model.logoFile.get());
}

void ZantorLogo::logoFileChanged (const juce::String& name)
{
    localCopy = juce::File();
    downloadPending = false;
    if (name.isNotEmpty() && isPlainLogoName (name) && boundKey != emptySessionKey)
    {
        const auto folder = copyFolderFor (boundKey);
        if (makeOwnerOnlyFolder (folder.getParentDirectory()) && makeOwnerOnlyFolder (folder))
        {
            localCopy = folder.getChildFile (name);
            if (localCopy.existsAsFile())
                localCopy.deleteFile();
            auto& client = session.findZantorSFTPClient (boundKey);
            const ZantorSFTPClient::QueuedBy by (client, this);
            client.downloadLogo (localCopy.getFullPathName(), name);
            downloadPending = true;
        }
    }
    logoName = name;
    refreshImage();
}

void ZantorLogo::refreshImage()
{
    imageComponent.setVisible (false);
    if (logoName.isNotEmpty() && localCopy != juce::File() && localCopy.existsAsFile())
    {
        // Read from the file every time: the same name may hold a new picture now.
        const auto image = juce::ImageFileFormat::loadFrom (localCopy);
        if (image.isValid())
        {
            imageComponent.setImage (image);
            imageComponent.setVisible (true);
        }
    }
    repaint();
}

bool ZantorLogo::isOwnFetch (const Task& task) const
{
    return downloadPending && task.owner == this && (task.type == ZantorSFTPClient::fetchLogo || task.type == ZantorSFTPClient::download) && localCopy != juce::File() && task.first == localCopy.getFullPathName();
}

void ZantorLogo::onTaskSucceeded (const Task& task)
{
    if (!isOwnFetch (task))
        return;
    downloadPending = false;
    refreshImage();
}

void ZantorLogo::onTaskFailed (const Task& task)
{
    if (!isOwnFetch (task))
        return;
    downloadPending = false;
    refreshImage();
    missingLogo();
}

void ZantorLogo::paint (juce::Graphics& g)
{
    if (imageComponent.isVisible())
        return;
    const auto w = (float)getWidth(), h = (float)getHeight();
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    if (placeholder != nullptr)
    {
        const juce::Rectangle<float> area (0.2f * w, 0.2f * w, 0.6f * w, juce::jmax (0.0f, h - 0.4f * w));
        placeholder->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void ZantorLogo::resized()
{
    imageComponent.setBounds (getLocalBounds());
}
