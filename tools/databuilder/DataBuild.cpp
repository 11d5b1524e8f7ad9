/*
 * Fills the registry with the whole pack: textures drawn on several threads first, then the
 * content entries on the calling thread. A failure is printed and remembered while the rest
 * carries on, so one run reports as many problems as it can.
 */
#include <atomic>
#include <cstdio>
#include <thread>

#include "DataParts.h"
#include "content/ContentEntries.h"

namespace {

bool RunTextureJobs(const TextureJobs& jobs, CEntryRegistry& registry, int threads)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&]() {
        // The atomic counter hands each index to exactly one thread, so a slow drawing holds up
        // only its own thread.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (!registry.AddTexture(jobs[i].entry, jobs[i].draw())) {
                std::fprintf(stderr, "DataBuilder: texture %d could not be added\n", jobs[i].entry);
                ok = false;
            }
        }
    };
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works too; with threads at 1 or less it
    // draws everything alone.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    return ok;
}

}  // namespace

bool BuildArt(CEntryRegistry& registry, int threads)
{
    TextureJobs jobs;
    AddHeroineTextures(jobs);
    AddEnemyTextures(jobs);
    AddMapTextures(jobs);
    AddTrapTextures(jobs);
    AddInterfaceTextures(jobs);
    AddEffectTextures(jobs);
    const bool ok = RunTextureJobs(jobs, registry, threads);
    // The call stands before ok so that the effect files are still added when a texture has
    // failed.
    return AddEffectFiles(registry) && ok;
}

bool BuildAllData(CEntryRegistry& registry, int threads)
{
    bool ok = BuildArt(registry, threads);

    ContentEntries content;
    std::string error;
    if (!BuildContentEntries(ContentTablesFolder(), content, error)) {
        std::fprintf(stderr, "DataBuilder: %s\n", error.c_str());
        ok = false;
    }
    for (auto& [number, entry] : content) {
        if (!registry.AddEntry(number, std::move(entry.bytes), entry.partial)) {
            std::fprintf(stderr, "DataBuilder: entry %d is made twice\n", number);
            ok = false;
        }
    }
    return ok;
}
