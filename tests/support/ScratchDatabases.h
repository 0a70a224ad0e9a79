#pragma once
// Throwaway database servers for integration tests: each runs in a fresh data folder,
// listens on a unix socket only, and is stopped (by its own control command or process
// id) and removed when the object is destroyed. They never reach another address.

#include <string>

#include "support/RunProcess.h"

class TScratchPostgres {
 public:
  TScratchPostgres() = default;
  TScratchPostgres(const TScratchPostgres&) = delete;
  TScratchPostgres& operator=(const TScratchPostgres&) = delete;
  ~TScratchPostgres() { Stop(); }

  // Creates the cluster and starts the server; false with the reason in `error`.
  bool Start(std::string& error);
  void Stop();
  bool Running() const { return m_Running; }

  // Runs an SQL file with psql, stopping at the first error (exit status 3 then).
  TProcessResult RunFile(const std::string& database, const std::string& sqlFile) const;
  // Runs SQL text given on the command line; rows come back unaligned, "|"-separated.
  TProcessResult Query(const std::string& database, const std::string& sql) const;

 private:
  std::string Psql(const std::string& database) const;

  std::string m_Dir;
  bool m_Running = false;
};

class TScratchMariaDb {
 public:
  TScratchMariaDb() = default;
  TScratchMariaDb(const TScratchMariaDb&) = delete;
  TScratchMariaDb& operator=(const TScratchMariaDb&) = delete;
  ~TScratchMariaDb() { Stop(); }

  bool Start(std::string& error);
  void Stop();
  bool Running() const { return m_Running; }

  // Runs an SQL file (fed on standard input, so the first error stops it with status 1).
  TProcessResult RunFile(const std::string& database, const std::string& sqlFile) const;
  // Runs SQL text; rows come back tab-separated without a header line.
  TProcessResult Query(const std::string& database, const std::string& sql) const;

 private:
  std::string Client(const std::string& database) const;

  std::string m_Dir;
  std::string m_Socket;
  int m_Pid = 0;
  bool m_Running = false;
};

// Runs an SQL file on an SQLite database file, stopping at the first error.
TProcessResult RunSqliteFile(const std::string& databaseFile, const std::string& sqlFile);
// Runs SQL text on an SQLite database file; rows come back "|"-separated.
TProcessResult QuerySqlite(const std::string& databaseFile, const std::string& sql);
