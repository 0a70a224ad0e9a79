#include "app/frame/SingleInstance.h"

#include <unistd.h>

#include <QLocalSocket>

namespace {

constexpr int kTimeoutMs = 1000;
// The hand-over carries at most this many bytes of file name, as the message it stands
// in for did.
constexpr int kMaxName = 255;

}  // namespace

TSingleInstance::TSingleInstance(QString name, QObject* parent)
    : QObject(parent), m_Name(std::move(name)) {
  connect(&m_Server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = m_Server.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) return;
        const QString file = QString::fromUtf8(socket->readLine()).trimmed();
        emit FileReceived(file);
        socket->disconnectFromServer();
      });
    }
  });
}

QString TSingleInstance::DefaultName() {
  return QStringLiteral("veltrand-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool TSingleInstance::HandOver(const QString& fileName) const {
  QLocalSocket socket;
  socket.connectToServer(m_Name);
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  QByteArray data = fileName.toUtf8().left(kMaxName);
  data.replace('\n', ' ');
  socket.write(data + '\n');
  socket.waitForBytesWritten(kTimeoutMs);
  socket.waitForDisconnected(kTimeoutMs);
  return true;
}

bool TSingleInstance::Listen() {
  if (m_Server.listen(m_Name)) return true;
  // A name left behind by a program that died: nobody answers on it.
  QLocalServer::removeServer(m_Name);
  return m_Server.listen(m_Name);
}
