#include "media/PadAssigner.h"

PadAssigner::PadAssigner (PadAssignerSession& s, juce::AudioFormatManager& formats)
    : session (s)
    , formatManager (formats)
    , pads (s.getSyncClient())
    , remountPadStorage (s.getSyncClient(), {"SYSTEM"}, "remountPadStorage", false)
{
    exporter = std::make_unique<AudioExporter> (thread, formatManager);
    AudioExporter::ExportSettings settings;
    settings.extension = ".wav";
    settings.sampleRate = 48000.0;
    settings.bitRate = 0;
    settings.bitDepth = 24;
    settings.loudnessTarget = 0;
    settings.gainMode = 1;
    settings.fixedGain = 0;
    exporter->settings.set (settings);
    exporterConnection = exporter->finished.connect ([this] (AudioExporter::State result)
                                                     { onExporterFinished (result); });

    remountPadStorage.addListener (this);
    session.getSyncClient().addListener (this);
    thread.startThread();
}

PadAssigner::~PadAssigner()
{
    session.getSyncClient().removeListener (this);
    remountPadStorage.removeListener (this);
    thread.removeTimeSliceClient (this);
    thread.stopThread (100);
    exporterConnection.disconnect();
    exporter.reset();
    output.reset();
    input.reset();
}

void PadAssigner::cancel()
{
    if (needsConversion)
        exporter->cancel();
    else
        cancelRequested = true;
}

juce::String PadAssigner::getDevicePadFilePath (int index, const juce::String& fileName)
{
    return "/Application/emmc-data/pads/" + juce::String (index + 1) + "/" + fileName;
}

namespace
{
std::unique_ptr<juce::AudioFormatReader> openSoundFile (juce::AudioFormatManager& formatManager, const juce::String& path)
{
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return nullptr;
    return std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (juce::File (path)));
}
} // namespace

bool PadAssigner::canReadSoundFile (juce::AudioFormatManager& formats, const juce::String& path)
{
    const auto reader = openSoundFile (formats, path);
    if (reader == nullptr)
        return false;
    return reader->getFormatName() == "WAV file" || (reader->getFormatName() == "MP3 file" && reader->sampleRate >= 44100.0);
}

bool PadAssigner::isValidAudioFile (juce::AudioFormatManager& formats, const juce::String& path)
{
    const auto reader = openSoundFile (formats, path);
    return reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
}

int PadAssigner::useTimeSlice()
{
    // Nothing starts an operation yet, so an idle assigner only leaves the thread.
    if (state.load() == Idle)
        return -1;
    return 1;
}

void PadAssigner::onExporterFinished (AudioExporter::State result)
{
    if (result == AudioExporter::Cancelled)
    {
        cancelRequested = true;
    }
    else if (result == AudioExporter::Done)
    {
        remountPadStorage.setAsync (true);
        state = Remounting;
    }
    else
    {
        errorType.set (TransferFailed);
        state = Failed;
    }
}

void PadAssigner::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    if (remountPadStorage.get() || state.load() != Remounting)
        return;

    if (!isExport)
    {
        if (auto pad = pads.get (padIndex))
        {
            const auto fileName = destinationPath.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
            pad->padFilePath.setNow (getDevicePadFilePath (padIndex, fileName));
            pad->padName.setNow (padName);
            pad->padIsInternal.setNow (false);
        }
    }
    state = Finished;
}

void PadAssigner::connectionClosed()
{
    auto parent = pads.getParent();
    if (parent.isValid())
        parent.removeAllChildren (nullptr);
}
