// Times whole commands side by side on an X display: a window command until
// its first top-level window is mapped and then until the last drawing on the
// screen before it rests for 300 ms (the window as the user sees it, painted;
// the process is then ended), an exit command until it exits. The commands run in turn,
// RUNS rounds after one warm-up round; prints each one's median, minimum and
// maximum in milliseconds, each one's median ratio to the first, and the
// median processor time (user + system, all its threads) it used.
// --before SHELL_COMMAND runs that command before every timed run (say, to
// empty the page cache).
// usage: time_to_visible [--before SHELL_COMMAND] RUNS {window|exit} CMD [ARGS...] [:: {window|exit} CMD [ARGS...]]...
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    bool window = false;
    std::vector<char*> argv;
    std::vector<double> ms;      // to the end: exit, or the window painted
    std::vector<double> mapped;  // window: to the map
    std::vector<double> cpu;     // user + system
};

int damageEvent = 0;
Damage screenDamage = 0;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double CpuMs(const rusage& ru) {
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

pid_t Start(Command& c) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(c.argv[0], c.argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the first MapNotify of a child of the root, then for the screen's
// drawing to rest; or for the child's exit.
double RunWindow(Display* dpy, Command& c) {
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
    }
    XDamageSubtract(dpy, screenDamage, None, None);
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = Start(c);
    double mapped = -1;
    double painted = -1;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0) mapped = painted = Since(t0);
            if (e.type == damageEvent + XDamageNotify) {
                XDamageSubtract(dpy, screenDamage, None, None);
                if (mapped >= 0) painted = Since(t0);
            }
        }
        if (mapped >= 0 && Since(t0) - painted > 300) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended without a window\n", c.argv[0]);
            return -1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 10);
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    c.mapped.push_back(mapped);
    c.cpu.push_back(CpuMs(ru));
    return painted;
}

double RunExit(Command& c) {
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = Start(c);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const double ms = Since(t0);
    c.cpu.push_back(CpuMs(ru));
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) std::fprintf(stderr, "%s failed\n", c.argv[0]);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* before = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--before") == 0) {
        before = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: time_to_visible [--before SHELL_COMMAND] RUNS {window|exit} CMD [ARGS...] [:: {window|exit} CMD...]...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Command> commands;
    for (int i = 2; i < argc;) {
        Command c;
        c.window = std::strcmp(argv[i], "window") == 0;
        for (++i; i < argc && std::strcmp(argv[i], "::") != 0; ++i) c.argv.push_back(argv[i]);
        if (i < argc) ++i;
        if (c.argv.empty()) return 2;
        c.argv.push_back(nullptr);
        commands.push_back(std::move(c));
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the display has no DAMAGE extension\n");
        return 2;
    }
    // All drawing on the screen, whichever window it lands in.
    screenDamage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportNonEmpty);
    XFlush(dpy);
    for (int round = 0; round <= runs; ++round) {
        for (Command& c : commands) {
            if (before && std::system(before) != 0) std::fprintf(stderr, "the command before failed\n");
            const double ms = c.window ? RunWindow(dpy, c) : RunExit(c);
            if (ms < 0) return 1;
            if (round > 0) {
                c.ms.push_back(ms);
            } else {  // round 0 warms the caches
                c.cpu.clear();
                c.mapped.clear();
            }
        }
    }
    const double first = Median(commands[0].ms);
    for (const Command& c : commands) {
        std::string line;
        for (char* const* a = c.argv.data(); *a; ++a) (line += *a) += ' ';
        const double m = Median(c.ms);
        char mappedText[32] = "";
        if (c.window) std::snprintf(mappedText, sizeof mappedText, "mapped %7.1f", Median(c.mapped));
        std::printf("%9.1f ms  (min %7.1f, max %7.1f)  ratio %.2f  cpu %7.1f  %-14s  %s %s\n", m,
                    *std::min_element(c.ms.begin(), c.ms.end()), *std::max_element(c.ms.begin(), c.ms.end()),
                    m / first, Median(c.cpu), mappedText, c.window ? "painted" : "exit   ", line.c_str());
    }
    XCloseDisplay(dpy);
    return 0;
}
