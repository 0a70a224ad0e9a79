/*
 * Starts throwaway PostgreSQL and MariaDB servers in fresh temporary folders, each reachable only
 * through a unix socket inside its folder, and builds client command lines run through RunProcess
 * for SQL files and queries. SQLite needs no server and is driven by the sqlite3 tool on a
 * database file. Start must succeed before RunFile or Query. Stop shuts down a running server,
 * then deletes the folder and clears its state, so calling it again does nothing.
 */
#include "support/ScratchDatabases.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* kPgBin = "/usr/lib/postgresql/15/bin";

// mkdtemp replaces the trailing XXXXXX in the writable buffer with a unique name and creates the
// folder; an empty string tells callers that it failed.
std::string MakeTempDir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Only the last 2000 bytes are kept for error messages: a 5000-byte log gives bytes 3000 to 4999,
// and a missing file gives an empty string.
std::string Tail(const std::string& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

// ---- PostgreSQL ----------------------------------------------------------------------

bool TScratchPostgres::Start(std::string& error) {
  m_Dir = MakeTempDir("veltrand-pg-");
  if (m_Dir.empty()) {
    error = "cannot create a temporary folder";
    return false;
  }
  // Quoted once and reused in every command below, so a temporary path with spaces stays one shell
  // word.
  const std::string dir = ShellQuote(m_Dir);
  // The server refuses to run as root: the cluster belongs to the postgres user.
  TProcessResult r = RunProcess("chown postgres:postgres " + dir + " && cd " + dir +
                                " && runuser -u postgres -- " + kPgBin + "/initdb -D " + dir +
                                "/data -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync");
  // The tool's output is appended to the reason so that a failing test shows why the cluster was
  // not created.
  if (r.ExitCode != 0) {
    error = "initdb failed: " + r.Err + r.Out;
    return false;
  }
  // With -w, pg_ctl waits up to 60 seconds for the server to accept connections. The server
  // options go through -o as one quoted word, where listen_addresses='' turns off TCP and -k puts
  // the socket in the scratch folder. The port must match the one in Psql, since the socket file
  // name includes it.
  r = RunProcess(
      "cd " + dir + " && runuser -u postgres -- " + kPgBin + "/pg_ctl -D " + dir + "/data -l " +
      dir + "/server.log -w -t 60 -o " +
      ShellQuote("-c listen_addresses='' -k " + m_Dir +
                 " -p 54329 -c fsync=off -c synchronous_commit=off -c full_page_writes=off") +
      " start");
  // The tail of server.log is added to the reason, since the server writes its startup messages
  // there.
  if (r.ExitCode != 0) {
    error = "the server did not start: " + r.Err + r.Out + Tail(m_Dir + "/server.log");
    return false;
  }
  m_Running = true;
  return true;
}

// Stops a running server with a fast shutdown and waits for it. It then deletes the folder even
// when Start failed part way. The error_code overload keeps remove_all from throwing, which
// matters when this runs in the destructor.
void TScratchPostgres::Stop() {
  if (m_Running) {
    RunProcess("cd " + ShellQuote(m_Dir) + " && runuser -u postgres -- " + kPgBin + "/pg_ctl -D " +
               ShellQuote(m_Dir) + "/data -m fast -w stop");
    m_Running = false;
  }
  if (!m_Dir.empty()) {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
    m_Dir.clear();
  }
}

// -X ignores the user's psqlrc, and ON_ERROR_STOP makes a failed statement end psql with a nonzero
// status. A folder given to -h makes psql connect through the socket in that folder.
std::string TScratchPostgres::Psql(const std::string& database) const {
  return "psql -X -q -v ON_ERROR_STOP=1 -h " + ShellQuote(m_Dir) + " -p 54329 -U postgres -d " +
         ShellQuote(database);
}

TProcessResult TScratchPostgres::RunFile(const std::string& database,
                                         const std::string& sqlFile) const {
  return RunProcess(Psql(database) + " -f " + ShellQuote(sqlFile));
}

TProcessResult TScratchPostgres::Query(const std::string& database, const std::string& sql) const {
  // -A (unaligned), -t (rows only) and -F '|' give lines such as 1|abc, with no header or footer.
  return RunProcess(Psql(database) + " -A -t -F '|' -c " + ShellQuote(sql));
}

// ---- MariaDB -------------------------------------------------------------------------

bool TScratchMariaDb::Start(std::string& error) {
  m_Dir = MakeTempDir("veltrand-mdb-");
  if (m_Dir.empty()) {
    error = "cannot create a temporary folder";
    return false;
  }
  // The socket lives in the scratch folder, so servers started side by side never share one, and
  // Client finds it there.
  m_Socket = m_Dir + "/mysqld.sock";
  const std::string dir = ShellQuote(m_Dir);
  // The folder tree is handed to the mysql user before the system tables are created in data/.
  TProcessResult r = RunProcess(
      "mkdir " + dir + "/tmp && chown -R mysql:mysql " + dir + " && cd " + dir +
      " && mariadb-install-db --no-defaults --user=mysql --datadir=" + dir +
      "/data --tmpdir=" + dir + "/tmp --auth-root-authentication-method=normal --skip-test-db");
  if (r.ExitCode != 0) {
    error = "mariadb-install-db failed: " + r.Err + r.Out;
    return false;
  }
  // Started in the background; its own process id is written to the pid file. Each server
  // keeps its temporary tables in its own folder: servers started side by side by parallel
  // tests must not share (and clean up) each other's files in /tmp.
  r = RunProcess("cd " + dir + " && (/usr/sbin/mariadbd --no-defaults --user=mysql --datadir=" +
                 dir + "/data --socket=" + ShellQuote(m_Socket) + " --pid-file=" + dir +
                 "/mysqld.pid --tmpdir=" + dir + "/tmp --log-error=" + dir +
                 "/error.log --skip-networking --innodb-buffer-pool-size=64M"
                 " --innodb-flush-log-at-trx-commit=0 >/dev/null 2>&1 &)");
  // The server was launched in the background, so readiness is polled: up to 120 pings 250 ms
  // apart, about 30 seconds.
  for (int i = 0; i < 120; ++i) {
    TProcessResult ping =
        RunProcess("mariadb-admin --no-defaults --socket=" + ShellQuote(m_Socket) +
                   " -uroot --connect-timeout=1 ping");
    if (ping.ExitCode == 0) {
      std::ifstream pid(m_Dir + "/mysqld.pid");
      // If the pid file cannot be read, m_Pid stays 0 and Stop skips waiting for the process.
      pid >> m_Pid;
      m_Running = true;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // The tail of the error log tells why no ping succeeded.
  error = "the server did not start: " + Tail(m_Dir + "/error.log");
  return false;
}

// After the shutdown request, Stop polls kill with signal 0, which only tests that the process
// exists, up to 120 times 100 ms apart (about 12 seconds).
void TScratchMariaDb::Stop() {
  if (m_Running) {
    RunProcess("mariadb-admin --no-defaults --socket=" + ShellQuote(m_Socket) + " -uroot shutdown");
    // Wait for the process to go, so the data folder can be removed.
    for (int i = 0; i < 120 && m_Pid > 0 && ::kill(m_Pid, 0) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m_Running = false;
  }
  if (!m_Dir.empty()) {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
    m_Dir.clear();
  }
}

// --batch prints tab-separated rows; the database is the last, quoted argument.
std::string TScratchMariaDb::Client(const std::string& database) const {
  return "mariadb --no-defaults --socket=" + ShellQuote(m_Socket) + " -uroot --batch " +
         ShellQuote(database);
}

TProcessResult TScratchMariaDb::RunFile(const std::string& database,
                                        const std::string& sqlFile) const {
  // RunProcess gives the command /dev/null as input; a sub-shell reads the file instead.
  return RunProcess("sh -c " + ShellQuote(Client(database) + " < " + ShellQuote(sqlFile)));
}

// -e runs the text and --skip-column-names drops the header line.
TProcessResult TScratchMariaDb::Query(const std::string& database, const std::string& sql) const {
  return RunProcess(Client(database) + " --skip-column-names -e " + ShellQuote(sql));
}

// ---- SQLite --------------------------------------------------------------------------

TProcessResult RunSqliteFile(const std::string& databaseFile, const std::string& sqlFile) {
  // The inner command is quoted once more and run by sh -c, so the redirect from the SQL file
  // replaces the /dev/null input set by RunProcess. With -bail, sqlite3 stops at the first error.
  return RunProcess("sh -c " + ShellQuote("sqlite3 -bail " + ShellQuote(databaseFile) + " < " +
                                          ShellQuote(sqlFile)));
}

TProcessResult QuerySqlite(const std::string& databaseFile, const std::string& sql) {
  // The SQL goes in as one argument after the database file, so sqlite3 runs it and exits without
  // reading its input.
  return RunProcess("sqlite3 -bail " + ShellQuote(databaseFile) + " " + ShellQuote(sql));
}
