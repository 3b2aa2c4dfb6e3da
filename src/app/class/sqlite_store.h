// The class store in one SQLite file: one connection for writing, behind a
// lock, and a few for reading beside it, which the write-ahead log lets read
// while a recording is written.
//
// Recordings that arrive together are written together: one thread takes
// all that wait, writes each as a savepoint of its own (so that each is whole
// or not there, and a refused one takes no number) inside one transaction,
// and answers them all once that transaction is on disk. A class recording
// at once then costs one sync of the disk a batch, not one a run.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/class/class_store.h"
#include "app/class/sqlite_db.h"

namespace tw::classroom {

class SqliteStore final : public ClassStore {
 public:
  // Opens the file, creating it when it is not there. `readers` connections
  // serve the reads.
  explicit SqliteStore(const std::string& path, int readers = 4);
  ~SqliteStore() override;

  int SchemaVersion() override;
  void Migrate() override;
  void Ping() override;

  bool AddClass(const NewClass& added) override;
  std::vector<ClassRow> Classes() override;
  std::optional<ClassRow> ClassByCode(std::string_view code) override;
  std::optional<ClassRow> ClassById(std::int64_t id) override;
  std::optional<TeacherKey> TeacherKeyBySelector(std::string_view selector) override;
  bool ReplaceTeacherKey(std::int64_t classId, std::string_view selector, const Digest& verifier) override;
  bool SetClassOpen(std::int64_t classId, bool open) override;
  bool RemoveClass(std::int64_t classId) override;

  RecordingResult Record(const RecordingRequest& request) override;
  std::string ScoreList(std::int64_t classId) override;
  std::optional<std::string> Archive(std::int64_t classId, std::int64_t number) override;
  std::vector<RunRow> Runs(std::int64_t classId) override;
  bool RemoveRun(std::int64_t classId, std::int64_t number) override;

  void AddSession(const SessionRow& session) override;
  std::optional<SessionRow> SessionBySelector(std::string_view selector, std::int64_t now) override;
  void RemoveSession(std::string_view selector) override;
  void RemoveExpiredSessions(std::int64_t now) override;

 private:
  // A reading connection for the length of one operation.
  class Reader {
   public:
    explicit Reader(SqliteStore& store);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_; }

   private:
    SqliteStore& store_;
    Connection* c_;
  };

  // A recording waiting for the writer, and its answer.
  struct Pending {
    const RecordingRequest* request;
    RecordingResult result;
    std::exception_ptr failure;
    bool done = false;
  };
  void WriteRecordings();
  RecordingResult RecordOne(const RecordingRequest& request);

  std::string path_;
  std::mutex queueLock_;
  std::condition_variable queued_, answered_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread recorder_;

  std::mutex writeLock_;
  std::unique_ptr<Connection> writer_;
  std::mutex readLock_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<Connection>> readers_;
  std::vector<Connection*> idle_;
};

}  // namespace tw::classroom
