// Pictures come from users' folders (files to upload, a show's logo) and from the switcher
// (its logo, thumbnails). Each input is checked as the program checks a picture file
// (loadCheckedPicture: the header, the file's size, the decoder of the kind it names), and
// when it is refused, handed to both decoders as bytes, past those checks. None of it may crash, read out of
// bounds, allocate by a size the bytes do not hold, or work beyond what the bytes justify (a
// JPEG of many scans): the time-out and the memory limit of the options catch that.
#include "FuzzScratch.h"
#include "switcher/MediaChecks.h"
#include "switcher/PictureDecoding.h"

namespace
{
const char* const scratchPrefix = "corvane-fuzz-picture-";
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto path = fuzz_scratch::folderOfThisProcess (scratchPrefix) + "/input.png";
    if (!fuzz_scratch::writeFile (path, data, size))
        return 0;
    const auto checked = loadCheckedPicture (juce::File (path));
    if (checked.image.isValid() != checked.problem.isEmpty())
        __builtin_trap(); // a picture is either decoded or refused with a reason
    if (checked.image.isValid() && (checked.image.getWidth() > 1920 || checked.image.getHeight() > 1080))
        __builtin_trap();

    // What the checks refused still reaches each decoder: their own bounds must hold too.
    if (checked.image.isValid())
        return 0;
    for (auto* decode : {decodePngPicture, decodeJpegPicture})
    {
        const auto image = decode (data, size, 1920, 1080);
        if (image.isValid() && (image.getWidth() > 1920 || image.getHeight() > 1080))
            __builtin_trap();
    }
    return 0;
}
