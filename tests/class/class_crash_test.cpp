// The server killed while clients record: after a restart every run it
// acknowledged is there whole, numbering goes on without a gap or a
// duplicate, and a run sent again finds the number it had been given.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "tests/class/class_fixture.h"

namespace tw::testing {
namespace {

struct Sent {
  std::string name, key, archive;
};

// The archive number that ends each line of a score list of short names.
std::vector<int> ListedNumbers(const std::string& list) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = list.find("\r\n", at);
    if (end == std::string::npos) break;
    const std::string line = list.substr(at, end - at);
    numbers.push_back(std::stoi(line.substr(36)));
    at = end + 2;
  }
  return numbers;
}

TEST_P(ClassServerTest, AfterAKillEveryAcknowledgedRunIsThereAndNumberingGoesOn) {
  const PlayedArchives& played = PlayedArchives::Get();
  const std::string archives[] = {played.honour, played.noConfidence, played.level4};
  const ClassAddresses cls = AddClass("Crash");
  StartServer({"--record-burst", "0"});

  constexpr int kClients = 6;
  std::mutex lock;
  std::map<int, Sent> acknowledged;  // by number
  std::vector<Sent> attempted;
  std::atomic<bool> serverGone = false;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server_->port());
      for (int i = 0; !serverGone; ++i) {
        const Sent sent{"T" + std::to_string(c), "c" + std::to_string(c) + "-" + std::to_string(i), archives[(c + i) % 3]};
        {
          std::lock_guard g(lock);
          attempted.push_back(sent);
        }
        const auto r = client.Post((cls.student + "/api/runs").c_str(), RunBody(sent.name, sent.key, sent.archive),
                                   "application/json");
        if (!r) continue;  // the server is gone (or going): the answer never came
        ASSERT_EQ(r->status, 201) << r->body;
        const int number = nlohmann::json::parse(r->body)["number"];
        std::lock_guard g(lock);
        EXPECT_TRUE(acknowledged.emplace(number, sent).second) << "number " << number << " given twice";
      }
    });
  }
  // (A client that met a failure has stopped: the wait is bounded.)
  for (int waited = 0; waited < 30000; waited += 2) {
    {
      std::lock_guard g(lock);
      if (acknowledged.size() >= 150) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server_->Stop(SIGKILL);
  serverGone = true;
  for (auto& t : clients) t.join();

  StartServer({"--record-burst", "0"});
  const std::string list = Get(cls.student + "/api/score")->body;
  const std::vector<int> numbers = ListedNumbers(list);
  ASSERT_GE(numbers.size(), acknowledged.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], static_cast<int>(i + 1)) << "no gap, no duplicate";
  for (const auto& [number, sent] : acknowledged) {
    const auto plot = Get(cls.student + "/api/plot/" + std::to_string(number));
    ASSERT_EQ(plot->status, 200) << number;
    ASSERT_EQ(plot->body, sent.archive) << "archive " << number << " is whole";
  }

  // Every run sent before the kill, sent again: an acknowledged one finds its
  // number, one whose answer was lost finds its number or gets the next.
  std::set<int> all(numbers.begin(), numbers.end());
  for (const Sent& sent : attempted) {
    const auto r = Record(cls, sent.name, sent.key, sent.archive);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->status == 200 || r->status == 201) << r->body;
    const int number = nlohmann::json::parse(r->body)["number"];
    all.insert(number);
    for (const auto& [n, s] : acknowledged) {
      if (s.key == sent.key) {
        EXPECT_EQ(number, n) << sent.key;
      }
    }
  }
  EXPECT_EQ(all.size(), attempted.size()) << "one number for each key";
  EXPECT_EQ(*all.rbegin(), static_cast<int>(attempted.size()));
  EXPECT_EQ(ListedNumbers(Get(cls.student + "/api/score")->body).size(), attempted.size());
}

// Two processes on one database, as behind a proxy; one is killed while
// the clients record through both. A client whose request went unanswered
// sends it again to the other with the same key, as the proxy would; each
// run is then acknowledged, once, under one number, and the numbers of the
// class are every one from 1 to the last.
TEST_P(ClassServerTest, WithTwoProcessesOneKilledTheOtherTakesItsRuns) {
  const PlayedArchives& played = PlayedArchives::Get();
  const std::string archives[] = {played.honour, played.noConfidence, played.level4};
  const ClassAddresses cls = AddClass("Crash");
  StartServer({"--record-burst", "0"});
  const auto other = Spawn({"--record-burst", "0"});
  ASSERT_TRUE(other->running()) << other->errors();
  const int ports[] = {server_->port(), other->port()};

  constexpr int kClients = 6;
  std::mutex lock;
  std::map<std::string, int> acknowledged;  // number by key
  std::map<std::string, Sent> sentByKey;
  int unanswered = 0;
  std::atomic<bool> stop = false;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      std::unique_ptr<httplib::Client> to[2];
      for (int p = 0; p < 2; ++p) {
        to[p] = std::make_unique<httplib::Client>("127.0.0.1", ports[p]);
        to[p]->set_connection_timeout(1, 0);
        to[p]->set_read_timeout(5, 0);
      }
      for (int i = 0; !stop; ++i) {
        const Sent sent{"T" + std::to_string(c), "c" + std::to_string(c) + "-" + std::to_string(i), archives[(c + i) % 3]};
        {
          std::lock_guard g(lock);
          sentByKey[sent.key] = sent;
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
          const auto r = to[(c + i + attempt) % 2]->Post((cls.student + "/api/runs").c_str(),
                                                          RunBody(sent.name, sent.key, sent.archive), "application/json");
          if (!r) continue;  // that process is gone: the other one
          ASSERT_TRUE(r->status == 201 || r->status == 200) << r->body;
          std::lock_guard g(lock);
          acknowledged[sent.key] = nlohmann::json::parse(r->body)["number"];
          break;
        }
        std::lock_guard g(lock);
        unanswered += acknowledged.count(sent.key) == 0;
      }
    });
  }
  const auto waitFor = [&](std::size_t count) {
    for (int waited = 0; waited < 30000; waited += 2) {
      {
        std::lock_guard g(lock);
        if (acknowledged.size() >= count) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  waitFor(100);
  server_->Stop(SIGKILL);
  waitFor(200);
  stop = true;
  for (auto& t : clients) t.join();

  EXPECT_EQ(unanswered, 0) << "every run was answered by one process or the other";
  EXPECT_EQ(acknowledged.size(), sentByKey.size());
  httplib::Client survivor("127.0.0.1", other->port());
  const std::vector<int> numbers = ListedNumbers(survivor.Get((cls.student + "/api/score").c_str())->body);
  ASSERT_EQ(numbers.size(), acknowledged.size()) << "each run stored once";
  for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], static_cast<int>(i + 1)) << "no gap, no duplicate";
  std::set<int> given;
  for (const auto& [key, number] : acknowledged) {
    EXPECT_TRUE(given.insert(number).second) << "number " << number << " given twice";
    const auto plot = survivor.Get((cls.student + "/api/plot/" + std::to_string(number)).c_str());
    ASSERT_EQ(plot->body, sentByKey[key].archive) << key;
  }
}

}  // namespace
}  // namespace tw::testing
