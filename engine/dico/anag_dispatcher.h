// The multi-threaded anagram search. Jobs are consecutive ranges of first
// words of the shared candidate list; one AnagWorker per processor takes them
// in order, and the dispatcher's own thread collects finished jobs in job
// order, so the output keeps dictionary order whatever order jobs end in.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dico/anag_scanner.h"
#include "dico/dico.h"
#include "platform/event.h"

// Where the solutions of a search go: a script list (guarded by `section`
// when given, at most `listMax` items), else a result set, else nowhere (a
// count only).
struct AnagOutput {
    ResultSet* set = nullptr;
    ScriptList* list = nullptr;
    int listMax = 0;
    std::mutex* section = nullptr;

    // Appends one solution; false when it was refused (the output is full).
    bool add(std::string_view solution);
    // Solutions worth computing: one more than the room, so that the refusal
    // that marks a full output happens.
    std::size_t wanted() const;
};

class AnagDispatcher;

// One worker thread with its own scanner.
class AnagWorker {
public:
    AnagWorker(AnagDispatcher& dispatcher, std::unique_ptr<AnagScan> scan);
    ~AnagWorker();
    AnagWorker(const AnagWorker&) = delete;
    AnagWorker& operator=(const AnagWorker&) = delete;

    void join();
    long found() const { return scan->found(); }

private:
    void Execute();

    AnagDispatcher& dispatcher;
    std::unique_ptr<AnagScan> scan;
    std::thread thread;
};

class AnagDispatcher {
public:
    AnagDispatcher(const AnagPlan& plan, AnagOutput& output, ZavProgress* window);
    // Stops the workers that are still running (a search left by an exception)
    // before they are joined.
    ~AnagDispatcher();
    AnagDispatcher(const AnagDispatcher&) = delete;
    AnagDispatcher& operator=(const AnagDispatcher&) = delete;
    // Runs every job and fills the output in order; answers the number of
    // solutions found by all workers.
    long run();

private:
    friend class AnagWorker;
    enum class JobState { waiting, running, done, cut };
    struct Job {
        Job(std::size_t index_, std::size_t from_, std::size_t to_) : index(index_), from(from_), to(to_) {}
        std::size_t index;
        std::size_t from, to;                // first words
        std::string texts;                   // solutions, each ended by a zero byte
        std::atomic<std::size_t> count{0};   // solutions in texts, read by other workers
        JobState state = JobState::waiting;  // guarded by mutex
    };
    class JobSink;

    void makeJobs();
    void startWorkers();
    // Worker side: the next job to scan, or null when there is none to take.
    Job* takeJob();
    void finishJob(Job& job, bool whole);
    // Whether the output may still need solutions of this job beyond those it
    // has: not once the solutions before them are enough to fill it.
    bool stillWanted(const Job& job) const;
    void workerFailed(std::exception_ptr failure);
    void workerEnded();
    // Collector side: moves finished jobs into the output in order.
    void collect();
    bool deliver(Job& job);
    void finish();
    void progress(std::size_t job);

    const AnagPlan& plan;
    AnagOutput& output;
    ZavProgress* window;
    std::size_t wanted;
    AnagStops stops;
    std::vector<std::unique_ptr<AnagWorker>> workers;
    int lastPercent = -1;  // collector only

    std::mutex mutex;
    platform::Event evCollect{"QOR.dico::EVCollect"};  // signalled when a job or a worker ends
    std::deque<Job> jobs;                              // in order; never moved once made
    std::size_t nextJob = 0;                           // guarded by mutex
    std::size_t finishedCount = 0;                     // solutions in finished jobs, guarded by mutex
    int activeWorkers = 0;                             // guarded by mutex
    std::exception_ptr failure;                        // guarded by mutex
    // The next job to deliver and the solutions delivered before it, written
    // by the collector in that order and read by the workers in the other.
    std::atomic<std::size_t> collected{0};
    std::atomic<std::size_t> delivered{0};
    bool outputFull = false;  // collector only
};
