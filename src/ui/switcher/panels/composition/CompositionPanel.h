#pragma once

// The scene builder's MULTISOURCE section: the layout of the scene being edited (a switcher
// layout or a custom arrangement), the source of each layer, their order, adding and removing
// layers, and the scene's borders. It never talks to the switcher: it sets properties of the
// scene builder's edited scene and emits that record's layer requests, which the copy passes
// on to the stored scene and the remote control sends; the switcher's answers change the
// layers and the panel follows.
//
// After each layer edit made here (add, remove, move) edits are locked for 500 ms, timed on
// the clock given, so that a second request does not race the switcher's answer.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CompositionLookAndFeel;
class FillComponent;
class LayerSourceSelector;
class Session;
class ZantorDialogues;

class CompositionPanel : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ComponentListener,
                         private juce::Timer,
                         private juce::AsyncUpdater
{
public:
    class CompositionSelector;
    class LayerButton;
    class BordersPanel;
    class ColourPicker;

    /** How long edits stay locked after a layer edit. */
    static constexpr double editLockMs = 500.0;
    /** The accent colour of the layer buttons. */
    static constexpr juce::uint32 accentColour = 0xFF1FD6EF;

    /** The scene, the dialogues and the clock must outlive the panel. */
    CompositionPanel (Session& session, SceneEditCopy& editedScene, ZantorDialogues& dialogues, Clock& clock = Clock::system());
    ~CompositionPanel() override;

    /** Set by the owner; while true the panel follows the device and edits the scene. */
    Property_Base<bool> active{false};
    /** The height the panel needs. */
    Property_Base<int> preferredHeight{0};
    /** Linked by the owner to the window's device key. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    /** False while edits are locked after a layer edit. */
    Property_Base<bool> editsEnabled{true};
    /** A message for the error dialogue (the source selector reports through it too). */
    sigslot::signal<juce::String> errorRaised;

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Ends the edit lock when the clock says its time is up (the timer asks this too). */
    void releaseEditLockIfDue();

    juce::Label& getLayoutLabel() noexcept { return layoutLabel; }
    FillComponent& getDivider() noexcept { return *divider; }
    CompositionSelector& getLayoutSelector() noexcept { return *layoutSelector; }
    juce::TextButton& getAddLayerButton() noexcept { return addLayerButton; }
    juce::Component& getLayerList() noexcept { return layerList; }
    LayerSourceSelector& getLayerSourceSelector() noexcept { return *layerSourceSelector; }
    BordersPanel& getBordersPanel() noexcept { return *bordersPanel; }
    CompositionLookAndFeel& getCompositionLookAndFeel() noexcept { return *lookAndFeel; }
    int getNumLayerButtons() const noexcept { return (int)layerButtons.size(); }
    LayerButton& getLayerButton (int n) { return *layerButtons.at ((size_t)n); }

private:
    void activeChanged (bool on);
    void bindToDevice (BaseSessionInfo::UID key);
    void editedSceneChanged();
    void layoutChanged (int layout);
    void selectedLayerChanged (int selected);
    void rebuildLayerButtons();
    void updateLayerLabels();
    void updateAddButton();
    void updatePreferredHeight();
    void editsEnabledChanged (bool enabled);
    void lockEdits();

    void layerClicked (int p, bool rightButton);
    void openSourceSelector (int p);
    void layerSourceMenuShown (bool shown);
    void removeLayer (int p);
    void setLayerMediaFile (int p, const juce::String& fileName);
    void finishLayerDrag (int p);
    void showError (const juce::String& message);

    LayerButton* findButtonOfLayer (int layer) const;
    bool isCustomLayout() const;

    void timerCallback() override;
    void handleAsyncUpdate() override;

    Session& session;
    SceneEditCopy& editedScene;
    ZantorDialogues& dialogues;
    Clock& clock;

    juce::Label layoutLabel;
    std::unique_ptr<FillComponent> divider;
    std::unique_ptr<CompositionSelector> layoutSelector;
    juce::TextButton addLayerButton;
    juce::Component layerList;
    std::unique_ptr<LayerSourceSelector> layerSourceSelector;
    std::unique_ptr<BordersPanel> bordersPanel;
    std::unique_ptr<CompositionLookAndFeel> lookAndFeel;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    int lastDragY = -1;
    double lockedAtMs = 0.0;

    RecordBinding lifetime;
    RecordBinding binding;
    // The layer buttons' own signals, made again with the buttons.
    RecordBinding buttonBinding;
    std::vector<std::unique_ptr<LayerButton>> layerButtons;
    // A rebuild can run inside a button's own click (a removed layer); the old buttons are
    // deleted afterwards, from the message loop.
    std::vector<std::unique_ptr<LayerButton>> retiredButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompositionPanel)
};
