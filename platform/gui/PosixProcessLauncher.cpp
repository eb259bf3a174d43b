/*
 * Launches external programs with posix_spawn and tracks each as a ChildProcess. start gives the
 * child /dev/null for input and errors, and for output either /dev/null or the write end of a pipe
 * whose non-blocking read end PosixChild then owns. Output is gathered only when polled: each
 * finished() call drains what the pipe holds and reaps with a non-blocking waitpid, so the caller
 * must keep calling it for long output to be read and the child reaped. findProgram resolves a
 * bare name against PATH and never looks in the current folder.
 */
#include "platform/gui/PosixProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

class PosixChild final : public ChildProcess {
public:
    // Takes ownership of outputFd, -1 when nothing is captured; it is closed at end of file or in
    // the destructor.
    PosixChild(pid_t pid, int outputFd) : pid_(pid), fd_(outputFd) {}
    ~PosixChild() override {
        // One more look, so a child that has ended leaves no zombie behind.
        if (!done_) finished();
        if (fd_ >= 0) ::close(fd_);
    }

    bool finished() override {
        if (done_) return true;
        drain();
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        // 0 means still running; -1 from waitpid also counts as ended, with the status left at -1.
        if (r == 0) return false;
        done_ = true;
        // A child ended by a signal reports -1.
        if (r == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // What is left in the pipe; a grandchild may still hold it open, so no waiting for its end.
        drain();
        return true;
    }
    int exitStatus() const override { return status_; }
    const std::string& output() const override { return output_; }
    void terminate() override {
        // Only sends the signal; a later finished() call notices the end and reaps the child.
        if (!done_) ::kill(pid_, SIGTERM);
    }

private:
    void drain() {
        if (fd_ < 0) return;
        char buffer[4096];
        for (;;) {
            // The descriptor is non-blocking, so an empty pipe returns -1 with EAGAIN and ends the
            // loop with fd_ still open; 0 means every writer has closed it.
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                output_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                ::close(fd_);
                fd_ = -1;
            }
            return;
        }
    }

    pid_t pid_;
    int fd_;
    bool done_ = false;
    int status_ = -1;
    std::string output_;
};

}  // namespace

std::string PosixProcessLauncher::findProgram(const std::string& name) const {
    if (name.empty()) return "";
    const auto runnable = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    // A name with a slash is checked as given and not searched for.
    if (name.find('/') != std::string::npos) return runnable(name) ? name : "";
    const char* env = std::getenv("PATH");
    // Used only when PATH is unset.
    const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // With "/usr/bin:" the loop sees "/usr/bin" and then an empty entry after the trailing colon,
    // which is skipped.
    while (start <= path.size()) {
        const std::size_t end = path.find(':', start);
        const std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry would mean the current folder: never looked in.
        if (!folder.empty() && runnable(folder + "/" + name)) return folder + "/" + name;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

std::unique_ptr<ChildProcess> PosixProcessLauncher::start(const std::vector<std::string>& arguments,
                                                          bool captureOutput) {
    if (arguments.empty() || arguments[0].empty()) return nullptr;
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of spawned children; only the dup2 onto descriptor 1 reaches
    // the child, as a copy without that flag.
    if (captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program's own signal handlers and mask are not the child's business.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::vector<char*> argv;
    // posix_spawn takes char*, but the strings are not changed and outlive the call.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so arguments[0] must already be a path, such as one from
    // findProgram.
    const int error = ::posix_spawn(&pid, arguments[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops its write end so that end of file comes once the child and anything
    // inheriting it have closed theirs.
    if (captureOutput) ::close(pipeFds[1]);
    if (error != 0) {
        if (captureOutput) ::close(pipeFds[0]);
        return nullptr;
    }
    // Non-blocking, so drain in finished() never waits for a child still writing.
    if (captureOutput) ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    return std::make_unique<PosixChild>(pid, captureOutput ? pipeFds[0] : -1);
}
