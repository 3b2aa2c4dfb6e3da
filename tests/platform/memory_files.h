// Files kept in memory, for tests that need the Files service.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tw::testing {

class MemoryFiles final : public Files {
 public:
  std::map<std::string, std::string, std::less<>> files;
  // Names whose writes fail as on a full disk, leaving the file as it was.
  std::set<std::string, std::less<>> failing;
  // What Lock finds; how often it was asked, and whether a lock is held now.
  LockOutcome lockOutcome = LockOutcome::Held;
  int locks = 0;
  bool locked = false;
  int reads = 0;

  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) override {
    ++reads;
    const auto it = files.find(name);
    if (it != files.end()) return it->second;
    if (error) *error = std::string(name) + ": not found";
    return std::nullopt;
  }
  std::optional<std::string> ReadPart(std::string_view name, std::uint64_t offset, std::size_t size,
                                      std::string* error = nullptr) override {
    ++reads;
    const auto it = files.find(name);
    if (it == files.end()) {
      if (error) *error = std::string(name) + ": not found";
      return std::nullopt;
    }
    if (offset >= it->second.size()) return std::string();
    return it->second.substr(static_cast<std::size_t>(offset), size);
  }
  FileStatus Append(std::string_view name, std::string_view bytes) override {
    if (failing.count(name)) return Full(name);
    files[std::string(name)] += bytes;
    return {};
  }
  FileStatus Replace(std::string_view name, std::string_view bytes) override {
    if (failing.count(name)) return Full(name);
    files[std::string(name)] = bytes;
    return {};
  }
  FileStatus Create(std::string_view name, std::string_view bytes) override {
    if (files.count(name)) return {false, std::string(name) + ": the name is taken", true};
    if (failing.count(name)) return Full(name);
    files[std::string(name)] = bytes;
    return {};
  }
  FileStatus Remove(std::string_view name) override {
    if (files.erase(std::string(name)) == 0) return {false, std::string(name) + ": not found"};
    return {};
  }
  Locking Lock() override {
    ++locks;
    if (lockOutcome != LockOutcome::Held) return {lockOutcome, nullptr};
    return {LockOutcome::Held, std::make_unique<Held>(locked)};
  }
  std::optional<std::string> FindIgnoringCase(std::string_view name) override {
    if (files.count(name)) return std::string(name);
    for (const auto& [stored, content] : files)
      if (std::equal(stored.begin(), stored.end(), name.begin(), name.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }))
        return stored;
    return std::nullopt;
  }
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    for (const auto& [stored, content] : files) names.push_back(stored);
    return names;
  }

 private:
  class Held final : public FileLock {
   public:
    explicit Held(bool& locked) : locked_(locked) { locked_ = true; }
    ~Held() override { locked_ = false; }

   private:
    bool& locked_;
  };

  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  static FileStatus Full(std::string_view name) { return {false, std::string(name) + ": No space left on device"}; }
};

}  // namespace tw::testing
