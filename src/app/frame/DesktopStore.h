#pragma once
// TDesktopStore: what the frame keeps between runs in the user part of the settings: the
// frame's placement and toolbars (under "...\Desktop\Forms" and "...\Desktop\tb") and the
// models open at shutdown (under "...\Desktop\Models").

#include <QByteArray>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config/SettingsStore.h"

class TDesktopStore {
 public:
  explicit TDesktopStore(std::filesystem::path file);

  void SaveFrame(const QByteArray& geometry, const QByteArray& toolbars);
  // False when nothing was stored.
  bool Frame(QByteArray& geometry, QByteArray& toolbars) const;
  void SaveOpenModels(const std::vector<std::string>& files);
  std::vector<std::string> OpenModels() const;
  // Writes the file, keeping the values others stored there; false when it cannot be
  // written.
  bool Write() const;

 private:
  std::filesystem::path m_File;
  TSettingsStore m_Store;
};
