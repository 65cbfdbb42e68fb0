// Switcher file transfer and discovery. A 64 MiB and a 256 MiB file go up and come back
// through the SFTP client against the emulated switcher's sshd on loopback; OpenSSH's own
// sftp moves the same files in the same run, for comparison. A show import of many small
// files (each uploaded into a staging folder, then renamed into place, as the importer
// does) is timed beside OpenSSH's sftp doing the same steps in one batch. Both sides are timed on the
// same work, the transfer alone: our client is connected and logged in before it is timed,
// and OpenSSH's process start, connect and login are measured by a connect-only session run
// beside each transfer and taken off (its whole time and the connect are given as well).
// One discovery cycle is timed against an emulated switcher, with the worker's CPU time
// beside the wall time.
#if CORVANE_BENCH_HAS_EMULATORS

#include "BenchTeardown.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "ThreadCpuTime.h"
#include "emulators/LocalPeer.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "switcher/ZantorDevices.h"
#include "switcher/ZantorSFTPClient.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <utility>

#include <unistd.h>

namespace
{
/** The size of the benchmark's file in bytes: its argument is in MiB. */
int64_t transferSize (const benchmark::State& state)
{
    return (int64_t)state.range (0) << 20;
}

juce::File makeBigFile (const juce::File& folder, int64_t size)
{
    auto file = folder.getChildFile ("big-" + juce::String (size >> 20) + ".mp4");
    if (file.getSize() == size)
        return file;
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    juce::HeapBlock<char> block (1 << 20);
    juce::Random random (7);
    for (int i = 0; i < (1 << 20); ++i)
        block[i] = (char)random.nextInt (256);
    for (int64_t done = 0; done < size; done += 1 << 20)
        out.write (block, 1 << 20);
    return file;
}

void reportRate (benchmark::State& state, double seconds)
{
    state.SetIterationTime (seconds);
    state.counters["MB/s"] = benchmark::Counter ((double)transferSize (state) / 1.0e6 / seconds);
}

/** Queues the tasks as one operation (the last runs first, as the client takes them) and
    returns the wall time until all ended in seconds (0 when one failed). The client runs on
    the system's clock: a task starts when it is queued. */
double timeTasks (ZantorSFTPClient& client, const std::vector<ZantorSFTPClient::Task>& tasks)
{
    size_t outcomes = 0;
    bool ok = true;
    sigslot::scoped_connection a = client.taskSucceeded.connect ([&] (ZantorSFTPClient::Task)
                                                                 { ++outcomes; });
    sigslot::scoped_connection b = client.taskFailed.connect ([&] (ZantorSFTPClient::Task)
                                                              { ++outcomes, ok = false; });
    const auto start = juce::Time::getMillisecondCounterHiRes();
    {
        const ZantorSFTPClient::QueuedBy operation (client, &client);
        for (const auto& task : tasks)
            client.addTask (task);
    }
    testing_support::runMessageLoopUntil ([&]
                                          { return outcomes >= tasks.size() || !ok; },
                                          300000);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    return ok && outcomes == tasks.size() ? seconds : 0.0;
}

/** Runs one task through the client and returns its wall time in seconds (0 on failure). */
double timeTask (ZantorSFTPClient& client, const ZantorSFTPClient::Task& task)
{
    return timeTasks (client, {task});
}

struct TransferRig
{
    TransferRig()
    {
        if (!store.isRunning())
            return;
        SftpClientSettings settings;
        settings.port = store.getPort();
        settings.privateKeyFile = store.getPrivateKeyFile();
        settings.knownHostsFile = work.dir.getChildFile ("hosts");
        client = std::make_unique<ZantorSFTPClient> (settings, Clock::system());
        client->host.set ("127.0.0.1");
        client->user.set (store.getAccount());
        client->showFolder.set (store.defaultShowFolder());
        client->enabled.set (true);
        testing_support::runMessageLoopUntil ([&]
                                              { return !client->loading.get(); },
                                              10000);
    }

    /** Runs OpenSSH's sftp with one batch command; returns its wall time in seconds. */
    double openSsh (const juce::String& command)
    {
        const auto batch = work.dir.getChildFile ("batch");
        batch.replaceWithText (command + "\n");
        juce::ChildProcess sftp;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (!sftp.start (juce::StringArray{"sftp", "-q", "-b", batch.getFullPathName(), "-i", store.getPrivateKeyFile().getFullPathName(),
                                           "-P", juce::String (store.getPort()), "-o", "StrictHostKeyChecking=no", "-o",
                                           "UserKnownHostsFile=" + work.dir.getChildFile ("openssh-hosts").getFullPathName(),
                                           store.getAccount() + "@127.0.0.1"}))
            return 0.0;
        sftp.readAllProcessOutput();
        if (!sftp.waitForProcessToFinish (120000) || sftp.getExitCode() != 0)
            return 0.0;
        return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }

    /** OpenSSH's transfer with its process start, connect and login taken off: a
        connect-only session run just before it stands for those. Returns 0 on failure. */
    double openSshTransfer (benchmark::State& state, const juce::String& command)
    {
        const auto connect = openSsh ("pwd");
        const auto whole = openSsh (command);
        if (connect <= 0 || whole <= 0)
            return 0.0;
        connectSeconds += connect;
        wholeSeconds += whole;
        ++openSshRuns;
        state.counters["connect_ms"] = benchmark::Counter (1000.0 * connectSeconds / openSshRuns);
        state.counters["whole_ms"] = benchmark::Counter (1000.0 * wholeSeconds / openSshRuns);
        return juce::jmax (1.0e-3, whole - connect);
    }

    /** The file of the benchmark's size, made once. */
    juce::File big (const benchmark::State& state) { return makeBigFile (work.dir, transferSize (state)); }

    testing_support::TempDirectory work{"corvane-bench-sftp"};
    emulators::SwitcherFileStore store;
    std::unique_ptr<ZantorSFTPClient> client;
    double connectSeconds = 0.0, wholeSeconds = 0.0, openSshRuns = 0.0;
};

TransferRig* rig()
{
    // Kept for the run so sshd starts once; it goes (sshd stopped, store deleted) when the
    // benchmarks are done.
    static std::unique_ptr<TransferRig> shared;
    if (shared == nullptr)
    {
        shared = std::make_unique<TransferRig>();
        bench_support::atBenchmarksDone ([]
                                         { shared.reset(); });
    }
    return shared.get();
}

void BM_SwitcherUpload (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    for (auto _ : state)
    {
        const auto seconds = timeTask (*r->client, {r->big (state).getFullPathName(), r->client->getCurrentShowFolder() + "up.bin", 3});
        if (seconds <= 0)
            return state.SkipWithError ("upload failed");
        reportRate (state, seconds);
    }
}

void BM_SwitcherDownload (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    r->big (state).copyFileTo (r->store.local (r->store.defaultShowFolder() + "/down.bin"));
    for (auto _ : state)
    {
        const auto local = r->work.dir.getChildFile ("down.bin");
        local.deleteFile();
        const auto seconds = timeTask (*r->client, {local.getFullPathName(), r->client->getCurrentShowFolder() + "down.bin", 2});
        if (seconds <= 0)
            return state.SkipWithError ("download failed");
        reportRate (state, seconds);
    }
}

void BM_OpenSshSftpUpload (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    r->connectSeconds = r->wholeSeconds = r->openSshRuns = 0.0;
    for (auto _ : state)
    {
        const auto seconds = r->openSshTransfer (state, "put " + r->big (state).getFullPathName() + " " + r->store.defaultShowFolder() + "/openssh-up.bin");
        if (seconds <= 0)
            return state.SkipWithError ("sftp failed");
        reportRate (state, seconds);
    }
}

void BM_OpenSshSftpDownload (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    r->big (state).copyFileTo (r->store.local (r->store.defaultShowFolder() + "/down.bin"));
    r->connectSeconds = r->wholeSeconds = r->openSshRuns = 0.0;
    for (auto _ : state)
    {
        const auto seconds = r->openSshTransfer (state, "get " + r->store.defaultShowFolder() + "/down.bin " + r->work.dir.getChildFile ("openssh-down.bin").getFullPathName());
        if (seconds <= 0)
            return state.SkipWithError ("sftp failed");
        reportRate (state, seconds);
    }
}

/** The small files of the show import benchmark, made once: `count` files of `kib` KiB. */
juce::Array<juce::File> makeSmallFiles (const juce::File& folder, int count, int kib)
{
    juce::Array<juce::File> files;
    const auto inside = folder.getChildFile ("small-" + juce::String (count) + "x" + juce::String (kib));
    inside.createDirectory();
    juce::Random random (3);
    juce::HeapBlock<char> block ((size_t)kib << 10);
    for (int i = 0; i < count; ++i)
    {
        auto file = inside.getChildFile ("clip" + juce::String (i) + ".mp4");
        if (file.getSize() != (int64_t)kib << 10)
        {
            for (int b = 0; b < kib << 10; ++b)
                block[b] = (char)random.nextInt (256);
            file.replaceWithData (block, (size_t)kib << 10);
        }
        files.add (file);
    }
    return files;
}

void BM_SwitcherShowImportSmallFiles (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    const auto files = makeSmallFiles (r->work.dir, (int)state.range (0), (int)state.range (1));
    const auto show = r->client->getCurrentShowFolder();
    int run = 0;
    for (auto _ : state)
    {
        // The importer's steps for the files: a staging folder, each file up into it, then
        // each renamed into the show folder (queued last first).
        const auto staging = show + "import" + juce::String (run++);
        std::vector<ZantorSFTPClient::Task> tasks;
        for (const auto& file : files)
            tasks.push_back ({staging + "/" + file.getFileName(), show + juce::String (run) + file.getFileName(), ZantorSFTPClient::renameFile});
        for (const auto& file : files)
            tasks.push_back ({file.getFullPathName(), staging + "/" + file.getFileName(), ZantorSFTPClient::upload});
        tasks.push_back ({{}, staging, ZantorSFTPClient::createFolder});
        const auto seconds = timeTasks (*r->client, tasks);
        if (seconds <= 0)
            return state.SkipWithError ("import failed");
        state.SetIterationTime (seconds);
        state.counters["ms/file"] = benchmark::Counter (1000.0 * seconds / (double)files.size());
    }
}

void BM_OpenSshSftpShowImportSmallFiles (benchmark::State& state)
{
    auto* r = rig();
    if (r->client == nullptr)
        return state.SkipWithError ("no local sshd");
    const auto files = makeSmallFiles (r->work.dir, (int)state.range (0), (int)state.range (1));
    const auto show = r->store.defaultShowFolder() + "/";
    r->connectSeconds = r->wholeSeconds = r->openSshRuns = 0.0;
    int run = 0;
    for (auto _ : state)
    {
        const auto staging = show + "openssh-import" + juce::String (run++);
        juce::StringArray batch{"mkdir " + staging};
        for (const auto& file : files)
            batch.add ("put " + file.getFullPathName() + " " + staging + "/" + file.getFileName());
        for (const auto& file : files)
            batch.add ("rename " + staging + "/" + file.getFileName() + " " + show + "openssh" + juce::String (run) + file.getFileName());
        const auto seconds = r->openSshTransfer (state, batch.joinIntoString ("\n"));
        if (seconds <= 0)
            return state.SkipWithError ("sftp failed");
        state.SetIterationTime (seconds);
        state.counters["ms/file"] = benchmark::Counter (1000.0 * seconds / (double)files.size());
    }
}

/** Adapters for the discovery benchmark: the loopback adapter only. */
class LoopbackAdapters final : public NetworkAdapterProvider
{
public:
    std::vector<NetworkAdapter> listAdapters() override { return {{"lo", "127.0.0.1", "255.0.0.0", 2, true}}; }
};

using bench_support::threadCpuMs;

void BM_SwitcherDiscoveryCycle (benchmark::State& state)
{
    emulators::SwitcherEmulator::Options o;
    o.discoveryPort = emulators::findFreeLoopbackUdpPort();
    emulators::SwitcherEmulator switcher (o);
    ManualClock clock (100000);
    ZantorDevices devices (clock, std::make_unique<LoopbackAdapters>());
    devices.configure ({o.discoveryPort, switcher.getPresencePort(), AdapterScope::loopbackOnly});
    devices.useTimeSlice(); // the adapter scan
    clock.advanceMs (6000);

    double cpu = 0;
    for (auto _ : state)
    {
        // A cycle stepped by hand: the adapter scan that is due, the broadcast, eleven polls
        // and the connect step.
        const auto before = threadCpuMs();
        for (int step = 0; step < 14; ++step)
            devices.useTimeSlice();
        cpu += threadCpuMs() - before;
        clock.advanceMs (6000);
        testing_support::pumpMessages (1);
    }
    state.counters["cpu_ms"] = benchmark::Counter (cpu / (double)state.iterations());
}

/** Returns the CPU ticks (utime + stime) and context switches of this process's threads
    of the given name, from /proc. */
std::pair<double, double> threadCost (const juce::String& name)
{
    double ticks = 0, switches = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getChildFile ("comm").loadFileAsString().trim() != name)
            continue;
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        // utime and stime are fields 14 and 15 of the line; fields[0] here is field 3.
        ticks += fields[12].getDoubleValue() + fields[13].getDoubleValue();
        for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
            if (line.startsWith ("voluntary_ctxt_switches") || line.startsWith ("nonvoluntary_ctxt_switches"))
                switches += line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();
    }
    return {ticks, switches};
}

void BM_SwitcherDiscoveryAtRest (benchmark::State& state)
{
    // The discovery thread as the program runs it, one switcher known and answering: what
    // it costs between the cycles, as a share of a core and its wake-ups a second.
    emulators::SwitcherEmulator::Options o;
    o.discoveryPort = emulators::findFreeLoopbackUdpPort();
    emulators::SwitcherEmulator switcher (o);
    ZantorDevices devices (Clock::system(), std::make_unique<LoopbackAdapters>());
    devices.start ({o.discoveryPort, switcher.getPresencePort(), AdapterScope::loopbackOnly});
    testing_support::runMessageLoopUntil ([&]
                                          { return !devices.getDeviceAddresses().empty(); },
                                          10000);
    const double ticksPerSecond = (double)::sysconf (_SC_CLK_TCK);
    double cpuPercent = 0, wakes = 0;
    for (auto _ : state)
    {
        const auto before = threadCost ("ZantorDevices");
        const auto start = juce::Time::getMillisecondCounterHiRes();
        testing_support::runMessageLoopUntil ([&]
                                              { return juce::Time::getMillisecondCounterHiRes() - start >= 10000; },
                                              11000);
        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        const auto after = threadCost ("ZantorDevices");
        cpuPercent += 100.0 * (after.first - before.first) / ticksPerSecond / seconds;
        wakes += (after.second - before.second) / seconds;
        state.SetIterationTime (seconds);
    }
    state.counters["cpu_%"] = benchmark::Counter (cpuPercent / (double)state.iterations());
    state.counters["wakes/s"] = benchmark::Counter (wakes / (double)state.iterations());
    state.counters["switchers"] = benchmark::Counter ((double)devices.getDeviceAddresses().size());
}
} // namespace

BENCHMARK (BM_SwitcherUpload)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Arg (64)->Arg (256);
BENCHMARK (BM_SwitcherDownload)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Arg (64)->Arg (256);
BENCHMARK (BM_OpenSshSftpUpload)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Arg (64)->Arg (256);
BENCHMARK (BM_OpenSshSftpDownload)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Arg (64)->Arg (256);
BENCHMARK (BM_SwitcherShowImportSmallFiles)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Args ({40, 64});
BENCHMARK (BM_OpenSshSftpShowImportSmallFiles)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond)->Args ({40, 64});
BENCHMARK (BM_SwitcherDiscoveryCycle)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SwitcherDiscoveryAtRest)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

#endif
