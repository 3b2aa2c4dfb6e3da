// Records stored after every write, and a write that cannot be stored
// taken back, so that the game never holds what a reload would not find.
#include "platform/web/synced_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/directory_files.h"
#include "tests/support/temp_directory.h"

namespace tw {
namespace {

// The browser's storage: each store's outcome in order (ok once they run
// out), and the writers' queue, which must be entered before a store.
class FakeStorage final : public SyncedFiles::Storage {
 public:
  int stores = 0;
  int turns = 0;
  bool inTurn = false;
  bool storedOutsideATurn = false;
  std::vector<FileStatus> outcomes;

  FileStatus Store() override {
    storedOutsideATurn |= !inTurn;
    const std::size_t n = static_cast<std::size_t>(stores++);
    return n < outcomes.size() ? outcomes[n] : FileStatus{};
  }
  void Enter() override {
    EXPECT_FALSE(inTurn) << "a turn is entered twice";
    inTurn = true;
    ++turns;
  }
  void Leave() override {
    EXPECT_TRUE(inTurn);
    inTurn = false;
  }
};

class SyncedFilesTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir;
  DirectoryFiles directory{dir.path()};
  FakeStorage storage;
  int& stores = storage.stores;
  std::vector<FileStatus>& outcomes = storage.outcomes;
  SyncedFiles files{directory, dir.path(), storage};

  void Put(const std::string& name, const std::string& content) {
    std::ofstream(dir.path() / name, std::ios::binary) << content;
  }
  std::optional<std::string> OnDisk(const std::string& name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static FileStatus Full() { return {false, "the browser's storage for this page is full"}; }
};

TEST_F(SyncedFilesTest, EveryWriteIsStored) {
  ASSERT_TRUE(files.Append("Score", "Ada 1\r\n"));
  EXPECT_EQ(stores, 1);
  ASSERT_TRUE(files.Append("Score", "Bob 2\r\n"));
  ASSERT_TRUE(files.Replace("NR", "2\r\n"));
  EXPECT_EQ(stores, 3);
  EXPECT_EQ(OnDisk("Score"), "Ada 1\r\nBob 2\r\n");
  EXPECT_EQ(OnDisk("NR"), "2\r\n");
  EXPECT_EQ(files.Read("NR"), "2\r\n");
  EXPECT_EQ(files.FindIgnoringCase("score"), "Score");
  EXPECT_EQ(files.Names().size(), 2u);
}

TEST_F(SyncedFilesTest, AWriteThatCannotBeStoredIsTakenBackAndNamed) {
  Put("Score", "Ada 1\r\n");
  Put("NR", "1\r\n");
  enum Write { kAppend, kReplace, kCreate };
  struct Case {
    const char* name;
    std::string file;
    Write write;
    std::optional<std::string> before;
  };
  const std::vector<Case> cases = {
      {"append to a file", "Score", kAppend, "Ada 1\r\n"},
      {"replace a file", "NR", kReplace, "1\r\n"},
      {"append to a new file", "Plot 2", kAppend, std::nullopt},
      {"replace into a new file", "Plot 3", kReplace, std::nullopt},
      {"create a file", "Plot 4", kCreate, std::nullopt},
  };
  for (const Case& c : cases) {
    stores = 0;
    outcomes = {Full()};
    const FileStatus status = c.write == kAppend    ? files.Append(c.file, "more\r\n")
                              : c.write == kReplace ? files.Replace(c.file, "9\r\n")
                                                    : files.Create(c.file, "9\r\n");
    EXPECT_FALSE(status) << c.name;
    EXPECT_EQ(status.message, c.file + ": the browser's storage for this page is full") << c.name;
    EXPECT_EQ(OnDisk(c.file), c.before) << c.name;
    // The storage is brought back in line with what the directory holds.
    EXPECT_EQ(stores, 2) << c.name;
  }
  EXPECT_FALSE(storage.storedOutsideATurn);
}

// A file there that cannot be read whole (larger than any record) has no
// copy to put back: a write the storage did not take must never delete it.
TEST_F(SyncedFilesTest, AFileTooLargeToReadIsNeverDeletedByAnUndo) {
  const std::string large(17u << 20, 'x');
  Put("Score", large);
  Put("NR", large);
  outcomes = {Full()};
  EXPECT_FALSE(files.Append("Score", "Ada 1\r\n"));
  EXPECT_EQ(OnDisk("Score"), large);  // the appended line alone went
  stores = 0;
  outcomes = {Full()};
  EXPECT_FALSE(files.Replace("NR", "1\r\n"));
  EXPECT_EQ(OnDisk("NR"), "1\r\n");  // kept as written, not deleted
}

// The page writes into the records too: every write, and a whole recording
// under the lock, is one turn of the queue the page's writes wait in.
TEST_F(SyncedFilesTest, WritesTakeTurnsAndARecordingHoldsItsTurn) {
  ASSERT_TRUE(files.Append("Score", "Ada 1\r\n"));
  EXPECT_EQ(storage.turns, 1);
  EXPECT_FALSE(storage.inTurn);
  {
    const Locking lock = files.Lock();
    EXPECT_EQ(lock.outcome, LockOutcome::Held);
    EXPECT_TRUE(storage.inTurn);
    ASSERT_TRUE(files.Create("Plot 2", "archive"));
    ASSERT_TRUE(files.Append("Score", "Bob 2\r\n"));
    ASSERT_TRUE(files.Replace("NR", "2\r\n"));
    EXPECT_EQ(storage.turns, 2);
  }
  EXPECT_FALSE(storage.inTurn);
  EXPECT_EQ(stores, 4);
  EXPECT_FALSE(storage.storedOutsideATurn);
}

TEST_F(SyncedFilesTest, AWriteThatFailsIsNotStored) {
  const FileStatus status = files.Append("../Score", "x");
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message, "../Score: not a plain file name");
  EXPECT_EQ(stores, 0);
}

}  // namespace
}  // namespace tw
