#pragma once

// The scene composition parts against a switcher in a real session slot (the emulator on
// 127.0.0.1 through the real remote control), with the pop-up seam answered by the test, a
// layout list of the test's own and helpers that read menus (submenus and custom items
// included) and build media-library drags.

#include "SessionTestFixture.h"
#include "ZantorPopupsProbe.h"
#include "ZantorSessionRig.h"

#include "ui/switcher/panels/SceneBuilderPanels.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace composition_testing
{
using switcher_testing::ZantorPopupsProbe;
using switcher_testing::ZantorSessionRig;

/** Four one-window layouts in the first group; in the second three layouts, the third of
    them (flattened index 6) with the windows A, B and C. */
inline const char* testLayouts = R"(<PipLayouts>
  <LayoutGroup name="Singles">
    <Layout><Rectangle name="S1" left="0" top="0" scale="25"/></Layout>
    <Layout><Rectangle name="S2" left="480" top="0" scale="25"/></Layout>
    <Layout><Rectangle name="S3" left="960" top="0" scale="25"/></Layout>
    <Layout><Rectangle name="S4" left="1440" top="0" scale="25"/></Layout>
  </LayoutGroup>
  <LayoutGroup name="Groups">
    <Layout><Rectangle name="P" left="0" top="0" scale="50"/></Layout>
    <Layout><Rectangle name="L" left="0" top="270" scale="50"/><Rectangle name="R" left="960" top="270" scale="50"/></Layout>
    <Layout><Rectangle name="A" left="0" top="0" scale="50"/><Rectangle name="B" left="960" top="0" scale="50"/><Rectangle name="C" left="480" top="540" scale="50"/></Layout>
  </LayoutGroup>
</PipLayouts>)";

/** One item of a menu, found anywhere in it. */
struct FoundItem
{
    int id = 0;
    juce::String text;
    juce::String subMenu; ///< the name of the submenu holding it, empty at the top
    bool enabled = false;
    bool ticked = false;
    bool hasImage = false;
    bool isSubMenu = false;
    juce::PopupMenu::CustomComponent* custom = nullptr;
};

inline void collectItems (const juce::PopupMenu& menu, const juce::String& subMenu, std::vector<FoundItem>& into)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        into.push_back ({item.itemID, item.text, subMenu, item.isEnabled, item.isTicked, item.image != nullptr, item.subMenu != nullptr,
                         item.customComponent.get()});
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, item.text, into);
    }
}

/** Every item of the menu, depth first. */
inline std::vector<FoundItem> allItems (const juce::PopupMenu& menu)
{
    std::vector<FoundItem> items;
    collectItems (menu, {}, items);
    return items;
}

/** The item with the id (in any submenu), or none. */
inline std::optional<FoundItem> findItem (const juce::PopupMenu& menu, int id)
{
    for (const auto& item : allItems (menu))
        if (item.id == id && !item.isSubMenu)
            return item;
    return std::nullopt;
}

/** The entry of the submenu with this name, or none. */
inline std::optional<FoundItem> findSubMenu (const juce::PopupMenu& menu, const juce::String& name)
{
    for (const auto& item : allItems (menu))
        if (item.isSubMenu && item.text == name)
            return item;
    return std::nullopt;
}

/** A drag of the media library, as its items describe themselves. */
inline juce::DragAndDropTarget::SourceDetails drag (const juce::var& description)
{
    return {description, nullptr, {}};
}

/** The lines as one text, so that a failed comparison shows them. */
inline std::string lines (const juce::StringArray& a)
{
    return a.joinIntoString ("\n").toStdString();
}

/** The messages in `lines` whose address starts with `prefix`. */
inline juce::StringArray only (const juce::StringArray& lines, const juce::String& prefix)
{
    juce::StringArray found;
    for (const auto& line : lines)
        if (line.startsWith (prefix))
            found.add (line);
    return found;
}

struct CompositionFixture : SessionFixture
{
    std::unique_ptr<ZantorSessionRig> rig;
    juce::Component popupHost;
    std::unique_ptr<ZantorPopupsProbe> popups;
    /** Key the parts follow; the test links it to the rig's switcher. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    std::vector<sigslot::scoped_connection> links;

    void SetUp() override
    {
        SessionFixture::SetUp();
        rig = std::make_unique<ZantorSessionRig> (*session);
        ASSERT_TRUE (rig->isReady());
        rig->server.setReplyText ("/pipLayouts", testLayouts);
        popupHost.setSize (1200, 800);
        popups = std::make_unique<ZantorPopupsProbe> (popupHost);
        ASSERT_TRUE (rig->connect());
        deviceKey.set (rig->key);
    }

    void TearDown() override
    {
        links.clear();
        popups.reset();
        rig.reset();
        SessionFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    /** Scene `k` stored with `layers` layers in use (0 up), each showing camera input j + 1;
        what that sends is sent before the test's mark. */
    void storeScene (int k, int layers, int layout = -1)
    {
        auto& scene = model().scenes[(size_t)k];
        scene.layout.set (layout);
        for (int j = 0; j < layers; ++j)
        {
            scene.layers[(size_t)j].index.set (j);
            scene.layers[(size_t)j].source.set (MultiLayerSource::videoInput);
            scene.layers[(size_t)j].sourceFile.set (juce::String (j + 1));
        }
        settle();
    }

    /** Links the stored scene into the copy as the scene builder does. */
    void editStoredScene (SceneEditCopy& copy, int k)
    {
        copy.copying = true;
        copy.index.set (k);
        ZantorInfo::linkScene (model().scenes[(size_t)k], copy.scene, &links);
        copy.copying = false;
    }

    /** Lets every send so far reach the emulator. */
    void settle() { rig->receivedSince (rig->mark(), 0); }

    /** Waits (bounded) until the selector's menu answer arrived. */
    static bool waitUntilFalse (const Property_Base<bool>& flag)
    {
        return ZantorSessionRig::waitFor ([&]
                                          { return !flag.get(); });
    }
};
} // namespace composition_testing
