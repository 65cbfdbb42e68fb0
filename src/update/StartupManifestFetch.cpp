#include "update/StartupManifestFetch.h"

#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

StartupManifestFetch::StartupManifestFetch (UpdateService service, Fetcher fetcher, std::function<void (StartupManifests)> fetched)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    service.givenUp = givenUp;
    thread = std::thread ([this, service = std::move (service), fetcher = std::move (fetcher), fetched = std::move (fetched), weak = std::weak_ptr<int> (alive)]
                          {
                              juce::Thread::setCurrentThreadName ("Manifest Fetch");
                              StartupManifests texts;
                              for (auto* text : {&texts.devices, &texts.main, &texts.consoleMini})
                              {
                                  // A start abandoned meanwhile asks for nothing more.
                                  if (givenUp->load())
                                      return;
                                  const char* name = text == &texts.devices ? devicesManifestFileName
                                                     : text == &texts.main  ? mainManifestFileName
                                                                            : consoleMiniManifestFileName;
                                  *text = fetcher (name, service);
                              }
                              juce::MessageManager::callAsync ([weak, fetched, texts]
                                                               {
                                                                   if (weak.lock() != nullptr)
                                                                       fetched (texts); }); });
}

StartupManifestFetch::~StartupManifestFetch()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Reset on the message thread, where the hand-over looks at it: nothing arrives after this.
    alive.reset();
    givenUp->store (true);
    if (thread.joinable())
        thread.join();
}
