/*
 * Keeps the frame's geometry, its toolbar state and the list of open models in a settings store.
 * The store is read from one file when constructed and written back only by Write, so callers save
 * their values first and then call Write. Byte arrays are held as Base64 text, and the model list
 * is held as values named 1, 2, 3 and so on.
 */
#include "app/frame/DesktopStore.h"

namespace {

constexpr const char* kForms = "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms";
constexpr const char* kToolbars = "software\\Morvane\\Veltrand Freeware\\Desktop\\tb";
constexpr const char* kModels = "software\\Morvane\\Veltrand Freeware\\Desktop\\Models";

std::string Encode(const QByteArray& bytes) {
  return bytes.toBase64().toStdString();
}

QByteArray Decode(const std::string& text) {
  return QByteArray::fromBase64(QByteArray::fromStdString(text));
}

}  // namespace

TDesktopStore::TDesktopStore(std::filesystem::path file) : m_File(std::move(file)) {
  m_Store.LoadFromFile(m_File);
}

void TDesktopStore::SaveFrame(const QByteArray& geometry, const QByteArray& toolbars) {
  m_Store.WriteString(kForms, "tf_mdimain", Encode(geometry));
  m_Store.WriteString(kToolbars, "state", Encode(toolbars));
}

bool TDesktopStore::Frame(QByteArray& geometry, QByteArray& toolbars) const {
  // Only the geometry value decides whether a frame was stored; a missing toolbar value reads as
  // an empty string and decodes to an empty array.
  if (!m_Store.ValueExists(kForms, "tf_mdimain")) return false;
  geometry = Decode(m_Store.ReadString(kForms, "tf_mdimain", ""));
  toolbars = Decode(m_Store.ReadString(kToolbars, "state", ""));
  return true;
}

void TDesktopStore::SaveOpenModels(const std::vector<std::string>& files) {
  // Erasing first drops entries left from a longer earlier list: saving two files after three
  // leaves just the values 1 and 2.
  m_Store.EraseSection(kModels);
  for (std::size_t i = 0; i < files.size(); ++i)
    m_Store.WriteString(kModels, std::to_string(i + 1), files[i]);
}

std::vector<std::string> TDesktopStore::OpenModels() const {
  std::vector<std::string> files;
  for (const std::string& name : m_Store.ValueNames(kModels))
    files.push_back(m_Store.ReadString(kModels, name, ""));
  return files;
}

bool TDesktopStore::Write() const {
  return m_Store.SaveToFile(m_File);
}
