#include "platform/directory_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace tw {
namespace {

// Lets a file grow to `bytes` only, as a nearly full disk does: a write
// that crosses the limit is cut short and the next one fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

class DirectoryFilesTest : public ::testing::Test {
 protected:
  testing::TempDirectory temp_;
  const std::filesystem::path& dir_ = temp_.path();

  // What the directory holds, sorted, its hidden lock file aside.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename() != ".talerwerk-lock") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Put(const std::filesystem::path& path, const std::string& content) const {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string Content(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(DirectoryFilesTest, AppendCreatesAndReplaceRewritesWhole) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Append("Score", "one\r\n"));
  ASSERT_TRUE(files.Append("Score", "two\r\n"));
  EXPECT_EQ(files.Read("Score"), "one\r\ntwo\r\n");
  ASSERT_TRUE(files.Replace("NR", "12\r\n"));
  ASSERT_TRUE(files.Replace("NR", "13\r\n"));
  EXPECT_EQ(files.Read("NR"), "13\r\n");
  // No temporary file is left behind.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"NR", "Score"}));
}

TEST_F(DirectoryFilesTest, NamesFoundWithoutRegardToCase) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Append("Score", "x"));
  EXPECT_EQ(files.FindIgnoringCase("score"), "Score");
  EXPECT_EQ(files.FindIgnoringCase("SCORE"), "Score");
  EXPECT_EQ(files.FindIgnoringCase("Scores"), std::nullopt);
}

TEST_F(DirectoryFilesTest, NamesThatLeaveTheDirectoryAreRefused) {
  DirectoryFiles files(dir_ / "inner");
  std::filesystem::create_directories(dir_ / "inner");
  std::ofstream(dir_ / "outside") << "secret";
  for (const char* name : {"../outside", "/etc/passwd", "..", ".", "", "a\\b", "a\nb"}) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_EQ(files.Read(name, &why), std::nullopt);
    EXPECT_NE(why.find("not a plain file name"), std::string::npos);
    EXPECT_FALSE(files.Replace(name, "x"));
    EXPECT_FALSE(files.Append(name, "x"));
    EXPECT_EQ(files.FindIgnoringCase(name), std::nullopt);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "outside"));
  EXPECT_TRUE(IsPlainFileName("Plot 12"));
}

TEST_F(DirectoryFilesTest, AFailedReplaceKeepsTheOldFile) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Replace("NR", "7\r\n"));
  FileStatus status;
  {
    FileSizeLimit limit(2);  // the temporary file cannot be written whole
    status = files.Replace("NR", "8\r\n");
  }
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message.rfind("NR: ", 0), 0u);
  EXPECT_EQ(files.Read("NR"), "7\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"NR"}));  // no temporary left behind
}

TEST_F(DirectoryFilesTest, CaseBlindLookUpIsTheSameEveryTime) {
  DirectoryFiles files(dir_);
  for (const char* name : {"score", "SCORE", "sCore"}) ASSERT_TRUE(files.Append(name, "x"));
  EXPECT_EQ(files.FindIgnoringCase("Score"), "SCORE");  // the first in byte order
  EXPECT_EQ(files.FindIgnoringCase("score"), "score");  // the exact name first
}

TEST_F(DirectoryFilesTest, NamesAreEveryNameButTheDirectorysOwn) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Replace("Plot 1", "x"));
  ASSERT_TRUE(files.Append("Score", "x"));
  std::filesystem::create_directories(dir_ / "Plot 2");
  std::filesystem::create_symlink("nowhere", dir_ / "Plot 3");
  ASSERT_EQ(files.Lock().outcome, LockOutcome::Held);  // its lock file stays
  std::vector<std::string> names = files.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Plot 1", "Plot 2", "Plot 3", "Score"}));
  EXPECT_TRUE(DirectoryFiles(dir_ / "missing").Names().empty());
}

TEST_F(DirectoryFilesTest, AnAppendThatRunsOutOfRoomTakesItsPartBack) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Append("Score", "one\r\n"));
  {
    FileSizeLimit limit(10);
    const FileStatus status = files.Append("Score", "a line too long for the room left\r\n");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message.rfind("Score: ", 0), 0u);
    // A file that did not exist is not left behind empty or half written.
    EXPECT_FALSE(files.Append("Other", std::string(20, 'x')));
  }
  EXPECT_EQ(files.Read("Score"), "one\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Other"));
  ASSERT_TRUE(files.Append("Score", "two\r\n"));
  EXPECT_EQ(files.Read("Score"), "one\r\ntwo\r\n");
}


// Nothing is written through a link or into anything but a regular file of
// the directory, and nothing outside it changes or comes to be.
TEST_F(DirectoryFilesTest, WritesNeverGoThroughALinkOrIntoWhatIsNotAFile) {
  const std::filesystem::path records = dir_ / "records";
  const std::filesystem::path outside = dir_ / "outside";
  enum Write { kAppend, kReplace, kCreate, kRemove };
  enum Thing { kLinkOut, kLinkIn, kDanglingLinkOut, kDirectory, kFifo, kHardLinkOut };
  struct Case {
    const char* what;
    const char* name;
    Thing thing;
    Write write;
  };
  const Case cases[] = {
      {"an append to a link out", "Score", kLinkOut, kAppend},
      {"an append to a link to a file of the directory", "Score", kLinkIn, kAppend},
      {"an append to a dangling link out", "Score", kDanglingLinkOut, kAppend},
      {"an append to a directory", "Score", kDirectory, kAppend},
      {"an append to a fifo", "Score", kFifo, kAppend},
      {"a replace of a link out", "NR", kLinkOut, kReplace},
      {"a replace of a directory", "NR", kDirectory, kReplace},
      {"a replace of a hard link of a file outside", "NR", kHardLinkOut, kReplace},
      {"a create over a link out", "Plot 3", kLinkOut, kCreate},
      {"a create over a dangling link out", "Plot 3", kDanglingLinkOut, kCreate},
      {"a create over a directory", "Plot 3", kDirectory, kCreate},
      {"a remove of a link out", "Plot 3", kLinkOut, kRemove},
      {"a remove of a directory", "Plot 3", kDirectory, kRemove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(records);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(records);
    std::filesystem::create_directories(outside);
    Put(outside / "target", "outside\r\n");
    Put(records / "scores", "inside\r\n");
    const std::filesystem::path at = records / c.name;
    switch (c.thing) {
      case kLinkOut: std::filesystem::create_symlink(outside / "target", at); break;
      case kLinkIn: std::filesystem::create_symlink("scores", at); break;
      case kDanglingLinkOut: std::filesystem::create_symlink(outside / "made", at); break;
      case kDirectory: std::filesystem::create_directories(at); break;
      case kFifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
      case kHardLinkOut: std::filesystem::create_hard_link(outside / "target", at); break;
    }
    DirectoryFiles files(records);
    const FileStatus status = c.write == kAppend    ? files.Append(c.name, "line\r\n")
                              : c.write == kReplace ? files.Replace(c.name, "2\r\n")
                              : c.write == kCreate  ? files.Create(c.name, "archive\r\n")
                                                    : files.Remove(c.name);
    if (c.thing == kHardLinkOut) {
      // Renamed over, the name is a new file; the file outside keeps its content.
      EXPECT_TRUE(status);
      EXPECT_EQ(Content(at), "2\r\n");
    } else {
      EXPECT_FALSE(status);
      EXPECT_EQ(status.message.rfind(std::string(c.name) + ": ", 0), 0u) << status.message;
      EXPECT_EQ(status.taken, c.write == kCreate);
      EXPECT_EQ(std::filesystem::symlink_status(at).type() == std::filesystem::file_type::symlink,
                c.thing == kLinkOut || c.thing == kLinkIn || c.thing == kDanglingLinkOut);
    }
    EXPECT_EQ(Content(outside / "target"), "outside\r\n");
    EXPECT_EQ(Content(records / "scores"), "inside\r\n");
    EXPECT_FALSE(std::filesystem::exists(outside / "made"));
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(records))
      temporaries += entry.path().filename().string().rfind(".talerwerk-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(temporaries, 0u);
  }
}

TEST_F(DirectoryFilesTest, ReadingFollowsALinkOnlyToAFileOfTheDirectory) {
  const std::filesystem::path records = dir_ / "records";
  std::filesystem::create_directories(records / "folder");
  Put(dir_ / "outside", "outside");
  Put(records / "scores", "inside");
  std::filesystem::create_symlink("scores", records / "Score");
  std::filesystem::create_symlink("Score", records / "chain");
  std::filesystem::create_symlink(dir_ / "outside", records / "absolute");
  std::filesystem::create_symlink("../outside", records / "up");
  std::filesystem::create_symlink("folder", records / "to a folder");
  std::filesystem::create_symlink("loop", records / "loop");
  DirectoryFiles files(records);
  EXPECT_EQ(files.Read("Score"), "inside");
  EXPECT_EQ(files.Read("chain"), "inside");
  EXPECT_EQ(files.ReadPart("chain", 2, 3), "sid");
  EXPECT_EQ(files.FindIgnoringCase("score"), "Score");
  for (const char* name : {"absolute", "up", "to a folder", "loop", "folder"}) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_EQ(files.Read(name, &why), std::nullopt);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(files.ReadPart(name, 0, 10), std::nullopt);
    EXPECT_EQ(files.FindIgnoringCase(name), std::nullopt);
  }
}

TEST_F(DirectoryFilesTest, AFileOfAnySizeIsReadAPieceAtATime) {
  DirectoryFiles files(dir_);
  const std::string large = std::string(17u << 20, 'x') + "end";
  Put(dir_ / "Score", large);
  std::string why;
  EXPECT_EQ(files.Read("Score", &why), std::nullopt);  // too large to read whole
  EXPECT_EQ(why, "Score: too large");
  EXPECT_EQ(files.ReadPart("Score", large.size() - 5, 100), "xxend");
  EXPECT_EQ(files.ReadPart("Score", large.size(), 100), "");
  EXPECT_EQ(files.ReadPart("Score", large.size() + 7, 100), "");
  EXPECT_EQ(files.ReadPart("missing", 0, 100), std::nullopt);
  // It still takes new lines.
  ASSERT_TRUE(files.Append("Score", "Ada\r\n"));
  EXPECT_EQ(files.ReadPart("Score", large.size(), 100), "\r\nAda\r\n");
}

TEST_F(DirectoryFilesTest, AnAppendEndsAnUnfinishedLastLineFirst) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "new\r\n"},
      {"one\r\n", "one\r\nnew\r\n"},
      {"one", "one\r\nnew\r\n"},         // torn or hand-edited
      {"one\r", "one\r\nnew\r\n"},       // torn between CR and LF
      {"one\n", "one\nnew\r\n"},          // a line end of another system is a line end
  };
  DirectoryFiles files(dir_);
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before);
    Put(dir_ / "Score", before);
    ASSERT_TRUE(files.Append("Score", "new\r\n"));
    EXPECT_EQ(files.Read("Score"), after);
  }
}

TEST_F(DirectoryFilesTest, CreateNeverGoesOverAName) {
  DirectoryFiles files(dir_);
  ASSERT_TRUE(files.Create("Plot 1", "first"));
  const FileStatus second = files.Create("Plot 1", "second");
  EXPECT_FALSE(second);
  EXPECT_TRUE(second.taken);
  EXPECT_EQ(files.Read("Plot 1"), "first");
  EXPECT_FALSE(files.Create("Plot 2", "x").taken);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Plot 1", "Plot 2"}));
  ASSERT_TRUE(files.Remove("Plot 2"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Plot 1"}));
}

// A lock held in another process (another game) keeps this one out for as
// long as it waits; then it is this one's.
TEST_F(DirectoryFilesTest, TheLockIsOneGamesAtATime) {
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(toChild[1]);
    DirectoryFiles other(dir_);
    const Locking held = other.Lock();
    const char ready = held.outcome == LockOutcome::Held ? 'y' : 'n';
    char go = 0;
    if (::write(toParent[1], &ready, 1) != 1 || ::read(toChild[0], &go, 1) < 0) ::_exit(1);
    ::_exit(0);
  }
  char ready = 0;
  ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
  EXPECT_EQ(ready, 'y');
  DirectoryFiles files(dir_, std::chrono::milliseconds(0));
  EXPECT_EQ(files.Lock().outcome, LockOutcome::Busy);
  ::close(toChild[1]);  // the other game ends, and its lock with it
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  {
    const Locking mine = files.Lock();
    EXPECT_EQ(mine.outcome, LockOutcome::Held);
    // In one program too, a second lock waits as another game's does.
    EXPECT_EQ(DirectoryFiles(dir_, std::chrono::milliseconds(0)).Lock().outcome, LockOutcome::Busy);
  }
  EXPECT_EQ(files.Lock().outcome, LockOutcome::Held);
  for (int fd : {toChild[0], toParent[0], toParent[1]}) ::close(fd);
}

TEST_F(DirectoryFilesTest, TheLockRemovesTemporariesAKilledGameLeft) {
  Put(dir_ / ".talerwerk-0123abcd-Plot 5", "half an arch");
  Put(dir_ / ".talerwerk-0123abcdPlot 5", "not one of them");
  Put(dir_ / "Plot 5.new", "not one of them");
  DirectoryFiles files(dir_);
  ASSERT_EQ(files.Lock().outcome, LockOutcome::Held);
  EXPECT_EQ(Entries(), (std::vector<std::string>{".talerwerk-0123abcdPlot 5", "Plot 5.new"}));
}

TEST_F(DirectoryFilesTest, ADirectoryWithoutItsLockFileLeavesEveryGameUnlocked) {
  std::filesystem::create_directories(dir_ / ".talerwerk-lock");
  Put(dir_ / ".talerwerk-0123abcd-Plot 5", "x");
  DirectoryFiles files(dir_);
  EXPECT_EQ(files.Lock().outcome, LockOutcome::Unsupported);
  // Unlocked, no temporary is another game's to remove.
  EXPECT_TRUE(std::filesystem::exists(dir_ / ".talerwerk-0123abcd-Plot 5"));
  EXPECT_TRUE(files.Create("Plot 1", "x"));
}

}  // namespace
}  // namespace tw
