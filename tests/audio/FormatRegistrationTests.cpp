/*
 * Checks which audio format answers for a file extension, which one is the default, and that the
 * two recording formats refuse to create writers.
 */
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace
{
/** The engine's registration: the program's three formats first, then the framework's. */
void registerLikeTheEngine (juce::AudioFormatManager& manager)
{
    registerProgramAudioFormats (manager);
}
} // namespace

TEST (FormatRegistration, EachExtensionFindsItsFormatAndWavIsTheDefault)
{
    juce::AudioFormatManager manager;
    registerLikeTheEngine (manager);

    struct Case
    {
        const char* extension;
        const char* formatName;
    };
    const Case cases[] = {{".mp3", "MP3 file"}, {".UGG", "UGG file"}, {".EGG", "EGG file"}, {".wav", "WAV file"}};
    for (const auto& c : cases)
    {
        auto* format = manager.findFormatForFileExtension (c.extension);
        ASSERT_NE (format, nullptr) << c.extension;
        EXPECT_EQ (format->getFormatName(), c.formatName) << c.extension;
    }
    ASSERT_NE (manager.getDefaultFormat(), nullptr);
    // JUCE's manager uses the first format registered as the default unless another is marked, so
    // this guards against WAV losing that role when formats are added or reordered.
    EXPECT_EQ (manager.getDefaultFormat()->getFormatName(), "WAV file");
}

TEST (FormatRegistration, RecordingFormatsAreReadOnly)
{
    // Can live on the stack because a null result leaves the stream with the caller; a writer, had
    // one been made, would take ownership of it.
    juce::MemoryOutputStream sink;
    velk::UGGEncoderAudioFormat ugg;
    velk::EGGEncoderAudioFormat egg;
    EXPECT_EQ (ugg.createWriterFor (&sink, 48000.0, 1, 24, {}, 0), nullptr);
    EXPECT_EQ (egg.createWriterFor (&sink, 48000.0, 1, 24, {}, 0), nullptr);
}
