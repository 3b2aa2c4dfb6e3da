// The class server: the web build for the students, their class's score
// list, archives and recordings, and the teacher's pages, over HTTP.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/class/class_store.h"
#include "app/class/site_files.h"

namespace tw::classroom {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  // Connections served at once. A browser keeps a connection open between
  // its requests, and each open connection holds a thread until it has been
  // idle for `keepAliveSeconds`.
  int threads = 256;
  int keepAliveSeconds = 5;
  // Recordings one client address may send at once, and how many a minute
  // after that; 0 lets every recording through.
  double recordBurst = 120;
  double recordPerMinute = 120;
  // Behind a reverse proxy: the client's address is the last one the proxy
  // put into X-Forwarded-For, not the proxy's own.
  bool forwardedFor = false;
  // The teacher's cookie only over HTTPS (behind a proxy that speaks it).
  bool secureCookie = false;
  int sessionHours = 12;
  // A listener of its own for the metrics (GET /metrics), when a port is
  // given (0: any free port).
  std::string metricsHost = "127.0.0.1";
  std::optional<int> metricsPort;
};

class ClassServer {
 public:
  ClassServer(ClassStore& store, const SiteFiles& site, ServerOptions options);
  ~ClassServer();
  ClassServer(const ClassServer&) = delete;
  ClassServer& operator=(const ClassServer&) = delete;

  // Binds the listening socket (and the metrics listener's); returns the
  // port. Throws when an address cannot be had.
  int Bind();
  // The metrics listener's port, once bound.
  std::optional<int> MetricsPort() const;
  // Serves until Stop (from another thread or a signal's thread).
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw::classroom
