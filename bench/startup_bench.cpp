// Time from exec to the end of the first full paint of the main window, beside a bare Qt window
// and a bare window with one Chinese label measured in the same run, and the peak memory of each.
// Each sample is a fresh process. The label window shows what drawing the first text costs
// (the font database and a CJK font), which the bare window never pays.
//
// The parent takes CLOCK_MONOTONIC right before posix_spawn; the child takes it once the paint
// that followed the first paint event of its top-level window is over (a zero timer posted from
// that paint event runs after the whole window has been painted and flushed), prints it with its
// peak memory and leaves at once, without tearing anything down.
//
//   startup_bench [runs]            medians over runs (default 15) on offscreen and on xcb under a
//                                   private Xvfb (skipped when there is no Xvfb)
//   startup_bench --callgrind [DIR] each kind once under callgrind (offscreen): instructions from
//                                   exec to the exit after the first paint; DIR keeps the profiles
//   startup_bench --child KIND      one sample: KIND is "main", "bare" or "label";
//                                   prints "<monotonic ns at paint end> <peak KiB>"

#include "app/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// ---------------------------------------------------------------------------------------------
// Child

[[noreturn]] void reportAndExit()
{
    const std::int64_t ns = monotonicNs();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(ns), usage.ru_maxrss);
    std::fflush(stdout);
    std::_Exit(0);
}

// On the first paint event of the window, posts a zero timer: it runs once the paint of the
// whole window (children included) and its flush are over.
class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] { reportAndExit(); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int runChild(int argc, char **argv, const char *kind)
{
    QApplication app(argc, argv);
    FirstPaintWatcher watcher;
    if (std::strcmp(kind, "main") == 0) {
        auto *window = new MainWindow; // never deleted: the child leaves right after the paint
        window->installEventFilter(&watcher);
        window->show();
    } else {
        auto *bare = new QWidget;
        bare->resize(627, 571);
        if (std::strcmp(kind, "label") == 0)
            new QLabel(QStringLiteral("首页标签"), bare);
        bare->installEventFilter(&watcher);
        bare->show();
    }
    return app.exec();
}

// ---------------------------------------------------------------------------------------------
// Parent

// Thrown on any failure, so that the private X server is stopped on the way out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &what)
{
    throw Failure(what);
}

std::string selfPath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        fail("cannot read /proc/self/exe");
    return path.string();
}

// The parent's environment with some variables replaced or added.
class Environment {
public:
    Environment()
    {
        for (char **entry = environ; *entry; ++entry)
            m_entries.emplace_back(*entry);
    }
    void set(const std::string &name, const std::string &value)
    {
        const std::string prefix = name + '=';
        std::erase_if(m_entries, [&](const std::string &entry) { return entry.starts_with(prefix); });
        m_entries.push_back(prefix + value);
    }
    std::vector<char *> pointers()
    {
        std::vector<char *> result;
        for (std::string &entry : m_entries)
            result.push_back(entry.data());
        result.push_back(nullptr);
        return result;
    }

private:
    std::vector<std::string> m_entries;
};

std::vector<char *> argvPointers(std::vector<std::string> &args)
{
    std::vector<char *> result;
    for (std::string &arg : args)
        result.push_back(arg.data());
    result.push_back(nullptr);
    return result;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ChildResult {
    std::int64_t startNs = 0; // taken right before posix_spawn
    std::string out;
    int status = 0;
};

// Starts the program, collects its standard output until it ends (at most timeoutMs) and waits
// for it. Its standard error goes to errPath.
ChildResult runProcess(std::vector<std::string> args, Environment env, const std::string &errPath, int timeoutMs)
{
    std::array<int, 2> pipeFds{};
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0)
        fail("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> argv = argvPointers(args);
    std::vector<char *> envp = env.pointers();

    ChildResult result;
    pid_t pid = 0;
    result.startNs = monotonicNs();
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawnError != 0)
        fail("cannot start " + args[0] + ": " + std::strerror(spawnError));

    const std::int64_t deadline = result.startNs + std::int64_t(timeoutMs) * 1'000'000;
    std::array<char, 4096> buffer{};
    bool timedOut = false;
    for (;;) {
        const std::int64_t left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = read(pipeFds[0], buffer.data(), buffer.size());
        if (got <= 0)
            break;
        result.out.append(buffer.data(), std::size_t(got));
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    while (waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        fail(args[0] + " did not finish in time; its messages:\n" + readFile(errPath));
    return result;
}

struct Sample {
    double ms;
    double kib;
};

Sample runSample(const std::string &self, const std::string &kind, const Environment &env, const std::string &errPath)
{
    const ChildResult child = runProcess({self, "--child", kind}, env, errPath, 60000);
    long long paintEndNs = 0;
    long kib = 0;
    if (std::sscanf(child.out.c_str(), "%lld %ld", &paintEndNs, &kib) != 2)
        fail("a " + kind + " sample printed nothing; its messages:\n" + readFile(errPath));
    return {double(paintEndNs - child.startNs) / 1e6, double(kib)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A private X server: Xvfb picks a free display and writes its number to the pipe it is given.
class PrivateXvfb {
public:
    static std::unique_ptr<PrivateXvfb> start(std::string &whyNot)
    {
        std::array<int, 2> pipeFds{};
        if (pipe2(pipeFds.data(), O_CLOEXEC) != 0)
            fail("pipe2 failed");
        // Only the write end goes to Xvfb, under its own number.
        const int displayFd = fcntl(pipeFds[1], F_DUPFD, 10);
        close(pipeFds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(displayFd), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char *> argv = argvPointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawnError = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(displayFd);
        if (spawnError != 0) {
            close(pipeFds[0]);
            whyNot = std::string("cannot start Xvfb: ") + std::strerror(spawnError);
            return nullptr;
        }
        auto server = std::unique_ptr<PrivateXvfb>(new PrivateXvfb(pid));
        std::string number;
        for (;;) {
            pollfd readable{pipeFds[0], POLLIN, 0};
            if (poll(&readable, 1, 10000) <= 0)
                break;
            char c = 0;
            if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(pipeFds[0]);
        if (number.empty()) {
            whyNot = "Xvfb did not report a display";
            return nullptr;
        }
        server->m_display = ':' + number;
        return server;
    }

    ~PrivateXvfb()
    {
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }

    const std::string &display() const { return m_display; }

private:
    explicit PrivateXvfb(pid_t pid)
        : m_pid(pid)
    {
    }

    pid_t m_pid;
    std::string m_display;
};

const std::array<std::string, 3> kKinds = {"main", "bare", "label"};

void measurePlatform(const std::string &self, const std::string &platform, Environment env, int runs,
                     const std::string &errPath)
{
    env.set("QT_QPA_PLATFORM", platform);
    std::array<std::vector<double>, 3> ms, kib;
    for (int run = 0; run < runs; ++run) {
        // Alternate the kinds and rotate which one comes first.
        for (std::size_t step = 0; step < kKinds.size(); ++step) {
            const std::size_t kind = (std::size_t(run) + step) % kKinds.size();
            const Sample sample = runSample(self, kKinds[kind], env, errPath);
            ms[kind].push_back(sample.ms);
            kib[kind].push_back(sample.kib);
        }
    }
    std::array<double, 3> msMedian{}, kibMedian{}, msMin{}, msMax{};
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        msMedian[kind] = median(ms[kind]);
        kibMedian[kind] = median(kib[kind]);
        msMin[kind] = *std::min_element(ms[kind].begin(), ms[kind].end());
        msMax[kind] = *std::max_element(ms[kind].begin(), ms[kind].end());
    }
    std::printf("exec to end of first paint, median of %d runs (%s)\n", runs, platform.c_str());
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
        std::printf("  %-5s : %8.2f ms  (min %7.2f, max %7.2f)   peak memory %8.0f KiB\n", kKinds[kind].c_str(),
                    msMedian[kind], msMin[kind], msMax[kind], kibMedian[kind]);
    std::printf("  main/bare  : %5.2f x time   %5.2f x memory\n", msMedian[0] / msMedian[1], kibMedian[0] / kibMedian[1]);
    std::printf("  main/label : %5.2f x time   %5.2f x memory\n", msMedian[0] / msMedian[2], kibMedian[0] / kibMedian[2]);
    std::printf("  label/bare : %5.2f x time   %5.2f x memory\n", msMedian[2] / msMedian[1], kibMedian[2] / kibMedian[1]);
    std::fflush(stdout);
}

std::optional<unsigned long long> callgrindTotal(const std::string &profile)
{
    std::ifstream in(profile);
    std::string line;
    std::optional<unsigned long long> total;
    while (std::getline(in, line)) {
        if (line.starts_with("summary:") || line.starts_with("totals:"))
            total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    return total;
}

int runCallgrind(const std::string &self, const std::string &keepDir, const std::string &errPath)
{
    std::string dir = keepDir;
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "startup_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("mkdtemp failed");
        dir = pattern;
    } else {
        std::filesystem::create_directories(dir);
    }
    Environment env;
    env.set("QT_QPA_PLATFORM", "offscreen");
    std::array<unsigned long long, 3> counts{};
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        const std::string profile = dir + "/callgrind.out." + kKinds[kind];
        const ChildResult child = runProcess(
            {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile, self, "--child", kKinds[kind]}, env,
            errPath, 600000);
        if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
            fail("valgrind failed for " + kKinds[kind] + "; its messages:\n" + readFile(errPath));
        const std::optional<unsigned long long> total = callgrindTotal(profile);
        if (!total)
            fail("no total in " + profile);
        counts[kind] = *total;
    }
    std::printf("instructions from exec to exit after the first paint (callgrind, offscreen)\n");
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
        std::printf("  %-5s : %15llu Ir\n", kKinds[kind].c_str(), counts[kind]);
    std::printf("  main/label : %5.2f x   (target <= 1.6)\n", double(counts[0]) / double(counts[2]));
    std::printf("  main/bare  : %5.2f x\n", double(counts[0]) / double(counts[1]));
    std::printf("  label/bare : %5.2f x\n", double(counts[2]) / double(counts[1]));
    if (keepDir.empty())
        std::filesystem::remove_all(dir);
    else
        std::printf("  profiles kept in %s\n", dir.c_str());
    return 0;
}

int runParent(int argc, char **argv)
{
    const std::string self = selfPath();
    std::string errPattern = (std::filesystem::temp_directory_path() / "startup_bench.err.XXXXXX").string();
    const int errFd = mkstemp(errPattern.data());
    if (errFd < 0)
        fail("mkstemp failed");
    close(errFd);
    struct RemoveOnExit {
        std::string path;
        ~RemoveOnExit() { std::filesystem::remove(path); }
    } removeErr{errPattern};

    if (argc >= 2 && std::strcmp(argv[1], "--callgrind") == 0)
        return runCallgrind(self, argc >= 3 ? argv[2] : "", errPattern);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    measurePlatform(self, "offscreen", Environment(), runs, errPattern);

    std::string whyNot;
    const std::unique_ptr<PrivateXvfb> xvfb = PrivateXvfb::start(whyNot);
    if (!xvfb) {
        std::printf("xcb skipped: %s\n", whyNot.c_str());
        return 0;
    }
    Environment env;
    env.set("DISPLAY", xvfb->display());
    measurePlatform(self, "xcb", env, runs, errPattern);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);
    try {
        return runParent(argc, argv);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "startup_bench: %s\n", failure.what());
        return 1;
    }
}
