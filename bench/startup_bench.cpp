// Start-up time of two programs, measured from the X server's side: from the moment a program
// is started to the first map of a top-level window at least `minimumWidth` wide (the main
// window, not a tool window). The programs start alternately, so a load elsewhere on the
// machine weighs on both alike; each is ended once its window is mapped.
// usage: quillory-bench-startup RUNS PROGRAM_A PROGRAM_B   (DISPLAY names the X server)
// Prints each program's median in ms and the ratio B / A, for the wall time and for the CPU
// time the program's threads had used by then (read from /proc: a load elsewhere on the machine
// stretches the wall time but hardly the CPU time, so the second ratio holds on a busy machine).
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint16_t minimumWidth = 1000;
constexpr auto mapTimeout = std::chrono::seconds(30);

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

// The width of `window`, or nothing when it has gone already.
std::optional<std::uint16_t> windowWidth(xcb_connection_t* connection, xcb_window_t window) {
    const std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return reply->width;
}

// Waits for the main window of the program just started; false on time-out or when the
// server went away.
bool waitForMainWindow(xcb_connection_t* connection, Clock::time_point deadline) {
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect != 0) {
                continue;  // menus and tooltips
            }
            if (windowWidth(connection, map->window).value_or(0) >= minimumWidth) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

// Drops the events the previous program's windows left behind: after a round trip every
// event the server sent before it has arrived.
void drainEvents(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
}

// The CPU time in ms that the live threads of `pid` have run (each thread's schedstat starts
// with its time on a CPU in ns).
double cpuTimeMs(pid_t pid) {
    namespace fs = std::filesystem;
    double total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds) {
            total += static_cast<double>(nanoseconds) / 1e6;
        }
    }
    return total;
}

struct StartTimes {
    double wallMs = 0;
    double cpuMs = 0;
};

// Starts `program`, waits for its main window and ends it. Returns the times to the map.
std::optional<StartTimes> timeStart(xcb_connection_t* connection, const std::string& program) {
    drainEvents(connection);
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const Clock::time_point started = Clock::now();
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return std::nullopt;
    }
    const bool mapped = waitForMainWindow(connection, started + mapTimeout);
    const Clock::time_point shown = Clock::now();
    const double cpu = cpuTimeMs(child);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!mapped) {
        std::fprintf(stderr, "%s showed no main window\n", program.c_str());
        return std::nullopt;
    }
    return StartTimes{std::chrono::duration<double, std::milli>(shown - started).count(), cpu};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> programs{argv[2], argv[3]};

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // One start of each first, not counted: it fills the file cache and the app's data folder.
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> cpuTimes(programs.size());
    bool failed = false;
    for (int run = -1; run < runs && !failed; ++run) {
        // Alternate which one goes first, so neither always follows the other.
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            const std::size_t index = (turn + static_cast<std::size_t>(run + 1)) % programs.size();
            const std::optional<StartTimes> elapsed = timeStart(connection, programs[index]);
            if (!elapsed) {
                failed = true;
                break;
            }
            if (run >= 0) {
                times[index].push_back(elapsed->wallMs);
                cpuTimes[index].push_back(elapsed->cpuMs);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    xcb_disconnect(connection);
    if (failed) {
        return 1;
    }
    const double first = median(times[0]);
    const double second = median(times[1]);
    const double firstCpu = median(cpuTimes[0]);
    const double secondCpu = median(cpuTimes[1]);
    std::printf("%s: median %.0f ms (CPU %.0f ms) over %d starts\n", programs[0].c_str(), first,
                firstCpu, runs);
    std::printf("%s: median %.0f ms (CPU %.0f ms) over %d starts\n", programs[1].c_str(), second,
                secondCpu, runs);
    std::printf("ratio: %.2f\n", second / first);
    std::printf("CPU ratio: %.2f\n", secondCpu / firstCpu);
    return 0;
}
