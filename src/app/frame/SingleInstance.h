#pragma once
// The single-instance hand-over: the first program listens on a local socket named after
// the user; a second start with the "OneInstance" switch on sends its model file name
// (possibly empty) there and exits, and the first opens the file and comes to the front.

#include <QLocalServer>
#include <QObject>
#include <QString>

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The socket name of this user (a folder may be given for tests).
  explicit TSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
  static QString DefaultName();

  // Hands the file name to a running instance; true when one took it.
  bool HandOver(const QString& fileName) const;
  // Starts listening; false when the name cannot be taken.
  bool Listen();

 signals:
  void FileReceived(const QString& fileName);

 private:
  QString m_Name;
  QLocalServer m_Server;
};
