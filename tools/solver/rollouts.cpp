/*
 * Plays attempts either in this process or in forked workers, behind one interface. For a worker,
 * a job is packed into bytes, sent down its pipe behind a length, played there, and sent back as a
 * packed result that the parent picks up with poll. The parent counts the jobs each worker holds;
 * that count decides who gets the next job and whose pipe is waited on. Before any job, each
 * worker sends one text telling whether its game started.
 */
#include "tools/solver/rollouts.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "engine/core/log.h"

namespace solver {

namespace {

// ---------------------------------------------------------------- messages

class Writer {
public:
    // Copies the value's raw bytes in the machine's own order and width. That works because both
    // ends of the pipe are forks of one program. Strings and plans pick the overloads below, which
    // put a 32-bit count first.
    template <class T>
    void put(T v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void put(const std::string& s) {
        put(static_cast<uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void put(const Plan& plan) {
        put(static_cast<uint32_t>(plan.size()));
        bytes_.insert(bytes_.end(), plan.begin(), plan.end());
    }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
};

// Takes values back in the order they were put, moving at_ past each. Nothing in the bytes names a
// type, so each get must ask for the type that was written.
class Reader {
public:
    explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
    template <class T>
    T get() {
        T v{};
        need(sizeof(T));
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    std::string text() {
        const auto n = get<uint32_t>();
        need(n);
        std::string s(bytes_.data() + at_, n);
        at_ += n;
        return s;
    }
    Plan plan() {
        const auto n = get<uint32_t>();
        need(n);
        Plan p(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return p;
    }

private:
    // Called before every copy, so a message shorter than its counts claim throws instead of
    // reading past the end.
    void need(size_t n) const {
        if (at_ + n > bytes_.size()) throw std::runtime_error("a worker's message was cut short");
    }
    // A reference, not a copy: the byte vector must outlive the Reader and stay unchanged while it
    // is read.
    const std::vector<char>& bytes_;
    size_t at_ = 0;
};

// A pipe may take only part of the bytes in one write, so this goes on from where the last write
// stopped, and starts again when a signal interrupts it.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// False on an error and also when the other end has closed, even partway through. The worker's
// main loop relies on that to know there are no more jobs.
bool readAll(int fd, char* p, size_t n) {
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The length goes first so the receiver knows where the message ends. A worker's empty ready text
// takes 8 bytes: a message length of 4, then the text's own count of 0.
bool sendMessage(int fd, const Writer& w) {
    const auto n = static_cast<uint32_t>(w.bytes().size());
    return writeAll(fd, reinterpret_cast<const char*>(&n), sizeof n) && writeAll(fd, w.bytes().data(), n);
}

bool receiveMessage(int fd, std::vector<char>& out) {
    uint32_t n = 0;
    if (!readAll(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
    out.resize(n);
    return readAll(fd, out.data(), n);
}

// Fields must go in the order getJob reads them. The width written follows each field's declared
// type, while getJob names the type itself, so a changed type in Explore has to be changed there
// too or all later fields shift.
void putJob(Writer& w, const Job& j) {
    w.put(j.id);
    w.put(j.seed);
    w.put(j.explore.decisions);
    w.put(j.explore.keepMove);
    w.put(j.explore.jump);
    w.put(j.explore.down);
    w.put(j.explore.downOnPipe);
    w.put(j.prefix);
}

Job getJob(Reader& r) {
    Job j;
    j.id = r.get<uint64_t>();
    j.seed = r.get<uint64_t>();
    j.explore.decisions = r.get<int>();
    j.explore.keepMove = r.get<float>();
    j.explore.jump = r.get<float>();
    j.explore.down = r.get<float>();
    j.explore.downOnPipe = r.get<float>();
    j.prefix = r.plan();
    return j;
}

// The size and the end kind are cast to fixed widths that getResult casts back. The probe count
// precedes the probes so the reader can size its vector before filling it.
void putResult(Writer& w, const Result& res) {
    const Attempt& a = res.attempt;
    w.put(res.id);
    w.put(static_cast<uint64_t>(res.prefixSize));
    w.put(static_cast<uint8_t>(a.end));
    w.put(a.plan);
    w.put(static_cast<uint32_t>(a.probes.size()));
    for (const Probe& p : a.probes) {
        w.put(p.decisions);
        w.put(p.cell);
        w.put(p.score);
    }
    w.put(a.levelFrames);
    w.put(a.x);
    w.put(a.y);
    w.put(a.killer);
}

Result getResult(Reader& r) {
    Result res;
    Attempt& a = res.attempt;
    res.id = r.get<uint64_t>();
    res.prefixSize = static_cast<size_t>(r.get<uint64_t>());
    a.end = static_cast<End>(r.get<uint8_t>());
    a.plan = r.plan();
    a.probes.resize(r.get<uint32_t>());
    for (Probe& p : a.probes) {
        p.decisions = r.get<int>();
        p.cell = r.get<uint64_t>();
        p.score = r.get<float>();
    }
    a.levelFrames = r.get<int64_t>();
    a.x = r.get<float>();
    a.y = r.get<float>();
    a.killer = r.text();
    return res;
}

Result play(LevelRunner& runner, const Job& job) {
    Result r;
    r.id = job.id;
    r.prefixSize = job.prefix.size();
    r.attempt = runner.run(job.prefix, job.explore, job.seed);
    return r;
}

// ---------------------------------------------------------------- in this process

class InProcess final : public Rollouts {
public:
    explicit InProcess(const LevelSetup& setup) : runner_(setup) {}
    int slots() const override { return 1; }
    void submit(Job job) override { queue_.push_back(std::move(job)); }
    // The attempt is played here, not in submit, which only queues it. The caller blocks for the
    // whole attempt, and jobs finish in the order they came.
    bool next(Result& out) override {
        if (queue_.empty()) return false;
        out = play(runner_, queue_.front());
        queue_.pop_front();
        return true;
    }

private:
    LevelRunner runner_;
    std::deque<Job> queue_;
};

// ---------------------------------------------------------------- worker processes

// Runs in the child: one game, jobs in, results out, until the pipe closes.
[[noreturn]] void workerMain(const LevelSetup& setup, int in, int out) {
    int code = 0;
    // Decides how a failure is told. Until the ready message is sent, the parent is waiting for a
    // text and can be given the reason; afterwards it expects packed results, so the reason is
    // logged and the closing pipe tells it the worker is gone.
    bool ready = false;
    try {
        LevelRunner runner(setup);
        Writer hello;
        hello.put(std::string());
        if (!sendMessage(out, hello)) _exit(1);
        ready = true;
        std::vector<char> bytes;
        while (receiveMessage(in, bytes)) {
            Reader r(bytes);
            Writer w;
            putResult(w, play(runner, getJob(r)));
            if (!sendMessage(out, w)) break;
        }
    } catch (const std::exception& e) {
        // Must not be empty, since the parent takes an empty text to mean ready.
        const std::string why = e.what()[0] ? e.what() : "the worker failed";
        if (ready) {
            eng::log::error("solver worker: " + why);
        } else {
            Writer failed;
            failed.put(why);
            sendMessage(out, failed);
        }
        code = 1;
    }
    ::close(in);
    ::close(out);
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the
    // parent at the fork.
    _exit(code);
}

class Forked final : public Rollouts {
public:
    Forked(const LevelSetup& setup, int workers) {
        for (int i = 0; i < workers; ++i) {
            int toChild[2], fromChild[2];
            if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("cannot make a worker's pipes");
            const pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("cannot start a worker process");
            // The child closes every pipe end it does not use. If it kept a copy of an earlier
            // worker's write end, that worker would not see its pipe close when the parent closes
            // it, and the wait in the destructor would not end.
            if (pid == 0) {
                ::close(toChild[1]);
                ::close(fromChild[0]);
                // The earlier workers' ends belong to the parent.
                for (const Worker& w : workers_) {
                    ::close(w.in);
                    ::close(w.out);
                }
                workerMain(setup, toChild[0], fromChild[1]);
            }
            ::close(toChild[0]);
            ::close(fromChild[1]);
            workers_.push_back({pid, toChild[1], fromChild[0], 0});
        }
        // Each says it is ready, or why it is not.
        for (Worker& w : workers_) {
            // Read only after all the forks, so the workers set up their games side by side.
            std::vector<char> bytes;
            if (!receiveMessage(w.out, bytes)) throw std::runtime_error("a worker ended before it was ready");
            Reader r(bytes);
            const std::string error = r.text();
            if (!error.empty()) throw std::runtime_error(error);
        }
    }
    ~Forked() override {
        // Closing the pipes is what ends the workers' loops, so it has to come before the waits.
        // waitpid then collects each child so that none is left as a zombie.
        for (Worker& w : workers_) {
            ::close(w.in);
            ::close(w.out);
        }
        for (Worker& w : workers_) ::waitpid(w.pid, nullptr, 0);
    }
    // Two jobs each, so a worker never waits for the next.
    int slots() const override { return 2 * static_cast<int>(workers_.size()); }
    void submit(Job job) override {
        // Picks the living worker with the fewest jobs, the earliest on a tie: with busy counts 1,
        // 0, 0 the second one gets the job.
        Worker* least = nullptr;
        for (Worker& w : workers_)
            if (w.alive && (!least || w.busy < least->busy)) least = &w;
        if (!least) throw std::runtime_error("every worker has ended");
        Writer m;
        putJob(m, job);
        if (!sendMessage(least->in, m)) {
            least->alive = false;
            throw std::runtime_error("a worker ended");
        }
        ++least->busy;
    }
    bool next(Result& out) override {
        // Only living workers that owe a result are polled. An idle one has nothing to send, and
        // with no time limit on poll, waiting on idle workers alone would block for good.
        std::vector<pollfd> fds;
        std::vector<Worker*> who;
        for (Worker& w : workers_)
            if (w.alive && w.busy > 0) {
                fds.push_back({w.out, POLLIN, 0});
                who.push_back(&w);
            }
        if (fds.empty()) return false;
        while (::poll(fds.data(), fds.size(), -1) < 0)
            if (errno != EINTR) throw std::runtime_error("cannot wait for the workers");
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up is handled like data: results still in the pipe are read first, and once
            // it is empty the read fails and the worker is marked as ended.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *who[i];
            std::vector<char> bytes;
            if (!receiveMessage(w.out, bytes)) {
                w.alive = false;
                throw std::runtime_error("a worker ended in the middle of an attempt");
            }
            --w.busy;
            Reader r(bytes);
            out = getResult(r);
            // Hands over one result per call; others that are ready stay in their pipes for the
            // next poll. Results therefore come in the order found, not the order submitted, and
            // are matched by id.
            return true;
        }
        return false;
    }

private:
    struct Worker {
        pid_t pid;
        int in, out;
        int busy;
        bool alive = true;
    };
    std::vector<Worker> workers_;
};

}  // namespace

std::unique_ptr<Rollouts> startRollouts(const LevelSetup& setup, int workers) {
    if (workers <= 0) return std::make_unique<InProcess>(setup);
    return std::make_unique<Forked>(setup, workers);
}

}  // namespace solver
