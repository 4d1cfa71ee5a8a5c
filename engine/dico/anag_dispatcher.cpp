// Jobs, workers and the in-order collection of the multi-threaded anagram
// search. A job's solutions are an in-order run of the whole list, so the
// output stays an exact prefix of the full list even after a stop.
#include "dico/anag_dispatcher.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "dico/result_set.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/progress.h"

namespace {

// Jobs are short enough for two workers to share the uneven ranges evenly.
constexpr std::size_t kMaxJobs = 4096;
// The collector also wakes on its own to see stop requests; a lost signal
// only delays it.
constexpr auto kPoll = std::chrono::milliseconds(20);

}  // namespace

bool AnagOutput::add(std::string_view solution) {
    if (list != nullptr) {
        std::unique_lock<std::mutex> lock;
        if (section != nullptr) lock = std::unique_lock(*section);
        if (int(list->size()) >= listMax) return false;
        list->emplace_back(solution);
        return true;
    }
    if (set != nullptr) return set->AddWord(solution) == 0;
    return true;
}

std::size_t AnagOutput::wanted() const {
    if (list != nullptr) return std::size_t(std::max(listMax, 0)) + 1;
    if (set != nullptr) return std::size_t(std::max(set->getCapacity() - set->size(), 0)) + 1;
    return SIZE_MAX;
}

// Keeps a job's solutions until the collector takes them.
class AnagDispatcher::JobSink final : public AnagSink {
public:
    JobSink(const AnagDispatcher& dispatcher_, Job& job_) : dispatcher(dispatcher_), job(job_) {}
    bool emit(std::string_view solution) override {
        job.texts.append(solution);
        job.texts.push_back('\0');
        std::size_t n = job.count.fetch_add(1, std::memory_order_relaxed) + 1;
        full = n >= dispatcher.wanted || (n % kBudgetCheck == 0 && !dispatcher.stillWanted(job));
        return !full;
    }
    bool full = false;  // the job holds all the output can take from it

private:
    static constexpr std::size_t kBudgetCheck = 64;
    const AnagDispatcher& dispatcher;
    Job& job;
};

AnagWorker::AnagWorker(AnagDispatcher& dispatcher_, std::unique_ptr<AnagScan> scan_)
    : dispatcher(dispatcher_), scan(std::move(scan_)), thread(&AnagWorker::Execute, this) {}

AnagWorker::~AnagWorker() { join(); }

void AnagWorker::join() {
    if (thread.joinable()) thread.join();
}

void AnagWorker::Execute() {
    try {
        try {
            while (AnagDispatcher::Job* job = dispatcher.takeJob()) {
                AnagDispatcher::JobSink sink(dispatcher, *job);
                bool whole = scan->run(job->from, job->to, sink);
                dispatcher.finishJob(*job, whole || sink.full);
            }
        } catch (const std::bad_alloc&) {
            fin("AnagWorker::Execute : échec allocation setnorme");
        }
    } catch (...) {
        dispatcher.workerFailed(std::current_exception());
    }
    dispatcher.workerEnded();
}

AnagDispatcher::AnagDispatcher(const AnagPlan& plan_, AnagOutput& output_, ZavProgress* window_)
    : plan(plan_), output(output_), window(window_), wanted(output_.wanted()) {
    makeJobs();
}

AnagDispatcher::~AnagDispatcher() { stops.all = true; }

void AnagDispatcher::makeJobs() {
    std::size_t first = plan.firstUseful(), n = plan.size();
    if (first >= n) return;
    std::size_t per = (n - first + kMaxJobs - 1) / kMaxJobs;
    for (std::size_t from = first; from < n; from += per) jobs.emplace_back(jobs.size(), from, std::min(from + per, n));
}

long AnagDispatcher::run() {
    if (jobs.empty()) return 0;
    startWorkers();
    collect();
    finish();
    if (failure) std::rethrow_exception(failure);
    long total = 0;
    for (const auto& w : workers) total += w->found();
    return total;
}

void AnagDispatcher::startWorkers() {
    std::size_t n = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, jobs.size());
    for (std::size_t i = 0; i < n; ++i) {
        {
            std::lock_guard lock(mutex);
            ++activeWorkers;
        }
        try {
            workers.push_back(std::make_unique<AnagWorker>(*this, plan.scanner(stops)));
        } catch (const std::system_error& e) {
            workerEnded();
            fin("Erreur interne %s dans constructeur Anagdispatcher, i = %d", e.what(), int(i));
        }
    }
}

AnagDispatcher::Job* AnagDispatcher::takeJob() {
    std::lock_guard lock(mutex);
    // Jobs are taken in order, so once the finished ones hold all the output
    // wants, later jobs cannot add anything to it.
    if (stops.all || failure || nextJob >= jobs.size() || finishedCount >= wanted) return nullptr;
    Job& job = jobs[nextJob++];
    job.state = JobState::running;
    return &job;
}

void AnagDispatcher::finishJob(Job& job, bool whole) {
    {
        std::lock_guard lock(mutex);
        job.state = whole ? JobState::done : JobState::cut;
        finishedCount += job.count;
    }
    evCollect.signal();
}

// Counts only grow and `delivered` is read before `collected`, so the total
// can only come out too small: a job is never stopped while still needed.
bool AnagDispatcher::stillWanted(const Job& job) const {
    std::size_t before = delivered.load();
    for (std::size_t k = collected.load(); k < job.index; ++k) before += jobs[k].count.load(std::memory_order_relaxed);
    return before + job.count.load(std::memory_order_relaxed) < wanted;
}

void AnagDispatcher::workerFailed(std::exception_ptr e) {
    {
        std::lock_guard lock(mutex);
        if (!failure) failure = e;
        stops.all = true;
    }
    evCollect.signal();
}

void AnagDispatcher::workerEnded() {
    {
        std::lock_guard lock(mutex);
        --activeWorkers;
    }
    evCollect.signal();
}

void AnagDispatcher::collect() {
    while (collected < jobs.size()) {
        Job& job = jobs[collected];
        JobState state;
        int active;
        {
            std::lock_guard lock(mutex);
            state = job.state;
            active = activeWorkers;
        }
        if (state == JobState::done) {
            bool more = deliver(job);
            progress(collected);
            if (!more) {
                outputFull = true;
                stops.all = true;
                return;
            }
            continue;
        }
        if (state == JobState::cut || stops.all || active == 0) return;
        evCollect.wait(kPoll);
        if (user_want_stop) stops.all = true;
    }
}

// Moves the job's solutions to the output and steps past the job.
bool AnagDispatcher::deliver(Job& job) {
    bool more = true;
    for (std::size_t at = 0; at < job.texts.size() && more;) {
        std::string_view solution(job.texts.c_str() + at);
        more = output.add(solution);
        at += solution.size() + 1;
    }
    std::string().swap(job.texts);
    collected.store(job.index + 1);
    delivered.fetch_add(job.count.load(std::memory_order_relaxed));
    return more;
}

// After a stop the jobs finished meanwhile still join the output, then the
// solutions a cut job found before the stop, which come first in its range.
void AnagDispatcher::finish() {
    stops.all = true;
    for (auto& w : workers) w->join();
    while (collected < jobs.size() && !outputFull) {
        Job& job = jobs[collected];
        if (job.state != JobState::done && job.state != JobState::cut) break;
        outputFull = !deliver(job);
        if (job.state == JobState::cut) break;
    }
}

void AnagDispatcher::progress(std::size_t job) {
    if (window == nullptr) return;
    std::size_t at = job < jobs.size() ? jobs[job].from : plan.size();
    int percent = int(at * 100 / std::max<std::size_t>(plan.size(), 1));
    if (percent == lastPercent) return;
    lastPercent = percent;
    platform::Progress(window).set(percent);
}
