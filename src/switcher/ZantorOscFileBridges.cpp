/*
 * Keeps the fields of media-file and overlay-file slots in step with the switcher, each field
 * travelling as one string to its own address. The constructors join each property to a sender
 * made by stringSender, so a change in the model is turned into text and sent. In the other
 * direction set picks the bridge by key and stores the reported value through setFromOther. Trim
 * points and transforms are not sent while their drag flag is set.
 */
#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"

namespace
{
using StringBridge = OSCPropertyBridge<juce::String, juce::String>;

// One string to a slot's field address; the result is dropped (nothing queues or retries).
std::function<void (const juce::String&)> stringSender (Osc::Connection& connection, juce::String address)
{
    return [&connection, address = std::move (address)] (const juce::String& text)
    {
        juce::OSCMessage message{juce::OSCAddressPattern (address)};
        message.addString (text);
        connection.send (message);
    };
}

std::unique_ptr<StringBridge> textBridge (Property_Base<juce::String>& property, Osc::Connection& connection, juce::String address)
{
    return std::make_unique<StringBridge> (&property, stringSender (connection, std::move (address)));
}

// The bridge holds the enumeration on the model's side and its word on the other: the lambda makes
// the word for sending, and the converter turns a received word back into a value.
template <typename Enum>
std::unique_ptr<OSCPropertyBridge<Enum, juce::String>> enumTextBridge (Property_Base<Enum>& property, Osc::Connection& connection, juce::String address)
{
    auto send = stringSender (connection, std::move (address));
    return std::make_unique<OSCPropertyBridge<Enum, juce::String>> (
        &property, [send] (Enum value)
        { send (toZantorText (value)); },
        enumFromTextConverter<Enum>());
}
} // namespace

// The model counts slots from 0 and the address from 1, so slot 0 with "name" gives
// "/show/MediaFiles/1/name". The field is joined on after formatting, so a percent sign in it
// would not be read as a format code.
juce::String ZantorOscMediaFileBridges::fieldAddress (int slot, const juce::String& field)
{
    return juce::String::formatted ("/show/MediaFiles/%d/", slot + 1) + field;
}

// The slot's file must outlive this object: trimHeld refers to its drag flag and the trim bridges
// keep a pointer to it.
ZantorOscMediaFileBridges::ZantorOscMediaFileBridges (ZantorInfo::MediaFileInfo& file, int slot, Osc::Connection& connection)
    : trimHeld (file.envelopeDragging)
{
    // This helper borrows the constructor's arguments and is used only here; the inner lambda
    // outlives it and so keeps its own sender and flag pointer.
    auto envelope = [&] (Property_Base<float>& point, const char* field)
    {
        auto send = stringSender (connection, fieldAddress (slot, field));
        return std::make_unique<OSCPropertyBridge<float, float>> (&point, [send, held = &file.envelopeDragging] (float value)
                                                                  {
                                                                      // The flag is read at each change, not when the
                                                                      // bridge is made, so a drag begun later still holds
                                                                      // the point back.
                                                                      if (! held->get())
                                                                          send (trimPointText (value)); });
    };

    name = textBridge (file.name, connection, fieldAddress (slot, "name"));
    filePath = textBridge (file.filePath, connection, fieldAddress (slot, "file_path"));
    mediaInStart = envelope (file.mediaInStart, "media_in_start");
    mediaInEnd = envelope (file.mediaInEnd, "media_in_end");
    mediaOutStart = envelope (file.mediaOutStart, "media_out_start");
    mediaOutEnd = envelope (file.mediaOutEnd, "media_out_end");
    pressMode = enumTextBridge (file.pressMode, connection, fieldAddress (slot, "press_mode"));
    replay = std::make_unique<OSCPropertyBridge<bool, bool>> (&file.replay, [send = stringSender (connection, fieldAddress (slot, "replay"))] (bool value)
                                                              { send (boolText (value)); });
    nextSceneType = enumTextBridge (file.nextSceneType, connection, fieldAddress (slot, "next_scene_type"));
}

bool ZantorOscMediaFileBridges::set (const juce::String& key, const juce::String& text)
{
    // A value that arrives during a drag is dropped, yet set still returns true because the key is
    // known. Empty text needs its own value, as getFloatValue would make it 0: an empty
    // "media_out_end" must give 1, while "0.25" gives 0.25.
    const auto trim = [&] (auto& bridge, float whenEmpty)
    {
        if (! trimHeld.get())
            bridge->setFromOther (text.isEmpty() ? whenEmpty : text.getFloatValue());
    };
    if (key == "name")
        name->setFromOther (text);
    else if (key == "file_path")
        filePath->setFromOther (text);
    else if (key == "media_in_start")
        trim (mediaInStart, 0.0f);
    else if (key == "media_in_end")
        trim (mediaInEnd, 0.0f);
    else if (key == "media_out_start")
        trim (mediaOutStart, 1.0f);
    else if (key == "media_out_end")
        trim (mediaOutEnd, 1.0f);
    else if (key == "press_mode")
        pressMode->setFromOther (text.isEmpty() ? "toggle" : text);
    else if (key == "replay")
        replay->setFromOther (text == "true");
    else if (key == "next_scene_type")
        nextSceneType->setFromOther (text.isEmpty() ? "none" : text);
    else
        return false;
    return true;
}

// The transform is parsed before it reaches the bridge, because that bridge has the same type on
// both sides and does no text conversion itself.
bool ZantorOscOverlayFileBridges::set (const juce::String& key, const juce::String& text)
{
    if (key == "name")
        name->setFromOther (text);
    else if (key == "file_path")
        filePath->setFromOther (text);
    else if (key == "transform")
        transform->setFromOther (transformInfoFromText (text));
    else
        return false;
    return true;
}

juce::String ZantorOscOverlayFileBridges::fieldAddress (int slot, const juce::String& field)
{
    return juce::String::formatted ("/show/OverlayFiles/%d/", slot + 1) + field;
}

ZantorOscOverlayFileBridges::ZantorOscOverlayFileBridges (ZantorInfo::OverlayFileInfo& file, int slot, Osc::Connection& connection)
{
    name = textBridge (file.name, connection, fieldAddress (slot, "name"));
    filePath = textBridge (file.filePath, connection, fieldAddress (slot, "file_path"));
    // Conversion to text happens in the lambda, after the drag check, so the changes made during a
    // drag cost no formatting and send nothing from here.
    transform = std::make_unique<OSCPropertyBridge<ZantorInfo::TransformInfo, ZantorInfo::TransformInfo>> (
        &file.transform, [send = stringSender (connection, fieldAddress (slot, "transform")), held = &file.transformDragging] (ZantorInfo::TransformInfo value)
        {
            if (! held->get())
                send (transformInfoToText (value)); });
}
