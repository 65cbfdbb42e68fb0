/*
 * Finds the ALSA card that belongs to a USB HID device and drives that card's capture volume.
 * findCaptureCard compares the USB ids under procAsound and, when a sibling interface is known,
 * the USB device folders that sysfs leads to. openControl hands an AlsaMixer for the card it found
 * to a ThreadedControl, which calls it on a thread of its own. In AlsaMixer, open() has to come
 * first: it picks the element and, through findRange, sets the limits that reading and writing
 * use. The element pointer goes back to null when the kernel removes the control.
 */
#include "audio/AlsaCaptureBackend.h"

#include "audio/ThreadedCaptureControl.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace CaptureVolume::Platform
{
namespace
{
std::optional<int> cardNumberOf (const juce::String& name)
{
    const auto digits = name.fromFirstOccurrenceOf ("card", false, false);
    // The empty check is needed because containsOnly is true for an empty string. "card12" gives
    // 12, while "cards" and "card" give nothing.
    if (!name.startsWith ("card") || digits.isEmpty() || !digits.containsOnly ("0123456789"))
        return std::nullopt;
    return digits.getIntValue();
}

/** True when <card>/usbid reads "vvvv:pppp" with the given ids. */
bool hasUsbId (const juce::File& card, uint16_t vendorId, uint16_t productId)
{
    // A missing usbid file loads as empty text, so a card that is not on USB fails the check
    // below. The digits are checked first because getHexValue32 skips characters that are not hex.
    const auto text = card.getChildFile ("usbid").loadFileAsString().trim();
    const auto vendor = text.upToFirstOccurrenceOf (":", false, false);
    const auto product = text.fromFirstOccurrenceOf (":", false, false);
    if (vendor.isEmpty() || product.isEmpty() || !(vendor + product).containsOnly ("0123456789abcdefABCDEF"))
        return false;
    return vendor.getHexValue32() == vendorId && product.getHexValue32() == productId;
}

bool hasCaptureDevice (const juce::File& card)
{
    // "pcm0c" leaves "0" and counts as capture; a playback entry such as "pcm0p" does not match
    // the pattern.
    for (const auto& pcm : card.findChildFiles (juce::File::findDirectories, false, "pcm*c"))
        if (pcm.getFileName().substring (3).dropLastCharacters (1).containsOnly ("0123456789"))
            return true;
    return false;
}

std::optional<std::filesystem::path> canonical (const juce::File& f)
{
    std::error_code error;
    // Resolves symbolic links, so that two paths to one folder compare equal. The error code
    // overload makes a missing path an empty result instead of an exception.
    auto p = std::filesystem::canonical (f.getFullPathName().toStdString(), error);
    if (error)
        return std::nullopt;
    return p;
}

/** The USB device folder holding a card: the parent of the first interface folder (one with
    a bInterfaceNumber) above the card's sysfs folder. */
std::optional<std::filesystem::path> usbDeviceOfCard (const AlsaPaths& paths, int card)
{
    const auto folder = canonical (paths.sysfs.getChildFile ("class/sound/card" + juce::String (card)));
    if (!folder)
        return std::nullopt;
    // From .../1-2/1-2:1.0/sound/card1 the walk stops at 1-2:1.0 and returns .../1-2. A card that
    // is not on USB climbs to the root, where has_relative_path() turns false and ends the loop.
    for (auto p = *folder; p.has_relative_path(); p = p.parent_path())
    {
        std::error_code error;
        if (std::filesystem::exists (p / "bInterfaceNumber", error))
            return p.parent_path();
    }
    return std::nullopt;
}

//==============================================================================
/** The capture volume of one card's ALSA mixer. */
class AlsaMixer final : public Mixer
{
public:
    explicit AlsaMixer (int card)
        : name ("hw:" + std::to_string (card))
    {
    }

    ~AlsaMixer() override
    {
        // Also covers an open() that failed after snd_mixer_open: the handle is still set then and
        // is closed here.
        if (handle != nullptr)
            snd_mixer_close (handle);
    }

    State open() override
    {
        if (snd_mixer_open (&handle, 0) < 0)
        {
            handle = nullptr;
            return State::gone;
        }
        if (snd_mixer_attach (handle, name.c_str()) < 0 || snd_mixer_selem_register (handle, nullptr, nullptr) < 0 || snd_mixer_load (handle) < 0)
            return State::gone;

        // Events are taken only after poll says so, and must never wait for more.
        snd_hctl_t* hctl = nullptr;
        if (snd_mixer_get_hctl (handle, name.c_str(), &hctl) == 0)
            snd_ctl_nonblock (snd_hctl_ctl (hctl), 1);

        // findRange comes last in the condition because it writes minRaw, maxRaw and range. The
        // loop stops at its first success, so these keep the values of the chosen element.
        for (auto* e = snd_mixer_first_elem (handle); e != nullptr; e = snd_mixer_elem_next (e))
            if (snd_mixer_selem_is_active (e) && snd_mixer_selem_has_capture_volume (e) && findRange (e))
            {
                element = e;
                break;
            }
        if (element == nullptr)
            return State::noHardwareVolume;

        // A control that the kernel takes away leaves no dangling element behind.
        snd_mixer_elem_set_callback_private (element, this);
        snd_mixer_elem_set_callback (element, [] (snd_mixer_elem_t* e, unsigned int mask)
                                     {
                                         // The remove mask has all its bits set, so it must be
                                         // compared as a whole: a bit test would take an ordinary
                                         // value change for a removal.
                                         if (mask == SND_CTL_EVENT_MASK_REMOVE)
                                             static_cast<AlsaMixer*> (snd_mixer_elem_get_callback_private (e))->element = nullptr;
                                         return 0; });
        return State::open;
    }

    Range getRange() override { return range; }

    std::vector<pollfd> getPollDescriptors() override
    {
        const int count = snd_mixer_poll_descriptors_count (handle);
        std::vector<pollfd> polled ((size_t)std::max (count, 0));
        if (count > 0 && snd_mixer_poll_descriptors (handle, polled.data(), (unsigned int)count) < 0)
            polled.clear();
        return polled;
    }

    bool handleEvents (std::vector<pollfd>& polled) override
    {
        unsigned short events = 0;
        if (snd_mixer_poll_descriptors_revents (handle, polled.data(), (unsigned int)polled.size(), &events) < 0)
            return false;
        // These flags mean that the card can no longer be polled, for example after it was
        // unplugged. The false return makes ThreadedControl leave its loop and report gone.
        if ((events & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return false;
        // The removal callback runs inside snd_mixer_handle_events, so element is checked after
        // the call.
        return snd_mixer_handle_events (handle) >= 0 && element != nullptr;
    }

    std::optional<float> readLevel (int channel) override
    {
        long centiDb = 0;
        if (element == nullptr || snd_mixer_selem_get_capture_dB (element, channelOf (channel), &centiDb) < 0)
            return std::nullopt;
        // ALSA counts in hundredths of a dB: -1250 is -12.5 dB. A muted lowest step reads far
        // below the range and is reported as minDb.
        return std::max ((float)centiDb / 100.0f, range.minDb);
    }

    bool writeLevel (int channel, float dB) override
    {
        if (element == nullptr)
            return false;
        const auto raw = nearestRaw (std::clamp (dB, range.minDb, range.maxDb));
        if (!raw)
            return false;
        // Channel 0, or a channel that the element lacks, sets the whole input. For channel 2 on a
        // mono element channelOf gives 0, which is not 1, so every channel is set.
        if (channel <= 0 || channelOf (channel) != channel - 1)
            return snd_mixer_selem_set_capture_volume_all (element, *raw) >= 0;
        return snd_mixer_selem_set_capture_volume (element, channelOf (channel), *raw) >= 0;
    }

private:
    /** Finds the element's range in dB; false when it has none. The lowest step of some
        inputs means "muted" rather than a level: the range then starts one step above it. */
    bool findRange (snd_mixer_elem_t* e)
    {
        if (snd_mixer_selem_get_capture_volume_range (e, &minRaw, &maxRaw) < 0 || maxRaw <= minRaw)
            return false;
        long low = 0, high = 0;
        if (snd_mixer_selem_ask_capture_vol_dB (e, maxRaw, &high) < 0)
            return false;
        if (snd_mixer_selem_ask_capture_vol_dB (e, minRaw, &low) < 0 || low <= SND_CTL_TLV_DB_GAIN_MUTE)
        {
            // With only two raw steps, leaving out the muted one would leave a single level and no
            // range.
            if (maxRaw - minRaw < 2 || snd_mixer_selem_ask_capture_vol_dB (e, minRaw + 1, &low) < 0)
                return false;
            ++minRaw;
        }
        if (high <= low)
            return false;
        // The step is an average over the raw steps: -1200 to 1800 over raw 0 to 30 gives -12 to
        // 18 dB in steps of 1 dB. The checks above keep the divisor above zero.
        range = {(float)low / 100.0f, (float)high / 100.0f, (float)(high - low) / 100.0f / (float)(maxRaw - minRaw)};
        return true;
    }

    /** The raw volume whose level is nearest to dB. */
    std::optional<long> nearestRaw (float dB)
    {
        const auto centiDb = std::lround (dB * 100.0f);
        long below = 0, above = 0, belowDb = 0, aboveDb = 0;
        // Asks for the steps at or below and at or above the level, then compares their real
        // levels. With steps at -3 and -2 dB, -2.4 dB is 60 away from the lower and 40 from the
        // upper, so the upper wins; a tie takes the lower.
        if (snd_mixer_selem_ask_capture_dB_vol (element, centiDb, -1, &below) < 0 || snd_mixer_selem_ask_capture_dB_vol (element, centiDb, 1, &above) < 0 || snd_mixer_selem_ask_capture_vol_dB (element, below, &belowDb) < 0 || snd_mixer_selem_ask_capture_vol_dB (element, above, &aboveDb) < 0)
            return std::nullopt;
        const auto raw = std::labs (centiDb - belowDb) <= std::labs (aboveDb - centiDb) ? below : above;
        // Keeps the muted step out: findRange has moved minRaw above it, but ALSA may still offer
        // it.
        return std::clamp (raw, minRaw, maxRaw);
    }

    /** The mixer channel of a channel as Control counts them (the first for the whole input). */
    snd_mixer_selem_channel_id_t channelOf (int channel) const
    {
        // Channel 1 is ALSA's channel 0. For channel 0 this value is -1, which the test below
        // rejects before it is used.
        const auto wanted = (snd_mixer_selem_channel_id_t)(channel - 1);
        if (channel >= 1 && !snd_mixer_selem_is_capture_mono (element) && snd_mixer_selem_has_capture_channel (element, wanted))
            return wanted;
        return SND_MIXER_SCHN_MONO;
    }

    const std::string name;
    snd_mixer_t* handle = nullptr;
    // Belongs to handle; null until open() has chosen one and again after its removal.
    snd_mixer_elem_t* element = nullptr;
    long minRaw = 0;
    long maxRaw = 0;
    Range range;
};
} // namespace

//==============================================================================
std::optional<int> findCaptureCard (const AlsaPaths& paths, const HidDeviceInfo& device)
{
    std::vector<int> cards;
    for (const auto& folder : paths.procAsound.findChildFiles (juce::File::findDirectories, false, "card*"))
        if (const auto number = cardNumberOf (folder.getFileName()))
            cards.push_back (*number);
    // Directory order is not defined. Sorting numbers rather than names puts card 2 before card
    // 10.
    std::sort (cards.begin(), cards.end());

    std::optional<std::filesystem::path> ownDevice;
    if (device.siblingInstanceId.isNotEmpty())
    {
        ownDevice = canonical (juce::File (device.siblingInstanceId));
        // Without the sibling's folder, two units of one model could not be told apart, so no card
        // is returned rather than perhaps the wrong one.
        if (!ownDevice)
            return std::nullopt;
        ownDevice = ownDevice->parent_path();
    }

    for (const int card : cards)
    {
        const auto folder = paths.procAsound.getChildFile ("card" + juce::String (card));
        if (!hasUsbId (folder, device.vendorId, device.productId) || !hasCaptureDevice (folder))
            continue;
        // A card with no USB device folder gives an empty result, which differs from ownDevice and
        // is skipped too.
        if (ownDevice && usbDeviceOfCard (paths, card) != ownDevice)
            continue;
        return card;
    }
    return std::nullopt;
}

AlsaBackend::AlsaBackend (AlsaPaths p)
    : paths (std::move (p))
{
}

std::unique_ptr<Control> AlsaBackend::openControl (const HidDeviceInfo& device)
{
    const auto card = findCaptureCard (paths, device);
    if (!card)
        return nullptr;
    // Creating the AlsaMixer only stores its name; the hardware is first touched when the
    // control's thread calls open().
    return std::make_unique<ThreadedControl> (std::make_unique<AlsaMixer> (*card));
}

Backend& Backend::system()
{
    static AlsaBackend backend;
    return backend;
}
} // namespace CaptureVolume::Platform
