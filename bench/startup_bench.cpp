// Time from exec to the end of the first full paint of the real window program, beside its floors
// (bench/window_floor: a bare Qt Widgets window at the size the window program opens at on the
// bench's server, and the same window with one Chinese label; bench/forms_floor: the window's
// forms as uic builds them, with Qt's own classes in place of the program's, which draws the same
// widgets and captions and does nothing else), with the peak memory of each at that moment and,
// under callgrind, the instructions each executes to get there.
//
// Every program is started the same way, as a fresh process on a private Xvfb that this bench
// starts (-displayfd), and timed to the same event seen from outside, in the X server: the first
// moment at which every pixel of the program's top-level window has been drawn by the program
// since it was created. The bench watches that with the X DAMAGE extension (a damage object on
// each new top-level window, its rectangles added up until they cover the window). Nothing is
// added to the programs: no hook, no plugin, no preloaded library, no extra argument.
//
//   window  : vellumark-window, the window program itself
//   command : vellumark with no command, which execs vellumark-window
//   bare    : window_floor bare
//   label   : window_floor label
//   forms   : forms_floor
//
// Time: CLOCK_MONOTONIC right before posix_spawn to the arrival of the damage event that
// completes the window. Samples of the kinds are interleaved, the first kind rotating; medians.
// Memory: the process's VmHWM (peak resident set) read from /proc when the window is complete.
// Instructions: each program under callgrind on the same server; when its window is complete it
// is sent SIGUSR2, which none of them handles, so it ends by the signal's default action and
// callgrind writes its counts: exec to the first full paint, plus the idle moment until the
// signal lands. (The command is left out there: callgrind loses the counts of the image an exec
// replaces.)
//
// Each sample gets a new empty XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so the window program starts
// as on a first run (no preferences, no other instance) and no sample sees another's leftovers.
//
//   startup_bench [--runs N] [--callgrind-runs N] [--keep DIR] [--trace KIND]
//     --runs N            timed samples of each kind (default 15)
//     --callgrind-runs N  callgrind samples of each kind (default 1; 0 leaves callgrind out)
//     --keep DIR          keeps the callgrind profiles in DIR
//     --trace KIND        starts KIND once and prints every window and damage event it causes

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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
#include <map>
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

// Thrown on any failure, so that children and the private X server are stopped on the way out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &what)
{
    throw Failure(what);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &entry : strings)
        result.push_back(entry.data());
    result.push_back(nullptr);
    return result;
}

// The bench's environment with some variables replaced or added.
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
    std::vector<std::string> entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

std::string makeTempDir(const char *name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
    if (!mkdtemp(pattern.data()))
        fail("mkdtemp failed");
    return pattern;
}

// ---------------------------------------------------------------------------------------------
// The private X server

class PrivateXvfb {
public:
    // Xvfb picks a free display and writes its number to the descriptor it is given.
    static std::unique_ptr<PrivateXvfb> start()
    {
        std::array<int, 2> pipeFds{};
        if (pipe2(pipeFds.data(), O_CLOEXEC) != 0)
            fail("pipe2 failed");
        // Only the write end goes to Xvfb, under a number of its own without close-on-exec.
        const int displayFd = fcntl(pipeFds[1], F_DUPFD, 10);
        close(pipeFds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(displayFd), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char *> argv = pointers(args);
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
            fail(std::string("cannot start Xvfb: ") + std::strerror(spawnError));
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
        if (number.empty())
            fail("Xvfb did not report a display");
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

// ---------------------------------------------------------------------------------------------
// Watching the server for a top-level window drawn whole

// Which pixels of one window the program has drawn since the window was created.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> drawn;
    std::size_t count = 0;
    bool mapped = false;

    void resize(int w, int h)
    {
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        drawn.assign(std::size_t(w) * std::size_t(h), 0);
        count = 0;
    }
    void add(int x, int y, int w, int h)
    {
        const int left = std::max(0, x), top = std::max(0, y);
        const int right = std::min(width, x + w), bottom = std::min(height, y + h);
        for (int row = top; row < bottom; ++row) {
            std::uint8_t *line = drawn.data() + std::size_t(row) * std::size_t(width);
            for (int column = left; column < right; ++column) {
                count += line[column] == 0;
                line[column] = 1;
            }
        }
    }
    bool complete() const { return mapped && width > 0 && count == std::size_t(width) * std::size_t(height); }
};

class ServerWatch {
public:
    explicit ServerWatch(const std::string &display)
    {
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to " + display);
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event;
        xcb_damage_query_version_reply_t *version =
            xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr);
        if (!version)
            fail("DAMAGE did not answer");
        std::free(version);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~ServerWatch() { xcb_disconnect(m_connection); }
    ServerWatch(const ServerWatch &) = delete;
    ServerWatch &operator=(const ServerWatch &) = delete;

    // Forgets the windows of earlier samples.
    void reset() { m_windows.clear(); }

    // Waits until a top-level window made since the last reset has been drawn whole, or the
    // process has ended, or the deadline has passed. Returns the monotonic time of the event that
    // completed the window, with the window's size.
    struct Painted {
        std::int64_t ns;
        int width;
        int height;
        xcb_window_t window;
    };
    std::optional<Painted> waitForFullPaint(pid_t pid, std::int64_t deadlineNs, bool trace, std::int64_t startNs)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const std::int64_t now = monotonicNs();
                const std::optional<Painted> painted = handle(event, trace, now - startNs);
                std::free(event);
                if (painted)
                    return Painted{now, painted->width, painted->height, painted->window};
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the connection to the private X server");
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail("the program ended before its window was drawn");
            const std::int64_t left = (deadlineNs - monotonicNs()) / 1'000'000;
            if (left <= 0)
                return std::nullopt;
            pollfd readable{fd, POLLIN, 0};
            poll(&readable, 1, int(std::min<std::int64_t>(left, 50)));
        }
    }

    // How many different pixel values the window holds now.
    std::size_t colours(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return 0;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height,
                          ~0u),
            nullptr);
        std::free(geometry);
        if (!image)
            return 0;
        const std::uint8_t *data = xcb_get_image_data(image);
        std::vector<std::uint32_t> pixels(std::size_t(xcb_get_image_data_length(image)) / 4);
        std::memcpy(pixels.data(), data, pixels.size() * 4);
        std::free(image);
        for (std::uint32_t &pixel : pixels)
            pixel &= 0xffffff;
        std::sort(pixels.begin(), pixels.end());
        return std::size_t(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
    }

    // Prints what the server reports for a while longer.
    void printFor(int ms, std::int64_t startNs)
    {
        const std::int64_t end = monotonicNs() + std::int64_t(ms) * 1'000'000;
        const int fd = xcb_get_file_descriptor(m_connection);
        while (monotonicNs() < end) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                handle(event, true, monotonicNs() - startNs);
                std::free(event);
            }
            pollfd readable{fd, POLLIN, 0};
            poll(&readable, 1, 20);
        }
    }

private:
    std::optional<Painted> handle(xcb_generic_event_t *event, bool trace, std::int64_t sinceStart)
    {
        const int type = event->response_type & 0x7f;
        const double ms = double(sinceStart) / 1e6;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (trace)
                std::printf("%9.2f ms  create 0x%x  %dx%d%s\n", ms, created->window, created->width, created->height,
                            created->override_redirect ? "  override-redirect" : "");
            // Popups and tooltips are not the program's window.
            if (created->parent != m_root || created->override_redirect)
                return std::nullopt;
            // Before the window can be mapped, let alone drawn: the program waits for its map to
            // be answered with an expose before it paints.
            const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(m_connection);
            m_windows[created->window].resize(created->width, created->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (trace)
                std::printf("%9.2f ms  map    0x%x\n", ms, mapped->window);
            if (const auto found = m_windows.find(mapped->window); found != m_windows.end()) {
                found->second.mapped = true;
                if (found->second.complete())
                    return Painted{0, found->second.width, found->second.height, mapped->window};
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            m_windows.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
        } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            const auto found = m_windows.find(damage->drawable);
            if (trace)
                std::printf("%9.2f ms  damage 0x%x  %dx%d+%d+%d of %dx%d\n", ms, damage->drawable, damage->area.width,
                            damage->area.height, damage->area.x, damage->area.y, damage->geometry.width,
                            damage->geometry.height);
            if (found == m_windows.end())
                return std::nullopt;
            Coverage &coverage = found->second;
            coverage.resize(damage->geometry.width, damage->geometry.height);
            coverage.add(damage->area.x, damage->area.y, damage->area.width, damage->area.height);
            if (coverage.complete())
                return Painted{0, coverage.width, coverage.height, damage->drawable};
        }
        // Errors (a window gone before its damage object was made) and other events: nothing.
        return std::nullopt;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = 0;
    std::map<xcb_window_t, Coverage> m_windows;
};

// ---------------------------------------------------------------------------------------------
// Samples

struct Kind {
    const char *key;
    std::string title;
    std::vector<std::string> command;
};

// The floors are drawn at the window program's own size, as it opens on this server.
std::vector<Kind> kinds(int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return {
        {"window", "vellumark-window", {VELLUMARK_WINDOW_PROGRAM}},
        {"command", "vellumark (execs the window)", {VELLUMARK_COMMAND}},
        {"bare", "floor: bare window " + size, {WINDOW_FLOOR, "bare", size}},
        {"label", "floor: window + 1 Chinese label", {WINDOW_FLOOR, "label", size}},
        {"forms", "floor: the window's forms alone", {FORMS_FLOOR, size}},
    };
}

long peakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Sample {
    double ms = 0;
    long kib = 0;
    int width = 0;
    int height = 0;
};

class Bench {
public:
    Bench()
        : m_server(PrivateXvfb::start())
        , m_watch(m_server->display())
        , m_errPath(makeTempDir("startup_bench") + "/stderr")
    {
    }
    ~Bench() { std::filesystem::remove_all(std::filesystem::path(m_errPath).parent_path()); }

    // Starts the command with a fresh configuration and runtime folder, waits for its window to be
    // drawn whole, takes the figures and ends it with endSignal.
    Sample run(std::vector<std::string> command, int endSignal, int timeoutMs, bool trace = false)
    {
        const std::string home = makeTempDir("startup_bench.home");
        struct RemoveOnExit {
            std::string path;
            ~RemoveOnExit() { std::filesystem::remove_all(path); }
        } removeHome{home};
        std::filesystem::create_directory(home + "/config");
        std::filesystem::create_directory(home + "/run");
        std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
        Environment env;
        env.set("DISPLAY", m_server->display());
        env.set("QT_QPA_PLATFORM", "xcb");
        env.set("XDG_CONFIG_HOME", home + "/config");
        env.set("XDG_RUNTIME_DIR", home + "/run");
        std::vector<std::string> envStrings = env.entries();
        std::vector<char *> envp = pointers(envStrings);
        std::vector<char *> argv = pointers(command);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        m_watch.reset();
        pid_t pid = 0;
        const std::int64_t startNs = monotonicNs();
        const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawnError != 0)
            fail("cannot start " + command[0] + ": " + std::strerror(spawnError));

        std::optional<ServerWatch::Painted> painted;
        try {
            painted = m_watch.waitForFullPaint(pid, startNs + std::int64_t(timeoutMs) * 1'000'000, trace, startNs);
        } catch (const Failure &) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            fail(command[0] + ": its window was never drawn whole; its messages:\n" + readFile(m_errPath));
        }
        Sample sample;
        if (painted) {
            sample = {double(painted->ns - startNs) / 1e6, peakKib(pid), painted->width, painted->height};
            if (trace) {
                // Stopped at once, what the window shows is what the program had drawn by then.
                kill(pid, SIGSTOP);
                std::printf("colours in the window when it was complete: %zu\n", m_watch.colours(painted->window));
                kill(pid, SIGCONT);
                m_watch.printFor(1000, startNs);
            }
        }
        kill(pid, painted ? endSignal : SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!painted)
            fail(command[0] + ": its window was not drawn whole in time; its messages:\n" + readFile(m_errPath));
        return sample;
    }

    const std::string &errPath() const { return m_errPath; }

private:
    std::unique_ptr<PrivateXvfb> m_server;
    ServerWatch m_watch;
    std::string m_errPath;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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

struct Options {
    int runs = 15;
    int callgrindRuns = 1;
    std::string keep;
    std::string trace;
};

void measureTime(Bench &bench, const std::vector<Kind> &all, int runs)
{
    std::vector<std::vector<double>> ms(all.size()), kib(all.size());
    std::vector<Sample> last(all.size());
    // One sample of each kind first, untimed: the font cache and the binaries in the page cache.
    for (const Kind &kind : all)
        bench.run(kind.command, SIGKILL, 60000);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t step = 0; step < all.size(); ++step) {
            const std::size_t index = (std::size_t(run) + step) % all.size();
            last[index] = bench.run(all[index].command, SIGKILL, 60000);
            ms[index].push_back(last[index].ms);
            kib[index].push_back(double(last[index].kib));
        }
    }
    std::printf("exec to end of first full paint, private Xvfb (xcb), median of %d interleaved runs\n", runs);
    std::printf("  %-34s %9s %9s %9s %12s %9s\n", "program", "median ms", "min ms", "max ms", "peak KiB", "window");
    std::vector<double> msMedian(all.size()), kibMedian(all.size());
    for (std::size_t index = 0; index < all.size(); ++index) {
        msMedian[index] = median(ms[index]);
        kibMedian[index] = median(kib[index]);
        std::printf("  %-34s %9.2f %9.2f %9.2f %12.0f %4dx%-4d\n", all[index].title.c_str(), msMedian[index],
                    *std::min_element(ms[index].begin(), ms[index].end()),
                    *std::max_element(ms[index].begin(), ms[index].end()), kibMedian[index], last[index].width,
                    last[index].height);
    }
    // Indexes into kinds(): window, command, bare, label, forms.
    std::printf("  ratios (time | peak memory)\n");
    const auto both = [&](const char *name, std::size_t part, std::size_t floor) {
        std::printf("  %-34s %7.2f x time   %5.2f x memory\n", name, msMedian[part] / msMedian[floor],
                    kibMedian[part] / kibMedian[floor]);
    };
    both("window / label floor", 0, 3);
    both("window / bare floor", 0, 2);
    both("command / label floor", 1, 3);
    both("command / window", 1, 0);
    both("label floor / bare floor", 3, 2);
    both("window / forms floor", 0, 4);
    std::fflush(stdout);
}

void measureInstructions(Bench &bench, const std::vector<Kind> &all, int runs, const std::string &keep)
{
    const std::string dir = keep.empty() ? makeTempDir("startup_bench.callgrind") : keep;
    std::filesystem::create_directories(dir);
    std::vector<std::size_t> measured;
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (std::strcmp(all[index].key, "command") != 0)
            measured.push_back(index);
    }
    std::vector<std::vector<double>> counts(all.size());
    for (int run = 0; run < runs; ++run) {
        for (const std::size_t index : measured) {
            const std::string profile =
                dir + "/callgrind.out." + all[index].key + (runs > 1 ? "." + std::to_string(run) : std::string());
            std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile};
            command.insert(command.end(), all[index].command.begin(), all[index].command.end());
            bench.run(command, SIGUSR2, 600000);
            const std::optional<unsigned long long> total = callgrindTotal(profile);
            if (!total)
                fail("no total in " + profile + "; valgrind's messages:\n" + readFile(bench.errPath()));
            counts[index].push_back(double(*total));
        }
    }
    std::printf("instructions from exec to the first full paint (callgrind, private Xvfb, median of %d)\n", runs);
    for (const std::size_t index : measured)
        std::printf("  %-34s %15.0f Ir\n", all[index].title.c_str(), median(counts[index]));
    const double window = median(counts[0]), bare = median(counts[2]), label = median(counts[3]),
                 forms = median(counts[4]);
    std::printf("  %-34s %7.2f x\n", "window / label floor", window / label);
    std::printf("  %-34s %7.2f x\n", "window / bare floor", window / bare);
    std::printf("  %-34s %7.2f x\n", "label floor / bare floor", label / bare);
    std::printf("  %-34s %7.2f x\n", "window / forms floor", window / forms);
    if (keep.empty())
        std::filesystem::remove_all(dir);
    else
        std::printf("  profiles kept in %s\n", dir.c_str());
    std::fflush(stdout);
}

int usage()
{
    std::fputs("usage: startup_bench [--runs N] [--callgrind-runs N] [--keep DIR] [--trace window|command|bare|label|forms]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int arg = 1; arg < argc; ++arg) {
        const bool hasValue = arg + 1 < argc;
        if (std::strcmp(argv[arg], "--runs") == 0 && hasValue)
            options.runs = std::max(1, std::atoi(argv[++arg]));
        else if (std::strcmp(argv[arg], "--callgrind-runs") == 0 && hasValue)
            options.callgrindRuns = std::max(0, std::atoi(argv[++arg]));
        else if (std::strcmp(argv[arg], "--keep") == 0 && hasValue)
            options.keep = argv[++arg];
        else if (std::strcmp(argv[arg], "--trace") == 0 && hasValue)
            options.trace = argv[++arg];
        else
            return usage();
    }
    try {
        Bench bench;
        const Sample opened = bench.run({VELLUMARK_WINDOW_PROGRAM}, SIGKILL, 60000);
        const std::vector<Kind> all = kinds(opened.width, opened.height);
        if (!options.trace.empty()) {
            const auto kind = std::find_if(all.begin(), all.end(),
                                           [&](const Kind &k) { return options.trace == k.key; });
            if (kind == all.end())
                return usage();
            const Sample sample = bench.run(kind->command, SIGKILL, 60000, true);
            std::printf("drawn whole at %.2f ms, %dx%d, peak %ld KiB\n", sample.ms, sample.width, sample.height,
                        sample.kib);
            return 0;
        }
        measureTime(bench, all, options.runs);
        if (options.callgrindRuns > 0)
            measureInstructions(bench, all, options.callgrindRuns, options.keep);
        return 0;
    } catch (const Failure &failure) {
        std::fprintf(stderr, "startup_bench: %s\n", failure.what());
        return 1;
    }
}
