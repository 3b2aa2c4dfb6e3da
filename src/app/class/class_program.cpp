#include "app/class/class_program.h"

#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "app/class/class_server.h"
#include "app/class/open_store.h"
#include "app/class/secrets.h"
#include "text/cp437.h"

namespace tw::classroom {
namespace {

constexpr const char* kUsage =
    "usage: talerwerk-class [OPTIONS]                serve the game and the classes\n"
    "       talerwerk-class [--db DB] class add NAME      a new class: prints its two addresses\n"
    "       talerwerk-class [--db DB] class list\n"
    "       talerwerk-class [--db DB] class close CODE    no new runs\n"
    "       talerwerk-class [--db DB] class open CODE     new runs again\n"
    "       talerwerk-class [--db DB] class link CODE     a new teacher's address (the old one stops)\n"
    "       talerwerk-class [--db DB] class remove CODE   the class with all its runs\n"
    "       talerwerk-class [--db DB] db migrate          brings the database to this version's schema\n"
    "\n"
    "class add prints the students' address (/c/CODE) and the teacher's address\n"
    "(/t/TOKEN), each on a line of its own, to be put behind the server's\n"
    "http://HOST:PORT. The teacher's address is shown only this once: the\n"
    "database keeps no more than a hash of it (class link makes a new one).\n"
    "\n"
    "Options:\n"
    "  --db DB              the database: an SQLite file (default:\n"
    "                       talerwerk-class.sqlite here), or a PostgreSQL\n"
    "                       database as postgresql://USER@HOST/NAME (libpq's\n"
    "                       connection string; a password from ~/.pgpass or\n"
    "                       PGPASSWORD rather than in the address), which any\n"
    "                       number of server processes may share\n"
    "  --db-connections N   connections to the database at once (default 8 for\n"
    "                       PostgreSQL; SQLite: 4 readers beside its writer)\n"
    "  --site DIR           the web build's site (default: the one installed with\n"
    "                       the program, else the checkout's build-web/site)\n"
    "  --listen ADDR:PORT   where to listen (default 127.0.0.1:8080; port 0: any)\n"
    "  --threads N          connections served at once (default 256)\n"
    "  --record-burst N     recordings one address may send at once (default 120;\n"
    "                       0: no limit)\n"
    "  --record-rate N      and then a minute (default 120)\n"
    "  --forwarded-for      behind a reverse proxy: a client's address is the last\n"
    "                       in X-Forwarded-For\n"
    "  --secure-cookie      the teacher's cookie over HTTPS only (behind a proxy\n"
    "                       that speaks it)\n"
    "  --metrics ADDR:PORT  the metrics in Prometheus's text format at\n"
    "                       http://ADDR:PORT/metrics, a listener of its own\n"
    "                       (keep it on loopback or a private network)\n"
    "  --allow-root         start even as root (not recommended)\n"
    "\n"
    "Each request is logged to the standard error as a line of JSON (time,\n"
    "method, path without class codes or tokens, status, ms); GET /healthz\n"
    "answers 200 while the server and its database do, else 503.\n"
    "\n"
    "Exit status: 0 done; 1 a failure (the database, the site, the address);\n"
    "2 bad arguments.\n";

constexpr int kDrawsForACode = 5;

struct Options {
  std::string db = "talerwerk-class.sqlite";
  int connections = 0;  // the store's own default
  std::optional<std::string> site;
  ServerOptions server;
  bool allowRoot = false;
  std::vector<std::string> command;
};

struct BadArguments {
  std::string message;
};

bool ParseCount(const std::string& text, double& value, double largest) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stod(text);
  return value <= largest;
}

bool ParseListen(const std::string& text, std::string& host, int& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string name = text.substr(0, colon);
  if (name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  double number = 0;
  if (!ParseCount(text.substr(colon + 1), number, 65535)) return false;
  host = name;
  port = static_cast<int>(number);
  return true;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!o.command.empty() || arg.empty() || arg[0] != '-') {
      o.command.push_back(arg);
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const auto needValue = [&]() -> const std::string& {
      if (!hasValue) {
        if (++i >= args.size()) throw BadArguments{name + " needs a value"};
        value = args[i];
      }
      return value;
    };
    double number = 0;
    if (name == "--db") {
      o.db = needValue();
      if (o.db.empty()) throw BadArguments{"--db needs a file name or a postgresql:// address"};
    } else if (name == "--db-connections") {
      if (!ParseCount(needValue(), number, 1000) || number < 1) throw BadArguments{"--db-connections needs a number from 1 to 1000"};
      o.connections = static_cast<int>(number);
    } else if (name == "--site") {
      o.site = needValue();
    } else if (name == "--listen") {
      if (!ParseListen(needValue(), o.server.host, o.server.port))
        throw BadArguments{"--listen needs ADDR:PORT, not \"" + value + "\""};
    } else if (name == "--metrics") {
      int port = 0;
      if (!ParseListen(needValue(), o.server.metricsHost, port))
        throw BadArguments{"--metrics needs ADDR:PORT, not \"" + value + "\""};
      o.server.metricsPort = port;
    } else if (name == "--threads") {
      if (!ParseCount(needValue(), number, 4096) || number < 1) throw BadArguments{"--threads needs a number from 1 to 4096"};
      o.server.threads = static_cast<int>(number);
    } else if (name == "--record-burst") {
      if (!ParseCount(needValue(), number, 1e9)) throw BadArguments{"--record-burst needs a whole number"};
      o.server.recordBurst = number;
    } else if (name == "--record-rate") {
      if (!ParseCount(needValue(), number, 1e9)) throw BadArguments{"--record-rate needs a whole number"};
      o.server.recordPerMinute = number;
    } else if (name == "--forwarded-for") {
      o.server.forwardedFor = true;
    } else if (name == "--secure-cookie") {
      o.server.secureCookie = true;
    } else if (name == "--allow-root") {
      o.allowRoot = true;
    } else {
      throw BadArguments{"unknown option " + arg};
    }
  }
  return o;
}

// A store at this program's schema: an empty database is given it; one at
// an older version waits for `db migrate`, so that an upgrade is a step the
// operator takes knowingly.
std::unique_ptr<ClassStore> OpenStore(const std::string& db, int connections) {
  auto store = OpenClassStore(db, connections);
  const std::string shown = DatabaseForLog(db);
  const int version = store->SchemaVersion();
  if (version == 0) store->Migrate();
  if (version > kSchemaVersion)
    throw std::runtime_error(shown + ": made by a newer talerwerk-class (schema " + std::to_string(version) +
                             ", this one knows " + std::to_string(kSchemaVersion) + ")");
  if (version != 0 && version < kSchemaVersion)
    throw std::runtime_error(shown + ": schema " + std::to_string(version) + " is older than this program's " +
                             std::to_string(kSchemaVersion) + "; run: talerwerk-class --db " + shown + " db migrate");
  return store;
}

int Connections(const Options& o, int sqliteReaders) {
  if (o.connections > 0) return o.connections;
  return IsPostgresAddress(o.db) ? 8 : sqliteReaders;
}

bool ValidClassName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = cp437::DecodeUtf8(name, i);
    if (c == 0xFFFD || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::optional<ClassRow> ClassNamed(ClassStore& store, std::string typed) {
  if (typed.rfind("/c/", 0) == 0) typed = typed.substr(3);
  while (!typed.empty() && typed.back() == '/') typed.pop_back();
  const auto code = NormalizeClassCode(typed);
  if (!code) return std::nullopt;
  return store.ClassByCode(*code);
}

int ClassCommand(const Options& o, std::ostream& out, std::ostream& err) {
  const auto& c = o.command;
  const std::string what = c.size() > 1 ? c[1] : "";
  const auto store = OpenStore(o.db, 1);
  if (what == "add") {
    if (c.size() != 3 || !ValidClassName(c[2]))
      throw BadArguments{"class add needs one NAME: UTF-8 text of 1 to 200 bytes without control characters"};
    for (int draw = 0; draw < kDrawsForACode; ++draw) {
      const SplitSecret teacher = NewSplitSecret();
      const NewClass added{c[2], NewClassCode(), teacher.selector, VerifierDigest(teacher),
                           static_cast<std::int64_t>(::time(nullptr))};
      if (store->AddClass(added)) {
        out << "/c/" << added.code << "\n/t/" << teacher.text() << "\n";
        return 0;
      }
    }
    err << "talerwerk-class: no free class code was drawn; try again\n";
    return 1;
  }
  if (what == "list") {
    if (c.size() != 2) throw BadArguments{"class list takes nothing more"};
    for (const ClassRow& cls : store->Classes())
      out << "/c/" << cls.code << "\t" << (cls.open ? "open" : "closed") << "\t" << cls.runs
          << (cls.runs == 1 ? " run" : " runs") << "\t" << cls.name << "\n";
    return 0;
  }
  if (what == "close" || what == "open" || what == "remove" || what == "link") {
    if (c.size() != 3) throw BadArguments{"class " + what + " needs the class's CODE"};
    const auto cls = ClassNamed(*store, c[2]);
    if (!cls) {
      err << "talerwerk-class: no class has the code " << c[2] << "\n";
      return 1;
    }
    if (what == "remove") {
      store->RemoveClass(cls->id);
      out << "removed the class " << cls->name << " with its " << cls->runs << (cls->runs == 1 ? " run" : " runs") << "\n";
    } else if (what == "link") {
      const SplitSecret teacher = NewSplitSecret();
      store->ReplaceTeacherKey(cls->id, teacher.selector, VerifierDigest(teacher));
      out << "/t/" << teacher.text() << "\n";
    } else {
      store->SetClassOpen(cls->id, what == "open");
      out << "the class " << cls->name << " is " << (what == "open" ? "open" : "closed") << "\n";
    }
    return 0;
  }
  throw BadArguments{"class needs add, list, close, open, link or remove"};
}

int DbCommand(const Options& o, std::ostream& out) {
  if (o.command.size() != 2 || o.command[1] != "migrate") throw BadArguments{"db needs migrate"};
  const auto store = OpenClassStore(o.db, 1);
  const std::string shown = DatabaseForLog(o.db);
  const int before = store->SchemaVersion();
  if (before > kSchemaVersion)
    throw std::runtime_error(shown + ": made by a newer talerwerk-class (schema " + std::to_string(before) + ")");
  store->Migrate();
  out << shown << ": schema " << store->SchemaVersion() << (before == kSchemaVersion ? " (already)" : "") << "\n";
  return 0;
}

std::string SiteDirectory(const Options& o, const SiteDefaults& sites) {
  if (o.site) return *o.site;
  struct stat st{};
  if (!sites.installed.empty() && ::stat((sites.installed + "/index.html").c_str(), &st) == 0) return sites.installed;
  return sites.checkout;
}

int Serve(const Options& o, const SiteDefaults& sites, std::ostream& out) {
  // SIGINT and SIGTERM are taken by one thread of their own, which stops the
  // server; every other thread (the store's and the server's) is born with
  // them blocked, so none of them is ended in the middle of a recording.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A browser that goes away in the middle of an answer must not end the server.
  ::signal(SIGPIPE, SIG_IGN);
  // Hundreds of connection threads would each get a heap of their own from
  // the C library, which keeps what they once held; a few shared heaps hold
  // the server's memory to what its requests need at once.
  mallopt(M_ARENA_MAX, 4);

  const SiteFiles site(SiteDirectory(o, sites));
  const auto store = OpenStore(o.db, Connections(o, 4));
  ClassServer server(*store, site, o.server);
  const int port = server.Bind();
  const auto shownHost = [](const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; };
  out << "talerwerk-class: serving http://" << shownHost(o.server.host) << ":" << port << "/ (site " << site.root()
      << ", database " << DatabaseForLog(o.db) << ")";
  if (const auto metrics = server.MetricsPort())
    out << "; metrics at http://" << shownHost(o.server.metricsHost) << ":" << *metrics << "/metrics";
  out << std::endl;
  std::atomic<bool> signalled = false, ended = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = true;
    // A signal that comes before the server listens is held to until it does.
    while (!ended) {
      server.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  server.Run();
  ended = true;
  // Ended otherwise than by a signal: the stopper is woken with one.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace

int RunClassProgram(const std::vector<std::string>& args, const SiteDefaults& sites, std::ostream& out,
                    std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
  }
  try {
    const Options o = Parse(args);
    if (::geteuid() == 0 && !o.allowRoot) {
      err << "talerwerk-class: refusing to run as root; start it as an ordinary user (or give --allow-root)\n";
      return 1;
    }
    if (o.command.empty() || (o.command.size() == 1 && o.command[0] == "serve")) return Serve(o, sites, out);
    if (o.command[0] == "class") return ClassCommand(o, out, err);
    if (o.command[0] == "db") return DbCommand(o, out);
    throw BadArguments{"unknown command " + o.command[0]};
  } catch (const BadArguments& e) {
    err << "talerwerk-class: " << e.message << " (try --help)\n";
    return 2;
  } catch (const std::exception& e) {
    err << "talerwerk-class: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace tw::classroom
