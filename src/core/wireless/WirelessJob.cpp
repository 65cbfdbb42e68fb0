#include "core/wireless/WirelessJob.h"

WirelessJob::WirelessJob (juce::TimeSliceThread& thread, Clock& c)
    : backgroundThread (thread)
    , clock (c)
{
}

WirelessJob::~WirelessJob()
{
    lifeToken.reset();
    backgroundThread.removeTimeSliceClient (this);
}

void WirelessJob::setPoster (Poster newPoster)
{
    poster = std::move (newPoster);
}

void WirelessJob::registerWithThread()
{
    registered = true;
    backgroundThread.addTimeSliceClient (this, 0);
}

void WirelessJob::deregisterFromThread()
{
    backgroundThread.removeTimeSliceClient (this);
    registered = false;
}

void WirelessJob::post (std::function<void()> call)
{
    std::weak_ptr<int> alive = lifeToken;
    auto guarded = [alive, call = std::move (call)]
    {
        if (alive.lock() != nullptr)
            call();
    };
    if (poster)
        poster (std::move (guarded));
    else
        juce::MessageManager::callAsync (std::move (guarded));
}
