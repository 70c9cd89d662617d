// Every error that a file call of the system can return, met at every occurrence of every file
// call that a run makes: strace injects the error into that one call, and the run is judged on
// its error number, exit status, report line and the files it leaves behind.
//
// A reference run, traced, lists the calls. Each call is told by what it acts on (the list file,
// the ASCII file, a directory being searched, standard output) and what it does there, and that
// decides the error number the run must end with, from the program's table of errno values.
// What the files must hold afterwards follows from the calls before it: the reference run did
// exactly those, and the failing call none of its work.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "failure/error_messages.h"
#include "tests/e2e/ascii_lines.h"
#include "tests/e2e/run_program.h"

namespace {

// The file calls traced, and the errors injected into each of them.
constexpr const char* kFileCalls =
    "openat,open,close,read,pread64,write,pwrite64,newfstatat,fstat,lstat,stat,statx,fcntl,"
    "ftruncate,fallocate,getdents64,lseek,ioctl";
struct Errno {
  int value;
  const char* name;
};
const std::vector<Errno> kErrors = {
    {EIO, "EIO"},       {ENOSPC, "ENOSPC"}, {EDQUOT, "EDQUOT"}, {EFBIG, "EFBIG"},
    {EINTR, "EINTR"},   {EAGAIN, "EAGAIN"}, {ENOMEM, "ENOMEM"}, {EMFILE, "EMFILE"},
    {EACCES, "EACCES"}, {EROFS, "EROFS"},   {ENXIO, "ENXIO"},
    // Only for the locks: a lock that cannot be taken at all.
    {ENOLCK, "ENOLCK"}, {EDEADLK, "EDEADLK"},
    // Only for the reservation: a file system that cannot reserve space.
    {EOPNOTSUPP, "EOPNOTSUPP"}};

// --- the runs --------------------------------------------------------------------------------

using Files = std::map<std::string, std::string>;  // relative path -> bytes ("" for a directory)

struct Scenario {
  std::string name;
  int mode;
  Files files;  // the directory before the run; a path ending in '/' is a directory
  std::vector<std::string> args;
  std::string list, ascii;  // the paths the program's two files have, or get, on disk
};

struct Outcome {
  int status = -1;  // the exit status; -1 when the run did not exit
  std::string output;
  Files files;
  std::string errors;  // standard error: the program's line, and strace's complaints if any
};

void Populate(const std::string& directory, const Files& files) {
  for (const auto& [path, bytes] : files) {
    if (path.ends_with('/')) {
      std::filesystem::create_directories(directory + "/" + path);
    } else {
      WriteFileBytes(directory + "/" + path, bytes);
    }
  }
}

Files Contents(const std::string& directory) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    std::string path = std::filesystem::relative(entry.path(), directory).string();
    if (entry.is_directory()) {
      files[path + "/"] = "";
    } else {
      files[path] = ReadFileBytes(entry.path());
    }
  }
  return files;
}

// Runs strace with the program and args in directory, in a session of its own (no terminal).
Outcome Trace(const Scenario& scenario, const std::string& directory,
              const std::vector<std::string>& strace_options) {
  const std::string output = directory + ".out", errors = directory + ".err";
  std::vector<std::string> argv = {"strace", "-qq", "-o", "/dev/null"};
  argv.insert(argv.end(), strace_options.begin(), strace_options.end());
  argv.push_back(RecflipBinary());
  argv.insert(argv.end(), scenario.args.begin(), scenario.args.end());
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  // A sanitizer build's leak check cannot run under ptrace.
  std::vector<std::string> environment = {"ASAN_OPTIONS=detect_leaks=0"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("ASAN_OPTIONS=")) environment.push_back(*entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  Outcome outcome;
  if (posix_spawnp(&child, "strace", &actions, &attributes, args.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  outcome.output = ReadFileBytes(output);
  outcome.errors = ReadFileBytes(errors);
  outcome.files = Contents(directory);
  unlink(output.c_str());
  unlink(errors.c_str());
  return outcome;
}

// --- the calls of the reference run ----------------------------------------------------------

enum class Kind {
  kIgnored,      // not a file of the run (the terminal, /dev/null, the loader's files)
  kStart,        // the start-up's looks at the standard descriptors and the terminal: with none
                 // there, their errors change nothing
  kOutput,       // a write of the screen text to standard output
  kSearch,       // looking a name up: the presence probe, or resolving a name for its open
  kCloseSearch,  // closing a directory that was searched
  kOpenSource,   // opening the file that is read
  kOpenTarget,   // opening the file that is written, created when absent
  kLock,
  kSize,
  kReserve,  // reserving the space of the text of -C:1 before its old bytes change
  kCut,      // cutting the text of -C:1 to its length, once written
  kRead,
  kWrite,
  kKeep,        // keeping the list open past its close, to put it back if the close fails
  kClose,
  kCloseKept,   // closing what was kept, once the list's own close has succeeded
};

const char* KindName(Kind kind) {
  static const char* const kNames[] = {"ignored", "start", "output", "search", "close dir",
                                       "open source", "open target", "lock", "size", "reserve",
                                       "cut", "read", "write", "keep", "close", "close kept"};
  return kNames[static_cast<int>(kind)];
}

struct Call {
  std::string name;     // the system call
  int occurrence = 0;   // its number among the calls of that name, from 1 (strace's when=)
  Kind kind = Kind::kIgnored;
  bool on_target = false;
  bool follows_links = false;  // a look-up by path that follows symbolic links (stat)
  long result = 0;
  std::string line;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The calls of a trace (strace -y), each told by what it acts on.
std::vector<Call> ReadCalls(const std::string& trace, const Scenario& scenario,
                            const std::string& directory) {
  static const std::regex kLine(R"(^(\w+)\((.*)\) += (-?\d+|\?)(?:<([^>]*)>)?.*$)");
  static const std::regex kFd(R"re(^(\d+|AT_FDCWD)<([^>]*)>(?:, "([^"]*)")?)re");
  std::map<std::string, int> seen;
  std::vector<Call> calls;
  std::string kept_fd;  // the descriptor that keeps the list open past its close
  const auto in_run = [&](const std::string& path) {
    return path == directory || path.starts_with(directory + "/");
  };
  const char source = scenario.mode == 1 ? 'L' : 'A';
  std::map<std::string, bool> directories;  // relative directory paths of the run
  for (const auto& [path, bytes] : scenario.files) {
    if (path.ends_with('/')) directories[directory + "/" + path.substr(0, path.size() - 1)] = true;
  }
  const auto object = [&](const std::string& path) -> char {
    if (path == directory || directories.contains(path)) return 'D';
    if (!in_run(path)) return 0;
    const std::string base = Lower(BaseName(path));
    if (base == Lower(BaseName(scenario.list))) return 'L';
    if (base == Lower(BaseName(scenario.ascii))) return 'A';
    return 0;
  };
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) continue;
    Call call{match[1], ++seen[match[1]], Kind::kIgnored, false, false, 0, line};
    call.result = match[3] == "?" ? 0 : std::stol(match[3]);
    const std::string arguments = match[2];
    std::smatch fd;
    const bool has_fd = std::regex_search(arguments, fd, kFd);
    const std::string fd_number = has_fd ? std::string(fd[1]) : "";
    const std::string fd_path = has_fd ? std::string(fd[2]) : "";
    const std::string name = has_fd && fd[3].matched ? std::string(fd[3]) : "";
    const char on = object(fd_path);
    const std::string& n = call.name;
    if (n == "openat" || n == "open") {
      const std::string opened = match[4].matched ? std::string(match[4]) : fd_path + "/" + name;
      const char what = object(name.starts_with('/') ? name : opened);
      if (arguments.find("O_DIRECTORY") != std::string::npos ||
          arguments.find("O_PATH") != std::string::npos) {
        call.kind = in_run(fd_path) || in_run(opened) ? Kind::kSearch : Kind::kIgnored;
      } else if (name == "/dev/tty") {
        call.kind = Kind::kStart;
      } else if (what == source) {
        call.kind = Kind::kOpenSource;
      } else if (what == 'L' || what == 'A') {
        call.kind = Kind::kOpenTarget;
        call.on_target = true;
      }
    } else if (n == "newfstatat" || n == "statx" || n == "fstat" || n == "lstat" || n == "stat") {
      const bool by_descriptor = name.empty() && fd_number != "AT_FDCWD";
      if (by_descriptor && (on == 'L' || on == 'A')) {
        call.kind = Kind::kSize;
      } else if (by_descriptor ? on == 'D' : in_run(fd_path)) {
        call.kind = Kind::kSearch;
        call.follows_links = !by_descriptor && arguments.find("AT_SYMLINK_NOFOLLOW") == std::string::npos;
      }
    } else if (n == "getdents64" || n == "lseek") {
      if (on == 'D') call.kind = Kind::kSearch;
    } else if (n == "fcntl") {
      if (arguments.find("F_GETFD") != std::string::npos && std::stoi("0" + fd_number) <= 2) {
        call.kind = Kind::kStart;
      } else if (on == 'D') {
        call.kind = Kind::kSearch;
      } else if ((on == 'L' || on == 'A') && arguments.find("F_DUPFD") != std::string::npos) {
        call.kind = Kind::kKeep;
        kept_fd = std::to_string(call.result);
      } else if (on == 'L' || on == 'A') {
        call.kind = Kind::kLock;
      }
    } else if (n == "ioctl") {
      if (arguments.find("TCGETS") != std::string::npos && std::stoi("0" + fd_number) <= 2) {
        call.kind = Kind::kStart;
      }
    } else if (n == "fallocate") {
      if (on == 'A') call.kind = Kind::kReserve;
    } else if (n == "ftruncate") {
      if (on == 'A') call.kind = Kind::kCut;
    } else if (n == "read" || n == "pread64") {
      if (on == 'L' || on == 'A') call.kind = Kind::kRead;
    } else if (n == "write" || n == "pwrite64") {
      if (on == 'L' || on == 'A') {
        call.kind = Kind::kWrite;
      } else if (fd_number == "1") {
        call.kind = Kind::kOutput;
      }
    } else if (n == "close") {
      if (on == 'D') call.kind = Kind::kCloseSearch;
      if (on == 'L' || on == 'A') call.kind = fd_number == kept_fd ? Kind::kCloseKept : Kind::kClose;
    }
    if (call.kind != Kind::kIgnored && call.kind != Kind::kStart && call.kind != Kind::kOutput &&
        call.kind != Kind::kSearch && call.kind != Kind::kCloseSearch) {
      call.on_target = on == (scenario.mode == 1 ? 'A' : 'L') || call.on_target;
    }
    calls.push_back(call);
  }
  return calls;
}

// --- what a run must do ----------------------------------------------------------------------

// The error number of errno err met by a call of this kind, from the program's table.
int TableNumber(int err, Kind kind) {
  const bool opening = kind == Kind::kOpenSource || kind == Kind::kOpenTarget;
  const bool creating = kind == Kind::kOpenTarget;
  const bool writing = kind == Kind::kWrite || kind == Kind::kReserve || kind == Kind::kCut ||
                       kind == Kind::kKeep || kind == Kind::kClose || kind == Kind::kOutput;
  switch (err) {
    case EACCES: return kPathFileAccessError;
    case EROFS: return kPermissionDenied;
    case EAGAIN: return opening || kind == Kind::kLock ? kPermissionDenied : kDeviceIoError;
    case EMFILE: return kTooManyFiles;
    case ENOSPC:
    case EDQUOT: return creating ? kTooManyFiles : writing ? kDiskFull : kDeviceIoError;
    case EFBIG: return writing ? kDiskFull : kDeviceIoError;
    case ENXIO: return kDeviceUnavailable;
    case ENOMEM: return kOutOfMemory;
    case ENOLCK:
    case EDEADLK: return kind == Kind::kLock ? kPermissionDenied : kDeviceIoError;
    default: return kDeviceIoError;
  }
}

// The presence probe's answer to a failed look: a number, or 0 for "not there".
int ProbeNumber(int err) {
  switch (err) {
    case EIO: return kDeviceIoError;
    case EMFILE: return kTooManyFiles;
    case ENOMEM: return kOutOfMemory;
    default: return 0;
  }
}

struct Expected {
  enum { kCompletes, kNotFound, kReports } end;
  int number = 0;            // for kReports
  std::string file;          // for kReports: the name that the line on standard error gives,
                             // as typed or as the screens show it; empty: none
  bool output_kept = true;   // standard output as the reference run's
  Files files;
};

// What is wrong with the line on standard error of a fatal error: it must be one line that names
// the file that the failing call acted on, with the run's error number and message.
std::string ErrorLineWrong(const Expected& expected, const std::string& errors) {
  static const std::regex kLine("recflip: (?:(.*): )?error ([0-9]+), ([^:\n]+)(?:: [^\n]*)?\n");
  std::smatch match;
  if (!std::regex_match(errors, match, kLine)) return "no one line on standard error; ";
  std::string wrong;
  if (Lower(match[1]) != Lower(expected.file)) {
    wrong += "standard error names \"" + std::string(match[1]) + "\", not \"" + expected.file + "\"; ";
  }
  if (match[2] != std::to_string(expected.number) || match[3] != std::string(ErrorMessage(expected.number))) {
    wrong += "standard error tells of another error; ";
  }
  return wrong;
}

// The target's bytes after the calls before `at`, for a run that fails at `at`. -C:1 writes its
// text over the old one and then cuts it; -C:2 puts the list back as it was, unless the failure
// comes after the list's close has succeeded, once the append is whole.
Files FilesBefore(const Scenario& scenario, const std::vector<Call>& calls, size_t at,
                  const Files& final_files) {
  const std::string& target = scenario.mode == 1 ? scenario.ascii : scenario.list;
  const bool existed = scenario.files.contains(target);
  bool opened = false, cut = false, closed = false;
  size_t written = 0;
  for (size_t i = 0; i < at; ++i) {
    const Call& call = calls[i];
    if (!call.on_target || call.result < 0) continue;
    if (call.kind == Kind::kOpenTarget) opened = true;
    if (call.kind == Kind::kCut) cut = true;
    if (call.kind == Kind::kClose) closed = true;
    if (call.kind == Kind::kWrite) written += static_cast<size_t>(call.result);
  }
  Files files = scenario.files;
  if (!opened) return files;
  const std::string& done = final_files.at(target);
  std::string bytes = existed ? scenario.files.at(target) : "";
  if (scenario.mode == 2) {
    if (closed) bytes = done;
  } else if (cut) {
    bytes = done;
  } else {
    bytes.replace(0, std::min(written, bytes.size()), done.substr(0, written));
  }
  files[target] = bytes;
  return files;
}

std::string Describe(const Outcome& outcome) {
  std::ostringstream out;
  out << "status " << outcome.status << ", report \"" << FatalMessage(outcome.output) << "\"";
  for (const auto& [path, bytes] : outcome.files) out << ", " << path << " (" << bytes.size() << " bytes)";
  if (!outcome.errors.empty()) out << ", standard error: " << outcome.errors;
  return out.str();
}

// Empty when the outcome is the expected one; else what is wrong.
std::string Judge(const Expected& expected, const Outcome& outcome, const Outcome& reference) {
  std::string wrong;
  switch (expected.end) {
    case Expected::kCompletes:
      if (outcome.status != 0 || FatalMessage(outcome.output) != "(no report)") wrong += "did not complete; ";
      if (!outcome.errors.empty()) wrong += "wrote on standard error; ";
      if (expected.output_kept && outcome.output != reference.output) wrong += "output differs; ";
      break;
    case Expected::kNotFound:
      if (outcome.status != 1 || outcome.output.find(" not found") == std::string::npos) {
        wrong += "no not-found screen; ";
      }
      break;
    case Expected::kReports:
      if (outcome.status != 255) wrong += "status not 255; ";
      if (FatalMessage(outcome.output) != ErrorMessage(expected.number)) {
        wrong += "report not \"" + std::string(ErrorMessage(expected.number)) + "\"; ";
      }
      wrong += ErrorLineWrong(expected, outcome.errors);
      break;
  }
  if (outcome.files != expected.files) wrong += "files differ; ";
  return wrong;
}

struct Case {
  size_t call;  // index into the calls
  size_t error; // index into kErrors
  Outcome outcome;
};

// Every call of the run given every error, in parallel. A look-up before the source's first open
// may be the presence probe's or the open's, which answer differently: each such call must
// answer every error one way, and the probe's calls all come first.
void Sweep(const Scenario& scenario) {
  const std::string root = ScratchDirectory();
  const std::string reference_directory = root + "/reference";
  std::filesystem::create_directory(reference_directory);
  Populate(reference_directory, scenario.files);
  const std::string trace_file = root + "/reference.trace";
  const Outcome reference = Trace(scenario, reference_directory,
                                  {"-y", "-e", std::string("trace=") + kFileCalls, "-o", trace_file});
  ASSERT_EQ(reference.status, 0) << Describe(reference);
  ASSERT_EQ(FatalMessage(reference.output), "(no report)");
  const std::vector<Call> calls = ReadCalls(ReadFileBytes(trace_file), scenario, reference_directory);
  std::vector<size_t> swept;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind != Kind::kIgnored) swept.push_back(i);
  }
  ASSERT_FALSE(swept.empty());

  std::vector<Case> cases;
  for (const size_t call : swept) {
    for (size_t e = 0; e < kErrors.size(); ++e) {
      const int err = kErrors[e].value;
      const Kind only = err == ENOLCK || err == EDEADLK ? Kind::kLock
                        : err == EOPNOTSUPP             ? Kind::kReserve
                                                        : calls[call].kind;
      if (calls[call].kind == only) cases.push_back({call, e, {}});
    }
  }
  std::atomic<size_t> next = 0;
  std::vector<std::thread> workers;
  const unsigned parallel = std::max(4u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < parallel; ++w) {
    workers.emplace_back([&] {
      for (size_t k; (k = next++) < cases.size();) {
        Case& c = cases[k];
        const Call& call = calls[c.call];
        const std::string directory = root + "/" + std::to_string(k);
        std::filesystem::create_directory(directory);
        Populate(directory, scenario.files);
        const std::string inject = "inject=" + call.name + ":error=" + kErrors[c.error].name +
                                   ":when=" + std::to_string(call.occurrence);
        c.outcome = Trace(scenario, directory,
                          {"-e", std::string("trace=") + call.name, "-e", inject});
        std::filesystem::remove_all(directory);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  // The look-ups that the probe may have made: before the source's first open.
  size_t first_open = calls.size();
  for (size_t i = 0; i < calls.size() && first_open == calls.size(); ++i) {
    if (calls[i].kind == Kind::kOpenSource) first_open = i;
  }
  size_t source_closed = calls.size();
  for (size_t i = first_open; i < calls.size() && source_closed == calls.size(); ++i) {
    if (calls[i].kind == Kind::kClose && !calls[i].on_target) source_closed = i;
  }
  // The names as the command gives them: -D: the list's, -A: the text's.
  std::string list_name, text_name;
  for (const std::string& arg : scenario.args) {
    if (arg.starts_with("-D:")) list_name = arg.substr(3);
    if (arg.starts_with("-A:")) text_name = arg.substr(3);
  }
  const std::string& source_name = scenario.mode == 1 ? list_name : text_name;
  const std::string& target_name = scenario.mode == 1 ? text_name : list_name;
  // The commit point: once -C:1 has cut its text, or -C:2 closed its list, the result is in
  // place and every later failure ends the run with 0 (a screen text that fails is lost).
  size_t commit = calls.size();
  for (size_t i = 0; i < calls.size() && commit == calls.size(); ++i) {
    const Kind last = scenario.mode == 1 ? Kind::kCut : Kind::kClose;
    if (calls[i].on_target && calls[i].kind == last && calls[i].result >= 0) commit = i;
  }
  bool probe_over = false;
  std::map<size_t, std::string> verdicts;  // call index -> the row of the matrix
  int failures = 0;
  std::ostringstream details;
  for (const size_t i : swept) {
    const Call& call = calls[i];
    // A probe's call is told by its answer to an error that the open would report: "not there",
    // or, for a look that follows a symbolic link, the answer found by the listing after it.
    bool probe = false, probe_completes = false;
    if (call.kind == Kind::kSearch && i < first_open && !probe_over) {
      for (const Case& c : cases) {
        if (c.call != i || kErrors[c.error].value != EACCES) continue;
        const bool completes = c.outcome.status == 0 && c.outcome.files == reference.files &&
                               FatalMessage(c.outcome.output) == "(no report)";
        probe = (c.outcome.status == 1 && c.outcome.output.find(" not found") != std::string::npos) ||
                (completes && call.follows_links);
        probe_completes = probe && completes;
      }
      if (!probe) probe_over = true;
    }
    std::string row(3 * kErrors.size(), ' ');  // blank where an error is not tried
    for (const Case& c : cases) {
      if (c.call != i) continue;
      const int err = kErrors[c.error].value;
      Expected expected{Expected::kCompletes, 0, "", true, reference.files};
      const bool harmless = err == EINTR || err == EOPNOTSUPP || i > commit ||
                            call.kind == Kind::kStart ||
                            call.kind == Kind::kCloseSearch || call.kind == Kind::kCloseKept ||
                            (call.kind == Kind::kOutput &&
                             (err == ENOSPC || err == EDQUOT || err == EFBIG || err == EAGAIN));
      if (harmless) {
        // Retried, or nothing lost that the run needs; a screen text that found no room is
        // lost.
        expected.output_kept = call.kind != Kind::kOutput || err == EINTR || err == EAGAIN;
      } else {
        const int number = call.kind == Kind::kSearch && probe ? ProbeNumber(err)
                           : call.kind == Kind::kOpenTarget && err == EACCES
                               ? kPathFileAccessError  // opened read-only, refused at the write
                               : TableNumber(err, call.kind == Kind::kSearch ? Kind::kRead : call.kind);
        expected.end = number != 0        ? Expected::kReports
                       : probe_completes ? Expected::kCompletes
                                         : Expected::kNotFound;
        expected.number = number;
        // The source's name until its file is closed, the target's from then on; none for
        // standard output.
        const bool target = call.on_target || (call.kind == Kind::kSearch && i > source_closed);
        expected.file = call.kind == Kind::kOutput ? "" : target ? target_name : source_name;
        expected.files = probe_completes && number == 0
                             ? reference.files
                             : FilesBefore(scenario, calls, i, reference.files);
      }
      const std::string wrong = Judge(expected, c.outcome, reference);
      row.replace(3 * c.error, 3, wrong.empty() ? "  ." : "  X");
      if (!wrong.empty()) {
        ++failures;
        details << "  " << call.name << " #" << call.occurrence << " " << kErrors[c.error].name
                << ": " << wrong << "got " << Describe(c.outcome) << "\n";
      }
    }
    verdicts[i] = row;
  }
  if (failures > 0) {
    std::ostringstream matrix;
    matrix << "scenario " << scenario.name << ": " << failures << " of " << cases.size()
           << " cases wrong\n" << std::string(40, ' ');
    for (const Errno& e : kErrors) matrix << " " << std::string(e.name).substr(0, 2);
    matrix << "\n";
    for (const size_t i : swept) {
      std::string label = calls[i].name + " #" + std::to_string(calls[i].occurrence) + " " +
                          KindName(calls[i].kind);
      label.resize(40, ' ');
      matrix << label << verdicts[i] << "   " << calls[i].line.substr(0, 90) << "\n";
    }
    ADD_FAILURE() << matrix.str() << details.str();
  }
  testing::Test::RecordProperty("cases", static_cast<int>(cases.size()));
}

bool StraceWorks() {
  static const bool works = system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
  return works;
}

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

class InjectionSweepTest : public testing::TestWithParam<Scenario> {};

TEST_P(InjectionSweepTest, EveryFileCallMeetsEveryError) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace here";
  Sweep(GetParam());
}

const std::vector<Scenario> kScenarios = {
    {"ListToAsciiExact", 1, {{"DIR.LST", NumberedRecords(1, 3)}, {"OUT.ASC", "old text\r\n"}},
     {"-C:1", "-D:DIR.LST", "-A:OUT.ASC"}, "DIR.LST", "OUT.ASC"},
    {"ListToAsciiAnyCase", 1, {{"Sub/", ""}, {"Sub/Dir.Lst", NumberedRecords(1, 3)}, {"Sub/Out.Asc", "old text\r\n"}},
     {"-C:1", "-D:sub/dir.lst", "-A:sub/out.asc"}, "Sub/Dir.Lst", "Sub/Out.Asc"},
    {"ListToAsciiNewText", 1, {{"DIR.LST", NumberedRecords(1, 3)}},
     {"-C:1", "-D:DIR.LST", "-A:NEW.ASC"}, "DIR.LST", "NEW.ASC"},
    {"AsciiToListExact", 2, {{"DIR.ASC", NumberedText(11, 13)}, {"DIR.LST", NumberedRecords(1, 2)}},
     {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, "DIR.LST", "DIR.ASC"},
    {"AsciiToListAnyCase", 2, {{"Sub/", ""}, {"Sub/Dir.Asc", NumberedText(11, 13)}, {"Sub/Dir.Lst", NumberedRecords(1, 2)}},
     {"-C:2", "-D:sub/dir.lst", "-A:sub/dir.asc"}, "Sub/Dir.Lst", "Sub/Dir.Asc"},
    // The first new record covers a fragment that does not count: the fragment is kept and, on
    // a failure, written back.
    {"AsciiToListOverAFragment", 2, {{"DIR.ASC", NumberedText(11, 13)}, {"DIR.LST", NumberedRecords(1, 2) + "frag"}},
     {"-C:2", "-D:DIR.LST", "-A:DIR.ASC"}, "DIR.LST", "DIR.ASC"},
    {"AsciiToListNewList", 2, {{"DIR.ASC", NumberedText(11, 13)}},
     {"-C:2", "-D:NEW.LST", "-A:DIR.ASC"}, "NEW.LST", "DIR.ASC"},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, InjectionSweepTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
